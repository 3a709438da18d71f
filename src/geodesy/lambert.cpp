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
#include "geodesy/projection_parts.h"
#include "geodesy/zone_proj.h"

namespace modZoneProj {

namespace {

// The constants of the last Lambert zone the record form used (one instance
// for the whole program, the calling thread's). The zone number alone decides
// whether a record is read again; the ellipsoid they were derived on is kept
// too, so a changed ellipsoid never meets constants derived on another one.
struct LambertCacheT {
  bool Filled = false;  // the constants below belong to Zone
  std::int16_t Zone = 0;
  double A = 0, E2 = 0;
  ZoneConstants Constants;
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

double Parts::IsoLat(double e, double X) {
  return (std::log((1 + X) / (1 - X)) - e * std::log((1 + e * X) / (1 - e * X))) / 2;
}

double IsoLatQ(double X) { return Parts::IsoLat(std::sqrt(Config::EllipsoidE2), X); }

void Parts::MakeLambert(const ZoneRecord& Rec, ZoneConstants& c) {
  c.Usable = false;
  c.Err.clear();
  if (!c.Ell.Usable()) {
    c.Err = GeoChecks::kNoEllipsoid;
    return;
  }
  const double a = c.Ell.A, e2 = c.Ell.E2;
  c.e = std::sqrt(e2);
  c.lambda0 = ParseAngle(Text::Mid(Rec, 12, 6));
  c.E0 = Text::Val(Text::Mid(Rec, 19, 12));
  c.Nb = Text::Val(Text::Mid(Rec, 32, 12));
  const double phiS = ParseAngle(Text::Mid(Rec, 45, 5));
  const double phiN = ParseAngle(Text::Mid(Rec, 51, 5));
  const double phiB = ParseAngle(Text::Mid(Rec, 57, 5));
  // A parallel that is missing or does not parse gives no result and no message.
  if (phiS == 0 || phiN == 0 || phiB == 0) return;
  const std::string zoneName = "Lambert zone " + Text::Trim(Text::Mid(Rec, 7, 4));
  if (std::abs(phiS) >= Calcs::HalfPi || std::abs(phiN) >= Calcs::HalfPi || std::abs(phiB) >= Calcs::HalfPi) {
    c.Err = zoneName + ": a parallel of 90 degrees";
    return;
  }
  const double sS = std::sin(phiS), sN = std::sin(phiN);
  const double WS = std::sqrt(1 - e2 * sS * sS), WN = std::sqrt(1 - e2 * sN * sN);
  const double QS = IsoLat(c.e, sS), QN = IsoLat(c.e, sN), QB = IsoLat(c.e, std::sin(phiB));
  if (QN == QS) {
    c.Err = zoneName + ": the standard parallels are equal";
    return;
  }
  const double sinPhi0 = std::log((std::cos(phiS) * WN) / (std::cos(phiN) * WS)) / (QN - QS);
  const double K = std::cos(phiS) * a * std::exp(QS * sinPhi0) / (WS * sinPhi0);
  const double Rb = K / std::exp(QB * sinPhi0);
  if (sinPhi0 == 0 || !GeoChecks::AllFinite({sinPhi0, K, Rb, c.lambda0, c.E0, c.Nb})) {
    c.Err = zoneName + ": the standard parallels give no cone";
    return;
  }
  c.sinPhi0 = sinPhi0;
  c.K = K;
  c.Rb = Rb;
  c.Usable = true;
}

void Parts::LambertGrid(const ZoneConstants& c, double Lat, double Lon, double& North, double& East, double& Conv,
                        double& Scale, std::string& ErrMsg) {
  const double a = c.Ell.A, e2 = c.Ell.E2;
  const double gamma = (c.lambda0 - Lon) * c.sinPhi0;
  const double s = std::sin(Lat);
  const double Q = IsoLat(c.e, s);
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
                   double& Conv, double& Scale, std::string& ErrMsg) {
  ErrMsg.clear();
  if (Rec.size() < 226 || Rec.compare(224, 2, "LC") != 0) return;
  const Geodesy::Ellipsoid ell = Geodesy::ConfiguredEllipsoid();
  if (!ell.Usable()) {
    ErrMsg = GeoChecks::kNoEllipsoid;
    return;
  }
  const double zoneValue = Text::Val(Text::Mid(Rec, 7, 4));
  LambertCacheT& c = LambertCache;
  if (!c.Filled || zoneValue != c.Zone || c.A != ell.A || c.E2 != ell.E2) {
    // Set the zone up. Until it is complete the cache holds no zone, so a zone
    // that fails here is never computed with the constants of another one.
    c.Filled = false;
    c.Zone = ZoneNumber(zoneValue);
    c.Constants = MakeZoneConstants(Rec, ell);
    if (!c.Constants.Usable) {
      ErrMsg = c.Constants.Err;
      return;
    }
    c.A = ell.A;
    c.E2 = ell.E2;
    c.Filled = true;
  }
  Parts::LambertGrid(c.Constants, Lat, Lon, North, East, Conv, Scale, ErrMsg);
}

void LambertToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
                   double& Conv, double& Scale) {
  std::string err;
  LambertToGrid(Rec, Lat, Lon, North, East, Conv, Scale, err);
  if (!err.empty()) throw std::domain_error(err);
}

}  // namespace modZoneProj
