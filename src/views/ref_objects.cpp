#include "views/ref_objects.h"

#include <array>
#include <cmath>

#include "common/text.h"
#include "datasheet/mark_index.h"
#include "datasheet/position_line.h"
#include "geodesy/calcs.h"
#include "geodesy/geocomps.h"

namespace RefObjects {

using Text::Mid;

namespace {

constexpr double kFeetPerMetre = 3.28083333333333;  // US survey feet
constexpr int kMaxRm = 10;

// Degrees to radians the way every angle of the report is converted.
double Rad(double degrees) { return degrees / 180.0 * Calcs::pi; }

// An index position text (columns with blanks) in radians; 0 when unreadable.
double IndexAngle(const std::string& text) {
  std::string packed;
  for (char c : text)
    if (c != ' ') packed += c;
  double r = 0.0;
  std::string err;
  Calcs::DmsStrToRad(packed, r, err);
  return err.empty() ? r : 0.0;
}

std::string Dms(double radians, int style, int decimals, bool padZeros) {
  std::string s;
  Calcs::RadToDmsStr(radians, s, style, decimals, false, padZeros);
  return s;
}

// " 1" for 1: a number as text with a leading blank for its (absent) sign.
std::string NumText(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

}  // namespace

std::vector<std::string> HorizontalPickRows(const std::vector<std::string>& indexLines) {
  std::vector<std::string> rows;
  for (const std::string& line : indexLines)
    if (modVornex::IsMarkLine(line) && modVornex::HasHorizontalOrder(line)) rows.push_back(modVornex::PickListItem(line));
  return rows;
}

bool IsRefObjectRow(const std::string& line) {
  return Mid(line, 8, 2) == "| " && !Text::Trim(Mid(line, 13, 3)).empty();
}

StationPosition StationPositionOf(const std::string& line) {
  StationPosition p;
  if (!WriteDesc::IsPositionLine(line)) return p;
  const WriteDesc::PositionLine pos = WriteDesc::ReadPositionLine(line);
  const double latDeg = Text::Val(pos.latDeg) + Text::Val(pos.latMin) / 60.0 + Text::Val(pos.latSec) / 3600.0;
  const double lonDeg = Text::Val(pos.lonDeg) + Text::Val(pos.lonMin) / 60.0 + Text::Val(pos.lonSec) / 3600.0;
  p.found = true;
  p.lat = Rad(latDeg) * (pos.latHemi == "S" ? -1.0 : 1.0);
  p.lon = Rad(lonDeg) * (pos.lonHemi == "E" ? -1.0 : 1.0);
  p.latText = std::string(pos.latText);
  p.lonText = std::string(pos.lonText);
  return p;
}

std::string IndexMarkRow(const std::string& stationPid, const std::string& indexLine,
                         double azimuth, double d) {
  if (!(d > 1.0 && d < 10000.0)) return {};
  using modVornex::Col::PidLen;
  using modVornex::Col::DesignationLen;
  std::string row = " " + stationPid + "| " + Text::PadRight(Mid(indexLine, modVornex::Col::Pid, PidLen), PidLen) +
                    " " + Text::PadRight(modVornex::DesignationOf(indexLine), DesignationLen) + std::string(6, ' ');
  // A distance that rounds to 1000.000 m would not fit its seven columns: it is
  // a kilometre away, and counts as such.
  const std::string metres = Calcs::FormatPadded(d, "##0.000");
  if (d < 1000.0 && metres.size() == 7) {
    row += metres + " METERS ";
  } else if (modVornex::IsLandmark(indexLine)) {
    row += "APPROX." + Calcs::FormatPadded(d / 1000.0, "#0.0") + " KM ";
  } else {
    return {};
  }
  row += Dms(azimuth, 4, 1, true) + " |";
  return row;
}

int RefMarkNumber(const std::string& designation, bool& ok) {
  ok = true;
  const std::size_t p = Text::InStr(designation, "RM");
  if (p == 0) return 0;
  // The number is the word that begins two characters after "RM" (after the
  // blank that follows it); a year or other text after that word is not part
  // of it.
  std::string rest = Text::LTrim(Mid(designation, static_cast<long>(p) + 3));
  const std::size_t blank = rest.find(' ');
  if (blank != std::string::npos) rest.resize(blank);
  const double v = std::nearbyint(Text::Val(rest));  // halves to even
  if (v < 0 || v > kMaxRm) {
    ok = false;
    return 0;
  }
  return static_cast<int>(v);
}

std::string BuildReport(const std::string& stationPid, const std::string& stationDesig,
                        const std::string& datasheetText,
                        const std::vector<std::string>& indexLines, std::string& ErrMsg) {
  ErrMsg.clear();
  std::vector<std::string> out = {"", "", std::string(30, ' ') + "Station " + stationDesig, ""};

  StationPosition station;
  std::vector<std::string> rows = {""};  // the empty first entry stays first
  std::array<double, kMaxRm + 1> rmLat{}, rmLon{};
  std::array<bool, kMaxRm + 1> rmSet{};
  bool tableBegun = false;
  const std::string rule = " " + stationPid + "|" + std::string(69, '-') + "|";

  for (const std::string& line : Text::SplitLines(datasheetText)) {
    if (WriteDesc::IsPositionLine(line)) {
      station = StationPositionOf(line);
      continue;
    }
    if (IsRefObjectRow(line)) {
      rows.push_back(line);
      tableBegun = true;
      continue;
    }
    if (!tableBegun) continue;
    tableBegun = false;

    // Marks of the index near the station, and landmarks around it. The index
    // carries no hemisphere letters: its marks lie in the station's hemisphere.
    const double latSign = station.lat < 0 ? -1.0 : 1.0;
    const double lonSign = station.lon < 0 ? -1.0 : 1.0;
    for (const std::string& il : indexLines) {
      if (!modVornex::IsMarkLine(il) || !modVornex::HasHorizontalOrder(il)) continue;
      const double lat = latSign * IndexAngle(modVornex::LatitudeOf(il));
      const double lon = lonSign * IndexAngle(modVornex::LongitudeOf(il));
      double az12 = 0.0, az21 = 0.0, d = 0.0;
      GeoComps::GeoInverse(station.lat, station.lon, lat, lon, az12, az21, d);
      std::string row = IndexMarkRow(stationPid, il, az12, d);
      if (!row.empty()) rows.push_back(row);
    }

    Calcs::SortByColumn(rows, 68);

    // Table block; of adjacent rows for one object only the first is written.
    out.push_back(rule);
    out.push_back(" " + stationPid + "| PID    Reference Object" + std::string(21, ' ') +
                  "Distance      Geod. Az  |");
    out.push_back(" " + stationPid + "|" + std::string(59, ' ') + "dddmmss.s |");
    std::string lastPid = Mid(rows[0], 10, 6);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const std::string pid = Mid(rows[i], 10, 6);
      if (pid != lastPid) out.push_back(rows[i]);
      lastPid = pid;
    }
    out.push_back(rule);

    // Position block.
    out.push_back(" PID    Name" + std::string(27, ' ') + "Latitude        Longitude");
    out.push_back(station.found ? " " + stationPid + " " + stationDesig + " " + station.latText +
                                      "  " + station.lonText
                                : std::string());
    std::string lastRmPid;
    bool anyRm = false;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const std::string& row = rows[i];
      const double dist = Text::Val(Mid(row, 52, 8));
      if (!(dist > 0)) continue;
      const std::string pid = Mid(row, 10, 6);
      const std::string desig = Mid(row, 17, 30);
      const std::string az = Mid(row, 68, 9);
      const double azDeg = Text::Val(Mid(az, 1, 3)) + Text::Val(Mid(az, 4, 2)) / 60.0 +
                           Text::Val(Mid(az, 6, 4)) / 3600.0;
      double lat2 = 0.0, lon2 = 0.0;
      GeoComps::GeoForward(station.lat, station.lon, lat2, lon2, Rad(azDeg), 0.0, dist);
      if (Text::InStr(desig, "RM") == 0 || (anyRm && pid == lastRmPid)) continue;
      bool ok = true;
      const int n = RefMarkNumber(desig, ok);
      if (!ok) {
        ErrMsg = "Reference mark number out of range (0 to 10): " + Text::Trim(desig);
        return {};
      }
      rmLat[n] = lat2;
      rmLon[n] = lon2;
      rmSet[n] = true;
      // Positions are written as magnitudes, like the station's own texts.
      out.push_back(" " + pid + " " + desig + " " + Dms(std::fabs(lat2), 2, 3, false) +
                    std::string(4, ' ') + Dms(std::fabs(lon2), 2, 3, true));
      lastRmPid = pid;
      anyRm = true;
    }
  }

  // Distance block: every pair of positioned reference marks 1 to 10.
  out.push_back(" " + std::string(23, '-') + " approx. mark-mark dist " + std::string(23, '-'));
  for (int i = 1; i <= kMaxRm - 1; ++i) {
    for (int j = i + 1; j <= kMaxRm; ++j) {
      if (!rmSet[i] || !rmSet[j]) continue;
      double az12 = 0.0, az21 = 0.0, d = 0.0;
      GeoComps::GeoInverse(rmLat[i], rmLon[i], rmLat[j], rmLon[j], az12, az21, d);
      // Every number of the report is right-justified to its pattern's width.
      out.push_back(" FROM RM" + NumText(i) + " TO RM" + NumText(j) + " = " +
                    Calcs::FormatPadded(d, "###0.00") + " METERS (" +
                    Calcs::FormatPadded(d * kFeetPerMetre, "###0.00") + " FEET)");
    }
  }
  return Text::JoinLinesCrLf(out);
}

}  // namespace RefObjects
