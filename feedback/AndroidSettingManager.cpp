/*
 * Turns a haptic kind into one vibrator call, in the form that the device's API level supports.
 * Every path to the vibrator passes SetUp first, which discards the class-wide state when the
 * engine's number has changed and fetches the Java handles on Android. Only then is the API level
 * read, since its cached value belongs to that same state. From level 26 a request becomes an
 * effect object handed to the vibrator; below it the raw numbers are passed.
 */
#include "feedback/AndroidSettingManager.h"

#include <string>

#include "feedback/EngineEpoch.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/SystemInfo.h"

namespace spindle {

namespace {
// The API level that brought android.os.VibrationEffect.
constexpr int kEffectsApi = 26;
// Repeat index for a waveform that does not loop; an index of 0 or more would replay from that
// entry until cancelled.
constexpr int kOnce = -1;
constexpr const char* kEffectClass = "android.os.VibrationEffect";
}  // namespace

// Timings and strengths pair up by index, so both arrays of a pattern must keep the same length.
// With the default scalars ptn reads: no wait, 20 ms at 40, 20 ms of pause, 80 ms at 255.
void AndroidSettingManager::BuildPatterns() {
    ptn = {0, lightDur, lightDur, largeDur};
    ptnAmp = {0, lawAmp, 0, largeAmp};
    ptnWarn = {0, largeDur, lightDur, smallDur};
    ptnWarAmp = {0, largeAmp, 0, smallAmp};
    // Four pulses split by 20 ms pauses: 40 ms at 120 twice, 80 ms at 255, then 20 ms at 40.
    ptnFail = {0, smallDur, lightDur, smallDur, lightDur, largeDur, lightDur, lightDur};
    ptnFailAmp = {0, smallAmp, 0, smallAmp, 0, largeAmp, 0, lawAmp};
}

bool AndroidSettingManager::SetUp() {
    // A scalar changed after this block has run reaches the single pulses at once, but the
    // patterns only when the engine's number next changes.
    if (const uint64_t epoch = EngineEpoch::Current(); epoch != setUpEpoch) {
        setUpEpoch = epoch;
        sdkVer = -1;
        BuildPatterns();
        player.reset();
        currAct = {};
        vibrateAndroid = {};
        vibrateEff.reset();
        vibrateEffObj = {};
        handlesReady = false;
    }
    // Placed after the reset, so the patterns are rebuilt on other platforms too.
    if (!engine::Application::isAndroid()) return false;
    if (!handlesReady) {
        // A bridge failure surfaces from the call that needed the handles; the next call tries again.
        player.emplace(engine::kPlayerClass);
        // The handles form a chain: the player class gives the activity, and the activity gives
        // the vibrator service.
        currAct = player->GetStatic<engine::JavaObject>("currentActivity");
        vibrateAndroid = currAct.Call<engine::JavaObject>("getSystemService", "vibrator");
        handlesReady = true;
    }
    return true;
}

int AndroidSettingManager::AndroidSDKVersion() {
    // Must precede the cache test, because SetUp clears a level read under an earlier engine.
    if (!SetUp()) return 0;
    if (sdkVer != -1) return sdkVer;
    const std::string os = engine::SystemInfo::operatingSystem();
    if (std::optional<int> api = engine::AndroidApiLevel(os)) {
        sdkVer = *api;
    } else {
        engine::Log::Warning(
            "AndroidSettingManager: no API level after the first \"-\" of the operating system \"" + os +
            "\"; using the vibrator calls of devices before API " + std::to_string(kEffectsApi));
        // Caching 0 instead of leaving -1 keeps the parse and its warning from recurring on each
        // call.
        sdkVer = 0;
    }
    return sdkVer;
}

void AndroidSettingManager::Haptic(TypeHapicManager type) {
    switch (type) {
        case TypeHapicManager::Selection:
        case TypeHapicManager::LightImpact:
            AndroidVibrate(lightDur, lawAmp);
            break;
        case TypeHapicManager::MediumImpact:
            AndroidVibrate(smallDur, smallAmp);
            break;
        case TypeHapicManager::HeavyImpact:
            AndroidVibrate(largeDur, largeAmp);
            break;
        // Set up first: the patterns are built from the scalars there.
        case TypeHapicManager::Success:
            if (SetUp()) AndroidVibrate(ptn, ptnAmp, kOnce);
            break;
        case TypeHapicManager::Warning:
            if (SetUp()) AndroidVibrate(ptnWarn, ptnWarAmp, kOnce);
            break;
        case TypeHapicManager::Failure:
            if (SetUp()) AndroidVibrate(ptnFail, ptnFailAmp, kOnce);
            break;
    }
}

void AndroidSettingManager::Vibrate() {
    AndroidVibrate(smallDur);
}

void AndroidSettingManager::AndroidVibrate(int64_t sec) {
    if (!SetUp()) return;
    vibrateAndroid.Call("vibrate", sec);
}

template <class... A>
void AndroidSettingManager::VibrateEffect(const char* factory, const A&... args) {
    // Created on first use because the class does not exist below API 26; callers check the level
    // beforehand.
    if (!vibrateEff) vibrateEff.emplace(kEffectClass);
    vibrateEffObj = vibrateEff->CallStatic<engine::JavaObject>(factory, args...);
    vibrateAndroid.Call("vibrate", vibrateEffObj);
}

void AndroidSettingManager::AndroidVibrate(int64_t sec, int amp) {
    if (!SetUp()) return;
    if (AndroidSDKVersion() < kEffectsApi) {
        AndroidVibrate(sec);
        return;
    }
    // The Java factory takes a long and an int, hence the 64-bit length and the cast of the
    // strength.
    VibrateEffect("createOneShot", sec, static_cast<int32_t>(amp));
}

void AndroidSettingManager::AndroidVibrate(const engine::JavaLongArray& timings,
                                           const engine::JavaIntArray& amp, int rpt) {
    if (!SetUp()) return;
    if (AndroidSDKVersion() < kEffectsApi) {
        vibrateAndroid.Call("vibrate", timings, static_cast<int32_t>(rpt));
        return;
    }
    VibrateEffect("createWaveform", timings, amp, static_cast<int32_t>(rpt));
}

void AndroidSettingManager::AndroidVibrate(const engine::JavaLongArray& timings, int rpt) {
    if (!SetUp()) return;
    if (AndroidSDKVersion() < kEffectsApi) {
        vibrateAndroid.Call("vibrate", timings, static_cast<int32_t>(rpt));
        return;
    }
    // Without strengths the effect plays its pulses at the device's default amplitude.
    VibrateEffect("createWaveform", timings, static_cast<int32_t>(rpt));
}

void AndroidSettingManager::AndroidCancelVibrations() {
    if (!SetUp()) return;
    vibrateAndroid.Call("cancel");
}

}  // namespace spindle
