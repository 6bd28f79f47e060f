// The remote advert configuration read on its own: the configuration object found by position in
// objects and arrays, missing keys, and documents that must leave the game without adverts.

#include <gtest/gtest.h>

#include <string>

#include "ads/MainAdManager.h"
#include "platform/core/Log.h"

namespace {

using spindle::MainAdManager;

// ParseConfig goes two steps down, each time to the first member, and must land on the same object
// by four routes: array in array, array in object, object in object, object in array. The later
// "Admob" siblings are decoys that would change liveAds if the reader went past the first.
TEST(AdConfig, TheConfigurationIsTheFirstMemberOfTheFirstMemberWhateverTheirNamesOrKinds) {
    const char* member = R"({"LiveAds": "Facebook", "AdMob_BannerID": "ca-app-pub-1/2", "Fb_Rewarded": "3_4",
                             "FB_Rewarded": "wrong case", "Extra": 5})";
    const std::string documents[] = {
        std::string("[[") + member + "]]",
        std::string(R"({"whatever": [)") + member + R"(, {"LiveAds": "Admob"}]})",
        std::string(R"({"a": {"b": )") + member + R"(, "c": {"LiveAds": "Admob"}}, "d": 1})",
        std::string("[{\"x\": ") + member + "}]",
    };
    for (const std::string& doc : documents) {
        std::string why;
        auto c = MainAdManager::ParseConfig(doc, &why);
        ASSERT_TRUE(c) << doc << ": " << why;
        EXPECT_EQ(c->liveAds, "Facebook");
        EXPECT_EQ(c->admobBanner, "ca-app-pub-1/2");
        EXPECT_EQ(c->fbRewarded, "3_4") << "spelled Fb_, not FB_";
        EXPECT_EQ(c->admobInterstitial, "") << "a missing key is an empty identifier";
    }
}

TEST(AdConfig, DocumentsTheGameCannotUseAreRefusedWithAReason) {
    // Deep nesting is well formed, so it passes the syntax check; two steps down there is still an
    // array, hence the reason expected in the last case. The parser has to cope with 100,000
    // levels.
    std::string nested(100000, '[');
    nested += std::string(100000, ']');
    // 5 << 20 makes the padding 5,242,880 characters long.
    std::string huge = R"({"ads": [{"LiveAds": "Admob", "pad": ")" + std::string(5 << 20, 'x') + R"("}]})";
    struct Case {
        // The cases follow the descent: text, syntax, root, first member, configuration. Each
        // reason names the first step that fails.
        std::string doc, why;
    } cases[] = {
        {"", "empty document"},
        {"<html>502 Bad Gateway</html>", "not JSON"},
        {"{\"ads\": [{\"LiveAds\": \"Admob\"", "not JSON"},
        {"42", "the document's root is neither an object nor an array"},
        {"{}", "the document's root is empty"},
        {"{\"ads\": \"Admob\"}", "its first member is neither an object nor an array"},
        {"{\"ads\": []}", "its first member is empty"},
        {"[[7]]", "the configuration is not an object"},
        {nested, "the configuration is not an object"},
    };
    for (const Case& c : cases) {
        std::string why;
        // Messages are cut to 60 characters because the nested document runs to 200,000.
        EXPECT_FALSE(MainAdManager::ParseConfig(c.doc, &why)) << c.doc.substr(0, 60);
        EXPECT_EQ(why, c.why) << c.doc.substr(0, 60);
    }
    // Size is the web layer's business; a large document that is well formed still reads.
    std::string why;
    EXPECT_TRUE(MainAdManager::ParseConfig(huge, &why)) << why;
}

TEST(AdConfig, AMemberThatIsNotAStringCountsAsAbsentWithOneWarningAndTheRestIsRead) {
    engine::LogCapture log;
    std::string why;
    auto c = MainAdManager::ParseConfig(
        R"({"ads": [{"LiveAds": "Admob", "AdMob_InterstitialID": "ca-app-pub-1/2", "FB_BannerID": {"id": "1_2"},
                     "AdMob_Rewarded": 7, "Fb_Rewarded": null, "Extra": []}]})",
        &why);
    ASSERT_TRUE(c) << why;
    EXPECT_EQ(c->liveAds, "Admob");
    EXPECT_EQ(c->admobInterstitial, "ca-app-pub-1/2");
    EXPECT_EQ(c->fbBanner, "");
    EXPECT_EQ(c->admobRewarded, "");
    EXPECT_EQ(c->fbRewarded, "");
    // Three of the keys that are read hold a wrong kind. "Extra" holds an array, but it is not one
    // of those keys and draws no warning.
    EXPECT_EQ(log.CountType(engine::LogType::Warning), 3u);
    EXPECT_EQ(log.Count("Ad configuration: \"FB_BannerID\" holds object, not a string; it counts as absent"),
              1u);
    EXPECT_EQ(log.Count("\"AdMob_Rewarded\" holds number"), 1u);
    // An explicit null is warned about too, though it ends up empty just like a missing key.
    EXPECT_EQ(log.Count("\"Fb_Rewarded\" holds null"), 1u);
}

}  // namespace
