#pragma once
// The latitude and longitude ticks of the plot: four crosses at the corners of
// the largest box of whole tick intervals (arc-seconds) that fits in the view,
// each labelled with its latitude and, below it, its longitude.
//
// The corners: the view's upper-left corner, and its lower-right corner drawn
// in by 10 symbol sizes from the right and 2 from the bottom, are turned into
// latitude and longitude in the zone of the plot files and rounded to whole
// arc-seconds (halves to even). With an interval t above 1 the south latitude
// and east longitude move to the smallest multiple of t strictly above them,
// the north latitude and west longitude to the largest multiple not above
// them (longitudes are positive west, so both move into the view). The four
// crossings are projected back; one whose northing or easting is not above 0
// gets neither cross nor labels. A view narrower than one interval puts the
// crossings outside the view, where they are not seen.
//
// Standard library only.
#include <array>
#include <string>

#include "geodesy/zone_proj.h"

namespace modPlot {

struct TickPoint {
  double North = 0, East = 0;   // metres
  std::string LatText;          // " 38°45'00\"" (degree sign byte 0xB0), at the crossing
  std::string LonText;          // "077°30'00\"", below it
  bool Drawn = false;
};

// The four crossings: 1 north-west, 2 north-east, 3 south-west, 4 south-east.
// X1, Y1: upper-left easting and northing of the view; X2, Y2: lower-right;
// Hrz: the symbol size (metres). A corner the zone cannot convert gives no ticks.
std::array<TickPoint, 4> TickCorners(const modZoneProj::ZoneRecord& zone, double X1, double Y1, double X2,
                                     double Y2, long Hrz, int TickInterval);

}  // namespace modPlot
