/*
 * Sends a vibration request through the Java bridge, keeping the vibrator object between calls so
 * that the activity and service lookups run only when the cache is empty or belongs to another
 * bridge.
 */
#include "platform/device/Haptics.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/JavaBridge.h"

namespace engine {

namespace {

// The vibrator service of the bridge it came from; looked up again for a new bridge (a new engine).
struct CachedVibrator {
    const AndroidBridge* bridge = nullptr;
    JavaObject vibrator;
};

}  // namespace

void Haptics::Vibrate(int64_t milliseconds) {
    if (!Application::isAndroid()) return;
    static CachedVibrator cache;
    try {
        AndroidBridge& bridge = AndroidBridge::Current();
        if (cache.bridge != &bridge || !cache.vibrator) {
            // Emptied before the lookup, so an early return below leaves nothing stale and the
            // next call tries again.
            cache = {};
            JavaObject activity = JavaClass(kPlayerClass).GetStatic<JavaObject>("currentActivity");
            if (!activity) return;
            JavaObject vibrator = activity.Call<JavaObject>("getSystemService", "vibrator");
            if (!vibrator) return;
            cache = {&bridge, vibrator};
        }
        cache.vibrator.Call("vibrate", int64_t{milliseconds});
    } catch (const JavaException& e) {
        // Forgets the vibrator after a failure, so the next call looks it up afresh.
        cache = {};
        Log::Error(std::string("Haptics: the vibration of ") + std::to_string(milliseconds) +
                   " ms failed: " + e.what());
    }
}

}  // namespace engine
