#pragma once
// Shared checks of the projection and geodetic routines (internal to geodesy).
#include <cmath>
#include <initializer_list>
#include <string>

#include "common/config.h"

namespace GeoChecks {

// Error texts.
inline const char* const kNoEllipsoid =
    "The ellipsoid is not set: ELLIPSOID A must be above 0 and ELLIPSOID E2 at least 0 "
    "and below 1 in the configuration file";
inline const char* const kOutsideProjection =
    "The position is outside the area where the projection is defined";

// True when the configured ellipsoid can be computed with.
inline bool EllipsoidUsable() {
  const double a = Config::EllipsoidA, e2 = Config::EllipsoidE2, ep2 = Config::EllipsoidEp2;
  return std::isfinite(a) && a > 0.0 && std::isfinite(e2) && e2 >= 0.0 && e2 < 1.0 &&
         std::isfinite(ep2) && ep2 >= 0.0;
}

// True when every value is finite (neither NaN nor infinite).
inline bool AllFinite(std::initializer_list<double> Values) {
  for (double v : Values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace GeoChecks
