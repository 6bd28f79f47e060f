/*
 * Writes dates and times as fixed English text and reads the same forms back. The writers format
 * the fields of a LocalDateTime; Parse moves a Reader over the text, picks one form from the first
 * characters, and hands the collected numbers to LocalDateTime::FromFields, which decides whether
 * that day and time exist. Spaces are skipped before each token, and a text with anything left
 * over is refused.
 */
#include "progress/DateCulture.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace spindle {

namespace {

using engine::LocalDateTime;

constexpr std::array<const char*, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};

// 0 o'clock is 12 AM, 12 o'clock is 12 PM.
std::string Clock12(const LocalDateTime::Fields& f) {
    // Hours 0 and 12 both give 12, so only the AM/PM choice tells them apart: 0:05:09 becomes
    // "12:05:09 AM" and 13:05:09 becomes "1:05:09 PM".
    int h = f.hour % 12 == 0 ? 12 : f.hour % 12;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h, f.minute, f.second, f.hour < 12 ? "AM" : "PM");
    return buf;
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts to unsigned char matter: std::tolower is undefined for a negative char value.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A cursor over the text being read.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    bool AtEnd() {
        SkipSpaces();
        return p_ == s_.size();
    }
    bool Peek(char c) {
        SkipSpaces();
        return p_ < s_.size() && s_[p_] == c;
    }
    bool Char(char c) {
        if (!Peek(c)) return false;
        ++p_;
        return true;
    }
    // A run of letters.
    std::string_view Word() {
        // The result is empty, and only spaces are passed, when the next character is not a
        // letter; Parse uses this to tell a long date from the numeric forms.
        SkipSpaces();
        size_t start = p_;
        while (p_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[p_]))) ++p_;
        return s_.substr(start, p_ - start);
    }
    // minDigits..maxDigits decimal digits.
    bool Number(size_t minDigits, size_t maxDigits, int& out) {
        // On failure `out` keeps its value but the cursor may have moved past digits, so a caller
        // gives up or tries on a copy, as Parse does with `probe`.
        SkipSpaces();
        size_t start = p_;
        int v = 0;
        while (p_ < s_.size() && p_ - start < maxDigits && std::isdigit(static_cast<unsigned char>(s_[p_])))
            v = v * 10 + (s_[p_++] - '0');
        if (p_ - start < minDigits) return false;
        // A longer number than the form allows is not this form.
        if (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) return false;
        out = v;
        return true;
    }

private:
    void SkipSpaces() {
        while (p_ < s_.size() && s_[p_] == ' ') ++p_;
    }
    std::string_view s_;
    size_t p_ = 0;
};

template <size_t N>
int IndexOf(const std::array<const char*, N>& names, std::string_view word) {
    for (size_t i = 0; i < N; ++i)
        if (SameWord(word, names[i])) return static_cast<int>(i);
    return -1;
}

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};

// "h:mm:ss tt"
std::optional<TimeOfDay> ReadTime(Reader& r) {
    TimeOfDay t;
    int h12 = 0;
    if (!r.Number(1, 2, h12) || !r.Char(':') || !r.Number(2, 2, t.minute) || !r.Char(':') ||
        !r.Number(2, 2, t.second))
        return std::nullopt;
    std::string_view tt = r.Word();
    // The 12-hour form has no hour 0 or 13. Below, h12 % 12 turns 12 into 0 before the half-day is
    // added: 12 AM is hour 0, 12 PM is 12, 3 PM is 15. Minutes and seconds up to 99 pass here and
    // are left to FromFields.
    if (h12 < 1 || h12 > 12) return std::nullopt;
    if (SameWord(tt, "AM"))
        t.hour = h12 % 12;
    else if (SameWord(tt, "PM"))
        t.hour = h12 % 12 + 12;
    else
        return std::nullopt;
    return t;
}

}  // namespace

std::string DateCulture::LongDate(const LocalDateTime& t) {
    LocalDateTime::Fields f = t.fields();
    char buf[64];
    // The weekday counts from 0 for Sunday, but the month from 1, hence the - 1.
    std::snprintf(buf, sizeof buf, "%s, %s %d, %04d", kWeekdays[f.weekday], kMonths[f.month - 1], f.day,
                  f.year);
    return buf;
}

std::string DateCulture::GeneralDateTime(const LocalDateTime& t) {
    LocalDateTime::Fields f = t.fields();
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d ", f.month, f.day, f.year);
    return buf + Clock12(f);
}

std::string DateCulture::LongTime(const LocalDateTime& t) {
    return Clock12(t.fields());
}

std::optional<LocalDateTime> DateCulture::Parse(std::string_view text, const LocalDateTime& today) {
    Reader r(text);
    int year = 0, month = 0, day = 0;
    std::optional<TimeOfDay> time;

    std::string_view first = r.Word();
    if (!first.empty()) {
        // Long date: "Tuesday, December 29, 2026".
        int weekday = IndexOf(kWeekdays, first);
        if (weekday < 0 || !r.Char(',')) return std::nullopt;
        // IndexOf gives -1 for an unknown word, so adding 1 makes that 0 and the real months 1 to
        // 12.
        month = IndexOf(kMonths, r.Word()) + 1;
        if (month < 1 || !r.Number(1, 2, day) || !r.Char(',') || !r.Number(1, 4, year) || !r.AtEnd())
            return std::nullopt;
        auto date = LocalDateTime::FromFields(year, month, day);
        if (!date || date->fields().weekday != weekday) return std::nullopt;
        return date;
    }

    // "12/29/2026" and "3:04:05 PM" both open with a number, and only the character after it tells
    // them apart. The look ahead runs on a copy so that r still stands at the first digit.
    Reader probe = r;
    int lead = 0;
    if (probe.Number(1, 2, lead) && probe.Char('/')) {
        // Short date, then the long time of the general form when there is one.
        if (!r.Number(1, 2, month) || !r.Char('/') || !r.Number(1, 2, day) || !r.Char('/') ||
            !r.Number(1, 4, year))
            return std::nullopt;
        if (!r.AtEnd()) {
            time = ReadTime(r);
            if (!time) return std::nullopt;
        }
    } else {
        // Long time alone: on the given day.
        time = ReadTime(r);
        // An empty text also ends here, since it has neither a word nor a number.
        if (!time) return std::nullopt;
        LocalDateTime::Fields f = today.fields();
        year = f.year;
        month = f.month;
        day = f.day;
    }
    if (!r.AtEnd()) return std::nullopt;
    TimeOfDay t = time.value_or(TimeOfDay{});
    return LocalDateTime::FromFields(year, month, day, t.hour, t.minute, t.second);
}

}  // namespace spindle
