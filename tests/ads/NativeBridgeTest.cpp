// The native ad-event bridge: the property-string codec, the twenty events with their log lines,
// rejection of malformed messages, subscribers added and removed from several threads, and the
// native layer's messages reaching the receiver by its object's name.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ads/CallBackSDK.h"
#include "ads/UtilsSDKManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/NativeMessages.h"

namespace {

using spindle::CallBackSDK;
using spindle::ConsentDialogState;
using spindle::PropsDict;
using spindle::Reward;
using spindle::SdkConfiguration;
using spindle::UtilsSDKManager;

// Adds a callable to an event and returns the subscriber, which the caller needs for Remove. The
// events are static and outlive a test, so a subscriber left behind would still be called in later
// tests, through references to locals that are gone.
template <class E, class F>
auto Subscribe(E& event, F fn) {
    // The event arrives as a reference, so its type has to be stripped of that before the static
    // Make can be named on it.
    auto s = std::decay_t<decltype(event)>::Make(fn);
    event.Add(s);
    return s;
}

// The members are built in the order they stand: the engine exists before the receiver's scene
// object is created, and the log already captures what that creation writes. The receiver is a
// plain pointer that the fixture does not delete.
struct Bridge : ::testing::Test {
    engine::Engine engine;
    engine::LogCapture log;
    CallBackSDK* receiver = engine::SceneObject::Create("CallBackSDK")->AddComponent<CallBackSDK>();
};

TEST(PropsString, SplitsAtTheFirstEqualsSkipsBadEntriesAndKeepsTheFirstOfARepeatedKey) {
    // Six entries leave three keys: "a" keeps "b=c" from its first entry, "=skipped" has no key,
    // "noequals" has no sign, "empty=" is kept with an empty value, the second "a" is ignored and
    // "k" is read as usual.
    const PropsDict d =
        UtilsSDKManager::PropsStringToDict("a=b=c\n=skipped\nnoequals\nempty=\na=second\nk=v");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(*d.Find("a"), "b=c");
    EXPECT_EQ(*d.Find("empty"), "");
    EXPECT_EQ(*d.Find("k"), "v");
    // Find gives something that tests false for an absent key, which keeps it apart from a key
    // whose value is empty.
    EXPECT_FALSE(d.Find(""));
    EXPECT_EQ(UtilsSDKManager::PropsStringToDict("").size(), 0u);
    EXPECT_EQ(UtilsSDKManager::PropsStringToDict("\n\n").size(), 0u);
}

TEST(PropsString, TheEncoderWritesSeparators28And29AndIsNotReadBackByTheDecoder) {
    PropsDict d;
    d.Add("first", "1");
    d.Add("second", "2");
    const std::string s = UtilsSDKManager::StringDictToProp(&d);
    // Byte 28 follows each key and byte 29 each value, the last one included. The literal is cut
    // into pieces because a hex escape takes in the digits after it: \x1c1 would be one escape.
    EXPECT_EQ(s, std::string("first\x1c"
                             "1\x1d"
                             "second\x1c"
                             "2\x1d"));
    EXPECT_EQ(UtilsSDKManager::StringDictToProp(nullptr), "");
    // The encoded text has neither a line break nor an equals sign, so the decoder sees a single
    // entry without a key and skips it.
    EXPECT_EQ(UtilsSDKManager::PropsStringToDict(s).size(), 0u);
}

TEST_F(Bridge, TheFourEntryRewardMessageRaisesTheRewardWithItsIdentifier) {
    std::string unit, text;
    auto s = Subscribe(CallBackSDK::rewardedAdAccept, [&](const std::string& id, const Reward& r) {
        unit = id;
        text = r.ToString();
    });
    // ForwardEvent calls the subscribers before it returns, so the captured strings can be read
    // straight after it.
    receiver->ForwardEvent("name=rewardedAdAccept\nadUnitId=u1\nrewardLabel=coins\nrewardAmount=20");
    CallBackSDK::rewardedAdAccept.Remove(s);
    EXPECT_EQ(unit, "u1");
    EXPECT_EQ(text, "Reward: 20 coins");
    EXPECT_TRUE(
        log.Contains("[AppLovin MAX] Invoking event: Action<string, Reward>. Params: u1, Reward: 20 coins"));
}

TEST_F(Bridge, NumbersThatDoNotParseAreZeroAndConsentStatesMapAsTheNativeLayerSendsThem) {
    std::vector<int> codes;
    auto failed = Subscribe(CallBackSDK::bannerAdLoadedFail,
                            [&](const std::string&, int code) { codes.push_back(code); });
    // All five messages raise the event. Spaces around a number are ignored, and 99999999999, too
    // large for an int, gives 0 like the text that is no number, rather than the largest int.
    for (const char* code : {"x", "42", " -7 ", "99999999999", ""})
        receiver->ForwardEvent(std::string("name=bannerAdLoadedFail\nadUnitId=b\nerrorCode=") + code);
    CallBackSDK::bannerAdLoadedFail.Remove(failed);
    EXPECT_EQ(codes, (std::vector<int>{0, 42, -7, 0, 0}));
    EXPECT_TRUE(log.Contains("Invoking event: Action<string, int>. Params: b, 0"));

    std::vector<ConsentDialogState> states;
    auto init = Subscribe(CallBackSDK::SDKInitialized,
                          [&](const SdkConfiguration& c) { states.push_back(c.ConsentDialogState); });
    // Only "1" and "2" have states of their own; any other value here, the empty one included,
    // becomes Unknown. An empty value still counts as present, unlike the property left out below.
    for (const char* state : {"1", "2", "0", "yes", ""})
        receiver->ForwardEvent(std::string("name=SDKInitialized\nconsentDialogState=") + state);
    receiver->ForwardEvent("name=SDKInitialized");  // without the property: rejected
    CallBackSDK::SDKInitialized.Remove(init);
    EXPECT_EQ(states,
              (std::vector<ConsentDialogState>{ConsentDialogState::Applies, ConsentDialogState::DoesNotApply,
                                               ConsentDialogState::Unknown, ConsentDialogState::Unknown,
                                               ConsentDialogState::Unknown}));
    // The single error belongs to the message without the property: a value that cannot be read is
    // not reported as one.
    EXPECT_EQ(log.CountType(engine::LogType::Error), 1u);
}

TEST_F(Bridge, MalformedMessagesAreRejectedUnknownNamesWarnedAndUnheardEventsWriteNothing) {
    int raised = 0;
    auto any = [&](const std::string&) { ++raised; };
    auto loaded = Subscribe(CallBackSDK::bannerAdLoaded, any);
    // The cases show the order of the checks: the name first, then adUnitId, and only then whether
    // the event is known. So somethingNew without adUnitId is an error and with it a warning.
    // Names are compared with their case, and control bytes are written out as escapes in the log.
    struct Case {
        const char* message;
        engine::LogType type;
        const char* line;
    } cases[] = {
        {"adUnitId=u1", engine::LogType::Error, "no \"name\""},
        {"name=bannerAdLoaded", engine::LogType::Error, "no \"adUnitId\" for the event bannerAdLoaded"},
        {"name=somethingNew", engine::LogType::Error, "no \"adUnitId\" for the event somethingNew"},
        {"name=interstitialAdLoadFail\nadUnitId=i", engine::LogType::Error, "no \"errorCode\""},
        {"name=rewardedAdAccept\nadUnitId=r\nrewardLabel=coins", engine::LogType::Error,
         "no \"rewardAmount\""},
        {"name=somethingNew\nadUnitId=u1", engine::LogType::Warning,
         "[AppLovin MAX] Unknown MAX Ads event fired: somethingNew"},
        {"name=BannerAdLoaded\nadUnitId=u1", engine::LogType::Warning,
         "Unknown MAX Ads event fired: BannerAdLoaded"},
        {"name=evil\x1b[2J\x07\nadUnitId=u1", engine::LogType::Warning, "fired: evil\\x1B[2J\\x07"},
    };
    // The log is cleared for each case, so one record means exactly one line per message. The
    // ASSERT also keeps records()[0] from being read when nothing was logged.
    for (const Case& c : cases) {
        log.Clear();
        receiver->ForwardEvent(c.message);
        ASSERT_EQ(log.records().size(), 1u) << c.message;
        EXPECT_EQ(log.records()[0].type, c.type) << c.message;
        EXPECT_NE(log.records()[0].text.find(c.line), std::string::npos) << log.records()[0].text;
    }
    // A subscriber to bannerAdLoaded was listening all the while, so 0 means that neither the
    // message without adUnitId nor the name in the wrong case reached it.
    EXPECT_EQ(raised, 0);

    // Nobody listens to clicks: nothing happens, nothing is written.
    log.Clear();
    receiver->ForwardEvent("name=bannerAdClick\nadUnitId=u1");
    EXPECT_TRUE(log.records().empty());
    receiver->ForwardEvent("name=bannerAdLoaded\nadUnitId=u1");
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(log.Contains("[AppLovin MAX] Invoking event: Action<string>. Param: u1"));
    CallBackSDK::bannerAdLoaded.Remove(loaded);
}

TEST_F(Bridge, AMessageOfManyKeysKeepsTheFirstOfEachAndOneOverFourMebibytesIsDroppedWithAWarning) {
    std::vector<std::string> ids;
    auto loaded = Subscribe(CallBackSDK::bannerAdLoaded, [&](const std::string& id) { ids.push_back(id); });
    // A hundred thousand keys, each twice, the event's own among them: the first of each counts.
    std::string many = "name=bannerAdLoaded\nadUnitId=first\n";
    for (int i = 0; i < 100000; ++i) many += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (int i = 0; i < 100000; ++i) many += "k" + std::to_string(i) + "=again\n";
    many += "adUnitId=second\n";
    const PropsDict d = UtilsSDKManager::PropsStringToDict(many);
    // That is 100000 numbered keys plus name and adUnitId; the repeated entries add nothing.
    ASSERT_EQ(d.size(), 100002u);
    EXPECT_EQ(*d.Find("k99999"), "99999");
    // The pairs keep the order in which the keys first came: name at 0, adUnitId at 1, then k0.
    EXPECT_EQ(d.pairs()[2].first, "k0");
    receiver->ForwardEvent(many);

    // At the limit a message is read; past it, dropped with one warning.
    std::string atLimit = "name=bannerAdLoaded\nadUnitId=limit\npad=";
    // The padding fills the message to exactly kMessageLimit bytes, 4194304, so the single x added
    // below makes the 4194305 that the warning names.
    atLimit += std::string(CallBackSDK::kMessageLimit - atLimit.size(), 'x');
    receiver->ForwardEvent(atLimit);
    log.Clear();
    receiver->ForwardEvent(atLimit + "x");
    // The message that was one byte too long would have added a second "limit".
    EXPECT_EQ(ids, (std::vector<std::string>{"first", "limit"}));
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].type, engine::LogType::Warning);
    EXPECT_EQ(
        log.records()[0].text,
        "[AppLovin MAX] A native ad event message of 4194305 bytes is over the 4 MiB limit: it is dropped");
    CallBackSDK::bannerAdLoaded.Remove(loaded);
}

