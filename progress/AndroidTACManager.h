#pragma once
// The trusted clock in use: at start-up it reads the device's local time once and from then on advances
// only by real elapsed time. Across launches it continues from the trusted time recorded at the last
// stop, advanced by the up-time that passed since (up-time keeps counting while the device sleeps), as
// long as the device was not restarted; after a restart it trusts the device clock again.
//
// Up-time source. On Android it is android.os.SystemClock.elapsedRealtime() through the Java bridge:
// milliseconds since boot, deep sleep included. On the desktop there is no Java bridge, so the same
// reading comes from the device clock's UptimeMillis() — the boot clock (CLOCK_BOOTTIME, which also
// counts suspend) or the --uptime override, and the very value the simulated bridge answers with. Both
// are then divided by 1000 in whole seconds: the stop record "last_os_lifetime" holds whole seconds, and
// reading the same unit from the same clock on every platform keeps a record written by one build
// meaningful to the next.
//
// Stop record (no save of its own; the store flushes at background and quit):
//   "last_os_lifetime"  int     up-time in seconds at the last stop
//   "last_game_time"    string  trusted time at the last stop, general date-time text (DateCulture)

#include <cstdint>
#include <string>

#include "platform/device/LocalDateTime.h"
#include "progress/CoreTACManager.h"

namespace spindle {

class AndroidTACManager : public CoreTACManager {
public:
    static constexpr const char* kLastOsLifetimeKey = "last_os_lifetime";
    static constexpr const char* kLastGameTimeKey = "last_game_time";

    // Makes the start-up decision from the stop record and the up-time now.
    AndroidTACManager();

    // appOnTime + (real time since start + timeDif) seconds, the sum in single precision.
    engine::LocalDateTime Live() override;
    void RunableSession() override;
    // Writes the stop record.
    void StopableSession() override;
    int64_t ChangeTime() override;
    // " Diff: <d>\n RealTime: <s>" after a recorded stop, "\nREBOOT DEVICE!" after a restart, else empty.
    std::string DebugingStingGet() override;
    // elapsedRealtime() / 1000.
    int64_t UpdateSystem() override;

    // The up-time reading of this class, in whole seconds.
    static int64_t ElapsedRealtimeSeconds();

protected:
    // For the variants. A C++ base constructor runs before the derived object exists, so calling the
    // virtual UpdateSystem() from it would read this class's up-time even for a variant; each variant
    // hands in the reading its own UpdateSystem() gives, and the decision is made on that.
    explicit AndroidTACManager(int64_t upTimeNow);

private:
    engine::LocalDateTime appOnTime;  // the trusted time at which the app started
    int64_t timeDif = 0;              // up-time between the last stop and this start, seconds
    std::string st;                   // the start-up decision, for the debug console
};

}  // namespace spindle
