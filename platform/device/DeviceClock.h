#pragma once
// The device's own clock: its local time and its up-time since boot (which keeps counting while the
// device sleeps). Each reads the operating system live (the system clock in the local zone, the boot
// clock CLOCK_BOOTTIME), or is anchored: a value fixed at a moment that then advances with the real
// time the engine counts. Tests and scripted runs anchor them (--device-time, --uptime); a headless
// run anchors them to the system's readings at start, so it never waits on the wall clock.
// Safe to read from any thread, provided the elapsed-time source is.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/device/LocalDateTime.h"

namespace engine {

class DeviceClock {
public:
    // The longest up-time an override may set (about 31 years): whole seconds of it fit an int, as
    // the store keeps them.
    static constexpr double kMaxUptime = 1e9;

    // Real seconds since start; overrides advance with it.
    using ElapsedSource = std::function<double()>;

    // Live readings of the operating system, with no real-time source yet (anchoring needs one).
    DeviceClock();
    explicit DeviceClock(ElapsedSource elapsed);

    LocalDateTime LocalNow() const;
    double UptimeSeconds() const;
    // Whole milliseconds since boot, as Android's elapsedRealtime() reports them.
    int64_t UptimeMillis() const;

    void SetElapsedSource(ElapsedSource elapsed);
    // From now on the local time reads `value` advanced by the real time that passes.
    void AnchorLocalTime(LocalDateTime value);
    // From now on the up-time reads `seconds` advanced by the real time that passes.
    void AnchorUptime(double seconds);
    // Anchors both to what the operating system reads now.
    void AnchorToSystem();
    // Back to live readings of the operating system.
    void Unanchor();
    bool localTimeAnchored() const;
    bool uptimeAnchored() const;

    // The operating system's readings.
    static LocalDateTime SystemLocalTime();
    static double SystemUptime();

private:
    template <class T>
    struct Anchor {
        T value;
        double atElapsed;
    };
    double Elapsed() const;

    mutable std::mutex mutex_;
    ElapsedSource elapsed_;
    std::optional<Anchor<LocalDateTime>> local_;
    std::optional<Anchor<double>> uptime_;
};

}  // namespace engine
