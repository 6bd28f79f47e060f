// The adverts of a run on the real game, headless, from fresh data directories: the app-open
// advert at start and on returns to the foreground, the banner with its backdrop, the interstitial
// of the crash, the fall-backs between the networks, and the rewarded continue.

#include <gtest/gtest.h>

#include <string>

#include "tests/ads/AdsRun.h"

namespace {

using adstest::AdsRun;
using adstest::BundledConfig;
using nlohmann::json;

// Tolerances on game times are given in these frames: 4 * kFrame is about 0.067 s and 3 * kFrame
// is 0.05 s. A delay may so land a few frames off, while 0.1 s and 1 s are still told apart.
constexpr double kFrame = 1.0 / 60;

// Until a crash after more than ten smashed floors: the player smashes its way down, then holds on
// into a wall, and the crash's interstitial has come and gone.
const char* kCrashAfterTwelve = R"(until pages.MainMenu true
until ads.fullScreen.kind "app_open"
until ads.fullScreen null
click PlayButton
smash finish
until round.smashed >=12
smash crash
until pages.GameOver true
smash off
until ads.fullScreen.kind "interstitial"
until ads.fullScreen null
)";

// Both launches use one AdsRun and with it one data directory: the first starts with it empty, the
// second finds what the first left there, which is what makes it a later launch.
TEST(AdsScenario,
     WithAdmobTheAppOpenComesOneSecondInThenATenthOnLaterLaunchesBesideTheBannerAndTheCrashAdvert) {
    AdsRun run;
    run.Run(R"(until pages.MainMenu true
until ads.backdrop true
DUMP banner
until ads.fullScreen null
click PlayButton
smash crash
until pages.LoadingOverlay true
DUMP crash
until ads.fullScreen.kind "interstitial"
DUMP interstitial
smash off
until ads.fullScreen null
until ads.admob.interstitial true
DUMP reloaded
quit
)");
    const double play = run.LogTime("DELEGAT NEEDED");  // the pages start with the scene
    // LogTime gives -1 for a line that never came, so the test stops here rather than measure the
    // later delays from a start that was not logged.
    ASSERT_GT(play, 0);
    // Both times come from the same log, so the length of the start-up before the scene does not
    // matter: with play at 2.0 s, an opening from about 2.933 to 3.067 s passes.
    EXPECT_NEAR(run.LogTime("App open ad opened.") - play, 1.0, 4 * kFrame);
    EXPECT_EQ(run.LogCount("App open ad opened."), 1u);
    // LogCount compares only the beginning of each record's text, so this prefix covers the
    // warning whatever follows it.
    EXPECT_EQ(run.LogCount("[AppLovin MAX] It looks like"), 0u) << "the scene's receiver is the bridge's own";

    const json banner = run.Dump("banner");
    EXPECT_EQ(banner["ads"]["mainKey"], "Admob");
    EXPECT_EQ(banner["ads"]["noAdNoBanner"], 1);
    EXPECT_EQ(banner["ads"]["banner"]["network"], "AdMob");
    EXPECT_TRUE(banner["ads"]["backdrop"].get<bool>());
    // A banner that never loaded fails here too, since LogTime would then give -1, which is below
    // play + 1.
    EXPECT_GE(run.LogTime("Banner ad loaded."), play + 1.0);
    EXPECT_EQ(run.LogCount("Requesting Banner ad."), 1u);

    // The interstitial comes 1.5 s into the crash sequence, with the game-over page behind it.
    const json crash = run.Dump("crash"), shown = run.Dump("interstitial");
    EXPECT_FALSE(crash["pages"]["GameOver"].get<bool>());
    // The first dump is taken as soon as the loading overlay is up and the second as soon as the
    // advert shows, so the difference of their times is the delay itself.
    EXPECT_NEAR(shown["time"].get<double>() - crash["time"].get<double>(), 1.5, 3 * kFrame);
    EXPECT_EQ(shown["ads"]["fullScreen"], (json{{"network", "AdMob"}, {"kind", "interstitial"}}));
    EXPECT_TRUE(shown["pages"]["GameOver"].get<bool>());
    // Closed, it is replaced by a new load on the live network.
    const double closed = run.LogTime("Interstitial ad closed.");
    ASSERT_GT(closed, 0);
    // Counting from the closing leaves out the request made at start-up. A request logged at the
    // very time of the closing still counts, because LogTimes takes records at or after the given
    // time.
    EXPECT_EQ(run.LogCount("Requesting Interstitial ad.", closed), 1u);
    EXPECT_TRUE(run.Dump("reloaded")["ads"]["admob"]["interstitial"].get<bool>());

    // A later launch shows it a tenth of a second in.
    run.Run("wait 6\nquit\n");
    // Run has replaced the log with that of the second launch, so both times below belong to it
    // and nothing of the first launch is counted.
    const double again = run.LogTime("DELEGAT NEEDED");
    EXPECT_NEAR(run.LogTime("App open ad opened.") - again, 0.1, 4 * kFrame);
}

