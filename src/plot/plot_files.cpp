/*
 * Projects the marks of an index, and the towns inside their extents, into one UTM zone, stores
 * them as two fixed-column text files, and reads such files back into arrays indexed by point
 * number. MakePlotFiles builds both texts in memory before it opens an output; LoadPlotFiles fills
 * a local PlotData and hands it over only when both files are read. The two sides share nothing
 * but the column layout, so UtmCoordsLine and the column constants of the reader must change
 * together.
 */
#include "plot/plot_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/index_extents.h"
#include "datasheet/mark_index.h"
#include "geodesy/calcs.h"

namespace modVornex {
namespace {

// A northing or easting in whole metres, "00000000"; a negative value (which
// the pattern would widen with a sign) is written as 0, which the plot window
// never draws.
std::string Metres(double v) { return Calcs::Format(v < 0 ? 0.0 : v, "00000000"); }

// Towns.txt columns.
namespace Town {
inline constexpr long Name = 1, NameLen = 28;
inline constexpr long LatDeg = 30, LatMin = 32, LatSec = 34;
// Longitude degrees take three columns (36-38) where latitude takes two, which is why TownAngle is
// given the length of the degrees.
inline constexpr long LonDeg = 36, LonMin = 39, LonSec = 41;
}  // namespace Town

// Sums the three fields into decimal degrees, the unit of the index extents: 38, 45 and 30 give 38
// + 0.75 + 0.00833 = 38.75833.
double TownAngle(const std::string& line, long deg, long degLen, long min, long sec) {
  return Text::Val(Text::Mid(line, deg, degLen)) + Text::Val(Text::Mid(line, min, 2)) / 60.0 +
         Text::Val(Text::Mid(line, sec, 2)) / 3600.0;
}

bool ReadWhole(const std::string& path, const std::string& what, std::string& bytes, std::string& ErrMsg) {
  if (Text::ReadFileBytes(path, bytes)) return true;
  // errno is copied first, because building the message allocates strings and may change it.
  const int e = errno;
  ErrMsg = "Unable to read " + what + " " + path + ": " + std::strerror(e);
  return false;
}

}  // namespace

// The reader finds fields by column, not by separator, so each must keep its full width. Without
// the padding, a short designation would pull the order codes, the landmark flag and the PID to
// the left.
std::string UtmCoordsLine(long number, double north, double east, const std::string& indexLine) {
  std::string s = Calcs::Format(static_cast<double>(number), "0000");
  s += ' ';
  s += Metres(north);
  s += ' ';
  s += Metres(east);
  s += ' ';
  s += Text::PadRight(DesignationOf(indexLine), Col::DesignationLen);
  s += ' ';
  s += HOrderOf(indexLine);
  s += ' ';
  s += VOrderOf(indexLine);
  s += ' ';
  s += IsLandmark(indexLine) ? 'L' : ' ';
  s += ' ';
  s += Text::PadRight(Text::Mid(indexLine, Col::Pid, Col::PidLen), Col::PidLen);
  return s;
}

bool MakePlotFiles(const PlotFilePaths& paths, PlotZone& zone, std::string& ErrMsg) {
  ErrMsg.clear();
  double minLat = 0, minLon = 0, maxLat = 0, maxLon = 0;
  if (!GetIndexExtents(paths.IndexFile, minLat, minLon, maxLat, maxLon, ErrMsg)) return false;

  PlotZone z;
  // The middle longitude picks the zone: extents of 75 and 79 degrees west give 77, which lies in
  // zone 18.
  modZoneProj::MakeUtmZoneRec(z.Rec, Calcs::DegToRad((minLon + maxLon) / 2), z.Zone);

  // Everything is read before anything is written, so a towns list that cannot
  // be read leaves both plot files as they were.
  std::string index, towns;
  if (!ReadWhole(paths.IndexFile, "the index file", index, ErrMsg)) return false;
  if (!ReadWhole(paths.TownsFile, "the towns list", towns, ErrMsg)) return false;

  // One zone for every point: its constants are derived once.
  const modZoneProj::ZoneConstants grid = modZoneProj::MakeZoneConstants(z.Rec, Geodesy::ConfiguredEllipsoid());
  // Both texts are collected in memory, so a projection that fails halfway returns before any
  // output file is opened.
  std::string coords;
  long counter = 0;
  for (const std::string& line : Text::SplitLines(index)) {
    const double lat = LineLatitude(line), lon = LineLongitude(line);
    // The skip comes before the counter is raised, so lines without a position leave no gap in the
    // point numbers.
    if (lat == 0 || lon == 0) continue;  // no position, and the end line
    double north = 0, east = 0, conv = 0, scale = 0;
    modZoneProj::ToGrid(grid, Calcs::DegToRad(lat), Calcs::DegToRad(lon), north, east, conv, scale, ErrMsg);
    if (!ErrMsg.empty()) return false;
    coords += UtmCoordsLine(++counter, north, east, line);
    coords += "\r\n";
  }

  std::string cities;
  for (const std::string& line : Text::SplitLines(towns)) {
    const double lat = TownAngle(line, Town::LatDeg, 2, Town::LatMin, Town::LatSec);
    const double lon = TownAngle(line, Town::LonDeg, 3, Town::LonMin, Town::LonSec);
    if (!(lat > minLat && lat < maxLat && lon > minLon && lon < maxLon)) continue;
    double north = 0, east = 0, conv = 0, scale = 0;
    modZoneProj::ToGrid(grid, Calcs::DegToRad(lat), Calcs::DegToRad(lon), north, east, conv, scale, ErrMsg);
    if (!ErrMsg.empty()) return false;
    // The five blanks stand where a coordinates line has its number and blank, so northing and
    // easting start at columns 6 and 15 in both files.
    cities += "     " + Metres(north) + " " + Metres(east) + " " +
              Text::Trim(Text::Mid(line, Town::Name, Town::NameLen)) + "\r\n";
  }

  // Derived files, rebuilt by every plot: no need to force them to disk.
  UserFile::Writer coordsOut, citiesOut;
  // The chain stops at the first step that fails. Both files are fully written before the first
  // Commit, so a failure to open or write the second also keeps the first from being replaced.
  if (!coordsOut.Open(paths.CoordsFile, ErrMsg, /*sync=*/false) || !coordsOut.Write(coords, ErrMsg) ||
      !citiesOut.Open(paths.CitiesFile, ErrMsg, /*sync=*/false) || !citiesOut.Write(cities, ErrMsg) ||
      !coordsOut.Commit(ErrMsg) || !citiesOut.Commit(ErrMsg))
    return false;
  zone = z;
  return true;
}

}  // namespace modVornex

