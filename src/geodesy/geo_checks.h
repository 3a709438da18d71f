#pragma once
// Shared checks of the projection and geodetic routines (internal to geodesy).
#include <cmath>
#include <initializer_list>
#include <string>

#include "geodesy/ellipsoid.h"

namespace GeoChecks {

// Error texts.
inline const char* const kNoEllipsoid =
    "The ellipsoid is not set: ELLIPSOID A must be above 0 and ELLIPSOID E2 at least 0 "
    "and below 1 in the configuration file";
inline const char* const kOutsideProjection =
    "The position is outside the area where the projection is defined";

// True when the configured ellipsoid can be computed with.
inline bool EllipsoidUsable() { return Geodesy::ConfiguredEllipsoid().Usable(); }

// True when every value is finite (neither NaN nor infinite).
inline bool AllFinite(std::initializer_list<double> Values) {
  for (double v : Values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace GeoChecks
