#pragma once
// The one reader of calendar dates in texts, independent of the user's locale.
//
// Accepted forms (leading and trailing blanks ignored, letters in any case):
//   month/day/year   with "/" or "-" between the numbers (06/11/07, 6-11-2007)
//   month name, day and year   (June 11, 2007; Jun 11 2007)
//   day, month name and year   (11 June 2007)
//   month name and year alone, meaning the first of that month (June 2007)
// Month names are English, written out or cut to their first three letters
// (optionally followed by "."). Years have two or four digits; two-digit years
// 30-99 are 1930-1999 and 00-29 are 2000-2029. The day must exist in its month.
#include <string>
#include <string_view>

namespace Dates {

struct Ymd {
  int Year = 0, Month = 0, Day = 0;
};

// True when the text reads as a date; the date goes to out.
bool ParseDate(std::string_view text, Ymd& out);

// True when the text reads as a date.
inline bool IsDate(std::string_view text) {
  Ymd d;
  return ParseDate(text, d);
}

// The date as eight digits, year, month, day (the pattern "yyyymmdd").
std::string FormatYyyymmdd(const Ymd& d);

}  // namespace Dates
