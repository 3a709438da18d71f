// Oblique Mercator ("OM" zones): the Hotine projection in the form of constants
// stored in the zone record. B, C, A, D, F, G are the aposphere constant, the log
// of the latitude constant, the radius A'/B, the sine and cosine of the azimuth
// of the centre line at the aposphere's equator, and A'/a; u, v are measured
// from the natural origin and rotated by alpha onto the grid.
#include <cmath>
#include <stdexcept>

#include "common/config.h"
#include "common/text.h"
#include "geodesy/calcs.h"
#include "geodesy/geo_checks.h"
#include "geodesy/projection_parts.h"
#include "geodesy/zone_proj.h"

namespace modZoneProj {

// Longitude of origin of the oblique Mercator zones, degrees west.
constexpr double kObliqueLon0Deg = 101.51383956;

void Parts::MakeOblique(const ZoneRecord& Rec, ZoneConstants& z) {
  z.Usable = false;
  z.Err.clear();
  if (!z.Ell.Usable()) {
    z.Err = GeoChecks::kNoEllipsoid;
    return;
  }
  z.B = Text::Val(Text::Mid(Rec, 19, 14));
  z.C = Text::Val(Text::Mid(Rec, 34, 14));
  z.A = Text::Val(Text::Mid(Rec, 49, 13));
  z.D = Text::Val(Text::Mid(Rec, 63, 15));
  z.F = Text::Val(Text::Mid(Rec, 79, 14));
  z.G = Text::Val(Text::Mid(Rec, 94, 14));
  z.Nc = Text::Val(Text::Mid(Rec, 123, 13));
  z.Ec = Text::Val(Text::Mid(Rec, 137, 12));
  z.alpha = Text::Val(Text::Mid(Rec, 150, 18));
  if (z.A == 0 || z.F == 0) {
    z.Err = "Oblique Mercator zone " + Text::Trim(Text::Left(Rec, 10)) + ": the constants A and F must not be 0";
    return;
  }
  z.e = std::sqrt(z.Ell.E2);
  z.obliqueLon0 = Calcs::DegToRad(kObliqueLon0Deg);
  z.Usable = true;
}

void Parts::ObliqueGrid(const ZoneConstants& z, double Lat, double Lon, double& North, double& East, double& Conv,
                        double& Scale, std::string& ErrMsg) {
  const double B = z.B, C = z.C, A = z.A, D = z.D, F = z.F, G = z.G, Nc = z.Nc, Ec = z.Ec, alpha = z.alpha;
  const double e2 = z.Ell.E2;
  const double lambda0 = z.obliqueLon0;

  const double Lw = (Lon - lambda0) * B;
  const double s = std::sin(Lat);
  const double Q = IsoLat(z.e, s);  // isometric latitude
  const double S = Calcs::Sinh(B * Q + C), T = Calcs::Cosh(B * Q + C);
  const double sinLw = std::sin(Lw), cosLw = std::cos(Lw);
  const double u = A * std::atan((F * S - D * sinLw) / cosLw);
  const double v = A * std::log((T - D * S - F * sinLw) / (T + D * S + F * sinLw)) / 2;
  const double north = std::cos(alpha) * u - std::sin(alpha) * v + Nc;
  const double east = std::cos(alpha) * v + std::sin(alpha) * u + Ec;
  const double conv = std::atan((D - F * S * sinLw) / (F * T * cosLw)) - alpha;
  const double scale = G * std::sqrt(1 - e2 * s * s) * std::cos(u / A) / (cosLw * std::cos(Lat));
  // The plain arc tangent of u covers a quarter turn of Lw on either side of
  // the origin; beyond it (cos Lw not above 0) the formulas fold over.
  if (!(cosLw > 1e-12) || std::abs(Lat) >= Calcs::HalfPi ||
      !GeoChecks::AllFinite({north, east, conv, scale})) {
    ErrMsg = GeoChecks::kOutsideProjection;
    return;
  }
  North = north;
  East = east;
  Conv = conv;
  Scale = scale;
}

void ObliqueToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
                   double& Conv, double& Scale, std::string& ErrMsg) {
  ErrMsg.clear();
  if (Rec.size() < 226 || Rec.compare(224, 2, "OM") != 0) return;
  ToGrid(MakeZoneConstants(Rec, Geodesy::ConfiguredEllipsoid()), Lat, Lon, North, East, Conv, Scale, ErrMsg);
}

void ObliqueToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
                   double& Conv, double& Scale) {
  std::string err;
  ObliqueToGrid(Rec, Lat, Lon, North, East, Conv, Scale, err);
  if (!err.empty()) throw std::domain_error(err);
}

}  // namespace modZoneProj
