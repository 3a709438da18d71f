/*
 * Turns delimited text into HH records in two stages: the chosen column types are reduced once to
 * column indexes by ColumnRoles, then each line is split and its fields are picked by those
 * indexes. ConvertDelimitedLine works in a fixed order: hemisphere letters out, separators out or
 * decimals packed, values cut, PID and position checked. Its result tells ConvertDelimitedToHH
 * whether to append the record, count a skipped position or drop the line.
 */
#include "handheld/delimited_to_hh.h"

#include <algorithm>
#include <cmath>

#include "common/text.h"
#include "geodesy/calcs.h"

namespace modVornex {

// Each Name carries its character in the next-to-last place, where DelimiterFromName reads it, so
// a new entry has to keep that shape. Tab has a blank there instead.
const std::array<DelimiterName, kDelimiterNameCount> kDelimiterNames = {{
    {"Asterisk (*)", '*'},
    {"BackSlash (\\)", '\\'},
    {"Colon (:)", ':'},
    {"Comma (,)", ','},
    {"Dash (-)", '-'},
    {"Equal (=)", '='},
    {"Exclaimation (!)", '!'},
    {"Pipe (|)", '|'},
    {"Pound (#)", '#'},
    {"SemiColon (;)", ';'},
    {"Slash (/)", '/'},
    {"Tab      ", '\t'},
    {"Underscore (_)", '_'},
}};

// A column's role comes from the first three characters alone; the pattern in brackets is not
// consulted during conversion, where the form is read off each value. "Descritption" and
// "Designation" share "Des", so either one fills the designation.
const std::array<const char*, kDataTypeCount> kDataTypes = {
    "Point number",
    "Descritption",
    "Designation",
    "PID",
    "Date Adjusted (MM/DD/YY)",
    "E/W Hemisphere",
    "Feature Name",
    "N/S Hemisphere",
    "Lat (DD.ddddddddd)",
    "Lat (NDD.ddddddddd)",
    "Lat (DD MM SS.sssss)",
    "Lat (DD-MM-SS.sssss)",
    "Lat (DD,MM,SS.sssss)",
    "Lat (DD MM SS.sssss N)",
    "Lat (NDD MM SS.sssss)",
    "Lat (NDD-MM-SS.sssss)",
    "Lat (NDD,MM,SS.sssss)",
    "Lat (NDDMMSS.sssss)",
    "Lon (DDD.ddddddddd)",
    "Lon (WDDD.ddddddddd)",
    "Lon (DDD MM SS.sssss)",
    "Lon (DDD-MM-SS.sssss)",
    "Lon (DDD,MM,SS.sssss)",
    "Lon (DDD MM SS.sssss W)",
    "Lon (WDDD MM SS.sssss)",
    "Lon (WDDD-MM-SS.sssss)",
    "Lon (WDDD,MM,SS.sssss)",
    "Lon (WDDDMMSS.sssss)",
    "LL (NDD MM SS.s WDDD MM SS.s)",
    "SPC (NNNNNNN.nnn)",
    "SPC (EEEEEEE.eee)",
    "Orthometric Height",
    "GPS Suitable",
    "Set Agency (XXXXXX)",
    "Rec Agency (XXXXXX)",
    "Other (ignore)",
};

std::string DelimiterFromName(std::string_view name) {
  if (name.empty()) return {};
  const char c = name.size() == 1 ? name[0] : name[name.size() - 2];
  return std::string(1, c == ' ' ? '\t' : c);
}

int FirstTypeHoldingDelimiter(const std::vector<std::string>& types, std::string_view delimiter) {
  for (std::size_t i = 0; i < types.size(); ++i) {
    // Searching for an empty text succeeds at position 0 even in an empty string, so the empty
    // delimiter needs its own test to pass over empty types.
    const bool holds = delimiter.empty() ? !types[i].empty() : types[i].find(delimiter) != std::string::npos;
    if (holds) return static_cast<int>(i);
  }
  return -1;
}

bool FirstDuplicateType(const std::vector<std::string>& types, int& i, int& j) {
  for (std::size_t a = 0; a + 1 < types.size(); ++a) {
    if (types[a].empty() || types[a] == kTypeIgnore) continue;
    for (std::size_t b = a + 1; b < types.size(); ++b) {
      if (types[a] == types[b]) {
        i = static_cast<int>(a);
        j = static_cast<int>(b);
        return true;
      }
    }
  }
  return false;
}

DelimColumns ColumnRoles(const std::vector<std::string>& types) {
  DelimColumns c;
  const int n = std::min<int>(static_cast<int>(types.size()), kDelimColumns);
  for (int i = 0; i < n; ++i) {
    const std::string key = types[static_cast<std::size_t>(i)].substr(0, 3);
    bool role = true;
    if (key == "PID") c.Pid = i;
    else if (key == "Des") c.Designation = i;
    else if (key == "N/S") c.LatHemi = i;
    else if (key == "E/W") c.LonHemi = i;
    else if (key == "Lat") c.Lat = i;
    else if (key == "Lon") c.Lon = i;
    else if (key == "LL ") c.Lat = c.Lon = i;
    else role = key == "Poi" || key == "Dat" || key == "GPS";
    // Columns run upward, so no index stored here exceeds Highest; ConvertDelimitedLine relies on
    // that when it indexes the fields.
    if (role) c.Highest = i;
  }
  return c;
}

namespace {

void RemoveAll(std::string& s, char c) { s.erase(std::remove(s.begin(), s.end(), c), s.end()); }

// A hemisphere letter written inside the value: the first of the two letters
// found becomes the hemisphere and every occurrence of it leaves the value.
void TakeLetter(std::string& value, std::string& letter, char first, char second) {
  for (char c : {first, second}) {
    if (value.find(c) != std::string::npos) {
      letter.assign(1, c);
      RemoveAll(value, c);
      return;
    }
  }
}

// Decimal degrees as a packed angle with 5 decimals of the seconds; a text
// that is no number gives the empty text (no valid position).
std::string PackDecimal(const std::string& value, bool zeroPadDegrees) {
  if (!Text::IsNumeric(value)) return {};
  std::string packed;
  Calcs::RadToDmsStr(Calcs::DegToRad(Text::Val(value)), packed, 4, 5, false, zeroPadDegrees);
  return packed;
}

char At(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

}  // namespace

DelimLine ConvertDelimitedLine(std::string_view line, const DelimColumns& c, const DelimOptions& o, HHRecord& rec) {
  if (line.empty()) return DelimLine::TooFewFields;
  const std::string upper = Text::UCase(line);
  const std::vector<std::string_view> f = SplitFields(upper, o.Delimiter);
  // Highest 3 needs at least four fields. A column such as "Point number" counts here too,
  // although its text is not written.
  if (static_cast<long>(f.size()) - 1 < c.Highest) return DelimLine::TooFewFields;
  auto field = [&](int i) { return i >= 0 ? std::string(f[static_cast<std::size_t>(i)]) : std::string(); };

  const std::string designation = field(c.Designation);
  const std::string pid = field(c.Pid);
  std::string lat = field(c.Lat), lon = field(c.Lon);
  // The default letter stands in for a missing column, not for an empty field, which gives an
  // empty letter unless the value holds its own.
  std::string latLetter = c.LatHemi >= 0 ? field(c.LatHemi) : "N";
  std::string lonLetter = c.LonHemi >= 0 ? field(c.LonHemi) : "W";

  // One column for both: the longitude starts at its "W".
  if (c.Lat >= 0 && c.Lat == c.Lon) {
    const std::size_t w = Text::InStr(lat, "W");
    // InStr counts from 1. In "N38 58 52.3 W77 00 59.5" w is 13, so the longitude starts at index
    // 12 and the latitude keeps the 12 characters before it.
    if (w > 1) {
      lon = lat.substr(w - 1);
      lat = lat.substr(0, w - 1);
    }
  }
  // The letters go first because the tests below count characters: the third one of "N38 58 52.3"
  // is "8", and becomes the blank once "N" is gone.
  TakeLetter(lat, latLetter, 'N', 'S');
  TakeLetter(lon, lonLetter, 'E', 'W');

  // Latitude form by its third character.
  switch (At(lat, 2)) {
    case '.': lat = PackDecimal(lat, false); break;
    case ' ': case '-': case ',': RemoveAll(lat, lat[2]); break;
    default: break;
  }
  // Longitude form by its fourth or third character.
  const char l3 = At(lon, 2), l4 = At(lon, 3);
  auto either = [&](char ch) { return l3 == ch || l4 == ch; };
  if (either('.')) lon = PackDecimal(lon, true);
  else if (either(' ')) RemoveAll(lon, ' ');
  else if (either('-')) RemoveAll(lon, '-');
  else if (either(',')) RemoveAll(lon, ',');
  // A packed longitude with two-digit degrees.
  if (lon.find('.') == 6) lon = "0" + lon;

  if (o.Order == "4") {
    long latLen = -1, lonLen = -1;
    // Eight characters are DDMMSS.s and nine DDDMMSS.s. Digits are cut off, not rounded:
    // "385852.39" becomes "385852.3". Any other technique leaves the lengths at -1 and the values
    // whole.
    if (o.Technique == "W") latLen = 8, lonLen = 9;
    else if (o.Technique == "X") latLen = 9, lonLen = 10;
    else if (o.Technique == "5") latLen = 6, lonLen = 7;
    if (latLen > 0) {
      lat = Text::Left(lat, latLen);
      lon = Text::Left(lon, lonLen);
    }
  }
  lat = Text::Trim(lat);
  lon = Text::Trim(lon);

  // Checked before the position so that header lines and notes are not counted among the skipped
  // positions.
  if (pid.size() != 6) return DelimLine::PidNotSixCharacters;
  if (!ValidHHPosition(latLetter, lat, "NS", 90) || !ValidHHPosition(lonLetter, lon, "EW", 360))
    return DelimLine::PositionNotValid;
  rec = HHRecord{pid, designation, latLetter + lat, lonLetter + lon, o.Technique == "X" ? kQualityHH1 : kQualityHH2,
                 o.Agency};
  return DelimLine::Written;
}

HHConversion ConvertDelimitedToHH(std::string_view bytes, const DelimColumns& columns, const DelimOptions& options) {
  HHConversion r;
  if (!columns.Complete()) {
    r.ErrMsg = kIdentifyColumns;
    return r;
  }
  // One record serves all lines; it is read only after Written, when it has just been filled.
  HHRecord rec;
  for (std::string_view line : HHFileLines(bytes)) {
    switch (ConvertDelimitedLine(line, columns, options, rec)) {
      case DelimLine::Written:
        r.Output += rec.Line();
        ++r.Records;
        break;
      case DelimLine::PositionNotValid: ++r.SkippedPositions; break;
      default: break;
    }
  }
  return r;
}

}  // namespace modVornex
