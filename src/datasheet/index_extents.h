#pragma once
// The latitude and longitude of index lines, and the extents of a whole index
// file: the area its marks cover. The plot files choose their UTM zone from
// it, the plot's ticks take it as the area of the marks, and the KML document
// frames its view with it.
//
// Both angles are read from their columns of a MarkIndexLine (Col:: in
// mark_index.h) as degrees + minutes / 60 + seconds / 3600, each part the
// numeric value of its columns (blanks count as 0):
//   latitude  degrees 12-13, minutes 15-16, seconds 18-25
//   longitude degrees 27-29, minutes 31-32, seconds 34-41 (positive west)
// A line whose columns are blank (the end line, a mark without a position)
// reads 0, which every user of these readers takes as "no position".
//
// Standard library only.
#include <string>
#include <string_view>

namespace modVornex {

// Decimal degrees of an index line's latitude and longitude (0 when blank;
// a short line reads what it has).
double LineLatitude(std::string_view line);
double LineLongitude(std::string_view line);

// The extents of an index file (decimal degrees, longitudes positive west),
// read from the file on disk line by line, not from IndexLines:
//   - start from minimum latitude 90, minimum longitude 360, maximum latitude
//     0 and maximum longitude 0;
//   - a line's latitude, when not 0, lowers the minimum or raises the maximum
//     where it lies strictly beyond them; its longitude likewise, on its own
//     (a line with a latitude and a zero longitude widens only the latitudes).
// An index without a positioned line leaves the starting values 90, 360, 0,
// 0: minima above maxima, which no town can lie between and whose mid
// longitude is 180.
// Returns false with ErrMsg naming the file when it cannot be read; the four
// outputs are then left as they were.
bool GetIndexExtents(const std::string& indexFile, double& MinLat, double& MinLon, double& MaxLat,
                     double& MaxLon, std::string& ErrMsg);

}  // namespace modVornex
