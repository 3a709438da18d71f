// Lambert conformal conic projection with two standard parallels ("LC" zones).
//
// Closed formulas of the conformal conic on the ellipsoid (isometric latitude
// Q, cone constant sin(phi0), mapping radius R = K exp(-Q sin(phi0))); exact up
// to rounding, so grid values agree with any other exact implementation to
// well below a millimetre.
#include <cmath>
#include <stdexcept>

#include "common/config.h"
#include "common/text.h"
#include "geodesy/calcs.h"
#include "geodesy/geo_checks.h"
#include "geodesy/zone_proj.h"

namespace modZoneProj {

namespace {

// Constants of the last Lambert zone used. The zone number alone decides
// whether a record is read again; the ellipsoid they were derived on is kept
// too, so a changed ellipsoid never meets constants derived on another one.
struct LambertCacheT {
  bool Filled = false;  // the constants below belong to Zone
  double lambda0 = 0, E0 = 0, K = 0, Nb = 0, Rb = 0, sinPhi0 = 0;
  std::int16_t Zone = 0;
  double A = 0, E2 = 0;
};
LambertCacheT LambertCache;

double ParseAngle(const std::string& Text) {
  double rad = 0;
  std::string err;
  Calcs::DmsStrToRad(Text, rad, err);
  return err.empty() ? rad : 0.0;
}

std::int16_t ZoneNumber(double Value) {
  // Rounded to an integer, halves to even (the default rounding mode).
  if (!(Value > -32768.5 && Value < 32767.5)) return 0;
  return static_cast<std::int16_t>(std::nearbyint(Value));
}

}  // namespace

double IsoLatQ(double X) {
  const double e = std::sqrt(Config::EllipsoidE2);
  return (std::log((1 + X) / (1 - X)) - e * std::log((1 + e * X) / (1 - e * X))) / 2;
}

void LambertToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
                   double& Conv, double& Scale, std::string& ErrMsg) {
  ErrMsg.clear();
  if (Rec.size() < 226 || Rec.compare(224, 2, "LC") != 0) return;
  if (!GeoChecks::EllipsoidUsable()) {
    ErrMsg = GeoChecks::kNoEllipsoid;
    return;
  }
  const double a = Config::EllipsoidA, e2 = Config::EllipsoidE2;
  const double zoneValue = Text::Val(Text::Mid(Rec, 7, 4));
  LambertCacheT& c = LambertCache;
  if (!c.Filled || zoneValue != c.Zone || c.A != a || c.E2 != e2) {
    // Set the zone up. Until it is complete the cache holds no zone, so a zone
    // that fails here is never computed with the constants of another one.
    c.Filled = false;
    c.Zone = ZoneNumber(zoneValue);
    c.lambda0 = ParseAngle(Text::Mid(Rec, 12, 6));
    c.E0 = Text::Val(Text::Mid(Rec, 19, 12));
    c.Nb = Text::Val(Text::Mid(Rec, 32, 12));
    const double phiS = ParseAngle(Text::Mid(Rec, 45, 5));
    const double phiN = ParseAngle(Text::Mid(Rec, 51, 5));
    const double phiB = ParseAngle(Text::Mid(Rec, 57, 5));
    // A parallel that is missing or does not parse gives no result and no message.
    if (phiS == 0 || phiN == 0 || phiB == 0) return;
    const std::string zoneName = "Lambert zone " + Text::Trim(Text::Mid(Rec, 7, 4));
    if (std::abs(phiS) >= Calcs::HalfPi || std::abs(phiN) >= Calcs::HalfPi ||
        std::abs(phiB) >= Calcs::HalfPi) {
      ErrMsg = zoneName + ": a parallel of 90 degrees";
      return;
    }
    const double sS = std::sin(phiS), sN = std::sin(phiN);
    const double WS = std::sqrt(1 - e2 * sS * sS), WN = std::sqrt(1 - e2 * sN * sN);
    const double QS = IsoLatQ(sS), QN = IsoLatQ(sN), QB = IsoLatQ(std::sin(phiB));
    if (QN == QS) {
      ErrMsg = zoneName + ": the standard parallels are equal";
      return;
    }
    const double sinPhi0 =
        std::log((std::cos(phiS) * WN) / (std::cos(phiN) * WS)) / (QN - QS);
    const double K = std::cos(phiS) * a * std::exp(QS * sinPhi0) / (WS * sinPhi0);
    const double Rb = K / std::exp(QB * sinPhi0);
    if (sinPhi0 == 0 || !GeoChecks::AllFinite({sinPhi0, K, Rb, c.lambda0, c.E0, c.Nb})) {
      ErrMsg = zoneName + ": the standard parallels give no cone";
      return;
    }
    c.sinPhi0 = sinPhi0;
    c.K = K;
    c.Rb = Rb;
    c.A = a;
    c.E2 = e2;
    c.Filled = true;
  }

  const double gamma = (c.lambda0 - Lon) * c.sinPhi0;
  const double s = std::sin(Lat);
  const double Q = IsoLatQ(s);
  const double R = c.K / std::exp(Q * c.sinPhi0);
  const double north = (c.Rb + c.Nb) - std::cos(gamma) * R;
  const double east = std::sin(gamma) * R + c.E0;
  const double scale = std::sqrt(1 - e2 * s * s) * c.sinPhi0 * R / (a * std::cos(Lat));
  if (!GeoChecks::AllFinite({gamma, north, east, scale}) || std::abs(Lat) >= Calcs::HalfPi) {
    ErrMsg = GeoChecks::kOutsideProjection;
    return;
  }
  Conv = gamma;
  North = north;
  East = east;
  Scale = scale;
}

void LambertToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
                   double& Conv, double& Scale) {
  std::string err;
  LambertToGrid(Rec, Lat, Lon, North, East, Conv, Scale, err);
  if (!err.empty()) throw std::domain_error(err);
}

}  // namespace modZoneProj
