/*
 * Plays haptics on a simulated Android device and compares what its bridge recorded, both the
 * vibrations and the texts of the calls, with exact expected values. Each test first calls Phone,
 * which installs a device on the current engine and points bridge at it, then goes through
 * TapticManager or AndroidSettingManager, then reads the records back in call order. The API level
 * in the operating-system text decides which kind of record appears. The records and the static
 * isOn flag outlive a single call, so the tests clear or restore them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedback/AndroidSettingManager.h"
#include "feedback/TapticManager.h"
#include "feedback/TypeHapicManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/Device.h"
#include "platform/device/SystemInfo.h"

using engine::AndroidBridge;
using spindle::AndroidSettingManager;
using spindle::TapticManager;
using spindle::TypeHapicManager;
using Kind = AndroidBridge::Vibration::Kind;

namespace {

// A phone of the given operating-system text on the simulated Android bridge, as the running
// engine's device. Each engine is a new phone: the class-wide set-up (handles, API level) starts over.
struct FeedbackHaptics : ::testing::Test {
    engine::Engine engine;
    // Borrowed from the current engine's device and null until Phone has run, so Phone comes first
    // in every test.
    AndroidBridge* bridge = nullptr;

    void Phone(const std::string& osText,
               engine::RuntimePlatform platform = engine::RuntimePlatform::Android) {
        engine::DeviceOptions o;
        o.readEnvironment = false;
        o.platform = platform;
        o.osText = osText;
        // The current engine is asked for, not the fixture's member, because one test declares
        // engines of its own and needs the device installed there.
        engine::Engine& running = engine::Engine::Current();
        // Install answers with a text, and an empty one means success; bridge is set only after
        // that.
        ASSERT_EQ(engine::Device::Install(running, o), "");
        bridge = &engine::Device::Of(running).android();
        // Drops whatever the install itself may have recorded, since some tests compare the whole
        // call list or expect it to be empty.
        bridge->ClearRecords();
    }
    // The level travels inside an operating-system text, so these tests also exercise the reading
    // of the number from it.
    void Phone(int api) { Phone(engine::DeviceInfo::Android(api).operatingSystem); }
    // isOn is static and would stay off for the next test if one ended before turning it back on.
    void TearDown() override { TapticManager::isOn = true; }
};

// What one recorded vibration should look like. The patterned kinds leave ms at 0, which is not
// compared, and carry timings instead; amplitudes stays empty where the call took none.
struct Expected {
    Kind kind;
    int64_t ms;
    int amplitude;  // one-shots; -1 = the device's default
    // Alternating waits and pulses in milliseconds, a wait first: {0, 20, 20, 80} starts at once,
    // buzzes 20, pauses 20 and buzzes 80.
    std::vector<int64_t> timings;
    std::vector<int32_t> amplitudes;
};

void ExpectVibration(const AndroidBridge::Vibration& v, const Expected& e) {
    EXPECT_EQ(v.kind, e.kind);
    // A length is compared only for the kinds that have a single one.
    if (e.kind == Kind::Duration || e.kind == Kind::OneShot) {
        EXPECT_EQ(v.milliseconds, e.ms);
    }
    EXPECT_EQ(v.amplitude, e.amplitude);
    EXPECT_EQ(v.timings, e.timings);
    EXPECT_EQ(v.amplitudes, e.amplitudes);
    // A repeat index of -1 plays the pattern once; without timings there is nothing to repeat, so
    // it is not looked at.
    if (!e.timings.empty()) {
        EXPECT_EQ(v.repeat, -1);
    }
}

TEST_F(FeedbackHaptics, EveryKindAtApi26AndAboveUsesTheVibrationEffects) {
    Phone(33);
    struct Case {
        TypeHapicManager type;
        Expected want;
    };
    // The patterns are built from the impact strengths, light 20 ms at 40, medium 40 ms at 120 and
    // heavy 80 ms at 255, with 20 ms pauses at amplitude 0. Success is light then heavy, Warning
    // heavy then medium, and Failure medium, medium, heavy, light.
    const Case cases[] = {
        {TypeHapicManager::Selection, {Kind::OneShot, 20, 40, {}, {}}},
        {TypeHapicManager::LightImpact, {Kind::OneShot, 20, 40, {}, {}}},
        {TypeHapicManager::MediumImpact, {Kind::OneShot, 40, 120, {}, {}}},
        {TypeHapicManager::HeavyImpact, {Kind::OneShot, 80, 255, {}, {}}},
        {TypeHapicManager::Success, {Kind::Waveform, 0, -1, {0, 20, 20, 80}, {0, 40, 0, 255}}},
        {TypeHapicManager::Warning, {Kind::Waveform, 0, -1, {0, 80, 20, 40}, {0, 255, 0, 120}}},
        {TypeHapicManager::Failure,
         {Kind::Waveform, 0, -1, {0, 40, 20, 40, 20, 80, 20, 20}, {0, 120, 0, 120, 0, 255, 0, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Cleared for each case, so that the single record at index 0 belongs to this kind.
        bridge->ClearRecords();
        AndroidSettingManager::Haptic(c.type);
        auto v = bridge->vibrations();
        ASSERT_EQ(v.size(), 1u);
        ExpectVibration(v[0], c.want);
    }
    EXPECT_EQ(AndroidSettingManager::AndroidSDKVersion(), 33);

    bridge->ClearRecords();
    AndroidSettingManager::Haptic(static_cast<TypeHapicManager>(7));  // no such kind: nothing
    AndroidSettingManager::Vibrate();
    AndroidSettingManager::AndroidVibrate({0, 30, 10, 30}, -1);
    AndroidSettingManager::AndroidCancelVibrations();
    auto v = bridge->vibrations();
    // Four calls but three records: the unknown kind adds none, so index 0 is already the plain
    // Vibrate.
    ASSERT_EQ(v.size(), 3u);
    ExpectVibration(v[0], {Kind::Duration, 40, -1, {}, {}});
    ExpectVibration(v[1], {Kind::Waveform, 0, -1, {0, 30, 10, 30}, {}});
    EXPECT_EQ(v[2].kind, Kind::Cancel);
}

TEST_F(FeedbackHaptics, BelowApi26TheOlderCallsDropTheAmplitudes) {
    // The highest level still below 26, where the vibration effects begin.
    Phone(25);
    AndroidSettingManager::Haptic(TypeHapicManager::Success);
    AndroidSettingManager::Haptic(TypeHapicManager::Selection);
    AndroidSettingManager::Haptic(TypeHapicManager::LightImpact);
    AndroidSettingManager::Haptic(TypeHapicManager::HeavyImpact);
    AndroidSettingManager::Haptic(TypeHapicManager::Failure);
    auto v = bridge->vibrations();
    ASSERT_EQ(v.size(), 5u);
    // The timings survive without their strengths, so here the light and heavy pulses differ only
    // in length, 20 ms against 80 ms.
    ExpectVibration(v[0], {Kind::Pattern, 0, -1, {0, 20, 20, 80}, {}});
    ExpectVibration(v[1], {Kind::Duration, 20, -1, {}, {}});
    ExpectVibration(v[2], {Kind::Duration, 20, -1, {}, {}});
    ExpectVibration(v[3], {Kind::Duration, 80, -1, {}, {}});
    ExpectVibration(v[4], {Kind::Pattern, 0, -1, {0, 40, 20, 40, 20, 80, 20, 20}, {}});
    // The effect class does not exist on such devices, so even a mention of it among the calls
    // would be wrong.
    for (const auto& c : bridge->calls())
        EXPECT_EQ(c.text.find("VibrationEffect"), std::string::npos) << c.text;
    EXPECT_EQ(AndroidSettingManager::AndroidSDKVersion(), 25);
}

TEST_F(FeedbackHaptics, SetUpFetchesTheVibratorOnceThroughThePlayersActivity) {
    Phone(30);
    AndroidSettingManager::Haptic(TypeHapicManager::MediumImpact);
    AndroidSettingManager::Haptic(TypeHapicManager::Warning);
    std::vector<std::string> texts;
    for (const auto& c : bridge->calls()) texts.push_back(c.text);
    // The first two entries are the set-up, done by the first haptic. Each haptic then adds two,
    // creating the effect and playing it, so a second fetch of the vibrator would show up as extra
    // entries.
    const std::vector<std::string> want = {
        std::string(engine::kPlayerClass) + ".currentActivity -> activity",
        "activity.getSystemService(\"vibrator\") -> vibrator",
        "android.os.VibrationEffect.createOneShot(40, 120) -> OneShot 40 ms amp 120",
        "vibrator.vibrate(OneShot 40 ms amp 120)",
        "android.os.VibrationEffect.createWaveform([0, 80, 20, 40], [0, 255, 0, 120], -1) -> "
        "Waveform [0, 80, 20, 40] amps [0, 255, 0, 120] repeat -1",
        "vibrator.vibrate(Waveform [0, 80, 20, 40] amps [0, 255, 0, 120] repeat -1)",
    };
    EXPECT_EQ(texts, want);
}

// The mended fault: a text without a number three characters after its first "-" used to end
// the game; it is taken as an older device, with one warning.
TEST_F(FeedbackHaptics, AnOperatingSystemTextWithoutAnApiLevelFallsBackToTheOlderCalls) {
    // Three ways to lack the number: letters where digits belong, no "-" at all, and nothing after
    // the "-".
    for (const char* os : {"Android OS 14 / API-X1 (UQ1A)", "Android OS 14", "Android OS 8 / API-"}) {
        SCOPED_TRACE(os);
        engine::Engine phone;  // a new device each time
        Phone(os);
        // Opened after Phone, so only messages from the haptic calls and the version query are
        // counted.
        engine::LogCapture log;
        AndroidSettingManager::Haptic(TypeHapicManager::Success);
        AndroidSettingManager::Haptic(TypeHapicManager::MediumImpact);
        EXPECT_EQ(AndroidSettingManager::AndroidSDKVersion(), 0);
        // Two haptics and a query share one warning, so the text is not complained about again on
        // each use.
        EXPECT_EQ(log.CountType(engine::LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains("operating system \"" + std::string(os) + "\""));
        auto v = bridge->vibrations();
        ASSERT_EQ(v.size(), 2u);
        // The fallback level 0 counts as below 26, so the pattern comes without amplitudes.
        ExpectVibration(v[0], {Kind::Pattern, 0, -1, {0, 20, 20, 80}, {}});
        ExpectVibration(v[1], {Kind::Duration, 40, -1, {}, {}});
    }
    engine::Engine phone;
    // The three characters after the first "-" are " 29", which reads as 29; the 10 before it and
    // the digits in the brackets play no part.
    Phone("Android OS 10 / API- 29 (QP1A.190711.020)");  // blanks around the number are allowed
    EXPECT_EQ(AndroidSettingManager::AndroidSDKVersion(), 29);
}

TEST_F(FeedbackHaptics, TheKindLayerFollowsIsOn) {
    Phone(33);
    TapticManager::isOn = false;
    TapticManager::TapicSelection();
    TapticManager::TapicSuccess();
    TapticManager::TapicWarning();
    TapticManager::TapicFailure();
    TapticManager::TapicLight();
    TapticManager::TapicMedium();
    TapticManager::TapicHeavy();
    TapticManager::TapicDefault();
    TapticManager::TapicVibration();
    EXPECT_TRUE(bridge->vibrations().empty());
    // No calls either, not just no vibrations: the flag is tested before the set-up, so the
    // vibrator is not even fetched while haptics are off.
    EXPECT_TRUE(bridge->calls().empty());

    TapticManager::isOn = true;
    TapticManager::TapicSelection();
    TapticManager::TapicSuccess();
    TapticManager::TapicWarning();
    TapticManager::TapicFailure();
    TapticManager::TapicLight();
    TapticManager::TapicMedium();
    TapticManager::TapicHeavy();
    TapticManager::TapicDefault();
    TapticManager::TapicVibration();
    auto v = bridge->vibrations();
    // One record for each of the nine calls, so an index below is the position of its call above.
    ASSERT_EQ(v.size(), 9u);
    ExpectVibration(v[0], {Kind::OneShot, 20, 40, {}, {}});
    EXPECT_EQ(v[1].timings, (std::vector<int64_t>{0, 20, 20, 80}));
    EXPECT_EQ(v[2].timings, (std::vector<int64_t>{0, 80, 20, 40}));
    EXPECT_EQ(v[3].timings.size(), 8u);
    ExpectVibration(v[4], {Kind::OneShot, 20, 40, {}, {}});
    ExpectVibration(v[5], {Kind::OneShot, 40, 120, {}, {}});
    ExpectVibration(v[6], {Kind::OneShot, 80, 255, {}, {}});
    ExpectVibration(v[7], {Kind::Duration, 400, -1, {}, {}});  // the engine's default vibration
    // The same 40 ms without an amplitude that AndroidSettingManager::Vibrate records.
    ExpectVibration(v[8], {Kind::Duration, 40, -1, {}, {}});
}

// The desktop build has no vibrator behind the bridge (which throws off Android): the layer and the
// mapping do nothing there, quietly.
TEST_F(FeedbackHaptics, OffAndroidNothingReachesTheBridge) {
    Phone(engine::DeviceInfo::Desktop().operatingSystem, engine::RuntimePlatform::LinuxPlayer);
    engine::LogCapture log;
    TapticManager::TapicSuccess();
    TapticManager::TapicHeavy();
    TapticManager::TapicDefault();
    TapticManager::TapicVibration();
    AndroidSettingManager::Haptic(TypeHapicManager::Failure);
    // These calls skip the kind mapping, so the platform has to be checked beneath it as well.
    AndroidSettingManager::AndroidVibrate(int64_t{20}, 40);
    AndroidSettingManager::AndroidVibrate({0, 20}, {0, 40}, -1);
    AndroidSettingManager::AndroidCancelVibrations();
    EXPECT_EQ(AndroidSettingManager::AndroidSDKVersion(), 0);
    EXPECT_TRUE(bridge->calls().empty());
    // Level 0 is the plain answer off Android and brings no warning, unlike an Android text that
    // cannot be read.
    EXPECT_EQ(log.records().size(), 0u);

    // The same engine switched to Android sets up then, and vibrates.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // Set before the next haptic, whose set-up reads the level from it. The 0 answered above must
    // not stick: the amplitude 255 expected below needs level 26 or higher.
    engine::SystemInfo::Set(engine::DeviceInfo::Android(28));
    TapticManager::TapicHeavy();
    auto v = bridge->vibrations();
    ASSERT_EQ(v.size(), 1u);
    ExpectVibration(v[0], {Kind::OneShot, 80, 255, {}, {}});
}

// A failure inside the bridge surfaces from the call that met it, and nothing is left half set up.
TEST_F(FeedbackHaptics, ABridgeFailureSurfacesAsAJavaException) {
    Phone(33);
    // With no activity to be had, the set-up fails on its way to the vibrator.
    bridge->SetActivityAvailable(false);
    EXPECT_THROW(AndroidSettingManager::Haptic(TypeHapicManager::HeavyImpact), engine::JavaException);
    bridge->SetActivityAvailable(true);
    // Has to run the set-up again from the start; had the failed attempt been marked as done,
    // there would be no vibrator to play on.
    AndroidSettingManager::Haptic(TypeHapicManager::HeavyImpact);
    auto v = bridge->vibrations();
    // Only the second attempt is recorded, and its amplitude shows that the level was read
    // properly too.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].amplitude, 255);
}

}  // namespace
