#pragma once
// Listing reports built from the mark index of the open datasheet file: one
// title line, a column header and one row per matching mark, sorted (the main
// window's commands show them in the viewer without waiting). Standard library
// only; the current year is passed in.
#include <string>
#include <string_view>
#include <vector>

namespace ListingReports {

// What each report lists (modVornex's readers of an index line).
enum class Report {
  PhotoList,        // HasPhoto
  SketchList,       // HasSketch
  NotSearched,      // not ReportedNotFound, and the last history year at least `years` ago
  NotRecovered,     // ReportedNotFound, by the agency asked for (any when none)
  BmNotPositioned,  // PositionScaled and RecoveredGood
  RecNotPhotoed,    // no photo and RecoveredGood
  PostedHeights,    // HeightPosted
};

// Designation (30), two blanks, PID (6), two blanks, county (23): 63 characters.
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

}  // namespace ListingReports
