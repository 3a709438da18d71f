#pragma once
// The ellipsoid a computation runs on, as a value: the semi-major axis (metres)
// and the first and second eccentricity squared. The configuration file sets
// the program's (Config::EllipsoidA, EllipsoidE2, EllipsoidEp2); a long
// computation takes them once, on the thread that owns the configuration, and
// hands the value to the routines that need it, so that no thread of its reads
// a program-wide value.
#include <cmath>

#include "common/config.h"

namespace Geodesy {

struct Ellipsoid {
  double A = 0, E2 = 0, Ep2 = 0;

  // It can be computed with: a above 0, e2 at least 0 and below 1, ep2 at
  // least 0 (all finite).
  bool Usable() const {
    return std::isfinite(A) && A > 0.0 && std::isfinite(E2) && E2 >= 0.0 && E2 < 1.0 && std::isfinite(Ep2) &&
           Ep2 >= 0.0;
  }
};

// The configured ellipsoid, as it stands now.
inline Ellipsoid ConfiguredEllipsoid() { return {Config::EllipsoidA, Config::EllipsoidE2, Config::EllipsoidEp2}; }

}  // namespace Geodesy
