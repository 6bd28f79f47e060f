#include "platform/net/RemoteSettings.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include <fstream>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/platform/net/NetTestSupport.h"
#include "tests/support/TempDir.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class NetRemoteSettings : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    nettest::LoopbackServer server;
    Engine engine;
    RemoteSettings& settings = RemoteSettings::Instance();
    std::thread::id mainThread = std::this_thread::get_id();

    // The first subscription starts the service's first fetch (of the default document); get
    // that one done, so each test's fetches are the only ones.
    void SetUp() override {
        bool first = false;
        int token = settings.Subscribe([&](const RemoteSettingsUpdate&) { first = true; });
        ASSERT_TRUE(nettest::Pump(engine, [&] { return first; }));
        settings.Unsubscribe(token);
    }

    std::string WriteDoc(const std::string& text) {
        std::string path = dir.file("doc" + std::to_string(++docs_) + ".json");
        std::ofstream(path, std::ios::binary) << text;
        return WebRequest::FileUrl(path);
    }

    // One fetch from `url`, run to its notification; there must be exactly one.
    RemoteSettingsUpdate FetchFrom(const std::string& url, WebRequestOptions options = {}) {
        std::vector<RemoteSettingsUpdate> seen;
        bool onMain = true;
        int token = settings.Subscribe([&](const RemoteSettingsUpdate& u) {
            seen.push_back(u);
            onMain = onMain && std::this_thread::get_id() == mainThread;
        });
        settings.SetUrl(url);
        settings.Fetch(options);
        EXPECT_TRUE(settings.fetching());
        EXPECT_TRUE(nettest::Pump(engine, [&] { return !seen.empty(); }));
        nettest::Settle(engine);
        settings.Unsubscribe(token);
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_TRUE(onMain);
        EXPECT_FALSE(settings.fetching());
        return seen.empty() ? RemoteSettingsUpdate{} : seen.front();
    }

private:
    int docs_ = 0;
};

TEST_F(NetRemoteSettings, GoodDocumentReplacesTheValuesAndSaysWhetherTheyChanged) {
    std::string doc =
        R"({"level": 7, "ratio": 0.25, "whole": 3.0, "on": true, "name": "x", "big": 10000000000})";
    RemoteSettingsUpdate u = FetchFrom(WriteDoc(doc));
    EXPECT_TRUE(u.wasUpdatedFromServer);
    EXPECT_TRUE(u.settingsChanged);
    EXPECT_EQ(u.serverResponse, 200);
    EXPECT_EQ(u.error, "");
    EXPECT_EQ(settings.values().size(), 6u);

    // The same document again: updated, nothing changed. From a server this time.
    server.SetDoc(doc);
    u = FetchFrom(server.Url("/doc"));
    EXPECT_TRUE(u.wasUpdatedFromServer);
    EXPECT_FALSE(u.settingsChanged);
    EXPECT_EQ(u.serverResponse, 200);

    // A new document replaces the whole set: keys it lacks are gone.
    u = FetchFrom(WriteDoc(R"({"level": 8})"));
    EXPECT_TRUE(u.settingsChanged);
    EXPECT_EQ(settings.GetInt("level", 0), 8);
    EXPECT_FALSE(settings.HasKey("name"));
    EXPECT_EQ(settings.GetString("name", "gone"), "gone");
}

TEST_F(NetRemoteSettings, TypedReadsGiveTheDefaultForOtherKindsOfValueAndClampNumbersBeyondTheirType) {
    FetchFrom(WriteDoc(R"({"level": 7, "ratio": 0.25, "whole": 3.0, "on": true, "name": "x",
                           "big": 10000000000, "huge": 1e300, "digits": "12"})"));
    EXPECT_EQ(settings.GetInt("level", -1), 7);
    EXPECT_EQ(settings.GetInt("whole", -1), 3);
    EXPECT_EQ(settings.GetInt("ratio", -1), -1);  // a fraction is not an int
    {
        LogCapture log;
        EXPECT_EQ(settings.GetInt("big", -1), INT_MAX);  // beyond int: the nearest int, said once
        EXPECT_EQ(settings.GetInt("big", -1), INT_MAX);
        EXPECT_EQ(log.Count("remote settings: \"big\" 10000000000 is out of range"), 1u);
    }
    EXPECT_EQ(settings.GetInt("name", -1), -1);
    EXPECT_EQ(settings.GetInt("digits", -1), -1);  // text is never a number
    EXPECT_EQ(settings.GetInt("on", -1), -1);
    EXPECT_EQ(settings.GetInt("absent", -1), -1);

    EXPECT_FLOAT_EQ(settings.GetFloat("ratio", -1), 0.25f);
    EXPECT_FLOAT_EQ(settings.GetFloat("level", -1), 7.0f);
    EXPECT_FLOAT_EQ(settings.GetFloat("huge", -1), FLT_MAX);  // beyond float
    EXPECT_FLOAT_EQ(settings.GetFloat("name", -1), -1.0f);
    EXPECT_FLOAT_EQ(settings.GetFloat("on", -1), -1.0f);

    EXPECT_TRUE(settings.GetBool("on", false));
    EXPECT_TRUE(settings.GetBool("level", true));
    EXPECT_FALSE(settings.GetBool("name", false));

    EXPECT_EQ(settings.GetString("name", "d"), "x");
    EXPECT_EQ(settings.GetString("level", "d"), "d");
    EXPECT_EQ(settings.GetString("on", "d"), "d");
}

