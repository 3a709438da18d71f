// Geodetic forward and inverse through the chord between the two points, and
// Cartesian coordinates. For lines up to a few kilometres the chord-to-arc
// corrections (s^3 / 24 R^2) keep the distance within a millimetre of the
// geodesic and the azimuths within a hundredth of a second.
#include "geodesy/geocomps.h"

#include <cmath>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "common/config.h"
#include "geodesy/calcs.h"
#include "geodesy/geo_checks.h"

namespace GeoComps {

namespace {

FailureReporter& Reporter() {
  static FailureReporter r;
  return r;
}

// Mean radius of the chord-to-arc correction of the inverse.
constexpr double kMeanRadius = 6371008.77138;

// Azimuth, clockwise from north, of the direction with north component n and
// east component e. False (azimuth untouched) when both are 0; a direction
// exactly east or west is pi/2 or 3 pi/2.
bool AzimuthOf(double n, double e, double& Az) {
  if (n == 0) {
    if (e == 0) return false;
    Az = e > 0 ? Calcs::HalfPi : Calcs::ThreeHalvesPi;
    return true;
  }
  const double t = std::atan(std::abs(e) / std::abs(n));
  if (e >= 0)
    Az = n > 0 ? t : Calcs::pi - t;
  else
    Az = n < 0 ? Calcs::pi + t : Calcs::TwoPi - t;
  return true;
}

}  // namespace

void SetFailureReporter(FailureReporter R) { Reporter() = std::move(R); }

void ReportFailure(const std::string& Title, const std::string& Text, bool Critical) {
  if (Reporter())
    Reporter()(Title, Text, Critical);
  else
    std::cerr << Title << ": " << Text << '\n';
}

void GeoForward(double Lat1, double Lon1, double& Lat2, double& Lon2, double Azimuth,
                double Distance, std::string& ErrMsg) {
  ErrMsg.clear();
  if (!GeoChecks::EllipsoidUsable()) {
    ErrMsg = GeoChecks::kNoEllipsoid;
    return;
  }
  const double a = Config::EllipsoidA, e2 = Config::EllipsoidE2, ep2 = Config::EllipsoidEp2;
  const double s1 = std::sin(Lat1), c1 = std::cos(Lat1);
  const double N1 = a / std::sqrt(1 - e2 * s1 * s1);
  const double X1 = N1 * c1, Z1 = N1 * (1 - e2) * s1;
  const double ca = std::cos(Azimuth), sa = std::sin(Azimuth);
  // Radius of curvature of the ellipsoid in the direction of the line.
  const double R = N1 / (1 + ep2 * c1 * c1 * ca * ca);
  const double c = Distance - Distance * Distance * Distance / (24 * R * R);
  if (!(std::abs(c) <= 2 * R)) {
    ErrMsg = "The line is too long for the computation";
    return;
  }
  // Angle of the chord below the horizon at point 1.
  const double d = Calcs::ArcSin(c / (2 * R));
  const double cd = std::cos(d), sd = std::sin(d);
  const double dX = -c * (ca * s1 * cd + sd * c1);
  const double dY = c * sa * cd;
  const double dZ = c * (ca * c1 * cd - sd * s1);
  const double X2 = X1 + dX, Y2 = dY, Z2 = Z1 + dZ;
  if (X2 == 0) {
    ErrMsg = "Division by zero";
    return;
  }
  const double lat2 = std::atan((1 + ep2) * Z2 / std::sqrt(X2 * X2 + Y2 * Y2));
  // The ratio itself is the longitude difference (no arc tangent): the lines
  // are short enough that the difference is far below a millimetre.
  const double lon2 = Lon1 - Y2 / X2;
  if (!GeoChecks::AllFinite({lat2, lon2})) {
    ErrMsg = "Invalid argument";
    return;
  }
  Lat2 = lat2;
  Lon2 = lon2;
}

void GeoForward(double Lat1, double Lon1, double& Lat2, double& Lon2, double Azimuth,
                double Distance) {
  std::string err;
  GeoForward(Lat1, Lon1, Lat2, Lon2, Azimuth, Distance, err);
  if (!err.empty()) ReportFailure("Geographic Forward", err, false);
}

void GeoForward(double Lat1, double Lon1, double& Lat2, double& Lon2, double Azimuth,
                double /*Spare*/, double Distance) {
  GeoForward(Lat1, Lon1, Lat2, Lon2, Azimuth, Distance);
}

void GeoInverse(double Lat1, double Lon1, double Lat2, double Lon2, double& Azimuth12,
                double& Azimuth21, double& Distance, std::string& ErrMsg) {
  ErrMsg.clear();
  if (!GeoChecks::EllipsoidUsable()) {
    ErrMsg = GeoChecks::kNoEllipsoid;
    return;
  }
  const double a = Config::EllipsoidA, e2 = Config::EllipsoidE2;
  const double s1 = std::sin(Lat1), c1 = std::cos(Lat1);
  const double s2 = std::sin(Lat2), c2 = std::cos(Lat2);
  const double N1 = a / std::sqrt(1 - e2 * s1 * s1);
  const double X1 = N1 * c1, Z1 = N1 * (1 - e2) * s1;
  const double N2 = a / std::sqrt(1 - e2 * s2 * s2);
  // Point 2 in point 1's frame.
  const double dl = Lon2 - Lon1;
  const double cdl = std::cos(dl), sdl = std::sin(dl);
  const double X2 = N2 * c2 * cdl, Y2 = -N2 * c2 * sdl, Z2 = N2 * (1 - e2) * s2;
  const double dX = X2 - X1, dY = Y2, dZ = Z2 - Z1;
  const double c = std::sqrt(dX * dX + dY * dY + dZ * dZ);
  const double dist = c + c * c * c / (24 * kMeanRadius * kMeanRadius);
  const double n1 = -dX * s1 + dZ * c1, e1 = dY;
  const double n2 = s2 * (cdl * dX - sdl * dY) - c2 * dZ, e2c = -(cdl * dY + sdl * dX);
  if (!GeoChecks::AllFinite({dist, n1, e1, n2, e2c})) {
    ErrMsg = "Invalid argument";
    return;
  }
  Distance = dist;
  AzimuthOf(n1, e1, Azimuth12);
  AzimuthOf(n2, e2c, Azimuth21);
}

void GeoInverse(double Lat1, double Lon1, double Lat2, double Lon2, double& Azimuth12,
                double& Azimuth21, double& Distance) {
  std::string err;
  GeoInverse(Lat1, Lon1, Lat2, Lon2, Azimuth12, Azimuth21, Distance, err);
  if (!err.empty()) ReportFailure("Geographic Inverse", err, false);
}

void GeoToXYZ(const Geodesy::Ellipsoid& Ell, double Lat, double Lon, double Height, double& X, double& Y, double& Z,
              std::string& ErrMsg) {
  ErrMsg.clear();
  if (!Ell.Usable()) {
    ErrMsg = GeoChecks::kNoEllipsoid;
    return;
  }
  const double a = Ell.A, e2 = Ell.E2;
  const double s = std::sin(Lat), c = std::cos(Lat);
  const double N = a / std::sqrt(1 - e2 * s * s);
  const double x = (N + Height) * c * std::cos(Lon);
  const double y = (N + Height) * c * std::sin(Lon);
  const double z = (N * (1 - e2) + Height) * s;
  if (!GeoChecks::AllFinite({x, y, z})) {
    ErrMsg = "Invalid argument";
    return;
  }
  X = x;
  Y = y;
  Z = z;
}

void GeoToXYZ(double Lat, double Lon, double Height, double& X, double& Y, double& Z,
              std::string& ErrMsg) {
  GeoToXYZ(Geodesy::ConfiguredEllipsoid(), Lat, Lon, Height, X, Y, Z, ErrMsg);
}

void GeoToXYZ(double Lat, double Lon, double Height, double& X, double& Y, double& Z) {
  std::string err;
  GeoToXYZ(Lat, Lon, Height, X, Y, Z, err);
  if (!err.empty()) throw std::domain_error(err);
}

}  // namespace GeoComps