// The network's name is compared with its case: "admob" is kept as written and matches no network,
// so no banner, interstitial or rewarded load starts. The app-open request does not depend on that
// match and still goes out.
TEST(AdsScenario, AdmobSpelledInLowerCaseLoadsNothingButStillAsksForTheAppOpenAdvert) {
    AdsRun run;
    const std::string config = run.Config(BundledConfig({{"LiveAds", "admob"}}));
    run.Run("wait 7\nDUMP end\nquit\n", {"--ads-config", config});
    for (const char* load : {"Requesting Interstitial ad.", "Requesting Rewarded ad.",
                             "Requesting Banner ad.", "Enter Facebook", "Enter The Banner Load Function"})
        EXPECT_EQ(run.LogCount(load), 0u) << load;
    EXPECT_EQ(run.LogCount("Requesting App Open ad."), 1u);
    EXPECT_EQ(run.LogCount("App open ad opened."), 1u);
    const json ads = run.Dump("end")["ads"];
    EXPECT_EQ(ads["mainKey"], "admob");
    // The three markers keep their 0 because no network took over a kind of advert. With AdMob
    // live the banner's marker reads 1, and with Audience Network live the interstitial's reads 2.
    EXPECT_EQ(ads["noAdNoBanner"], 0);
    EXPECT_EQ(ads["noAdNoInterstitial"], 0);
    EXPECT_EQ(ads["noAdNoReward"], 0);
    EXPECT_TRUE(ads["banner"].is_null());
}

TEST(AdsScenario, AMemberOfTheWrongKindCostsOnlyItsOwnValueAndTheLiveNetworksAdvertsRun) {
    AdsRun run;
    // The inner braces build the object {"id": "1_2"} where a string belongs. BundledConfig
    // replaces just this member, so the rest of the document stays valid.
    const std::string config = run.Config(BundledConfig({{"FB_BannerID", {{"id", "1_2"}}}}));
    run.Run("wait 7\nDUMP end\nquit\n", {"--ads-config", config});
    EXPECT_EQ(
        run.LogCount("Ad configuration: \"FB_BannerID\" holds object, not a string; it counts as absent"),
        1u);
    EXPECT_EQ(run.LogCount("Ad configuration unusable"), 0u);
    const json ads = run.Dump("end")["ads"];
    // The document as a whole still counts as read: the wrong member costs a warning and its own
    // value, and the live network is chosen from the same document as usual.
    EXPECT_EQ(ads["config"], "read");
    EXPECT_EQ(ads["mainKey"], "Admob");
    EXPECT_TRUE(ads["admob"]["interstitial"].get<bool>());
    EXPECT_FALSE(ads["banner"].is_null());
}

TEST(AdsScenario, WithoutANetworkEveryLoadFailsWithItsNetworksOwnErrorAndTheFallBacksRun) {
    AdsRun run;
    run.Run("wait 7\nclick PlayButton\nsmash finish\nuntil round.smashed >=3\nDUMP end\nquit\n",
            {"--network", "off"});
    // Exactly one of each line also shows that a failed load is not tried again during the run.
    // For the banner the order is AdMob's failure, then Audience Network's load function, then
    // that network's own failure.
    for (const char* line : {"Interstitial ad failed to load with error: Network error.",
                             "Rewarded ad failed to load with error: Network error.",
                             "App open ad failed to load with error: Network error.",
                             "Banner ad failed to load with error: Network error.",
                             // AdMob's failed banner hands over to Audience Network, which fails alike
                             "Enter The Banner Load Function", "Facebook Banner Ad Failed : Network Error"})
        EXPECT_EQ(run.LogCount(line), 1u) << line;
    EXPECT_EQ(run.LogCount("App open ad opened."), 0u);
    const json end = run.Dump("end");
    EXPECT_TRUE(end["ads"]["fullScreen"].is_null());
    EXPECT_TRUE(end["ads"]["banner"].is_null());
    EXPECT_FALSE(end["ads"]["rewardReady"].get<bool>());
    // The floors are smashed after the 7 s wait, in the same run as the failures, so the round has
    // to start and play with no advert to show.
    EXPECT_GE(end["round"]["smashed"].get<int>(), 3);
}

