/*
 * Answers local time and up-time either live from the operating system or from an anchor, which
 * pairs a value with the elapsed reading at which it was set. An anchored reading is that value
 * plus the elapsed time since, so it moves only as the source does. One mutex guards both anchors
 * and the source.
 */
#include "platform/device/DeviceClock.h"

#include <time.h>

#include <chrono>
#include <cmath>

namespace engine {

DeviceClock::DeviceClock() = default;
DeviceClock::DeviceClock(ElapsedSource elapsed) : elapsed_(std::move(elapsed)) {}

LocalDateTime DeviceClock::SystemLocalTime() {
    using namespace std::chrono;
    auto now = system_clock::now();
    int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // Rounds down rather than towards zero, so the leftover stays within 0 to 999 before 1970 too:
    // -1 ms gives second -1 and 999 ms.
    time_t secs = static_cast<time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    tm local{};
    localtime_r(&secs, &local);
    // The local fields plus the milliseconds the seconds dropped.
    auto t = LocalDateTime::FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                       local.tm_min, local.tm_sec);
    int64_t frac = ms - static_cast<int64_t>(secs) * 1000;
    return t ? *t + milliseconds(frac) : LocalDateTime::FromMilliseconds(ms);
}

double DeviceClock::SystemUptime() {
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs with mutex_ held, which is not recursive, so the source must not call back into this clock.
// Without a source, anchored readings stand still.
double DeviceClock::Elapsed() const {
    return elapsed_ ? elapsed_() : 0.0;
}

LocalDateTime DeviceClock::LocalNow() const {
    std::lock_guard lock(mutex_);
    if (!local_) return SystemLocalTime();
    return local_->value.AddSeconds(Elapsed() - local_->atElapsed);
}

double DeviceClock::UptimeSeconds() const {
    std::lock_guard lock(mutex_);
    if (!uptime_) return SystemUptime();
    return uptime_->value + (Elapsed() - uptime_->atElapsed);
}

int64_t DeviceClock::UptimeMillis() const {
    // The addend offsets floating-point error: 1.005 * 1000.0 comes out just under 1005, and floor
    // alone would lose a millisecond.
    return static_cast<int64_t>(std::floor(UptimeSeconds() * 1000.0 + 1e-6));
}

void DeviceClock::SetElapsedSource(ElapsedSource elapsed) {
    std::lock_guard lock(mutex_);
    // Keep anchored readings continuous across the change of source.
    double before = Elapsed();
    elapsed_ = std::move(elapsed);
    double after = Elapsed();
    // Anchored at 10 with the source going from 15 to 2, atElapsed becomes -3, and the time since
    // the anchor is still 5.
    if (local_) local_->atElapsed += after - before;
    if (uptime_) uptime_->atElapsed += after - before;
}

void DeviceClock::AnchorLocalTime(LocalDateTime value) {
    std::lock_guard lock(mutex_);
    local_ = Anchor<LocalDateTime>{value, Elapsed()};
}

void DeviceClock::AnchorUptime(double seconds) {
    std::lock_guard lock(mutex_);
    uptime_ = Anchor<double>{seconds, Elapsed()};
}

void DeviceClock::AnchorToSystem() {
    std::lock_guard lock(mutex_);
    double at = Elapsed();
    local_ = Anchor<LocalDateTime>{SystemLocalTime(), at};
    uptime_ = Anchor<double>{SystemUptime(), at};
}

void DeviceClock::Unanchor() {
    std::lock_guard lock(mutex_);
    local_.reset();
    uptime_.reset();
}

bool DeviceClock::localTimeAnchored() const {
    std::lock_guard lock(mutex_);
    return local_.has_value();
}

bool DeviceClock::uptimeAnchored() const {
    std::lock_guard lock(mutex_);
    return uptime_.has_value();
}

}  // namespace engine
