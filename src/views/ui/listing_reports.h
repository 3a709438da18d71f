#pragma once
// Listing reports built from the mark index of the open datasheet file: one
// title line, a column header and one row per matching mark, sorted, shown in
// the viewer without waiting. The builders are pure functions; the current
// year is passed in.
#include <string>
#include <string_view>
#include <vector>

namespace ListingReports {

enum class Report {
  PhotoList,        // column 112 "Y"
  SketchList,       // column 114 "Y"
  NotSearched,      // column 126 not "N" and year - value(121-124) >= years
  NotRecovered,     // column 126 "N", agency empty or equal to trimmed 128-133
  BmNotPositioned,  // column 21 blank, column 126 "G" or "S"
  RecNotPhotoed,    // column 112 blank, column 126 "G" or "S"
  PostedHeights,    // column 10 "P"
};

// Designation (43-72), two blanks, PID (1-6), two blanks, county (74-96): 63 characters.
std::string ListingRow(std::string_view line);
// "Station", 25 blanks, "PID     ", "County".
std::string HeaderLine();

struct Query {
  int years = 0;         // NotSearched
  std::string agency;    // NotRecovered: trimmed and upper-cased entry ("" for all)
  int currentYear = 0;   // NotSearched
};

// Whether a mark line gives a row of the report.
bool Matches(std::string_view line, Report report, const Query& q);

struct Result {
  bool found = false;     // false: "None found!"
  std::string text;       // title, "", header, "", rows sorted; CR LF between, none at the end
  std::string caption;    // the viewer's caption
  std::string noneTitle;  // title of the "None found!" box
};
Result Build(const std::vector<std::string>& indexLines, Report report, const Query& q);

// The number of years from the input box entry: its numeric value rounded to
// an integer, halves to even (0 ends the command). ok is false when the value
// is outside -32768..32767.
long YearsFromEntry(const std::string& entry, bool& ok);
// The agency from its entry: surrounding blanks removed, upper-cased.
std::string AgencyFromEntry(const std::string& entry);

// The whole command of a report item (asks its questions, shows the viewer or
// "None found!").
void RunReport(Report report);

}  // namespace ListingReports