// The interstitial's marker decides where a show goes. It starts on Audience Network, and a failed
// load there moves it to AdMob, while the configured main network stays as it was.
TEST(AdsScenario, WithFacebookLiveAnInterstitialGoesToAudienceNetworkAndAfterItsLoadFailsToAdmob) {
    AdsRun run;
    // Audience Network never fills an interstitial, and answers slowly enough that the shop gate's
    // request finds its first load still under way.
    run.Networks(
        {{"audience_network", {{"interstitial", {{"load_latency", 3}, {"load_error", "No fill"}}}}}});
    const std::string config = run.Config(BundledConfig({{"LiveAds", "Facebook"}}));
    // The wait of 4 s outlasts the load latency of 3 s, so the load started by the gate has failed
    // as well when the script asks for AdMob's interstitial the second time. Only then is
    // "fallback" dumped, with no Audience Network load from the gate left to change it.
    run.Run(R"(until pages.MainMenu true
click ShopButton
until pages.LoadingOverlay true
until pages.LoadingOverlay false
DUMP gate
until ads.noAdNoInterstitial 1
until ads.admob.interstitial true
wait 4
until ads.admob.interstitial true
DUMP fallback
until ads.fullScreen null
# the gate opened the shop: back to the menu to play
click Shop/CloseButton
until pages.Shop false
click PlayButton
smash crash
until pages.GameOver true
smash off
until ads.fullScreen.kind "interstitial"
DUMP shown
quit
)",
            {"--ads-config", config});
    // The gate's request went to Audience Network: nothing was loaded there, so it started a load.
    const json gate = run.Dump("gate");
    // The marker reads 2 while shows go to Audience Network and 1 once AdMob has taken over. This
    // dump comes before the first load has failed, so it must still read 2.
    EXPECT_EQ(gate["ads"]["noAdNoInterstitial"], 2);
    const double asked = run.LogTime("Tobrin Show Interstitial");
    ASSERT_GT(asked, 0);
    // Counting from the gate's request leaves out the load of the start-up, which entered the same
    // function earlier.
    EXPECT_EQ(run.LogCount("Enter Facebook Interstitial Function", asked), 1u);

    // Its loads fail, and each failure hands the next load to AdMob, whose marker now routes shows.
    const double failed = run.LogTime("Facebook Interstitial Ad Failed :No fill");
    ASSERT_GT(failed, 0);
    // LogTime returns -1 when nothing matches, so a value above 0 means that AdMob was asked at or
    // after the failure.
    EXPECT_GT(run.LogTime("Requesting Interstitial ad.", failed), 0);
    EXPECT_EQ(run.Dump("fallback")["ads"]["noAdNoInterstitial"], 1);

    const json shown = run.Dump("shown");
    EXPECT_EQ(shown["ads"]["fullScreen"], (json{{"network", "AdMob"}, {"kind", "interstitial"}}));
    // The advert came from AdMob although the main network is still Facebook: the fall-back
    // changes the route of the shows, not the configured choice.
    EXPECT_EQ(shown["ads"]["mainKey"], "Facebook");
}

