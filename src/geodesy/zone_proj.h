#pragma once
// modZoneProj: the zone file, zone records, and the grid projections of state
// plane and UTM zones: Lambert conformal conic ("LC"), transverse Mercator
// ("TM", and "UT" for UTM), oblique Mercator ("OM"); elevation and combined
// factors. Computed on the ellipsoid of the run (Config::EllipsoidA, E2, Ep2).
//
// Angles in radians, longitudes positive west; northings and eastings in metres;
// convergence in radians, positive east of the central meridian; scale factors
// dimensionless.
//
// A ZoneRecord is one fixed-column text line (columns 1-based):
//   all types: 1-5 key, 7-10 zone code, 221-223 unit text ("iFT" international
//              foot, any other text the US survey foot), 225-226 type.
//   "LC": 12-17 central meridian DDD:MM, 19-30 false easting, 32-43 northing of
//         the base parallel, 45-49 / 51-55 standard parallels DD:MM,
//         57-61 base parallel DD:MM.
//   "TM"/"UT": 19-30 scale denominator S (k0 = (S - 1) / S), 32-44 false
//         northing, 46-58 k0 times the meridional distance of the origin,
//         60-71 false easting, 101-103 / 105-106 central meridian degrees/minutes.
//   "OM": 19-32 B, 34-47 C, 49-61 A, 63-77 D, 79-92 F, 94-107 G, 123-135 northing
//         and 137-148 easting of the projection centre, 150-167 rotation (radians).
//
// The projection routines set their outputs only for a record of their own
// type; for another type, or an empty record, every output is left as it was.
// An input for which the projection is undefined (no ellipsoid, a pole, equal
// or zero parallels, a scale denominator of 0, ...) never yields NaN or
// infinity: the form with ErrMsg returns a text and leaves every output as it
// was; the form without ErrMsg throws std::domain_error with that text.
#include <cstdint>
#include <string>

#include "geodesy/ellipsoid.h"