TEST_F(Bridge, SixSubscribersEachHearEveryRaiseWithOneWarningARaiseAndRemovedOnesHearNothing) {
    int calls = 0;
    std::vector<spindle::SdkEvent<>::Subscriber> subs;
    for (int i = 0; i < 6; ++i) subs.push_back(Subscribe(CallBackSDK::variableUpdated, [&] { ++calls; }));
    receiver->ForwardEvent("name=variableUpdated");
    receiver->ForwardEvent("name=variableUpdated");
    // Six subscribers hear two raises, which makes 12 calls. After one is removed, the next raise
    // adds 5 and gives 17.
    EXPECT_EQ(calls, 12);
    // The warning comes once for each raise, not once for each subscriber, and five subscribers
    // are not yet over the limit.
    EXPECT_EQ(log.Count("[AppLovin MAX] Ads Event (Action) has over 5 subscribers. Please make sure you are "
                        "properly un-subscribing to actions!!!"),
              2u);
    CallBackSDK::variableUpdated.Remove(subs.back());
    subs.pop_back();
    log.Clear();
    receiver->ForwardEvent("name=variableUpdated");
    EXPECT_EQ(calls, 17);
    EXPECT_EQ(log.Count("over 5 subscribers"), 0u);
    for (auto& s : subs) CallBackSDK::variableUpdated.Remove(s);
    receiver->ForwardEvent("name=variableUpdated");
    EXPECT_EQ(calls, 17);
}

