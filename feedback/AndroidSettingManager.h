#pragma once
// Turns haptic kinds into calls on the Android vibrator service through the engine's Java bridge:
// a plain vibration, a one-shot with a strength, or a waveform of off/on periods with strengths.
// From API level 26 the vibration effects are used; below it the older vibrator calls, which drop
// the strengths.
//
// Off Android there is no vibrator to reach (the bridge exists only on the Android platform): every
// call that would vibrate does nothing and AndroidSDKVersion reads 0.
//
// State is class-wide and set up at first use: the scalars below, the patterns built from them,
// and the handles of the player class, its activity and the vibrator. It is set up again for a new
// engine (whose device is a new phone).

#include <cstdint>
#include <optional>

#include "feedback/TypeHapicManager.h"
#include "platform/device/JavaBridge.h"

namespace spindle {

class AndroidSettingManager {
public:
    AndroidSettingManager() = delete;

    // Pulse lengths in milliseconds and Android amplitudes (1..255).
    static inline int64_t lightDur = 20;
    static inline int64_t smallDur = 40;
    static inline int64_t largeDur = 80;
    static inline int lawAmp = 40;
    static inline int smallAmp = 120;
    static inline int largeAmp = 255;
    // The cached API level; -1 until read.
    static inline int sdkVer = -1;

    // Waveforms in Android's convention: off and on periods alternate, starting with an off period
    // (0 ms: the first pulse starts at once), whose strength is 0. Built from the scalars above at
    // set-up.
    static inline engine::JavaLongArray ptn{0, lightDur, lightDur, largeDur};
    static inline engine::JavaIntArray ptnAmp{0, lawAmp, 0, largeAmp};
    static inline engine::JavaLongArray ptnWarn{0, largeDur, lightDur, smallDur};
    static inline engine::JavaIntArray ptnWarAmp{0, largeAmp, 0, smallAmp};
    static inline engine::JavaLongArray ptnFail{0,        smallDur, lightDur, smallDur,
                                                lightDur, largeDur, lightDur, lightDur};
    static inline engine::JavaIntArray ptnFailAmp{0, smallAmp, 0, smallAmp, 0, largeAmp, 0, lawAmp};

    // Selection and LightImpact: 20 ms weak; MediumImpact: 40 ms medium; HeavyImpact: 80 ms strong;
    // Success, Warning, Failure: their waveforms, played once. Any other value: nothing.
    static void Haptic(TypeHapicManager type);
    // A plain vibration of smallDur.
    static void Vibrate();
    // The vibrator's vibrate for `sec` milliseconds (despite the name).
    static void AndroidVibrate(int64_t sec);
    // A one-shot of `sec` ms at amplitude `amp`; the amplitude is dropped below API 26.
    static void AndroidVibrate(int64_t sec, int amp);
    // A waveform with amplitudes, repeated from index `rpt` (-1: once); amplitudes dropped below 26.
    static void AndroidVibrate(const engine::JavaLongArray& ptn, const engine::JavaIntArray& amp, int rpt);
    // A waveform of timings only.
    static void AndroidVibrate(const engine::JavaLongArray& ptn, int rpt);
    static void AndroidCancelVibrations();
    // The device's Android API level, read once from the three characters after the first "-" of
    // the operating-system text ("Android OS 10 / API-29 (QP1A...)" gives 29). A text with no number
    // there is taken as an older device (0, below 26) with one warning, so the older vibrator calls
    // are used rather than ending the game.
    static int AndroidSDKVersion();

private:
    // Set-up for the running engine; true when the Android vibrator can be reached.
    static bool SetUp();
    static void BuildPatterns();
    // The vibrator's "vibrate" with one effect built by `factory` of the effect class.
    template <class... A>
    static void VibrateEffect(const char* factory, const A&... args);

    static inline std::optional<engine::JavaClass> player;
    static inline engine::JavaObject currAct;
    static inline engine::JavaObject vibrateAndroid;
    static inline std::optional<engine::JavaClass> vibrateEff;
    static inline engine::JavaObject vibrateEffObj;

    static inline uint64_t setUpEpoch = 0;  // the engine the state above belongs to
    static inline bool handlesReady = false;
};

}  // namespace spindle
