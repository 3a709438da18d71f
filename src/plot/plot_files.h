#pragma once
// The plot data files and the marks loaded from them.
//
// Before a plot, the marks of the open datasheet file and the towns of the
// towns list are projected into one UTM zone and written to two text files in
// the program folder; the plot window reads only these, never the datasheet
// file or its index.
//
// UTMCoords.dat, one line per positioned mark of the index, CR LF ended
// (UtmCoordsLine, 66 characters while the point number has four digits):
//   1-4    point number, pattern "0000": 1 for the first positioned index
//          line, counting up in index order (a number of five or more digits
//          widens its line: every later field moves right with it)
//   5      blank
//   6-13   UTM northing, whole metres, "00000000"
//   14     blank
//   15-22  UTM easting, whole metres, "00000000" (a negative easting, more than
//          about 500 km west of the central meridian, is written 00000000: the
//          mark keeps its number and is not drawn)
//   23     blank
//   24-53  designation: index columns 43-72 as they stand
//   54     blank
//   55     horizontal order code: index column 8
//   56     blank
//   57     vertical order code: index column 10
//   58     blank
//   59     "L" for a landmark (index column 110 "L"), otherwise blank
//   60     blank
//   61-66  PID: index columns 1-6
//
// UTMCities.dat, one line per town of Towns.txt inside the marks' area:
//   1-5 blanks, 6-13 northing "00000000", 14 blank, 15-22 easting "00000000",
//   23 blank, 24 to the end: the town name (TownLine columns 1-28, trimmed).
//
// Towns.txt (TownLine): 1-28 name, 30-31 / 32-33 / 34-35 latitude degrees,
// minutes, whole seconds; 36-38 / 39-40 / 41-42 longitude (positive west).
//
// The point number is a mark's key in the plot window (labels, Find, pick). It
// is given anew each time the files are written, so it follows the datasheet
// file as it is now.
//
// Standard library only.
#include <cstdint>
#include <string>
#include <vector>

#include "geodesy/zone_proj.h"

namespace modVornex {

inline const std::string kPlotCoordsFile = "UTMCoords.dat";
inline const std::string kPlotCitiesFile = "UTMCities.dat";

// Where MakePlotFiles reads and writes.
struct PlotFilePaths {
  std::string IndexFile;   // the open datasheet file's index, read from disk
  std::string TownsFile;   // Towns.txt of the support folder
  std::string CoordsFile;  // UTMCoords.dat in the program folder
  std::string CitiesFile;  // UTMCities.dat in the program folder
};

// The UTM zone one pair of plot files was written in: the standard 6-degree
// zone of the index extents' mid longitude. Marks outside it are projected in
// it all the same.
struct PlotZone {
  modZoneProj::ZoneRecord Rec;
  std::int16_t Zone = 0;
};

// Writes both plot files from the index file and the towns list. A town is
// kept when its latitude and longitude lie strictly inside the index extents
// (in degrees); one exactly on an extent is left out.
// Everything is read and projected first; then both files are written through
// work files beside them and renamed over the old ones once both are complete.
// On any failure (an index or towns list that cannot be read, a file that
// cannot be written, a projection failure) ErrMsg names it and false is
// returned; each plot file is then either as it was or wholly new (only a
// failed rename of the second leaves the first new). zone receives the zone of
// the files on success and is unchanged otherwise.
bool MakePlotFiles(const PlotFilePaths& paths, PlotZone& zone, std::string& ErrMsg);

// One UtmCoordsLine (without its CR LF), for the writer and the tests.
std::string UtmCoordsLine(long number, double north, double east, const std::string& indexLine);

}  // namespace modVornex

namespace modPlot {

// The marks and towns of one load of the plot files. The point arrays are
// indexed by point number, 0 to MaxPoint; a number no line gave is not Loaded
// and has northing and easting 0.
struct PlotData {
  long MinPoint = 10000;  // lowest and highest number read (10000 and 0: none)
  long MaxPoint = 0;
  std::vector<double> PointNorth, PointEast;
  std::vector<std::string> PointDesig, PointPid;   // trimmed
  std::vector<std::string> PointHOrder, PointVOrder;  // one character or empty
  std::vector<unsigned char> PointLandmark;
  std::vector<unsigned char> Loaded;
  std::vector<double> TownNorth, TownEast;
  std::vector<std::string> TownName;

  long Count() const { return static_cast<long>(Loaded.size()); }
  bool IsLoaded(long n) const { return n >= 0 && n < Count() && Loaded[static_cast<std::size_t>(n)]; }
  // Loaded with a position the plot draws: northing and easting above 0.01 m.
  bool IsDrawn(long n) const {
    return IsLoaded(n) && PointNorth[static_cast<std::size_t>(n)] > 0.01 &&
           PointEast[static_cast<std::size_t>(n)] > 0.01;
  }
};

inline const std::string kFileNotFound = "File not found!";

// Reads UTMCoords.dat and UTMCities.dat into data (replaced whole).
// A line's number runs up to its first blank; every other field is read at
// its distance from that blank, so lines widened by numbers of five or more
// digits read as well as four-digit ones. A number above both 9999 and the
// count of lines, or a line that does not start with a number and a blank, is
// not a plot file line.
// Returns false with ErrMsg: kFileNotFound when the coordinates file does not
// exist (data then empty); otherwise a text naming the file and line. On a
// failure data holds nothing.
bool LoadPlotFiles(const std::string& coordsFile, const std::string& citiesFile, PlotData& data,
                   std::string& ErrMsg);

}  // namespace modPlot
