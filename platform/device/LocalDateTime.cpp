/*
 * Converts between a signed millisecond count and calendar fields, with std::chrono's day-based
 * types doing the calendar work in between. FromFields validates the fields and builds the count;
 * fields() splits it again, and ToIso prints that split. ParseIso checks the shape of the text,
 * collects raw integers and leaves their ranges to FromFields. Day numbers are floored, so moments
 * before 1970 still get a time of day counted forward from midnight.
 */
#include "platform/device/LocalDateTime.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Rounds towards negative infinity, where plain division truncates towards zero. FloorDiv(-1,
// 86'400'000) is 0 - 1 = -1: the remainder is not zero and the signs differ.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads exactly `n` digits at `pos`; false when there are fewer.
bool Digits(std::string_view s, size_t& pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = s[pos + i];
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    // Position and output change only after all digits have matched, so a failed call leaves both
    // as they were.
    pos += n;
    out = v;
    return true;
}

std::optional<LocalDateTime> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<LocalDateTime> LocalDateTime::FromFields(int year, int month, int day, int hour, int minute,
                                                       int second, int millisecond) {
    using namespace std::chrono;
    if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    // The month is tested as the original int because std::chrono::month need not keep a value
    // that does not fit its small storage. ok() then knows month lengths and leap years, so 30
    // February is refused.
    if (month < 1 || month > 12 || day < 1 || !ymd.ok()) return std::nullopt;
    int64_t days = sys_days(ymd).time_since_epoch().count();
    // 1000LL moves the sum to 64 bits. 1970-01-02T01:02:03.004 gives 1 * 86'400'000 + 3723 * 1000
    // + 4 = 90'123'004.
    return LocalDateTime(days * kMsPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL + millisecond);
}

LocalDateTime::Fields LocalDateTime::fields() const {
    using namespace std::chrono;
    // For ms_ = -1 the floored day is -1 and inDay is 86'399'999, which reads as
    // 1969-12-31T23:59:59.999; a truncated day would make inDay negative.
    int64_t days = FloorDiv(ms_, kMsPerDay);
    int64_t inDay = ms_ - days * kMsPerDay;
    sys_days sd{std::chrono::days(days)};
    year_month_day ymd{sd};
    Fields f;
    f.year = static_cast<int>(ymd.year());
    f.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    f.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    f.hour = static_cast<int>(inDay / 3'600'000);
    f.minute = static_cast<int>(inDay / 60'000 % 60);
    f.second = static_cast<int>(inDay / 1000 % 60);
    f.millisecond = static_cast<int>(inDay % 1000);
    f.weekday = static_cast<int>(weekday{sd}.c_encoding());
    // 1 January is zero days after itself, hence the added one.
    f.dayOfYear = static_cast<int>((sd - sys_days(ymd.year() / January / 1)).count()) + 1;
    return f;
}

LocalDateTime LocalDateTime::Date() const {
    return LocalDateTime(FloorDiv(ms_, kMsPerDay) * kMsPerDay);
}

LocalDateTime LocalDateTime::AddSeconds(double seconds) const {
    // llround takes halves away from zero, for negative amounts too.
    return LocalDateTime(ms_ + static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

std::string LocalDateTime::ToIso() const {
    Fields f = fields();
    char buf[40];
    if (f.millisecond != 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", f.year, f.month, f.day, f.hour,
                      f.minute, f.second, f.millisecond);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                      f.minute, f.second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::ParseIso(std::string_view s, std::string* error) {
    const std::string form = "expected a local time such as 2027-03-01T10:00:00";
    const std::string quoted = "\"" + std::string(s) + "\"";
    size_t p = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    // Consumes the character only when it matches, so optional parts can be probed without losing
    // the position.
    auto sep = [&](char c) {
        if (p < s.size() && s[p] == c) {
            ++p;
            return true;
        }
        return false;
    };
    if (!Digits(s, p, 4, year) || !sep('-') || !Digits(s, p, 2, month) || !sep('-') || !Digits(s, p, 2, day))
        return Fail(error, quoted + " is not a date-time: " + form);
    // Tested before the 'T' so that a bare date gets its own message.
    if (p == s.size()) return Fail(error, quoted + " has a date but no time: " + form);
    if (!sep('T') || !Digits(s, p, 2, hour) || !sep(':') || !Digits(s, p, 2, minute))
        return Fail(error, quoted + " is not a date-time: " + form);
    if (sep(':')) {
        if (!Digits(s, p, 2, second)) return Fail(error, quoted + " has malformed seconds: " + form);
        if (sep('.') || sep(',')) {
            size_t start = p;
            // Each digit adds its place value: ".5" gives 500 and ".1239" gives 100 + 20 + 3.
            // After the third digit the scale is 0, so further digits are consumed without effect.
            int scale = 100;
            while (p < s.size() && IsDigit(s[p])) {
                ms += (s[p] - '0') * scale;
                scale /= 10;
                ++p;
            }
            if (p == start) return Fail(error, quoted + " has a decimal point without digits: " + form);
        }
    }
    if (p < s.size()) {
        char c = s[p];
        if (c == 'Z' || c == 'z' || c == '+' || c == '-')
            return Fail(
                error, quoted + " carries a time zone; the device time is a local time without one: " + form);
        return Fail(error, quoted + " has unexpected text after the time: " + form);
    }
    auto t = FromFields(year, month, day, hour, minute, second, ms);
    if (!t) return Fail(error, quoted + " is not a real date-time (a field is out of range): " + form);
    return t;
}

}  // namespace engine
