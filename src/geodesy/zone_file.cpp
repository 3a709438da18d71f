// Zone records: the lookup in the zone file and the UTM zone record.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "common/config.h"
#include "common/text.h"
#include "geodesy/calcs.h"
#include "geodesy/zone_proj.h"

namespace modZoneProj {

std::string ZoneType(const ZoneRecord& Rec) { return Text::Mid(Rec, 225, 2); }

void FindZone(const std::string& Key, const std::string& Code, ZoneRecord& Rec,
              std::string& ErrMsg) {
  ErrMsg.clear();
  // The start-up check calls the file Zones.txt; the name is matched without
  // regard to case, so either spelling finds it.
  const std::string path = Config::SupportFile("zones.txt");
  std::string bytes;
  if (!Text::ReadFileBytes(path, bytes)) {
    ErrMsg = "The zone file cannot be read: " + path;
    return;
  }
  for (const std::string& line : Text::SplitLines(bytes)) {
    // A line shorter than five characters is compared whole.
    if (Text::Left(line, 5) == Key || (!Code.empty() && Text::Mid(line, 7, 4) == Code)) {
      Rec = line;
      return;
    }
  }
}

void FindZone(const std::string& Key, const std::string& Code, ZoneRecord& Rec) {
  std::string err;
  FindZone(Key, Code, Rec, err);
  if (!err.empty()) throw std::runtime_error(err);
}

void MakeUtmZoneRec(ZoneRecord& Rec, double Lon, std::int16_t& Zone) {
  // Longitude in degrees west, brought into [0, 360) so that a longitude given
  // east-negative or beyond a full turn still finds its zone.
  double w = std::fmod(Calcs::RadToDeg(Lon), 360.0);
  if (w < 0.0) w += 360.0;
  if (!std::isfinite(w)) w = 0.0;
  const bool westOf180 = w <= 180.0;
  if (Zone == 0) {
    Zone = static_cast<std::int16_t>(std::floor(((westOf180 ? 186.0 : 546.0) - w) / 6.0));
  } else if (Zone < 1 || Zone > 60) {
    Zone = static_cast<std::int16_t>(((Zone - 1) % 60 + 60) % 60 + 1);
  }
  // Central meridian in whole degrees west; taken modulo 360 so that a zone given
  // for the other side of 180 degrees still gives three digits and the record
  // keeps its columns.
  int cm = (westOf180 ? 183 : 543) - 6 * Zone;
  cm = ((cm % 360) + 360) % 360;
  const std::string cmText = Calcs::FormatPadded(static_cast<double>(cm), "000") + ":00";
  std::string r;
  r.reserve(226);
  r += "UTM";
  r += std::string(5, ' ');
  r += Calcs::FormatPadded(static_cast<double>(Zone), "00");
  r += ' ';
  r += cmText;
  r += std::string(4, ' ');
  r += "2500.0000";
  r += std::string(8, ' ');
  r += "0.0000";
  r += std::string(8, ' ');
  r += "0.0000  500000.0000";
  r += std::string(21, ' ');
  r += "00:00";
  r += std::string(3, ' ');
  r += cmText;
  r += std::string(118, ' ');
  r += "UT";
  Rec = r;
}

}  // namespace modZoneProj
