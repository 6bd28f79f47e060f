/*
 * Checks the three texts in which dates and times are kept: a long date, a general date with its
 * time, and a long time. Each is written from a LocalDateTime and read back by Parse, which also
 * takes the day that a text holding only a time belongs to. Parse tolerates differences in case
 * and spacing, but gives an empty result for a text that fits none of the forms.
 */
#include "progress/DateCulture.h"

#include <gtest/gtest.h>

#include "tests/progress/ProgressTestSupport.h"

using engine::LocalDateTime;
using progresstest::At;
using spindle::DateCulture;

namespace {

TEST(ProgressDateCulture, EachFormWritesItsTextAndReadsItBack) {
    // No case falls on this day, so a date wrongly taken from it, or not taken from it for a bare
    // time, would show.
    const LocalDateTime today = At(2030, 6, 15, 8, 0, 0);
    // The cases include both twelves of the 12-hour clock (hour 0 is 12 AM, hour 12 is 12 PM), a
    // leap day, and a year below 1000, which the long date pads to 0987.
    struct Case {
        LocalDateTime t;
        const char* longDate;
        const char* general;
        const char* longTime;
    } cases[] = {
        {At(2026, 12, 29, 15, 4, 5), "Tuesday, December 29, 2026", "12/29/2026 3:04:05 PM", "3:04:05 PM"},
        {At(2027, 3, 1, 0, 0, 0), "Monday, March 1, 2027", "3/1/2027 12:00:00 AM", "12:00:00 AM"},
        {At(2027, 3, 1, 12, 30, 59), "Monday, March 1, 2027", "3/1/2027 12:30:59 PM", "12:30:59 PM"},
        {At(2028, 2, 29, 23, 59, 59), "Tuesday, February 29, 2028", "2/29/2028 11:59:59 PM", "11:59:59 PM"},
        {At(987, 7, 4, 9, 0, 1), "Wednesday, July 4, 0987", "7/4/0987 9:00:01 AM", "9:00:01 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.general);
        EXPECT_EQ(DateCulture::LongDate(c.t), c.longDate);
        EXPECT_EQ(DateCulture::GeneralDateTime(c.t), c.general);
        EXPECT_EQ(DateCulture::LongTime(c.t), c.longTime);

        // A long date reads back as midnight of its day, a long time as that time on the given day.
        EXPECT_EQ(DateCulture::Parse(c.longDate, today), c.t.Date());
        EXPECT_EQ(DateCulture::Parse(c.general, today), c.t);
        auto f = c.t.fields();
        EXPECT_EQ(DateCulture::Parse(c.longTime, today), At(2030, 6, 15, f.hour, f.minute, f.second));
    }
}

TEST(ProgressDateCulture, WritingDropsMillisecondsSoAReadBackIsTheWholeSecond) {
    // 999 ms is the case where rounding would give 10:00:01 instead of 10:00:00.
    LocalDateTime t = At(2027, 3, 1, 10, 0, 0) + std::chrono::milliseconds(999);
    EXPECT_EQ(DateCulture::GeneralDateTime(t), "3/1/2027 10:00:00 AM");
    EXPECT_EQ(DateCulture::Parse(DateCulture::GeneralDateTime(t), t), At(2027, 3, 1, 10, 0, 0));
}

TEST(ProgressDateCulture, ReadsLooselyWhereTheFormAllows) {
    const LocalDateTime today = At(2030, 6, 15);
    EXPECT_EQ(DateCulture::Parse("  tuesday,  DECEMBER 29,  2026 ", today), At(2026, 12, 29));
    // The general form may leave out its time.
    EXPECT_EQ(DateCulture::Parse("12/29/2026", today), At(2026, 12, 29));
    EXPECT_EQ(DateCulture::Parse("12/29/2026  3:04:05 pm", today), At(2026, 12, 29, 15, 4, 5));
}

TEST(ProgressDateCulture, RejectsWhatIsNotOneOfItsForms) {
    const LocalDateTime today = At(2030, 6, 15);
    // Many of these are one step from a valid text: a weekday that contradicts its date, a missing
    // comma, a five-digit year, a minute of one digit. Two valid forms joined, such as a long date
    // followed by a time, are refused as well.
    for (const char* text : {
             "",
             "garbage",
             "Dienstag, 29. Dezember 2026",  // another language
             "29/12/2026 15:04:05",          // another culture's order and clock
             "2026-12-29T15:04:05",          // ISO is not a stored form
             "Monday, December 29, 2026",    // the 29th was a Tuesday
             "Tuesday, Decembre 29, 2026",
             "Tuesday December 29, 2026",
             "Tuesday, December 29, 2026 3:04:05 PM",
             "2/30/2027 1:00:00 AM",  // no such day
             "13/1/2027 1:00:00 AM",
             "1/1/2027 13:00:00 PM",  // no such hour on a 12-hour clock
             "1/1/2027 0:00:00 AM",
             "1/1/2027 1:60:00 AM",
             "1/1/2027 1:00:00",  // no AM/PM
             "1/1/2027 1:00:00 PM later",
             "1/1/20270 1:00:00 PM",
             "3:04:05",
             "3:4:05 PM",
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateCulture::Parse(text, today).has_value());
    }
}

}  // namespace