TEST_F(NetRemoteSettings, BadSourcesKeepTheLastGoodValues) {
    ASSERT_TRUE(FetchFrom(WriteDoc(R"({"level": 7})")).wasUpdatedFromServer);
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    struct Case {
        std::string url;
        WebRequestOptions options;
        int serverResponse;
        std::string errorHas;
    };
    std::vector<Case> cases = {
        {WriteDoc(""), {}, 200, "empty"},
        {WriteDoc(" \n\t "), {}, 200, "empty"},
        {WriteDoc("{\"level\": 9"), {}, 200, "not JSON"},
        {WriteDoc("level=9"), {}, 200, "not JSON"},
        {WriteDoc("{\"level\": \"\xff\"}"), {}, 200, "not JSON"},
        {WriteDoc("[{\"level\": 9}]"), {}, 200, "not a key-value object"},
        {WriteDoc("9"), {}, 200, "not a key-value object"},
        {WriteDoc(deep), {}, 200, "not a key-value object"},
        {WriteDoc("{\"level\": 9, \"pad\": \"" + std::string(kWebBodyLimit, ' ') + "\"}"),
         {},
         0,
         "1 MiB limit"},
        {WebRequest::FileUrl(dir.file("absent.json")), {}, 0, "No such file or directory"},
        {server.Url("/missing"), {}, 404, "HTTP error 404"},
        {server.Url("/broken"), {}, 500, "HTTP error 500"},
        {server.Url("/empty"), {}, 200, "empty"},
        {server.Url("/bytes/" + std::to_string(5 * kWebBodyLimit)), {}, 200, "1 MiB limit"},
        {server.Url("/hang"), {.timeout = 200ms}, 0, "timed out"},
        {"http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/", {}, 0, "connection refused"},
        {"gopher://127.0.0.1/", {}, 0, "scheme not allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 120));
        LogCapture log;
        RemoteSettingsUpdate u = FetchFrom(c.url, c.options);
        EXPECT_FALSE(u.wasUpdatedFromServer);
        EXPECT_FALSE(u.settingsChanged);
        EXPECT_EQ(u.serverResponse, c.serverResponse);
        EXPECT_NE(u.error.find(c.errorHas), std::string::npos) << u.error;
        EXPECT_TRUE(log.Contains("Remote settings not updated"));
        EXPECT_EQ(settings.GetInt("level", 0), 7);
        EXPECT_EQ(settings.values().size(), 1u);
    }

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    server.SetDoc(R"({"level": 9})");
    RemoteSettingsUpdate offline = FetchFrom(server.Url("/doc"));
    EXPECT_FALSE(offline.wasUpdatedFromServer);
    EXPECT_EQ(offline.serverResponse, 0);
    EXPECT_NE(offline.error.find("no network connection"), std::string::npos);
    EXPECT_EQ(settings.GetInt("level", 0), 7);
}

TEST_F(NetRemoteSettings, ValuesOfUnexpectedKindsAreLeftOutAndTheRestIsKept) {
    LogCapture log;
    RemoteSettingsUpdate u =
        FetchFrom(WriteDoc(R"({"list": [1], "nothing": null, "table": {"a": 1}, "level": 4})"));
    EXPECT_TRUE(u.wasUpdatedFromServer);
    EXPECT_EQ(settings.GetInt("level", 0), 4);
    EXPECT_FALSE(settings.HasKey("list"));
    EXPECT_FALSE(settings.HasKey("nothing"));
    EXPECT_FALSE(settings.HasKey("table"));
    EXPECT_EQ(log.Count("left out"), 3u);
}

TEST_F(NetRemoteSettings, TheBundledDocumentHoldsTheGameKeys) {
    EXPECT_EQ(settings.url(), RemoteSettings::DefaultUrl());
    RemoteSettingsUpdate u = FetchFrom(settings.url());
    ASSERT_TRUE(u.wasUpdatedFromServer) << u.error;
    EXPECT_EQ(u.serverResponse, 200);
    EXPECT_EQ(settings.GetInt("inapp_rate_level_android", 0), 99);
    EXPECT_EQ(settings.GetString("url_instargam", "").rfind("https://", 0), 0u);
}

TEST_F(NetRemoteSettings, ListenersMayLeaveDuringANotification) {
    std::vector<int> order;
    int second = 0;
    settings.Subscribe([&](const RemoteSettingsUpdate&) {
        order.push_back(1);
        settings.Unsubscribe(second);
    });
    second = settings.Subscribe([&](const RemoteSettingsUpdate&) { order.push_back(2); });
    settings.Subscribe([&](const RemoteSettingsUpdate&) { order.push_back(3); });
    FetchFrom(WriteDoc("{}"));
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(NetRemoteSettings, AServiceGoneBeforeItsAnswerIsLeftAlone) {
    int notified = 0;
    {
        RemoteSettings local;
        local.SetUrl(WriteDoc(R"({"level": 1})"));
        local.Subscribe([&](const RemoteSettingsUpdate&) { ++notified; });  // starts the first fetch
    }
    nettest::Settle(engine);
    EXPECT_EQ(notified, 0);
}

TEST(NetRemoteSettingsSchedule, FirstSubscriptionStartsTheFirstFetchOnlyOnce) {
    Engine engine;
    RemoteSettings& settings = RemoteSettings::Instance();
    int notified = 0;
    settings.Subscribe([&](const RemoteSettingsUpdate& u) {
        ++notified;
        EXPECT_EQ(u.serverResponse, 200);
    });
    EXPECT_TRUE(settings.fetching());
    settings.Subscribe([&](const RemoteSettingsUpdate&) {});
    ASSERT_TRUE(nettest::Pump(engine, [&] { return notified > 0; }));
    nettest::Settle(engine);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(settings.GetInt("inapp_rate_level_android", 0), 99);
}

}  // namespace