// Eight threads each add the shared keeper 200 times and add and remove a temporary subscriber of
// their own as often. An update that overwrote another thread's would leave a count other than 8 *
// 200 = 1600.
TEST(SdkEvent, AddsAndRemovesFromManyThreadsLoseNoSubscriber) {
    spindle::SdkEvent<int> event("Action<int>");
    std::atomic<int> sum{0};
    auto keeper = spindle::SdkEvent<int>::Make([&](int v) { sum += v; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                auto s = spindle::SdkEvent<int>::Make([](int) {});
                event.Add(s);
                // The same subscriber may be added repeatedly: every add gives another place in
                // the list and so another call for each raise.
                event.Add(keeper);
                event.Remove(s);
            }
        });
    for (auto& t : threads) t.join();
    const auto list = event.Snapshot();
    EXPECT_EQ(list->size(), 1600u) << "every add of the keeper is there, every temporary one gone";
    // Each entry is called with 1, so the sum shows that the entries left are the keeper's: a
    // temporary subscriber would add nothing.
    for (const auto& s : *list) (*s)(1);
    EXPECT_EQ(sum, 1600);
}

TEST_F(Bridge, NativeMessagesFindTheReceiverByNameOnTheNextFrameAndStrangersAreReported) {
    int raised = 0;
    // The comparison adds 1 only when the identifier arrives unchanged, so a call with another one
    // would not be counted.
    auto s = Subscribe(CallBackSDK::interstitialAdHide, [&](const std::string& id) { raised += id == "i7"; });
    engine::Device::Of(engine);  // the device hands work to the main thread
    engine::NativeMessages::Send("CallBackSDK", "ForwardEvent", "name=interstitialAdHide\nadUnitId=i7");
    EXPECT_EQ(raised, 0) << "handed to the frame loop, not run inside the send";
    engine.Frame();
    EXPECT_EQ(raised, 1);
    // Two messages that go nowhere: the first finds the object but not the operation, the second
    // does not find the object. Each is reported in the log, and neither raises the event,
    // although the second carries a valid message.
    engine::NativeMessages::Send("CallBackSDK", "Refresh", "");
    engine::NativeMessages::Send("Nobody", "ForwardEvent", "name=interstitialAdHide\nadUnitId=i7");
    engine.Frame();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(log.Contains("CallBackSDK has no operation Refresh"));
    EXPECT_TRUE(log.Contains("no active object named Nobody"));
    CallBackSDK::interstitialAdHide.Remove(s);
}

TEST_F(Bridge, TheFirstReceiverStaysTheInstanceAndSurvivesSceneLoads) {
    EXPECT_EQ(CallBackSDK::Instance(), receiver);
    // A second capture begins here, so its lines come from the calls below and not from the
    // creation of the receiver.
    engine::LogCapture set;
    spindle::BaseSDKManager::InitCallbacks();
    EXPECT_EQ(CallBackSDK::Instance(), receiver);
    EXPECT_TRUE(set.Contains("placed by hand"));
    engine.RegisterScene("Next", [] {});
    // The new scene is empty, so the receiver can only still be the instance afterwards if it was
    // kept across the load.
    engine.LoadSceneNow("Next");
    EXPECT_EQ(CallBackSDK::Instance(), receiver);
    spindle::BaseSDKManager::ValidateAdUnitIdentifier("", "banner");
    EXPECT_TRUE(set.Contains("[AppLovin MAX] No MAX Ads Ad Unit ID specified for: banner"));
}

}  // namespace
