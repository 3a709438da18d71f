// Listing reports built from the mark index.
#include "views/ui/listing_reports.h"

#include <QApplication>
#include <QCursor>

#include <cmath>
#include <exception>

#include "common/text.h"
#include "datasheet/mark_index.h"
#include "geodesy/calcs.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/wait_cursor.h"
#include "views/ui/frm_view.h"

namespace ListingReports {
namespace {

// Picks marks out of fixed-column index lines and lays them out as a text report. RunReport drives
// the work: it needs a loaded index, asks for the years or the agency where the report uses one,
// then has Build test each line with Matches and turn the hits into rows with ListingRow. Build
// displays nothing itself; RunReport passes its text to the shared viewer or says that no mark
// matched. Columns count from 1, and a column past the end of a line reads as blank, so short
// lines need no length check.
char At(std::string_view line, std::size_t column) {
  return column >= 1 && column <= line.size() ? line[column - 1] : ' ';
}

bool RecoveredGoodOrSee(std::string_view line) {
  const char c = At(line, 126);
  return c == 'G' || c == 'S';
}

struct Texts {
  const char* title;
  const char* caption;
  const char* noneTitle;
};

// The not-recovered title and caption end in a blank because Build appends the agency symbol to
// both.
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
  return Text::PadRight(Text::Mid(line, 43, 30), 30) + "  " + Text::PadRight(Text::Mid(line, 1, 6), 6) + "  " +
         Text::PadRight(Text::Mid(line, 74, 23), 23);
}

// The widths set each heading over its column in ListingRow: 7 + 25 characters put PID at column
// 33, after 30 + 2, and 8 more put County at column 41, after 6 + 2.
std::string HeaderLine() { return "Station" + std::string(25, ' ') + "PID     " + "County"; }

bool Matches(std::string_view line, Report report, const Query& q) {
  if (!modVornex::IsMarkLine(line)) return false;
  switch (report) {
    case Report::PhotoList: return At(line, 112) == 'Y';
    case Report::SketchList: return At(line, 114) == 'Y';
    case Report::NotSearched:
      // With 2020 as the current year and 10 years asked for, a mark with 2010 in columns 121-124
      // gives 10 and is listed; one with 2011 gives 9 and is not.
      return At(line, 126) != 'N' && q.currentYear - Text::Val(Text::Mid(line, 121, 4)) >= q.years;
    case Report::NotRecovered:
      return At(line, 126) == 'N' && (q.agency.empty() || q.agency == Text::Trim(Text::Mid(line, 128, 6)));
    case Report::BmNotPositioned: return At(line, 21) == ' ' && RecoveredGoodOrSee(line);
    case Report::RecNotPhotoed: return At(line, 112) == ' ' && RecoveredGoodOrSee(line);
    case Report::PostedHeights: return At(line, 10) == 'P';
  }
  return false;
}

Result Build(const std::vector<std::string>& indexLines, Report report, const Query& q) {
  const Texts t = TextsOf(report);
  Result r;
  r.noneTitle = t.noneTitle;
  r.caption = t.caption;
  std::string title = t.title;
  // An entry of 10 adds " the Last 10 Years" to the caption; the title line of the report carries
  // no number.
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
  // Just the empty first entry means no match: text stays empty, but noneTitle is already set for
  // the caller's message.
  if (rows.size() == 1) return r;
  r.found = true;
  Calcs::SortByColumn(rows, 1);
  std::string joined;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) joined += "\r\n";
    joined += rows[i];
  }
  // One CR LF after the header is enough, since the empty first entry makes joined itself begin
  // with CR LF.
  r.text = title + "\r\n\r\n" + HeaderLine() + "\r\n" + joined;
  return r;
}

long YearsFromEntry(const std::string& entry, bool& ok) {
  const double v = Text::Val(entry);
  double f = std::floor(v);
  const double frac = v - f;
  // The fraction is counted up from the floor, so it is not negative for negative values either:
  // 2.5 gives 2, 3.5 gives 4, and -2.5 starts at -3, which is odd, and goes up to -2.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;  // halves to even
  // The range is tested after rounding, so 32767.5 becomes 32768 and fails.
  ok = f >= -32768.0 && f <= 32767.0;
  return ok ? static_cast<long>(f) : 0;
}

std::string AgencyFromEntry(const std::string& entry) { return Text::UCase(Text::Trim(entry)); }

void RunReport(Report report) {
  if (modVornex::IndexLines.empty()) {
    // No index loaded: no datasheet file is open (an open file always has its end line).
    Ui::MsgBox(QStringLiteral("No datasheet file is open."), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return;
  }
  Query q;
  if (report == Report::NotSearched) {
    const QString entry = Ui::InputBox(QStringLiteral("Enter number of years (1-100):"),
                                       QStringLiteral("Marks Not Searched For"), QStringLiteral("10"));
    bool ok = true;
    const long years = YearsFromEntry(Cp1252::FromQString(entry), ok);
    if (!ok) {
      Ui::MsgBox(QStringLiteral("Overflow"), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    if (years == 0) return;
    q.years = static_cast<int>(years);
    q.currentYear = Clock::Now().date().year();
  }
  if (report == Report::NotRecovered) {
    const QString entry = Ui::InputBox(
        QStringLiteral("Enter agency symbol:  Ex: ORV\r\nor blank for all not recovered marks"),
        QStringLiteral("Not Recovered List"));
    q.agency = AgencyFromEntry(Cp1252::FromQString(entry));
  }
  try {
    Result r;
    {
      // The inner block ends the wait cursor's life before a message box or the viewer appears.
      WaitCursor wait;
      r = Build(modVornex::IndexLines, report, q);
    }
    if (!r.found) {
      Ui::MsgBox(QStringLiteral("None found!"), Ui::Buttons::OK, Ui::Icon::None, Cp1252::ToQString(r.noneTitle));
      return;
    }
    frmView* v = frmView::Instance();
    v->setWindowTitle(Cp1252::ToQString(r.caption));
    v->Tag = QStringLiteral("View listing");
    v->PrintLayout = ViewLayout::Text;
    v->SetTextBytes(r.text);
    v->ShowModeless();
  } catch (const std::exception& e) {
    Ui::MsgBox(QString::fromLocal8Bit(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

}  // namespace ListingReports
