// Transverse Mercator ("TM" state plane zones, "UT" UTM zones) and its inverse.
//
// Truncated power series in the longitude difference (forward) and in the
// easting (inverse), with the meridional arc and the footpoint latitude from
// series in the third flattening n. Within 3.5 degrees of the central meridian
// the grid values agree with exact transverse Mercator to about a millimetre.
//
// The arc coefficients are derived from the configured ellipsoid; for GRS 80
// they equal r = 6367449.14577, U0..U6 = -0.005048250776, 0.000021259204,
// -0.000000111423, 0.000000000626, V0..V6 = 0.005022893948, 0.000029370625,
// 0.000000235059, 0.000000002181 to the digits shown.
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

// Rectifying radius and the coefficients of the meridional arc S(phi) =
// r (phi + sin phi cos phi (U0 + U2 c^2 + U4 c^4 + U6 c^6)) and of its inverse
// phi = w + sin w cos w (V0 + V2 c^2 + V4 c^4 + V6 c^6), to fourth order in n.
ArcCoefficients MakeArcCoefficients(double a, double e2) {
  // The flattening f and the third flattening n follow from e2 alone. On a sphere e2 is 0, so n is
  // 0, r equals a, the U and V values all vanish and the arc is simply a * phi.
  const double f = 1 - std::sqrt(1 - e2);
  const double n = f / (2 - f), n2 = n * n, n3 = n2 * n, n4 = n3 * n;
  ArcCoefficients k;
  k.r = a * (1 - n) * (1 - n2) * (1 + 9.0 / 4 * n2 + 225.0 / 64 * n4);
  // u2 to u8 multiply sin 2phi, sin 4phi, sin 6phi and sin 8phi. The U values regroup that sum
  // into sin phi cos phi times powers of c^2, so TMGrid needs no multiple angles: sin 4phi = sin
  // phi cos phi (8 c^2 - 4) puts -4 u4 into U0 and 8 u4 into U2.
  const double u2 = -3.0 / 2 * n + 9.0 / 16 * n3, u4 = 15.0 / 16 * n2 - 15.0 / 32 * n4;
  const double u6 = -35.0 / 48 * n3, u8 = 315.0 / 512 * n4;
  k.U0 = 2 * (u2 - 2 * u4 + 3 * u6 - 4 * u8);
  k.U2 = 8 * (u4 - 4 * u6 + 10 * u8);
  k.U4 = 32 * (u6 - 6 * u8);
  k.U6 = 128 * u8;
  // The same regrouping for the inverse series, whose argument is the rectifying latitude w. Both
  // sets must come from the same n, or TMGeo no longer undoes TMGrid.
  const double v2 = 3.0 / 2 * n - 27.0 / 32 * n3, v4 = 21.0 / 16 * n2 - 55.0 / 32 * n4;
  const double v6 = 151.0 / 96 * n3, v8 = 1097.0 / 512 * n4;
  k.V0 = 2 * (v2 - 2 * v4 + 3 * v6 - 4 * v8);
  k.V2 = 8 * (v4 - 4 * v6 + 10 * v8);
  k.V4 = 32 * (v6 - 6 * v8);
  k.V6 = 128 * v8;
  return k;
}

bool IsTM(const ZoneRecord& Rec) {
  // The length is tested first because compare throws std::out_of_range when its start lies past
  // the end. Offset 224 is column 225 in the one-based counting of Text::Mid.
  return Rec.size() >= 226 && (Rec.compare(224, 2, "TM") == 0 || Rec.compare(224, 2, "UT") == 0);
}

}  // namespace

void Parts::MakeTM(const ZoneRecord& Rec, ZoneConstants& z) {
  z.Usable = false;
  z.Err.clear();
  if (!z.Ell.Usable()) {
    z.Err = GeoChecks::kNoEllipsoid;
    return;
  }
  // Whole degrees and minutes, positive west: 093:30 gives 93.5 degrees, about 1.632 radians.
  z.lambda0 = (Text::Val(Text::Mid(Rec, 101, 3)) + Text::Val(Text::Mid(Rec, 105, 2)) / 60) / (180 / Calcs::pi);
  const double S = Text::Val(Text::Mid(Rec, 19, 12));
  z.N0 = Text::Val(Text::Mid(Rec, 32, 13));
  z.So = Text::Val(Text::Mid(Rec, 46, 13));
  z.E0 = Text::Val(Text::Mid(Rec, 60, 12));
  z.Arc = MakeArcCoefficients(z.Ell.A, z.Ell.E2);
  const std::string zoneName = "Transverse Mercator zone " + Text::Trim(Text::Left(Rec, 10));
  if (S == 0) {
    z.Err = zoneName + ": the scale denominator is 0";
    return;
  }
  // The scale on the central meridian is 1 - 1/S: a denominator of 2500 gives 2499 / 2500 =
  // 0.9996. An S above 0 and up to 1 makes k0 zero or negative, which is refused below because
  // TMGeo divides by k0.
  z.k0 = (S - 1) / S;
  if (z.k0 <= 0 || !GeoChecks::AllFinite({z.lambda0, z.k0, z.N0, z.So, z.E0})) {
    z.Err = zoneName + ": the scale denominator must be above 1";
    return;
  }
  z.Usable = true;
}

