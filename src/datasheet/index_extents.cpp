/*
 * Turns the fixed angle columns of index lines into decimal degrees and folds a whole index file
 * into one bounding box. Both line readers share Angle and differ in start column and degree
 * width. The box is gathered in locals and copied out at the end, so a failed read leaves the
 * caller's values alone.
 */
#include "datasheet/index_extents.h"

#include <cerrno>
#include <cstring>

#include "common/text.h"
#include "datasheet/mark_index.h"

namespace modVornex {
namespace {

// Degrees, minutes and seconds of an angle starting at column at, its degrees
// degLen wide, each part followed by one blank: "DD MM SS.SSSSS".
double Angle(std::string_view line, long at, long degLen) {
  const long min = at + degLen + 1, sec = min + 3;
  // For example, "077 30 36.00000" gives 77 + 0.5 + 0.01 = 77.51.
  return Text::Val(Text::Mid(line, at, degLen)) + Text::Val(Text::Mid(line, min, 2)) / 60.0 +
         Text::Val(Text::Mid(line, sec, 8)) / 3600.0;
}

}  // namespace

double LineLatitude(std::string_view line) { return Angle(line, Col::Lat, 2); }
double LineLongitude(std::string_view line) { return Angle(line, Col::Lon, 3); }

bool GetIndexExtents(const std::string& indexFile, double& MinLat, double& MinLon, double& MaxLat,
                     double& MaxLon, std::string& ErrMsg) {
  ErrMsg.clear();
  std::string bytes;
  if (!Text::ReadFileBytes(indexFile, bytes)) {
    // Saved at once, since building the message could change errno.
    const int e = errno;
    ErrMsg = "Unable to read the index file " + indexFile + ": " + std::strerror(e);
    return false;
  }
  double minLat = 90, minLon = 360, maxLat = 0, maxLon = 0;
  for (const std::string& line : Text::SplitLines(bytes)) {
    const double lat = LineLatitude(line);
    const double lon = LineLongitude(line);
    if (lat != 0) {
      if (lat < minLat) minLat = lat;
      // Not an else: the first positioned line has to set both limits, as 39.5 is below 90 and
      // above 0.
      if (lat > maxLat) maxLat = lat;
    }
    if (lon != 0) {
      if (lon < minLon) minLon = lon;
      if (lon > maxLon) maxLon = lon;
    }
  }
  MinLat = minLat;
  MinLon = minLon;
  MaxLat = maxLat;
  MaxLon = maxLon;
  return true;
}

}  // namespace modVornex