TEST(AdsScenario, AWatchedContinueAddsFifteenCoinsAndTheRoundGoesOnWithTheBallOnTheHighestFloorLeft) {
    AdsRun run;
    // The script has no quit. Its last line clicks a continue button that the second game-over
    // page does not have, and the exit code 3 expected here is that of the failed click.
    run.Run(std::string(kCrashAfterTwelve) + R"(DUMP offered
click ContinueButton
until ads.fullScreen.kind "rewarded"
DUMP watching
until pages.GameOver false 20
DUMP continued
wait 0.25
DUMP bounce1
wait 0.25
DUMP bounce2
wait 0.25
DUMP bounce3
smash finish
until round.score >=1 30
DUMP smashing
smash crash
until pages.GameOver true
smash off
until ads.fullScreen.kind "interstitial"
until ads.fullScreen null
DUMP second
click GameOver/ContinuePanel/ContinueButton
)",
            {}, 3);
    const json offered = run.Dump("offered");
    EXPECT_GT(offered["round"]["smashed"].get<int>(), 10);
    EXPECT_TRUE(offered["ads"]["rewardReady"].get<bool>());
    EXPECT_TRUE(offered["ball"]["dead"].get<bool>());
    EXPECT_FALSE(offered["ball"]["visible"].get<bool>()) << "the ball has shattered";
    const int coins = offered["coins"];

    EXPECT_EQ(run.Dump("watching")["ads"]["fullScreen"]["network"], "AdMob");
    const json after = run.Dump("continued");
    // The reward is a fixed sum on top of what the player had at the crash: 40 coins would become
    // 55.
    EXPECT_EQ(after["coins"], coins + 15);
    EXPECT_TRUE(after["round"]["continued"].get<bool>());
    // The continue resumes the same round, so the count of smashed floors carries over, whereas
    // the score, checked further down, starts again from 0.
    EXPECT_EQ(after["round"]["smashed"], offered["round"]["smashed"]);
    EXPECT_EQ(after["prefs"]["ad_impr_rewarded"], 1);
    EXPECT_FALSE(after["pages"]["GameOver"].get<bool>());
    EXPECT_EQ(run.LogCount("Earn User Reward"), 1u);
    // Whole again and bouncing on the highest floor left: never below it, never far above it.
    const double top = after["round"]["top"];
    // The four dumps are 0.25 s apart and so follow the ball for 0.75 s. With the top floor at
    // height -12, its y has to stay between -12.01 and -10.8 in each of them.
    for (const char* name : {"continued", "bounce1", "bounce2", "bounce3"}) {
        const json b = run.Dump(name)["ball"];
        EXPECT_TRUE(b["visible"].get<bool>()) << name;
        EXPECT_FALSE(b["dead"].get<bool>()) << name;
        EXPECT_GE(b["y"].get<double>(), top - 0.01) << name;
        EXPECT_LE(b["y"].get<double>(), top + 1.2) << name;
    }
    const json smashing = run.Dump("smashing");
    // After the continue the floors can be smashed again, and the count goes on from the old one:
    // after 12 at the crash it has to be 13 or more.
    EXPECT_GT(smashing["round"]["smashed"].get<int>(), offered["round"]["smashed"].get<int>());
    EXPECT_GE(smashing["round"]["score"].get<int>(), 1) << "the score counts again from 0";

    // A second crash in the round offers no continue: the last line finds no continue button.
    EXPECT_TRUE(run.Dump("second")["pages"]["GameOver"].get<bool>());
    // The sum is still the one after the first continue: neither the second crash nor its
    // interstitial pays anything.
    EXPECT_EQ(run.Dump("second")["coins"], coins + 15);
}

TEST(AdsScenario, AContinueAdvertClosedEarlyGivesNothingAndTheRestartPanelStays) {
    AdsRun run;
    // The advert is closed after about one second, before it has granted its reward. The wait
    // after the closing gives a late grant or a change of page time to happen, so that the dump
    // "closed" would show it.
    run.Run(std::string(kCrashAfterTwelve) + R"(DUMP offered
click ContinueButton
until ads.fullScreen.kind "rewarded"
wait 1
click AdCloseButton
until ads.fullScreen null
wait 1
DUMP closed
click GameOver/RestartPanel/RestartButton
wait 1
DUMP restarted
quit
)");
    const json offered = run.Dump("offered"), closed = run.Dump("closed");
    EXPECT_EQ(closed["coins"], offered["coins"]);
    EXPECT_FALSE(closed["round"]["continued"].get<bool>());
    EXPECT_TRUE(closed["pages"]["GameOver"].get<bool>());
    EXPECT_TRUE(closed["ball"]["dead"].get<bool>());
    // The counter is absent, not 0: in fresh data nothing has written it yet, whereas a watched
    // continue leaves it at 1.
    EXPECT_FALSE(closed["prefs"].contains("ad_impr_rewarded"));
    EXPECT_EQ(run.LogCount("Earn User Reward"), 0u);
    // The closed advert is replaced all the same.
    EXPECT_GT(run.LogTime("Requesting Rewarded ad.", run.LogTime("Rewarded ad closed.")), 0);
    EXPECT_TRUE(run.Dump("restarted")["pages"]["MainMenu"].get<bool>());
}

