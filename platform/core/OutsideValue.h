#pragma once
// Where every number from outside the program enters: the store, the scene data and the level
// table, the remote settings, the command line and scripts. Data is read into the range the game can
// play: a value beyond it is clamped to the nearest playable value, a value of the wrong kind gives
// the default, each with one warning naming the source and the key (the same value of the same key
// is warned about once per process, however often it is read; a clamped value that a narrower
// range of the same key clamps again is the same bad value, and is not warned about twice). The command line
// and scripts are checked instead: a value beyond its range is refused with a readable message. Counters that
// only grow saturate at their top instead of overflowing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class OutsideValue {
public:
    // `value` clamped into lo..hi; a clamp warns "SOURCE: "KEY" VALUE is out of range (LO to HI);
    // using V".
    static int64_t Clamp(std::string_view source, std::string_view key, int64_t value, int64_t lo,
                         int64_t hi);
    static int ClampInt(std::string_view source, std::string_view key, int64_t value, int lo, int hi);
    // `value` when it lies in lo..hi, else `def`, warning "SOURCE: "KEY" VALUE is out of range (LO to
    // HI); using DEF": for values where the nearest one in range would mean something else (a
    // counter that stands just before its event).
    static int InRangeOr(std::string_view source, std::string_view key, int64_t value, int lo, int hi,
                         int def);
    // Only the warning, "... is out of range (LO to HI); keeping it as it is", for a value the game
    // goes on with although nothing of its own would have made it.
    static void KeptOutOfRange(std::string_view source, std::string_view key, int64_t value, int64_t lo,
                               int64_t hi);
    // A value that is not a number (NaN) gives `def`; infinities clamp like any other number.
    static double ClampReal(std::string_view source, std::string_view key, double value, double lo, double hi,
                            double def);
    static float ClampFloat(std::string_view source, std::string_view key, double value, float lo, float hi,
                            float def);
    // The warning for a value of the wrong kind: "SOURCE: "KEY" holds HELD, not WANTED; using DEF".
    static void WrongType(std::string_view source, std::string_view key, std::string_view held,
                          std::string_view wanted, std::string_view def);

    // Strict readings of a whole text (no spaces, no trailing characters); none otherwise.
    static std::optional<int64_t> ParseInt(std::string_view text);
    static std::optional<double> ParseReal(std::string_view text);

    // Checks for the command line and scripts: an empty text when `text` is a whole number (or a
    // finite number) within lo..hi, else the message "WHAT: "TEXT" is not ...". The value goes to
    // `out` when it is fine.
    static std::string CheckCount(std::string_view what, std::string_view text, int64_t lo, int64_t hi,
                                  int64_t* out = nullptr);
    static std::string CheckNumber(std::string_view what, std::string_view text, double lo, double hi,
                                   std::string_view unit, double* out = nullptr);

    // a + b for counters that only grow, held within lo..hi (no warning: the game's own arithmetic).
    static int SaturatingAdd(int a, int64_t b, int lo = INT32_MIN, int hi = INT32_MAX);

    // The number's text as messages show it: integers whole, others with up to 6 significant digits.
    static std::string Text(double value);

private:
    // `text`, unless this value of this key was told already. `using_`, when given, is the value the
    // caller goes on with: it counts as told too.
    static void WarnOnce(std::string_view source, std::string_view key, std::string_view value,
                         const std::string& text, std::string_view using_ = {});
    static void OutOfRange(std::string_view source, std::string_view key, int64_t value, int64_t lo,
                           int64_t hi, const std::string& result, bool replaced);
};

}  // namespace engine
