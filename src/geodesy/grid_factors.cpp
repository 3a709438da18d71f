// Elevation factor and combined grid factor.
#include <cmath>

#include "geodesy/calcs.h"
#include "geodesy/geo_checks.h"
#include "geodesy/geocomps.h"
#include "geodesy/zone_proj.h"

namespace modZoneProj {

namespace {

// Failure numbers shown in the title of the failure message.
constexpr int kErrInvalidArgument = 5;
constexpr int kErrDivisionByZero = 11;

// Does the work for the three ElevFactor forms: returns 0 on success, otherwise the failure number
// with its text in ErrMsg. ElevFact and CombFactor are written only after the last check, so a
// failure leaves both as they were.
int ElevFactorFailure(const Geodesy::Ellipsoid& Ell, double Lat, double Height, double& ElevFact, double GridScale,
                      double& CombFactor, std::string& ErrMsg) {
  ErrMsg.clear();
  const double a = Ell.A, e2 = Ell.E2;
  const double s = std::sin(Lat);
  const double w2 = 1 - e2 * s * s;
  // Written as a negated comparison so that a NaN w2 fails too.
  if (!(w2 > 0) || !std::isfinite(a) || !std::isfinite(Lat) || !std::isfinite(Height)) {
    ErrMsg = "Invalid argument";
    return kErrInvalidArgument;
  }
  const double W = std::sqrt(w2);
  const double N = a / W;
  const double M = a * (1 - e2) / (W * W * W);
  // Radius of curvature in the azimuth of 45 degrees.
  const double alpha = Calcs::pi / 4;
  const double ca = std::cos(alpha), sa = std::sin(alpha);
  const double den = ca * ca * N + sa * sa * M;
  // An ellipsoid with a = 0 ends here, since N and M are then both 0.
  if (den == 0) {
    ErrMsg = "Division by zero";
    return kErrDivisionByZero;
  }
  const double R = N * M / den;
  if (R + Height == 0) {
    ErrMsg = "Division by zero";
    return kErrDivisionByZero;
  }
  // Equals R / (R + Height): with R = 6,371,000 and Height = 1,000 it is about 0.999843; a small
  // negative height gives a factor above 1.
  const double elev = 1 - Height / (R + Height);
  const double comb = elev * GridScale;
  // GridScale has not been checked before this point; a NaN or infinite one shows up in comb.
  if (!GeoChecks::AllFinite({elev, comb})) {
    ErrMsg = "Invalid argument";
    return kErrInvalidArgument;
  }
  ElevFact = elev;
  CombFactor = comb;
  return 0;
}

}  // namespace

void ElevFactor(const Geodesy::Ellipsoid& Ell, double Lat, double Height, double& ElevFact, double GridScale,
                double& CombFactor, std::string& ErrMsg) {
  // The failure number is dropped; callers of this form detect a failure by a non-empty ErrMsg.
  ElevFactorFailure(Ell, Lat, Height, ElevFact, GridScale, CombFactor, ErrMsg);
}

void ElevFactor(double Lat, double Height, double& ElevFact, double GridScale,
                double& CombFactor, std::string& ErrMsg) {
  ElevFactorFailure(Geodesy::ConfiguredEllipsoid(), Lat, Height, ElevFact, GridScale, CombFactor, ErrMsg);
}

void ElevFactor(double Lat, double Height, double& ElevFact, double GridScale,
                double& CombFactor) {
  std::string err;
  const int number =
      ElevFactorFailure(Geodesy::ConfiguredEllipsoid(), Lat, Height, ElevFact, GridScale, CombFactor, err);
  // The number goes into the title, for example "Error:11" for a division by zero.
  if (number != 0) GeoComps::ReportFailure("Error:" + std::to_string(number), err, true);
}

}  // namespace modZoneProj