TEST(AdsScenario, TwoRewardedAdvertsWatchedInOneRunGiveThirtyCoins) {
    AdsRun run;
    // The app-open advert must have gone before the button is clicked. The second click waits for
    // rewardReady once more, since the first advert has been used and the next one has to be
    // loaded before it can be shown.
    run.Run(R"(until pages.MainMenu true
until ads.fullScreen.kind "app_open"
until ads.fullScreen null
until ads.rewardReady true
DUMP before
click WatchAdButton
until ads.fullScreen.kind "rewarded"
until ads.fullScreen null
until ads.rewardReady true
click WatchAdButton
until ads.fullScreen.kind "rewarded"
until ads.fullScreen null
DUMP after
quit
)");
    // Two rewards of 15 coins each, measured against the dump taken before the first click, so the
    // coins a new player starts with do not matter.
    EXPECT_EQ(run.Dump("after")["coins"].get<int>(), run.Dump("before")["coins"].get<int>() + 30);
    EXPECT_EQ(run.LogCount("Earn User Reward"), 2u);
    EXPECT_EQ(run.LogCount("Rewarded ad granted a reward: "), 2u);
    EXPECT_EQ(run.LogCount("Tobrin Earn Complete Method"), 2u);
    // The menu's adverts pay the same coins as a continue but leave this counter alone, so it is
    // not even created here.
    EXPECT_FALSE(run.Dump("after")["prefs"].contains("ad_impr_rewarded")) << "only continues count there";
}

TEST(AdsScenario, TheAppOpenAdvertShowsOnAReturnToTheForegroundWhileFreshAndOnlyOncePerRun) {
    // It loads only after the start-up's request (2 s), so it waits for a return to the foreground.
    const json slow = {{"admob", {{"app_open", {{"load_latency", 2}}}}}};
    // The device clock starts at a fixed moment, so the age of the advert follows from the time
    // set later in the script: loaded a few seconds after 10:00:00, it expires a few seconds after
    // 14:00:00.
    const std::vector<std::string> clock = {"--device-time", "2027-03-01T10:00:00"};
    const char* script = R"(until ads.admob.appOpen true
DUMP loaded
device-time %s
background
foreground
wait 1
DUMP back
until ads.fullScreen null 10
background
foreground
wait 1
DUMP again
quit
)";
    auto withTime = [&](const char* when) {
        std::string s = script;
        // The script must hold a %s: without one, find would give npos and replace would throw.
        // The lambda returns by value, so the caller gets a copy and not a reference to the local
        // string.
        return s.replace(s.find("%s"), 2, when);
    };
    {
        // 3 hours 59 minutes after it loaded: shown, once.
        AdsRun run;
        run.Networks(slow);
        run.Run(withTime("2027-03-01T13:59:00"), clock);
        EXPECT_EQ(run.LogCount("App open ad opened."), 1u);
        // The opening must follow the first return to the foreground, which shows that the return
        // raised it and not the start-up, whose request came before the advert had loaded.
        EXPECT_GT(run.LogTime("App open ad opened."), run.LogTime("App State is Foreground"));
        EXPECT_EQ(run.Dump("back")["ads"]["fullScreen"]["kind"], "app_open");
        EXPECT_TRUE(run.Dump("again")["ads"]["fullScreen"].is_null());
        // Both returns were noticed, so the second one showed nothing because the advert had
        // already been shown in this run, not because the return went unseen.
        EXPECT_EQ(run.LogCount("App State is Foreground"), 2u);
    }
    {
        // 4 hours and more: not shown.
        AdsRun run;
        run.Networks(slow);
        run.Run(withTime("2027-03-01T14:00:10"), clock);
        EXPECT_EQ(run.LogCount("App open ad opened."), 0u);
        EXPECT_EQ(run.LogCount("App State is Foreground"), 2u);
        const json back = run.Dump("back")["ads"];
        EXPECT_TRUE(back["fullScreen"].is_null());
        // The two members differ here: appOpen says that an advert is loaded, appOpenAvailable
        // that it may still be shown. Past the expiry the first stays true and the second is
        // false.
        EXPECT_TRUE(back["admob"]["appOpen"].get<bool>());
        EXPECT_FALSE(back["admob"]["appOpenAvailable"].get<bool>());
        // The first 16 characters end with the minutes. The seconds are cut off because they
        // depend on the moment the load finished.
        EXPECT_EQ(run.Dump("loaded")["ads"]["admob"]["appOpenExpires"].get<std::string>().substr(0, 16),
                  "2027-03-01T14:00");
    }
    {
        // Shown at start-up: later returns show nothing.
        AdsRun run;
        // The networks keep their usual latency here, so the advert is ready for the start-up's
        // request, and the 6 s let it open before the first return.
        run.Run("wait 6\nbackground\nforeground\nwait 1\nbackground\nforeground\nwait 1\nquit\n");
        EXPECT_EQ(run.LogCount("App open ad opened."), 1u);
        EXPECT_EQ(run.LogCount("App State is Foreground"), 2u);
    }
}

}  // namespace

