#pragma once
// Garmin waypoint text to HH: the tab-separated text export of Garmin's
// waypoint software becomes HH records (hh_record.h).
//
// The export has one record per line; field 1 names the kind of line
// (fields numbered from 1):
//
//   Grid      field 2  the coordinate format; only Lat/Lon hddd°mm'ss.s" is
//                      read (the degree sign as the byte 0xB0)
//   Datum     field 2  only NAD83 is read
//   Header    fields 2, 4, 5 must be Name, Type, Position (once such a header
//                      has come, it stays accepted)
//   Waypoint  field 2 name, field 3 description, field 5 position
//   any other kind: passed over, as are empty lines
//
// A position in that grid is the hemisphere letter and degrees, minutes and
// seconds separated by blanks, the latitude in characters 1-11 and the
// longitude from character 13: N38 58 52.3 W77 00 59.5. The blanks are
// removed and a two-digit longitude gets its leading "0" (W0770059.5).
//
// A waypoint is written when its name is exactly 6 characters and its
// description is not the date stamp that receivers put there when the user
// gave none (24-JUN-07); its position must be valid, otherwise it is left out
// and counted. The name is written as it stands, the description upper-cased,
// quality "HH2".
//
// Lines end at CR LF, LF or CR. The conversion stops, and nothing of it may be
// written, at the first waypoint read under another grid or datum or before an
// accepted header, and at a line with too few fields for its kind.
//
// Standard library only.
#include <string>
#include <string_view>

#include "handheld/hh_record.h"

namespace modVornex {

inline const std::string kGarminGrid = "Lat/Lon hddd\xB0mm'ss.s\"";
inline const std::string kGarminDatum = "NAD83";

inline const std::string kInvalidGrid = "Invalid grid!";
inline const std::string kInvalidDatum = "Invalid datum!";
inline const std::string kInvalidDataFormat = "Invalid data format!";
// "Line n has too few fields." for line n (1-based).
std::string TooFewFieldsText(long line);

// True when the first 9 characters of a description are a receiver's date
// stamp: two digits, "-", an English three-letter month, "-", two digits, in
// any case (24-JUN-07, 03-sep-12).
bool IsGarminDateStamp(std::string_view description);

// The whole export (agency: field 6).
HHConversion ConvertGarminToHH(std::string_view bytes, const std::string& agency);

}  // namespace modVornex