namespace modZoneProj {

using ZoneRecord = std::string;

// Type of a record: its columns 225-226 ("LC", "TM", "OM", "UT"), or what of them
// exists.
std::string ZoneType(const ZoneRecord& Rec);

// Looks a zone up in zones.txt of the support folder (Config::SupportFile). Sets
// Rec to the first line whose first five characters equal Key (a line shorter
// than five characters is compared whole) or, when Code is not empty, whose
// columns 7-10 equal Code. Exact, case-sensitive. No match leaves Rec as it was.
// A missing or unreadable zone file: ErrMsg says so and Rec is unchanged; the
// form without ErrMsg throws std::runtime_error with that text.
void FindZone(const std::string& Key, const std::string& Code, ZoneRecord& Rec,
              std::string& ErrMsg);
void FindZone(const std::string& Key, const std::string& Code, ZoneRecord& Rec);

// Builds the 226-character UTM zone record (type "UT", k0 0.9996, false easting
// 500000, no false northing) for Lon (radians, positive west). Zone 0 chooses the
// zone from the longitude and returns it in Zone; another zone (1 to 60) is used
// as given.
void MakeUtmZoneRec(ZoneRecord& Rec, double Lon, std::int16_t& Zone);

// Isometric latitude of X = sin(latitude) on the configured ellipsoid.
double IsoLatQ(double X);

// ---------------------------------------------------------------------------
// A zone's projection constants as a value. Derived once from the zone record
// and an ellipsoid, they read nothing else: any number of threads may project
// with one, and the results are those of the record forms below (which derive
// the constants at each call, Lambert from LambertCache).

// Coefficients of the meridional arc of the transverse Mercator series and its
// inverse (transverse_mercator.cpp).
struct ArcCoefficients {
  double r = 0, U0 = 0, U2 = 0, U4 = 0, U6 = 0, V0 = 0, V2 = 0, V4 = 0, V6 = 0;
};

struct ZoneConstants {
  // By the record's type: "LC" Lambert, "TM" and "UT" transverse Mercator,
  // "OM" oblique Mercator; any other record projects nothing.
  enum class Kind { None, Lambert, TransverseMercator, Oblique };
  Kind Type = Kind::None;
  // The zone can be computed. When it cannot, Err says why, except for a
  // Lambert zone whose parallels are missing (no result and no message).
  bool Usable = false;
  std::string Err;
  Geodesy::Ellipsoid Ell;
  double e = 0;  // the first eccentricity, sqrt(Ell.E2)
  // Lambert: central meridian, false easting, northing of the base parallel,
  // the cone's constants.
  double lambda0 = 0, E0 = 0, Nb = 0, K = 0, Rb = 0, sinPhi0 = 0;
  // Transverse Mercator (lambda0 and E0 as above): scale on the central
  // meridian, false northing, scaled arc of the origin, the arc's series.
  double k0 = 0, N0 = 0, So = 0;
  ArcCoefficients Arc;
  // Oblique Mercator: the record's constants and the longitude of origin.
  double B = 0, C = 0, A = 0, D = 0, F = 0, G = 0, Nc = 0, Ec = 0, alpha = 0, obliqueLon0 = 0;
};

// The constants of Rec's zone on the ellipsoid Ell.
ZoneConstants MakeZoneConstants(const ZoneRecord& Rec, const Geodesy::Ellipsoid& Ell);

// The grid values of a position in the zone, as LambertToGrid, TMToGrid or
// ObliqueToGrid give them for its record: every output is left as it was for a
// zone of no type, and for one that cannot be computed (then with its Err).
void ToGrid(const ZoneConstants& Zone, double Lat, double Lon, double& North, double& East, double& Conv,
            double& Scale, std::string& ErrMsg);
// The inverse, as TMToGeo gives it (transverse Mercator zones only).
void TMToGeo(const ZoneConstants& Zone, double& Lat, double& Lon, double North, double East, double& Conv,
             double& Scale, std::string& ErrMsg);

// Lambert conformal conic, "LC" records. The zone's constants are derived once
// and kept in the program-wide LambertCache until a record with another zone
// number arrives (the calling thread's form: a long computation on threads
// uses ZoneConstants).
void LambertToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
                   double& Conv, double& Scale, std::string& ErrMsg);
void LambertToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
                   double& Conv, double& Scale);

// Transverse Mercator, "TM" and "UT" records, and its inverse.
void TMToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
              double& Conv, double& Scale, std::string& ErrMsg);
void TMToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
              double& Conv, double& Scale);
void TMToGeo(const ZoneRecord& Rec, double& Lat, double& Lon, double North, double East,
             double& Conv, double& Scale, std::string& ErrMsg);
void TMToGeo(const ZoneRecord& Rec, double& Lat, double& Lon, double North, double East,
             double& Conv, double& Scale);

// Oblique Mercator, "OM" records (longitude of origin fixed at 101.51383956
// degrees west).
void ObliqueToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
                   double& Conv, double& Scale, std::string& ErrMsg);
void ObliqueToGrid(const ZoneRecord& Rec, double Lat, double Lon, double& North, double& East,
                   double& Conv, double& Scale);

// Elevation factor of ellipsoid height Height at Lat (reduces a ground distance
// to the ellipsoid) and the combined factor ElevFactor * GridScale. On a failure
// (no ellipsoid, a height of minus the mean radius) the outputs keep their
// values and ErrMsg says why; the form without ErrMsg shows the failure with the
// critical icon, titled "Error:" followed by its number.
void ElevFactor(double Lat, double Height, double& ElevFact, double GridScale,
                double& CombFactor, std::string& ErrMsg);
void ElevFactor(double Lat, double Height, double& ElevFact, double GridScale,
                double& CombFactor);
// The same on a given ellipsoid.
void ElevFactor(const Geodesy::Ellipsoid& Ell, double Lat, double Height, double& ElevFact, double GridScale,
                double& CombFactor, std::string& ErrMsg);

}  // namespace modZoneProj
