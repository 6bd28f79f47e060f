#pragma once
// The one culture the game writes and reads its stored date texts in: United States English. It is
// fixed rather than taken from the device, so a player who changes the device's language never finds
// a stored date unreadable. The forms:
//   long date          "dddd, MMMM d, yyyy"    "Tuesday, December 29, 2026"
//   general date-time  "M/d/yyyy h:mm:ss tt"   "12/29/2026 3:04:05 PM"   (short date + long time)
//   long time          "h:mm:ss tt"            "3:04:05 PM"
// The texts carry whole seconds; milliseconds are dropped when writing.

#include <optional>
#include <string>
#include <string_view>

#include "platform/device/LocalDateTime.h"

namespace spindle {

class DateCulture {
public:
    static std::string LongDate(const engine::LocalDateTime& t);
    static std::string GeneralDateTime(const engine::LocalDateTime& t);
    static std::string LongTime(const engine::LocalDateTime& t);

    // Reads a text in any of the three forms, or a short date ("12/29/2026") alone. A date without a
    // time is midnight at the start of that day; a time without a date is that time on the day of
    // `today`. Names and AM/PM are read in any letter case, and runs of spaces count as one. Nothing
    // when the text is none of the forms, names a day or time that does not exist, or names a weekday
    // that is not the date's.
    static std::optional<engine::LocalDateTime> Parse(std::string_view text,
                                                      const engine::LocalDateTime& today);
};

}  // namespace spindle