namespace {

TEST(AdsScenario, NativeMessagesFromAScriptReachTheBridgeAndABannerLoadedOneRaisesTheBackdrop) {
    AdsRun run;
    // A doubled backslash reaches the script file as a backslash and an n within one native line,
    // and becomes the line break between two entries of the message; a plain \n ends the script
    // line. The spaces before name= must not become part of the key, or the message would be
    // refused for having no name.
    run.Run(
        "wait 5\nDUMP before\nnative   name=bannerAdLoaded\\nadUnitId=u1 with spaces  \nframes 2\nDUMP "
        "after\n"
        "native name=rewardedAdAccept\\nadUnitId=r\\nrewardLabel=coins\\nrewardAmount=x\nnative adUnitId=u1\n"
        "frames 2\nquit\n",
        {"--ads-config", std::string("file://") + SC_SOURCE_DIR + "/tests/support/ads_unfilled.json"});
    EXPECT_TRUE(run.log.find("[AppLovin MAX] Invoking event: Action<string>. Param: u1 with spaces") !=
                std::string::npos);
    // This one record comes from the last native line, which has an adUnitId but no name.
    EXPECT_EQ(run.LogCount("[AppLovin MAX] Rejected a native ad event message: no \"name\""), 1u);
    // Nobody listens to rewards: nothing is written for that one.
    EXPECT_EQ(run.LogCount("[AppLovin MAX] Invoking event: Action<string, Reward>"), 0u);
    // The message is handled on a later frame, so the script runs two frames before the dump
    // "after". The two dumps together show that the message raised the backdrop.
    EXPECT_FALSE(run.Dump("before")["ads"]["backdrop"].get<bool>());
    EXPECT_TRUE(run.Dump("after")["ads"]["backdrop"].get<bool>());
    EXPECT_TRUE(run.Dump("after")["ads"]["banner"].is_null()) << "no banner of the networks shows";
    EXPECT_EQ(run.Dump("before")["coins"], run.Dump("after")["coins"]);

    // A script line without its text is refused before the run starts.
    run.Run("native\nquit\n", {}, 2);
}

TEST(AdsScenario, ANativeMessageOverFourMebibytesIsDroppedWithOneWarningAndTheRoundPlaysOn) {
    AdsRun run;
    // Once its two escapes are line breaks, the text before the padding has 36 bytes. With 5 << 20
    // = 5242880 more that makes the 5242916 of the warning, against a limit of 4194304.
    const std::string huge = "name=bannerAdLoaded\\nadUnitId=u1\\npad=" + std::string(5 << 20, 'x');
    run.Run("wait 5\nnative " + huge +
                "\nclick PlayButton\nsmash finish\nuntil round.smashed >=3\nDUMP after\nquit\n",
            {"--ads-config", std::string("file://") + SC_SOURCE_DIR + "/tests/support/ads_unfilled.json"});
    EXPECT_EQ(
        run.LogCount("[AppLovin MAX] A native ad event message of 5242916 bytes is over the 4 MiB limit"),
        1u);
    // The message names an event that would raise the backdrop, as in the test before, so a
    // backdrop still down means that it was dropped before any of it was acted on.
    EXPECT_EQ(run.LogCount("[AppLovin MAX] Invoking event"), 0u);
    EXPECT_FALSE(run.Dump("after")["ads"]["backdrop"].get<bool>());
    EXPECT_GE(run.Dump("after")["round"]["smashed"].get<int>(), 3);
}

}  // namespace
