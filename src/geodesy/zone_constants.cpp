// Zone constants as values (see zone_proj.h): the part of the record's type.
#include "geodesy/geo_checks.h"
#include "geodesy/projection_parts.h"
#include "geodesy/zone_proj.h"

namespace modZoneProj {

// A short record or an unknown type reaches none of the Parts functions and returns with the
// default members of ZoneConstants, apart from Ell.
ZoneConstants MakeZoneConstants(const ZoneRecord& Rec, const Geodesy::Ellipsoid& Ell) {
  ZoneConstants Z;
  // Ell is set before the dispatch because the Make functions check it and derive their constants
  // from it.
  Z.Ell = Ell;
  if (Rec.size() < 226) return Z;
  const std::string type = Rec.substr(224, 2);
  if (type == "LC") {
    Z.Type = ZoneConstants::Kind::Lambert;
    Parts::MakeLambert(Rec, Z);
  } else if (type == "TM" || type == "UT") {
    Z.Type = ZoneConstants::Kind::TransverseMercator;
    Parts::MakeTM(Rec, Z);
  } else if (type == "OM") {
    Z.Type = ZoneConstants::Kind::Oblique;
    Parts::MakeOblique(Rec, Z);
  }
  return Z;
}

void ToGrid(const ZoneConstants& Z, double Lat, double Lon, double& North, double& East, double& Conv,
            double& Scale, std::string& ErrMsg) {
  ErrMsg.clear();
  if (!Z.Usable) {
    // Err can be empty here, as for a Lambert zone with a missing parallel; the outputs then stay
    // unchanged without a message.
    ErrMsg = Z.Err;
    return;
  }
  switch (Z.Type) {
    case ZoneConstants::Kind::Lambert: return Parts::LambertGrid(Z, Lat, Lon, North, East, Conv, Scale, ErrMsg);
    case ZoneConstants::Kind::TransverseMercator: return Parts::TMGrid(Z, Lat, Lon, North, East, Conv, Scale, ErrMsg);
    case ZoneConstants::Kind::Oblique: return Parts::ObliqueGrid(Z, Lat, Lon, North, East, Conv, Scale, ErrMsg);
    case ZoneConstants::Kind::None: return;
  }
}

void TMToGeo(const ZoneConstants& Z, double& Lat, double& Lon, double North, double East, double& Conv,
             double& Scale, std::string& ErrMsg) {
  ErrMsg.clear();
  // The type is tested before Usable, so a Lambert or oblique zone returns silently even when its
  // own Err is set. Only transverse Mercator has an inverse here.
  if (Z.Type != ZoneConstants::Kind::TransverseMercator) return;
  if (!Z.Usable) {
    ErrMsg = Z.Err;
    return;
  }
  Parts::TMGeo(Z, Lat, Lon, North, East, Conv, Scale, ErrMsg);
}

}  // namespace modZoneProj
