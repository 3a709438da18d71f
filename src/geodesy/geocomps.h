#pragma once
// GeoComps: geodetic forward, inverse and Cartesian coordinates on the ellipsoid
// of the run (Config::EllipsoidA, EllipsoidE2, EllipsoidEp2).
//
// Angles in radians; latitudes positive north, longitudes positive west;
// azimuths clockwise from north in [0, 2 pi); distances and heights in metres.
// Forward and inverse work through the straight chord between the two points,
// which is exact enough for the short lines (up to a few kilometres) between a
// survey mark and its reference objects.
#include <functional>
#include <string>

#include "geodesy/ellipsoid.h"

namespace GeoComps {

// How a routine that catches its own failure shows it. The window layer installs
// a function that puts up a message box with an OK button: Title, Text, and
// Critical = true for the critical icon, false for no icon. Without one the
// failure is written to standard error.
using FailureReporter =
    std::function<void(const std::string& Title, const std::string& Text, bool Critical)>;
void SetFailureReporter(FailureReporter Reporter);
// Shows a failure through the installed reporter.
void ReportFailure(const std::string& Title, const std::string& Text, bool Critical);

// Position 2 at Azimuth and Distance (along the ellipsoid) from position 1.
// On a failure (no ellipsoid configured, a pole as position 1, a line too long
// for the chord) the outputs keep their values and ErrMsg says why; the form
// without ErrMsg shows it titled "Geographic Forward" (no icon).
void GeoForward(double Lat1, double Lon1, double& Lat2, double& Lon2, double Azimuth,
                double Distance, std::string& ErrMsg);
void GeoForward(double Lat1, double Lon1, double& Lat2, double& Lon2, double Azimuth,
                double Distance);
// The same with an unused sixth argument, for callers that pass one.
void GeoForward(double Lat1, double Lon1, double& Lat2, double& Lon2, double Azimuth,
                double Spare, double Distance);

// Distance and the azimuths 1->2 (Azimuth12) and 2->1 (Azimuth21) between two
// positions. Distance is written first. A line exactly due east or west gets the
// azimuth pi/2 or 3 pi/2; two equal positions give distance 0 and leave both
// azimuths as they were. On a failure the outputs not yet written keep their
// values and ErrMsg says why; the form without ErrMsg shows it titled
// "Geographic Inverse" (no icon).
void GeoInverse(double Lat1, double Lon1, double Lat2, double Lon2, double& Azimuth12,
                double& Azimuth21, double& Distance, std::string& ErrMsg);
void GeoInverse(double Lat1, double Lon1, double Lat2, double Lon2, double& Azimuth12,
                double& Azimuth21, double& Distance);

// Cartesian X, Y, Z of latitude, longitude and ellipsoid height. The longitude is
// used as given (positive west), so Y is positive toward 90 degrees west; a
// caller that wants the usual east-positive Y negates it. Without an ellipsoid
// (EllipsoidA 0) the outputs keep their values and ErrMsg says so; the form
// without ErrMsg throws std::domain_error with that text.
void GeoToXYZ(double Lat, double Lon, double Height, double& X, double& Y, double& Z,
              std::string& ErrMsg);
void GeoToXYZ(double Lat, double Lon, double Height, double& X, double& Y, double& Z);
// The same on a given ellipsoid.
void GeoToXYZ(const Geodesy::Ellipsoid& Ell, double Lat, double Lon, double Height, double& X, double& Y, double& Z,
              std::string& ErrMsg);

}  // namespace GeoComps
