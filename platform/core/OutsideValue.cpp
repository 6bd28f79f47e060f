/*
 * Checks numbers against ranges and parses them from text. The range and type checks build a
 * message and hand it to WarnOnce, which drops repeats of the same source, key and value through
 * one set shared by all threads. CheckCount and CheckNumber log nothing: they return the error
 * text, or an empty string on success, and write their output only on success.
 */
#include "platform/core/OutsideValue.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/core/Log.h"

namespace engine {

namespace {

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

}  // namespace

void OutsideValue::WarnOnce(std::string_view source, std::string_view key, std::string_view value,
                            const std::string& text, std::string_view using_) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    // The NUL separators keep the parts apart: without them source "ab" with key "c" and source
    // "a" with key "bc" would share one id.
    auto id = [&](std::string_view v) {
        return std::string(source) + '\0' + std::string(key) + '\0' + std::string(v);
    };
    {
        std::lock_guard lock(mutex);
        // A source with endless bad values (a hostile document, a fuzzer) must not grow this for
        // ever: past a few thousand the memory starts again, at worst repeating a warning.
        if (warned.size() >= 4096) warned.clear();
        // The value the caller goes on with is this one, already told: when a narrower range of the
        // same key meets it later (the store's int range, then the level's), nothing more is said.
        if (!using_.empty()) warned.insert(id(using_));
        if (!warned.insert(id(value)).second) return;
    }
    // Logged after the lock is released: a log subscriber runs inside this call, and one that came
    // back here would deadlock on the non-recursive mutex.
    Log::Warning(text);
}

std::string OutsideValue::Text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "infinity" : "-infinity";
    char buf[64];
    // Whole numbers below 1e15 print in full: 1234567 stays "1234567", where %.6g would give
    // "1.23457e+06".
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", value);
    else
        std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

int64_t OutsideValue::Clamp(std::string_view source, std::string_view key, int64_t value, int64_t lo,
                            int64_t hi) {
    // std::clamp requires lo <= hi. With 0 to 100, a value of 150 becomes 100 and "100" is
    // recorded too, so a later check of 100 against 0 to 50 under the same source and key stays
    // silent.
    const int64_t v = std::clamp(value, lo, hi);
    if (v != value) OutOfRange(source, key, value, lo, hi, std::to_string(v), true);
    return v;
}

int OutsideValue::InRangeOr(std::string_view source, std::string_view key, int64_t value, int lo, int hi,
                            int def) {
    // Compared at 64 bits before narrowing, so 4294967297 is refused rather than cut down to 1.
    // `def` is returned as given, without a range check of its own.
    if (value >= lo && value <= hi) return static_cast<int>(value);
    OutOfRange(source, key, value, lo, hi, std::to_string(def), true);
    return def;
}

void OutsideValue::KeptOutOfRange(std::string_view source, std::string_view key, int64_t value, int64_t lo,
                                  int64_t hi) {
    // The caller's value stays in use, so no replacement is recorded as already told.
    if (value < lo || value > hi) OutOfRange(source, key, value, lo, hi, "it as it is", false);
}

void OutsideValue::OutOfRange(std::string_view source, std::string_view key, int64_t value, int64_t lo,
                              int64_t hi, const std::string& result, bool replaced) {
    const std::string raw = std::to_string(value);
    WarnOnce(source, key, raw,
             std::string(source) + ": " + Quoted(key) + " " + raw + " is out of range (" +
                 std::to_string(lo) + " to " + std::to_string(hi) + "); " +
                 (replaced ? "using " : "keeping ") + result,
             replaced ? std::string_view(result) : std::string_view());
}

int OutsideValue::ClampInt(std::string_view source, std::string_view key, int64_t value, int lo, int hi) {
    // The cast loses nothing, since the clamped result lies between two ints.
    return static_cast<int>(Clamp(source, key, value, lo, hi));
}

double OutsideValue::ClampReal(std::string_view source, std::string_view key, double value, double lo,
                               double hi, double def) {
    // NaN compares false with both bounds, so clamping could not replace it. Infinities do
    // compare, and end at the nearer bound.
    if (std::isnan(value)) {
        WrongType(source, key, "NaN", "a number", Text(def));
        return def;
    }
    const double v = std::clamp(value, lo, hi);
    if (v != value) {
        const std::string raw = Text(value), used = Text(v);
        WarnOnce(source, key, raw,
                 std::string(source) + ": " + Quoted(key) + " " + raw + " is out of range (" + Text(lo) +
                     " to " + Text(hi) + "); using " + used,
                 used);
    }
    return v;
}

float OutsideValue::ClampFloat(std::string_view source, std::string_view key, double value, float lo,
                               float hi, float def) {
    // The float bounds widen to double exactly, so a clamped result is still within them after
    // conversion back.
    return static_cast<float>(ClampReal(source, key, value, lo, hi, def));
}

void OutsideValue::WrongType(std::string_view source, std::string_view key, std::string_view held,
                             std::string_view wanted, std::string_view def) {
    // The "type " prefix keeps this id apart from that of a numeric value under the same key. The
    // default is not recorded, so a later range warning about it still appears.
    WarnOnce(source, key, std::string("type ") + std::string(held),
             std::string(source) + ": " + Quoted(key) + " holds " + std::string(held) + ", not " +
                 std::string(wanted) + "; using " + std::string(def));
}

std::optional<int64_t> OutsideValue::ParseInt(std::string_view text) {
    // from_chars accepts a leading minus but no plus, so "+5" has its sign removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Parsing must consume the whole text: "12px" stops after the 2 and is refused, as is a number
    // beyond int64_t.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> OutsideValue::ParseReal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number too large or too small for a double (1e999, 1e-999) is still a number: strtod gives
    // the infinity or the zero (or tiny value) it stands nearest to.
    if (ec == std::errc::result_out_of_range && end == text.data() + text.size())
        return std::strtod(std::string(text).c_str(), nullptr);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string OutsideValue::CheckCount(std::string_view what, std::string_view text, int64_t lo, int64_t hi,
                                     int64_t* out) {
    const std::string range = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    std::optional<int64_t> v = ParseInt(text);
    // Unparsable text and an out-of-range number give the same message, which names the accepted
    // range.
    if (!v || *v < lo || *v > hi) return std::string(what) + ": " + Quoted(text) + " is not " + range;
    // A null `out` asks for the check alone.
    if (out) *out = *v;
    return "";
}

std::string OutsideValue::CheckNumber(std::string_view what, std::string_view text, double lo, double hi,
                                      std::string_view unit, double* out) {
    std::optional<double> v = ParseReal(text);
    // ParseReal accepts "inf" and "nan" and turns 1e999 into infinity, so finiteness is tested
    // separately; NaN would slip past both range comparisons.
    if (!v || !std::isfinite(*v) || *v < lo || *v > hi)
        return std::string(what) + ": " + Quoted(text) + " is not a number of " + std::string(unit) +
               " from " + Text(lo) + " to " + Text(hi);
    if (out) *out = *v;
    return "";
}

int OutsideValue::SaturatingAdd(int a, int64_t b, int lo, int hi) {
    // b is held to half of int64_t's range first, so the sum cannot wrap.
    const int64_t sum = static_cast<int64_t>(a) + std::clamp<int64_t>(b, INT64_MIN / 2, INT64_MAX / 2);
    // Clamped while still 64 bits wide, then narrowed: 10 plus -50 within 0 to 100 sums to -40 and
    // returns 0.
    return static_cast<int>(std::clamp<int64_t>(sum, lo, hi));
}

}  // namespace engine
