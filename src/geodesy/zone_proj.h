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

// Lambert conformal conic, "LC" records. The zone's constants are derived once
// and kept until a record with another zone number arrives.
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

}  // namespace modZoneProj
