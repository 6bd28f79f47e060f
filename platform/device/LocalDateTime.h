#pragma once
// A date and time on the device's local clock, to the millisecond, with no time zone: the value the
// device clock reads. Counts milliseconds from 1970-01-01T00:00:00 local time; ISO 8601 text
// ("2027-03-01T10:00:00") and plain arithmetic. Culture-specific texts are built on the fields.

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LocalDateTime {
public:
    using Milliseconds = std::chrono::milliseconds;

    // The civil fields of a date-time. weekday: 0 = Sunday .. 6 = Saturday; dayOfYear: 1..366.
    struct Fields {
        int year = 1970, month = 1, day = 1;
        int hour = 0, minute = 0, second = 0, millisecond = 0;
        int weekday = 4, dayOfYear = 1;
    };

    constexpr LocalDateTime() = default;
    static constexpr LocalDateTime FromMilliseconds(int64_t sinceEpoch) { return LocalDateTime(sinceEpoch); }
    // Nothing when a field is out of range (year 1..9999, a day that the month has, hour 0..23 ...).
    static std::optional<LocalDateTime> FromFields(int year, int month, int day, int hour = 0, int minute = 0,
                                                   int second = 0, int millisecond = 0);

    // "YYYY-MM-DDTHH:MM", "YYYY-MM-DDTHH:MM:SS" or with a fraction "…:SS.fff" (more digits are cut to
    // milliseconds). Anything else, a field out of range or a zone designator ("Z", "+01:00": a local
    // time has none) gives nothing and, when `error` is given, a sentence saying what is wrong.
    static std::optional<LocalDateTime> ParseIso(std::string_view text, std::string* error = nullptr);
    // "2027-03-01T10:00:00", with ".mmm" added when the milliseconds are not zero; ParseIso reads it back.
    std::string ToIso() const;

    int64_t milliseconds() const { return ms_; }
    Fields fields() const;
    // Midnight at the start of the same day.
    LocalDateTime Date() const;

    LocalDateTime operator+(Milliseconds d) const { return LocalDateTime(ms_ + d.count()); }
    LocalDateTime operator-(Milliseconds d) const { return LocalDateTime(ms_ - d.count()); }
    LocalDateTime& operator+=(Milliseconds d) {
        ms_ += d.count();
        return *this;
    }
    Milliseconds operator-(const LocalDateTime& o) const { return Milliseconds(ms_ - o.ms_); }
    // Seconds may be fractional; rounded to the nearest millisecond.
    LocalDateTime AddSeconds(double seconds) const;
    auto operator<=>(const LocalDateTime&) const = default;

private:
    constexpr explicit LocalDateTime(int64_t ms) : ms_(ms) {}
    int64_t ms_ = 0;
};

}  // namespace engine
