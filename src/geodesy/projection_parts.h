#pragma once
// Each projection's part of ZoneConstants (internal to geodesy): its constants
// filled from a zone record, and the projection with them. zone_constants.cpp
// chooses the part by the record's type; the record forms (LambertToGrid,
// TMToGrid, ...) are built on the same parts, so both give the same values.
#include <string>

#include "geodesy/zone_proj.h"

namespace modZoneProj::Parts {

// Fill Z (whose Type and Ell are set) from Rec: Usable, or Err.
void MakeLambert(const ZoneRecord& Rec, ZoneConstants& Z);
void MakeTM(const ZoneRecord& Rec, ZoneConstants& Z);
void MakeOblique(const ZoneRecord& Rec, ZoneConstants& Z);

// The projections with usable constants; outputs set only on success.
void LambertGrid(const ZoneConstants& Z, double Lat, double Lon, double& North, double& East, double& Conv,
                 double& Scale, std::string& ErrMsg);
void TMGrid(const ZoneConstants& Z, double Lat, double Lon, double& North, double& East, double& Conv,
            double& Scale, std::string& ErrMsg);
void TMGeo(const ZoneConstants& Z, double& Lat, double& Lon, double North, double East, double& Conv,
           double& Scale, std::string& ErrMsg);
void ObliqueGrid(const ZoneConstants& Z, double Lat, double Lon, double& North, double& East, double& Conv,
                 double& Scale, std::string& ErrMsg);

// Isometric latitude of X = sin(latitude) for the first eccentricity e.
double IsoLat(double e, double X);

}  // namespace modZoneProj::Parts
