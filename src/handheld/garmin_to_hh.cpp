/*
 * Reads a tab-separated waypoint export line by line, remembering the latest grid and datum and
 * whether a fitting header has come, and turns each acceptable waypoint into an HH record. The
 * settings are judged when a waypoint needs them, so their lines have to come before it. A failed
 * check ends the whole conversion, while an unsuitable waypoint is just passed over.
 */
#include "handheld/garmin_to_hh.h"

#include <algorithm>

#include "common/text.h"

namespace modVornex {
namespace {

std::string WithoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string TooFewFieldsText(long line) { return "Line " + std::to_string(line) + " has too few fields."; }

bool IsGarminDateStamp(std::string_view d) {
  if (d.size() < 9) return false;
  if (!Digit(d[0]) || !Digit(d[1]) || d[2] != '-' || d[6] != '-' || !Digit(d[7]) || !Digit(d[8])) return false;
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string month = Text::UCase(d.substr(3, 3));
  return std::find(std::begin(kMonths), std::end(kMonths), month) != std::end(kMonths);
}

HHConversion ConvertGarminToHH(std::string_view bytes, const std::string& agency) {
  HHConversion r;
  std::string grid, datum;
  bool headerAccepted = false;
  long lineNo = 0;
  // Resetting r discards the records and counts gathered so far, so a stopped conversion returns
  // nothing but its message.
  auto stop = [&r](const std::string& msg) {
    r = HHConversion();
    r.ErrMsg = msg;
    return r;
  };
  for (std::string_view line : HHFileLines(bytes)) {
    // Counted before empty lines are skipped, so the number in a message matches the line in the
    // input.
    ++lineNo;
    if (line.empty()) continue;
    const std::vector<std::string_view> f = SplitFields(line, '\t');
    const std::string_view kind = f[0];
    if (kind == "Grid" || kind == "Datum") {
      if (f.size() < 2) return stop(TooFewFieldsText(lineNo));
      (kind == "Grid" ? grid : datum) = std::string(f[1]);
    } else if (kind == "Header") {
      if (f.size() < 5) return stop(TooFewFieldsText(lineNo));
      if (f[1] == "Name" && f[3] == "Type" && f[4] == "Position") headerAccepted = true;
    } else if (kind == "Waypoint") {
      if (grid != kGarminGrid) return stop(kInvalidGrid);
      if (datum != kGarminDatum) return stop(kInvalidDatum);
      if (!headerAccepted) return stop(kInvalidDataFormat);
      if (f.size() < 5) return stop(TooFewFieldsText(lineNo));
      const std::string_view name = f[1], description = f[2], position = f[4];
      if (name.size() != 6 || IsGarminDateStamp(description)) continue;
      const std::string lat = WithoutBlanks(Text::Mid(position, 1, 11));
      std::string lon = WithoutBlanks(Text::Mid(position, 13));
      // The letter is still in front: "W770059.5" has 9 characters, and inserting at index 1 gives
      // "W0770059.5".
      if (lon.size() == 9) lon.insert(1, "0");
      if (!ValidHHPosition(Text::Left(lat, 1), Text::Mid(lat, 2), "NS", 90) ||
          !ValidHHPosition(Text::Left(lon, 1), Text::Mid(lon, 2), "EW", 360)) {
        ++r.SkippedPositions;
        continue;
      }
      r.Output += HHRecord{std::string(name), Text::UCase(description), lat, lon, kQualityHH2, agency}.Line();
      ++r.Records;
    }
  }
  return r;
}

}  // namespace modVornex
