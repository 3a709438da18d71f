/*
 * Turns two opposite corners of the view into latitude and longitude, moves them to whole tick
 * intervals, and projects the four combinations back onto the grid. A conversion that fails at any
 * step returns four default points, none of them Drawn, so the caller never gets a partial set.
 */
#include "plot/plot_ticks.h"

#include <cmath>

#include "geodesy/calcs.h"

namespace modPlot {

std::array<TickPoint, 4> TickCorners(const modZoneProj::ZoneRecord& zone, double X1, double Y1, double X2,
                                     double Y2, long Hrz, int TickInterval) {
  std::array<TickPoint, 4> ticks{};
  std::string err;
  double conv = 0, scale = 0;
  double southRad = 0, eastRad = 0, northRad = 0, westRad = 0;
  modZoneProj::TMToGeo(zone, southRad, eastRad, Y2 + 2.0 * Hrz, X2 - 10.0 * Hrz, conv, scale, err);
  if (!err.empty()) return ticks;
  modZoneProj::TMToGeo(zone, northRad, westRad, Y1, X1, conv, scale, err);
  if (!err.empty()) return ticks;

  // Whole seconds in an integer make the remainders below exact.
  auto arcSeconds = [](double rad) { return static_cast<long long>(std::nearbyint(Calcs::RadToDeg(rad) * 3600)); };
  long long south = arcSeconds(southRad), east = arcSeconds(eastRad);
  long long north = arcSeconds(northRad), west = arcSeconds(westRad);
  if (TickInterval > 1) {
    const long long t = TickInterval;
    // With t = 60, 139510 becomes 139570 - 10 = 139560; a value already on a multiple moves on by
    // a full interval.
    south = (south + t) - ((south + t) % t);
    east = (east + t) - ((east + t) % t);
    north -= north % t;
    west -= west % t;
  }
  auto radians = [](long long s) { return Calcs::DegToRad(static_cast<double>(s) / 3600); };
  const double lat[2] = {radians(north), radians(south)};
  const double lon[2] = {radians(west), radians(east)};
  for (int k = 0; k < 4; ++k) {
    TickPoint& p = ticks[static_cast<std::size_t>(k)];
    // k / 2 picks north or south and k % 2 west or east, which gives the order north-west,
    // north-east, south-west, south-east.
    const double la = lat[k / 2], lo = lon[k % 2];
    modZoneProj::TMToGrid(zone, la, lo, p.North, p.East, conv, scale, err);
    if (!err.empty()) return {};
    p.Drawn = p.North > 0 && p.East > 0;
    Calcs::RadToDmsStr(la, p.LatText, 5, 0, /*PadBlanks=*/true, /*PadZeros=*/false);
    Calcs::RadToDmsStr(lo, p.LonText, 5, 0, /*PadBlanks=*/false, /*PadZeros=*/true);
  }
  return ticks;
}

}  // namespace modPlot
