// Listing reports built from the mark index.
#include "views/listing_reports.h"

#include <cmath>

#include "common/text.h"
#include "datasheet/mark_index.h"
#include "geodesy/calcs.h"

namespace ListingReports {
namespace {

// Picks the index lines that belong to one report and lays them out as a titled, sorted text.
// Build takes its wording from TextsOf, puts each index line through Matches, turns the accepted
// ones into rows with ListingRow, then sorts and joins them. The two entry functions turn typed
// text into values for a Query. No state is kept between calls, so each result depends on the
// arguments alone.
struct Texts {
  const char* title;
  const char* caption;
  const char* noneTitle;
};

Texts TextsOf(Report r) {
  switch (r) {
    case Report::PhotoList: return {"Photos", "Photo List", "View Photo List"};
    case Report::SketchList: return {"Sketches", "Sketch List", "View Sketch List"};
    case Report::NotSearched:
      return {"Not Recently Searched For Marks", "List of Marks Not Searcher For in", "View Not Searched For Marks"};
    case Report::NotRecovered:
      return {"Not Recovered List As Reported By ", "List of Marks Not Recovered by ",
              "View Not Recovered Marks by Agency"};
    case Report::BmNotPositioned:
      return {"Recovered Bench Marks Not Positioned", "List of Bench Marks Not Positioned",
              "Bench Marks not Positioned"};
    case Report::RecNotPhotoed:
      return {"Recovered Marks Not Photographed", "List of Marks Not Photographed", "Not Photographed Marks"};
    case Report::PostedHeights:
      return {"Bench Marks With Posted Heights", "List of Bench Marks with Posted Heights",
              "View BMs With Posted Heights"};
  }
  return {"", "", ""};
}

}  // namespace

std::string ListingRow(std::string_view line) {
  using namespace modVornex;
  return Text::PadRight(DesignationOf(line), Col::DesignationLen) + "  " +
         Text::PadRight(Text::Mid(line, Col::Pid, Col::PidLen), Col::PidLen) + "  " +
         Text::PadRight(CountyOf(line), Col::CountyLen);
}

std::string HeaderLine() { return "Station" + std::string(25, ' ') + "PID     " + "County"; }

bool Matches(std::string_view line, Report report, const Query& q) {
  using namespace modVornex;
  // Lines that are not mark lines are turned away first, so the column readers below are applied
  // to mark lines only.
  if (!IsMarkLine(line)) return false;
  switch (report) {
    case Report::PhotoList: return HasPhoto(line);
    case Report::SketchList: return HasSketch(line);
    // The limit is inclusive: with currentYear 2024 and years 10, a last year of 2014 matches and
    // 2015 does not.
    case Report::NotSearched: return !ReportedNotFound(line) && q.currentYear - Text::Val(LastYearOf(line)) >= q.years;
    // The agency comparison is exact, so q.agency must already have the form that AgencyFromEntry
    // gives.
    case Report::NotRecovered: return ReportedNotFound(line) && (q.agency.empty() || q.agency == AgencyOf(line));
    case Report::BmNotPositioned: return PositionScaled(line) && RecoveredGood(line);
    case Report::RecNotPhotoed: return !HasPhoto(line) && RecoveredGood(line);
    case Report::PostedHeights: return HeightPosted(line);
  }
  return false;
}

Result Build(const std::vector<std::string>& indexLines, Report report, const Query& q) {
  const Texts t = TextsOf(report);
  Result r;
  r.noneTitle = t.noneTitle;
  r.caption = t.caption;
  std::string title = t.title;
  if (report == Report::NotSearched)
    r.caption += std::string(" the Last") + (q.years >= 0 ? " " : "") + std::to_string(q.years) + " Years";
  if (report == Report::NotRecovered) {
    r.caption += q.agency;
    title += q.agency;
  }
  // The empty first entry gives the empty line after the header and stays
  // first in the sort.
  std::vector<std::string> rows{""};
  for (const std::string& line : indexLines)
    if (Matches(line, report, q)) rows.push_back(ListingRow(line));
  // Only the empty first entry is there, so nothing matched; found stays false, while caption and
  // noneTitle are already filled for the caller.
  if (rows.size() == 1) return r;
  r.found = true;
  Calcs::SortByColumn(rows, 1);
  std::string joined;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) joined += "\r\n";
    joined += rows[i];
  }
  r.text = title + "\r\n\r\n" + HeaderLine() + "\r\n" + joined;
  return r;
}

long YearsFromEntry(const std::string& entry, bool& ok) {
  const double v = Text::Val(entry);
  double f = std::floor(v);
  const double frac = v - f;
  // 2.5 has floor 2, which is even, and stays 2; 3.5 becomes 4. For -2.5 the floor is -3 and fmod
  // gives -1, so testing against 0 rather than 1 makes it -2.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;  // halves to even
  // The range is tested after rounding: 32767.4 passes as 32767, but 32767.5 rounds to 32768 and
  // fails.
  ok = f >= -32768.0 && f <= 32767.0;
  return ok ? static_cast<long>(f) : 0;
}

std::string AgencyFromEntry(const std::string& entry) { return Text::UCase(Text::Trim(entry)); }

}  // namespace ListingReports
