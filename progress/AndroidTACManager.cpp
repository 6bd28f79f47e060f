#include "progress/AndroidTACManager.h"

#include <charconv>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/JavaBridge.h"
#include "platform/store/PreferenceStore.h"
#include "progress/DateCulture.h"

namespace spindle {

namespace {

// A float in its shortest text that reads back as the same float ("0", "1.5", "0.016666668").
std::string FloatText(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

}  // namespace

AndroidTACManager::AndroidTACManager() : AndroidTACManager(ElapsedRealtimeSeconds()) {}

AndroidTACManager::AndroidTACManager(int64_t upTimeNow) {
    using engine::Prefs;
    st.clear();
    const float realTime = engine::Time::realtimeSinceStartup();
    // The moment the app started, by the device clock.
    appOnTime = engine::Device::Current().clock().LocalNow().AddSeconds(-realTime);
    // No stop was ever recorded (first launch): the device clock is all there is.
    if (!Prefs::HasKey(kLastOsLifetimeKey)) return;

    const int64_t diff = upTimeNow - Prefs::GetInt(kLastOsLifetimeKey);
    st = " Diff: " + std::to_string(diff) + "\n RealTime: " + FloatText(realTime);
    if (diff <= 0) {
        // Up-time went backwards or stood still: the device restarted since the last stop.
        st = "\nREBOOT DEVICE!";
        return;
    }
    const std::string stored = Prefs::GetString(kLastGameTimeKey);
    auto lastGameTime = DateCulture::Parse(stored, appOnTime);
    if (!lastGameTime) {
        // A record that cannot be read (damaged, or written in another form) is no record at all.
        engine::Log::Warning("Anti cheat: the stored \"" + std::string(kLastGameTimeKey) + "\" \"" + stored +
                             "\" is not a date-time; trusting the device clock");
        return;
    }
    appOnTime = lastGameTime->AddSeconds(-realTime);
    timeDif = diff;
}

engine::LocalDateTime AndroidTACManager::Live() {
    const float seconds = engine::Time::realtimeSinceStartup() + static_cast<float>(timeDif);
    return appOnTime.AddSeconds(seconds);
}

void AndroidTACManager::RunableSession() {}

void AndroidTACManager::StopableSession() {
    engine::Prefs::SetInt(kLastOsLifetimeKey, static_cast<int>(UpdateSystem()));
    engine::Prefs::SetString(kLastGameTimeKey, DateCulture::GeneralDateTime(Live()));
}

int64_t AndroidTACManager::ChangeTime() {
    return timeDif;
}

std::string AndroidTACManager::DebugingStingGet() {
    return st;
}

int64_t AndroidTACManager::UpdateSystem() {
    return ElapsedRealtimeSeconds();
}

int64_t AndroidTACManager::ElapsedRealtimeSeconds() {
    int64_t millis = 0;
    if (engine::Application::isAndroid())
        millis = engine::JavaClass("android.os.SystemClock").CallStatic<int64_t>("elapsedRealtime");
    else
        millis = engine::Device::Current().clock().UptimeMillis();
    return millis / 1000;
}

}  // namespace spindle
