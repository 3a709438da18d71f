#pragma once
// Positions found in description texts: recoverers of marks often wrote the
// position they measured with a hand-held receiver into the description or
// recovery text (LAT 39-30-15.1 N LONG 076-30-15.2 W). The scan goes through
// the datasheet file, takes the first such position of each datasheet whose
// mark was last reported in good condition, lists it in a report, and writes
// it to an HH file (hh_record.h) when it lies within 15 arc seconds of the
// published position in latitude and in longitude.
//
// Lines of the datasheet file used (1-based columns; the first test that
// matches decides):
//
//   column 1 "1"                 a datasheet begins: everything below is reset
//   columns 69-75 "HD_HELD"      a position measured by hand-held GPS: passed
//                                over, so such a mark never gets an HH line
//   columns 10-20 "DESIGNATION"  the designation, columns 25-54 trimmed
//   columns 10-15 "NAD 83"       the published position, latitude columns 25-38
//                                and longitude 46-60, blanks removed (packed);
//                                four and one columns further right when a long
//                                datum tag puts the hyphen in column 26
//   columns 10-16 "HISTORY"      the condition letter (column 33, "G" good) and
//                                the recovering agency (columns 50-55); the
//                                last history line counts
//   column 8 "'"                 description or recovery text: the previous
//                                line, a blank and this line from column 9 are
//                                searched, so a position split over two lines
//                                is found too
//
// The search works on a character-class pattern of the text: "N", "W", "L",
// "O", the blank, "-" and "." stand for themselves, a digit becomes "D", and
// everything else a blank. Nine latitude and nine longitude forms are tried in
// a fixed order; each cuts the position from the text at its first match. A
// found latitude is "N" and DDMMSS.s, a found longitude "W" and DDDMMSS.s.
//
// Report line: PID, "|", designation, blanks up to column 39, "|" in column
// 40, latitude, "|", longitude. HH line: PID, designation, latitude,
// longitude, "HH2", agency.
//
// Standard library only.
#include <functional>
#include <string>
#include <string_view>

namespace WriteDesc {

// The character-class pattern of a text, one class character per character.
std::string MakeCharPattern(std::string_view text);

// The first latitude and the first longitude written in a text, each empty
// when none is found. ErrMsg is empty (nothing in the search can fail; the
// argument stays for callers that check it).
void FindLatLonInText(std::string_view text, std::string& Lat, std::string& Lon, std::string& ErrMsg);

}  // namespace WriteDesc

namespace modVornex {

// Positions within this many arc seconds of the published one go to the HH file.
inline constexpr double kTextPositionTolerance = 15.0;

// The report beside an HH file: its path without the extension, then
// "GeoPos.Rpt" (work/pos.txt gives work/posGeoPos.Rpt).
std::string GeoPosReportName(std::string_view hhFile);

// The scan, fed line by line (without line ends) in file order.
class TextPositionScan {
 public:
  // Called at the first line of each datasheet.
  std::function<void()> OnDatasheet;

  void Line(std::string_view line);

  const std::string& HH() const { return hh_; }
  const std::string& Report() const { return report_; }
  long HHLines() const { return hhLines_; }
  long ReportLines() const { return reportLines_; }

 private:
  void Reset();
  void Take(std::string_view line);

  std::string pid_, designation_, datLat_, datLon_, agency_, condition_;
  std::string previous_;
  std::string hh_, report_;
  long hhLines_ = 0, reportLines_ = 0;
};

// What one run found.
struct TextPositionsResult {
  long HHLines = 0;      // positions written to the HH file
  long ReportLines = 0;  // positions listed in the report
};

// Scans datFile and writes hhFile and reportFile, each replaced only when it
// is complete (UserFile). When no position goes to the HH file, the HH file is
// written empty and reportFile is removed, so no report of an earlier run is
// left beside it. onDatasheet is called at each datasheet. ErrMsg is empty on
// success; on failure it names the file and the reason, and a file not yet
// written is left as it was.
TextPositionsResult FindPositionsInText(const std::string& datFile, const std::string& hhFile,
                                        const std::string& reportFile, std::string& ErrMsg,
                                        const std::function<void()>& onDatasheet = {});

}  // namespace modVornex
