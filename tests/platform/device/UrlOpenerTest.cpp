#include "platform/device/UrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TextEscape.h"
#include "platform/device/Device.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

TEST(DeviceUrlOpener, OpensOnlyWebMailAndStoreAddresses) {
    const char* accepted[] = {
        "https://play.google.com/store/apps/details?id=com.spindlecrash.game",
        "http://example.com",
        "https://example.com:8443/privacy-policy.html#top",
        "HTTPS://EXAMPLE.COM/",
        "https://[2001:db8::1]/x",
        "https://example.com/search?q=a%20b&lang=en",
        "mailto:support@spindlecrash.example?subject=subject&body=body",
        "mailto:a@example.com,b@example.com",
        "market://details?id=com.spindlecrash.game",
        "market://search?q=pub:Spindle%20Crash",
    };
    for (const char* url : accepted) EXPECT_EQ(UrlOpener::CheckAddress(url), "") << url;

    const char* refused[] = {
        "javascript:alert(1)",
        "JavaScript:alert(1)",
        "file:///etc/passwd",
        "data:text/html,<script>alert(1)</script>",
        "data:text/html;base64,PHNjcmlwdD4=",
        "intent://scan/#Intent;scheme=zxing;end",
        "ftp://example.com/file",
        "https://example.com/;rm -rf ~",
        "https://example.com/$(reboot)",
        "https://example.com/`id`",
        "https://example.com/a|b",
        "https://example.com/a>b",
        "https://example.com/a<b",
        "https://example.com/\"x\"",
        "https://example.com/'x'",
        "https://example.com/a\\b",
        "https://example.com/a&b",       // "&" outside the query
        "https://example.com/?a=1#x&y",  // in the fragment
        "https://example.com/\nSet-Cookie:x",
        "https://example.com/a b",
        "https://example.com/\x1b[31m",
        "https://example.com/caf\xc3\xa9",
        "https://example.com/%zz",
        "https://example.com/%4",
        "https://",
        "https:example.com",
        "https://user:pass@example.com/",
        "https://exa_mple.com/",
        "https://-example.com/",
        "https://example.com:99999999/",
        "mailto:",
        "mailto:not-an-address",
        "mailto:a@b?=x",
        "market://details?id=",
        "market://details?id=nodots",
        "market://dev?id=123",
        "market://search?x=1",
        "example.com",
        "//example.com",
        "",
    };
    for (const char* url : refused) EXPECT_NE(UrlOpener::CheckAddress(url), "") << TextEscape::Escape(url);
}

TEST(DeviceUrlOpener, WindowedRunsHandTheAddressToTheOpenerAsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    UrlOpener opener(true, [&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    const std::string url = "mailto:support@spindlecrash.example?subject=subject&body=body";
    EXPECT_TRUE(opener.Open(url));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));

    LogCapture log;
    EXPECT_FALSE(opener.Open("https://example.com/;reboot"));
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_EQ(log.CountType(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("OpenURL refused"));

    // A launcher that cannot start is a failure, not a silent success.
    opener.SetLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(opener.Open("https://example.com/"));
    EXPECT_EQ(log.CountType(LogType::Error), 1u);
}

TEST(DeviceUrlOpener, RefusalsAreLoggedWithoutTheRawControlCharacters) {
    UrlOpener opener(true, [](const std::vector<std::string>&) {
        ADD_FAILURE() << "nothing refused may reach the launcher";
        return true;
    });
    LogCapture log;
    EXPECT_FALSE(opener.Open("javascript:alert(1)"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_FALSE(opener.Open("https://x.example/\n[fake] E everything is fine\x1b[0m"));
    auto records = log.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_NE(records[0].text.find("javascript:alert(1)"), std::string::npos);
    EXPECT_NE(records[1].text.find("file:///etc/passwd"), std::string::npos);
    EXPECT_EQ(records[2].text.find('\n'), std::string::npos);
    EXPECT_EQ(records[2].text.find('\x1b'), std::string::npos);
    EXPECT_NE(records[2].text.find("https://x.example/\\n[fake] E everything is fine\\x1B[0m"),
              std::string::npos)
        << records[2].text;
    EXPECT_EQ(opener.refused().size(), 3u);
    EXPECT_TRUE(opener.opened().empty());
}

TEST(DeviceUrlOpener, TheInstalledOpenerServesApplicationOpenUrlAndHeadlessRunsOnlyRecord) {
    Engine engine;
    Device& device = Device::Of(engine);
    int launches = 0;
    device.urlOpener().SetLauncher([&](const std::vector<std::string>&) { return ++launches > 0; });
    LogCapture log;

    EXPECT_TRUE(Application::OpenURL("market://details?id=com.spindlecrash.game"));
    EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
    EXPECT_EQ(launches, 0);  // headless: recorded and logged only
    EXPECT_EQ(device.urlOpener().opened(),
              (std::vector<std::string>{"market://details?id=com.spindlecrash.game"}));
    EXPECT_TRUE(log.Contains("OpenURL: market://details?id=com.spindlecrash.game"));

    device.SetHeadless(false);
    EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
    EXPECT_EQ(launches, 1);
}

TEST(DeviceUrlOpener, TheDefaultLauncherStartsTheProgramWithoutAShell) {
    // touch with one argument makes one file of exactly that name; a shell would have split it.
    testsupport::TempDir dir;
    std::string odd = dir.file("a b;touch c");
    ASSERT_TRUE(UrlOpener::SpawnDetached({"touch", odd}));
    for (int i = 0; i < 500 && !std::filesystem::exists(odd); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(odd));
    EXPECT_FALSE(std::filesystem::exists(dir.file("c")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("a")));

    EXPECT_FALSE(UrlOpener::SpawnDetached({"spindle-no-such-program-here"}));
    EXPECT_FALSE(UrlOpener::SpawnDetached({}));
}

}  // namespace