void Parts::TMGrid(const ZoneConstants& z, double Lat, double Lon, double& North, double& East, double& Conv,
                   double& Scale, std::string& ErrMsg) {
  // Written as a negated "less than" so that a NaN latitude is refused as well. At a pole the
  // tangent t used below has no finite value.
  if (!(std::abs(Lat) < Calcs::HalfPi)) {
    ErrMsg = GeoChecks::kOutsideProjection;
    return;
  }
  const ArcCoefficients& k = z.Arc;
  const double a = z.Ell.A, e2 = z.Ell.E2, ep2 = z.Ell.Ep2, k0 = z.k0;

  const double c = std::cos(Lat), s = std::sin(Lat), t = s / c;
  const double c2 = c * c, t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double eta2 = ep2 * c2, eta4 = eta2 * eta2;
  // Longitudes count positive west, so L is positive west of the central meridian; the minus sign
  // in A1 turns that into a smaller easting.
  const double L = (Lon - z.lambda0) * c, L2 = L * L;

  // Meridional arc from the equator to Lat, already multiplied by k0. The zone's So is subtracted
  // from it in north, so So has to be a scaled arc length too.
  const double S = k0 * k.r * (Lat + s * c * (k.U0 + c2 * (k.U2 + c2 * (k.U4 + c2 * k.U6))));
  const double R = k0 * a / std::sqrt(1 - e2 * s * s);

  const double A1 = -R, A2 = R * t / 2;
  const double A3 = (1 - t2 + eta2) / 6;
  const double A4 = (5 - t2 + eta2 * (9 + 4 * eta2)) / 12;
  const double A5 = (5 - 18 * t2 + t4 + eta2 * (14 - 58 * t2)) / 120;
  const double A6 = (61 - 58 * t2 + t4 + eta2 * (270 - 330 * t2)) / 360;
  const double A7 = (61 - 479 * t2 + 179 * t4 - t6) / 5040;
  const double C1 = -t, C3 = (1 + 3 * eta2 + 2 * eta4) / 3, C5 = (2 - t2) / 15;
  const double F2 = (1 + eta2) / 2, F4 = (5 - 4 * t2 + eta2 * (9 - 24 * t2)) / 12;

  // North and scale hold even powers of L, east and conv odd ones: points mirrored about the
  // central meridian share northing and scale, while the easting offset and the convergence change
  // sign. With L = 0 the results are E0, convergence 0 and scale k0.
  const double north = S - z.So + z.N0 + A2 * L2 * (1 + L2 * (A4 + A6 * L2));
  // On GRS 80 with k0 = 0.9996 and E0 = 500000, a point on the equator 3 degrees west of the
  // central meridian has L = 0.05236 and gets an easting of about 166021.
  const double east = z.E0 + A1 * L * (1 + L2 * (A3 + L2 * (A5 + A7 * L2)));
  const double conv = C1 * L * (1 + L2 * (C3 + C5 * L2));
  const double scale = k0 * (1 + F2 * L2 * (1 + F4 * L2));
  if (!GeoChecks::AllFinite({north, east, conv, scale})) {
    ErrMsg = GeoChecks::kOutsideProjection;
    return;
  }
  North = north;
  East = east;
  Conv = conv;
  Scale = scale;
}

void TMToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
              double& Conv, double& Scale, std::string& ErrMsg) {
  ErrMsg.clear();
  // A record of another type leaves the outputs untouched and ErrMsg empty, so an empty message
  // alone does not prove that a position was computed.
  if (!IsTM(Rec)) return;
  // The constants are derived again on each call; for many points in one zone, make them once and
  // call ToGrid with them.
  ToGrid(MakeZoneConstants(Rec, Geodesy::ConfiguredEllipsoid()), Lat, Lon, North, East, Conv, Scale, ErrMsg);
}

void TMToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
              double& Conv, double& Scale) {
  std::string err;
  TMToGrid(Rec, Lat, Lon, North, East, Conv, Scale, err);
  if (!err.empty()) throw std::domain_error(err);
}

void Parts::TMGeo(const ZoneConstants& z, double& Lat, double& Lon, double North, double East, double& Conv,
                  double& Scale, std::string& ErrMsg) {
  const ArcCoefficients& k = z.Arc;
  const double a = z.Ell.A, e2 = z.Ell.E2, ep2 = z.Ell.Ep2, k0 = z.k0;

  const double Ep = East - z.E0;
  // Undoes the northing of TMGrid on the central meridian: So goes back in before the division by
  // k0 * r, which leaves the rectifying latitude w.
  const double w = (North - z.N0 + z.So) / (k0 * k.r);
  const double cw = std::cos(w), cw2 = cw * cw;
  // Footpoint latitude, where the central meridian has this northing. The series gives it
  // directly, without iteration; the terms in Q below then correct for the distance from the
  // meridian.
  const double phif = w + std::sin(w) * cw * (k.V0 + cw2 * (k.V2 + cw2 * (k.V4 + cw2 * k.V6)));
  const double sf = std::sin(phif), cf = std::cos(phif);
  const double tf = sf / cf, tf2 = tf * tf, tf4 = tf2 * tf2, tf6 = tf4 * tf2;
  const double Rf = k0 * a / std::sqrt(1 - e2 * sf * sf);
  const double Q = Ep / Rf, Q2 = Q * Q;
  const double etaf2 = ep2 * cf * cf, etaf4 = etaf2 * etaf2;

  const double B2 = -tf * (1 + etaf2) / 2;
  const double B4 = -(5 + 3 * tf2 + etaf2 * (1 - 9 * tf2) - 4 * etaf4) / 12;
  const double B6 = (61 + 90 * tf2 + 45 * tf4 + etaf2 * (46 - 252 * tf2 - 90 * tf4)) / 360;
  const double B3 = -(1 + 2 * tf2 + etaf2) / 6;
  const double B5 = (5 + 28 * tf2 + 24 * tf4 + etaf2 * (6 + 8 * tf2)) / 120;
  const double B7 = -(61 + 662 * tf2 + 1320 * tf4 + 720 * tf6) / 5040;
  const double D1 = tf, D3 = -(1 + tf2 - etaf2 - 2 * etaf4) / 3;
  const double D5 = (2 + 5 * tf2 + 3 * tf4) / 15;
  const double G2 = (1 + etaf2) / 2, G4 = (1 + 5 * etaf2) / 12;

  const double lat = phif + B2 * Q2 * (1 + Q2 * (B4 + B6 * Q2));
  const double L = Q * (1 + Q2 * (B3 + Q2 * (B5 + B7 * Q2)));
  // Q grows to the east while longitudes grow to the west, hence the minus. Dividing by cf turns
  // the arc along the parallel into a longitude difference.
  const double lon = z.lambda0 - L / cf;
  const double conv = D1 * Q * (1 + Q2 * (D3 + D5 * Q2));
  const double scale = k0 * (1 + G2 * Q2 * (1 + G4 * Q2));
  // The footpoint needs its own test: a northing beyond the pole can still give finite series
  // values, but they describe no point of the zone.
  if (!GeoChecks::AllFinite({lat, lon, conv, scale}) || std::abs(phif) >= Calcs::HalfPi) {
    ErrMsg = GeoChecks::kOutsideProjection;
    return;
  }
  Lat = lat;
  Lon = lon;
  Conv = conv;
  Scale = scale;
}

void TMToGeo(const ZoneRecord& Rec, double& Lat, double& Lon, double North, double East,
             double& Conv, double& Scale, std::string& ErrMsg) {
  ErrMsg.clear();
  if (!IsTM(Rec)) return;
  TMToGeo(MakeZoneConstants(Rec, Geodesy::ConfiguredEllipsoid()), Lat, Lon, North, East, Conv, Scale, ErrMsg);
}

void TMToGeo(const ZoneRecord& Rec, double& Lat, double& Lon, double North, double East,
             double& Conv, double& Scale) {
  std::string err;
  TMToGeo(Rec, Lat, Lon, North, East, Conv, Scale, err);
  if (!err.empty()) throw std::domain_error(err);
}

}  // namespace modZoneProj
