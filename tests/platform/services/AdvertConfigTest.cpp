/*
 * Checks how the advert networks' JSON settings are read, refused and installed. The shipped file
 * must parse and reach the running services, written values must arrive in the matching fields,
 * and a wrong key or value must be named in the error by its path. Installing with a config that
 * cannot be used still succeeds, with the defaults kept and the trouble logged.
 */
#include "platform/services/AdNetworkConfig.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/PhoneServices.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Built from the source directory given at compile time, so the test does not depend on the
// directory it is started in.
const std::string kShipped = std::string(SC_SOURCE_DIR) + "/resources/ad_networks.json";

TEST(AdvertConfig, TheShippedFileDescribesBothNetworks) {
    std::string error;
    auto c = AdNetworksConfig::Load(kShipped, &error);
    ASSERT_TRUE(c) << error;
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial,
                     AdKind::AppOpen})
        EXPECT_TRUE(c->mobileAds.kinds.count(k)) << AdKindName(k);
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded})
        EXPECT_TRUE(c->audienceNetwork.kinds.count(k)) << AdKindName(k);
    const auto rewarded = c->mobileAds.Get(AdKind::Rewarded);
    EXPECT_GT(rewarded.rewardAmount, 0);
    EXPECT_LT(rewarded.rewardAfter, rewarded.closeAfter) << "a video watched to its end earns the reward";
    // A negative time means no early close, so the shipped rewarded advert runs long enough to
    // earn its reward.
    EXPECT_LT(rewarded.earlyCloseAfter, 0);

    Engine engine;
    PhoneServiceOptions o;
    o.adNetworksConfig = kShipped;
    o.reviewConfig = std::string(SC_SOURCE_DIR) + "/resources/review_service.json";
    EXPECT_EQ(PhoneServices::Install(engine, o), "");
    // Compares the installed network with the value parsed above, which shows that the file's
    // setting got through Install and not only through the parser.
    EXPECT_DOUBLE_EQ(PhoneServices::Of(engine).mobileAds().Kind(AdKind::Rewarded).closeAfter,
                     rewarded.closeAfter);
}

TEST(AdvertConfig, SettingsReadAsWrittenAndSlipsAreNamed) {
    std::string error;
    // "fill": false is another way to write a fill rate of 0, and a key that starts with an
    // underscore, such as "_note", is passed over where other unknown keys are refused.
    auto c = AdNetworksConfig::Parse(R"({
        "admob": {"interstitial": {"fill": false, "load_error": "Timeout", "load_error_code": 2,
                                   "early_close_after": 1.5, "click": true}},
        "audience_network": {"rewarded": {"fill_rate": 0.25, "server_reward": "none",
                                          "destroyed_without_close": true}, "_note": "skipped"}
    })",
                                     &error);
    ASSERT_TRUE(c) << error;
    auto i = c->mobileAds.Get(AdKind::Interstitial);
    EXPECT_EQ(i.fillRate, 0.0);
    EXPECT_EQ(i.loadError, "Timeout");
    EXPECT_EQ(i.loadErrorCode, 2);
    EXPECT_EQ(i.earlyCloseAfter, 1.5);
    EXPECT_TRUE(i.click);
    auto r = c->audienceNetwork.Get(AdKind::Rewarded);
    EXPECT_EQ(r.fillRate, 0.25);
    EXPECT_EQ(r.serverReward, "none");
    EXPECT_TRUE(r.destroyedWithoutClose);

    // The second field is a piece of text the error has to contain, not the whole message, so the
    // wording around the path can change freely.
    struct Bad {
        const char* json;
        const char* names;
    } bad[] = {
        {R"({"admob": {"interstitial": {"fil_rate": 1}}})", "admob.interstitial.fil_rate"},
        {R"({"admob": {"interstitial": {"fill_rate": 2}}})", "admob.interstitial.fill_rate"},
        {R"({"admob": {"interstitial": {"close_after": "3"}}})", "admob.interstitial.close_after"},
        {R"({"audience_network": {"app_open": {}}})", "audience_network.app_open"},
        {R"({"audience_network": {"rewarded": {"server_reward": "maybe"}}})", "server_reward"},
        {R"({"unity": {}})", "unity"},
        {R"({"admob": )", "not valid JSON"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(AdNetworksConfig::Parse(b.json, &error)) << b.json;
        EXPECT_NE(error.find(b.names), std::string::npos) << error;
    }
}

TEST(AdvertConfig, InstallKeepsTheDefaultsOfAConfigThatCannotBeReadWithOneErrorLine) {
    testsupport::TempDir dir;
    Engine engine;
    PhoneServiceOptions o;
    o.adNetworksConfig = dir.file("missing.json");
    {
        // This capture ends with its block, before the second Install, so the error counted here
        // is not mixed with the lines of the next config.
        LogCapture log;
        EXPECT_EQ(PhoneServices::Install(engine, o), "");
        EXPECT_EQ(log.CountType(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains("cannot read"));
    }
    testsupport::WriteText(dir.file("bad.json"), R"({"admob": {"banner": {"height": 0}}})");
    o.adNetworksConfig = dir.file("bad.json");
    LogCapture log;
    // An empty result means Install succeeded: a banner height of 0 is refused and logged once by
    // its path, but does not stop the services from being installed.
    EXPECT_EQ(PhoneServices::Install(engine, o), "");
    EXPECT_EQ(log.Count("admob.banner.height"), 1u);
    EXPECT_TRUE(log.Contains("keep their defaults"));
}

}  // namespace