namespace modPlot {
namespace {

// Columns of the fields of a UtmCoordsLine whose number has four digits; a
// longer number moves them right by its extra digits.
namespace Coords {
// Each column is the previous one plus its width and one blank: 6 + 8 + 1 = 15, 15 + 8 + 1 = 24,
// 24 + 30 + 1 = 55.
inline constexpr long North = 6, East = 15, Desig = 24, DesigLen = 30, HOrder = 55, VOrder = 57, Landmark = 59,
                      Pid = 61, PidLen = 6;
}  // namespace Coords
// Columns of a UtmCitiesLine.
namespace Cities {
inline constexpr long North = 6, East = 15, Name = 24;
}  // namespace Cities

std::string LineError(const std::string& file, std::size_t line) {
  return "Line " + std::to_string(line) + " of " + file + " is not a line of a plot file.";
}

// The test for empty is needed because all_of is true for an empty range; a line that begins with
// a blank has an empty number. A sign is refused too, so a point number can't be negative.
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Works in two passes over the coordinates: the first checks the numbers and finds the highest,
// the second fills arrays that were sized once from it.
bool LoadPlotFiles(const std::string& coordsFile, const std::string& citiesFile, PlotData& data,
                   std::string& ErrMsg) {
  ErrMsg.clear();
  data = PlotData{};
  struct stat st{};
  if (::stat(coordsFile.c_str(), &st) != 0) {
    ErrMsg = kFileNotFound;
    return false;
  }
  std::string coords, cities;
  auto read = [&](const std::string& path, std::string& bytes) {
    if (Text::ReadFileBytes(path, bytes)) return true;
    const int e = errno;
    ErrMsg = "Unable to read " + path + ": " + std::strerror(e);
    return false;
  };
  if (!read(coordsFile, coords) || !read(citiesFile, cities)) return false;

  const std::vector<std::string> lines = Text::SplitLines(coords);
  // A number far above the count of lines would make the arrays huge: such a
  // file was not written by the plot.
  const long limit = std::max<long>(9999, static_cast<long>(lines.size()));
  PlotData d;
  struct Row {
    long n;
    std::size_t line;
    long shift;
  };
  std::vector<Row> rows;
  rows.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.empty()) continue;
    const std::size_t blank = l.find(' ');
    const std::string_view number = std::string_view(l).substr(0, blank);
    // Nine digits at most keep the number within a 32-bit long. A line without a blank gives its
    // whole text as the number and is refused here.
    if (blank == std::string::npos || !AllDigits(number) || number.size() > 9) {
      ErrMsg = LineError(coordsFile, i + 1);
      return false;
    }
    const long n = static_cast<long>(Text::Val(number));
    if (n > limit) {
      ErrMsg = LineError(coordsFile, i + 1);
      return false;
    }
    // The blank after a four-digit number is at index 4, giving shift 0. After 12345 it is at
    // index 5, so the shift is 1 and the northing is read from column 7.
    rows.push_back({n, i, static_cast<long>(blank) - 4});
    d.MinPoint = std::min(d.MinPoint, n);
    d.MaxPoint = std::max(d.MaxPoint, n);
  }
  // One more than the highest number, so that MaxPoint itself is a valid index. With no rows the
  // arrays stay empty, although MaxPoint is 0.
  const std::size_t size = rows.empty() ? 0 : static_cast<std::size_t>(d.MaxPoint) + 1;
  d.PointNorth.assign(size, 0.0);
  d.PointEast.assign(size, 0.0);
  d.PointDesig.assign(size, {});
  d.PointPid.assign(size, {});
  d.PointHOrder.assign(size, {});
  d.PointVOrder.assign(size, {});
  d.PointLandmark.assign(size, 0);
  d.Loaded.assign(size, 0);
  // If two lines carry the same number, the later one overwrites the earlier.
  for (const Row& r : rows) {
    const std::string& l = lines[r.line];
    const auto at = [&](long col) { return col + r.shift; };
    const std::size_t n = static_cast<std::size_t>(r.n);
    d.PointNorth[n] = Text::Val(Text::Mid(l, at(Coords::North), 8));
    d.PointEast[n] = Text::Val(Text::Mid(l, at(Coords::East), 8));
    d.PointDesig[n] = Text::Trim(Text::Mid(l, at(Coords::Desig), Coords::DesigLen));
    d.PointHOrder[n] = Text::Trim(Text::Mid(l, at(Coords::HOrder), 1));
    d.PointVOrder[n] = Text::Trim(Text::Mid(l, at(Coords::VOrder), 1));
    d.PointLandmark[n] = Text::Mid(l, at(Coords::Landmark), 1) == "L";
    d.PointPid[n] = Text::Trim(Text::Mid(l, at(Coords::Pid), Coords::PidLen));
    d.Loaded[n] = 1;
  }

  // Town lines carry no number to check or to shift by. The three town vectors grow together, so
  // one index serves them all.
  for (const std::string& l : Text::SplitLines(cities)) {
    if (l.empty()) continue;
    d.TownNorth.push_back(Text::Val(Text::Mid(l, Cities::North, 8)));
    d.TownEast.push_back(Text::Val(Text::Mid(l, Cities::East, 8)));
    d.TownName.push_back(Text::Trim(Text::Mid(l, Cities::Name)));
  }
  data = std::move(d);
  return true;
}

}  // namespace modPlot
