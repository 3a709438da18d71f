#pragma once
// The HTML tables of the web service's /CORS-Proxy/get_cities pages: the CORS
// stations of a state (corspid?st=XX) and the towns of a state (stcity?ST=XX),
// and the towns list Towns.txt that the towns are added to.
//
// Both pages are read alike: the whole reply is upper-cased and split at
// CR LF, and a row is a line that begins with "<TR><TD>".
//
// CORS table, one PID a row:
//
//   <TR><TD>AB1234</TD></TR>
//
// A line with blanks before "<TR><TD>" is no row. The PID is the line with
// every "<TR><TD>" and "</TD></TR>" removed; rows whose PID is no valid PID
// are skipped, and a PID that comes again is requested once.
//
// Town table, one town a row, the leading blanks of each line removed first:
//
//   <TR><TD>Frederick</TD><TD>N392452</TD><TD>W0772438</TD></TR>
//
// Each "</TD><TD>" becomes "|", the table tags are removed
// (Calcs::StripHtmlTags) and the rest is split at "|": the name, the latitude
// (hemisphere letter and DDMMSS) and the longitude (letter and DDDMMSS);
// further fields are not used; a stray CR or LF in the name is dropped. A row
// with fewer than three fields, or whose positions do not have that form, is
// not understood and nothing is added.
//
// Towns.txt (TownLine), one town a line, CR LF, fixed 1-based columns:
//   1-29   the name, blank-padded (a longer name is cut to 29 characters)
//   30-35  latitude DDMMSS
//   36-42  longitude DDDMMSS, positive west
// The list is kept sorted on the whole line, without empty lines, and without
// two neighbouring lines whose first 32 characters (the name and the first
// three figures of the latitude) agree.
//
// Standard library only.
#include <string>
#include <string_view>
#include <vector>

#include "webimport/web_fetch.h"

namespace WebImport {

// --- CORS stations of a state.

inline const std::string kCorsPath = "/CORS-Proxy/get_cities/corspid";
Request CorsListRequest(const std::string& state);

// The PIDs of a CORS table, in reply order.
std::vector<std::string> CorsPids(std::string_view reply);

// More than kMaxStations CORS stations: count, " CORS stations found.", CR LF,
// "Only the first 1000 are updated.".
std::string CorsLimitMessage(long count);

// --- Towns of a state.

inline const std::string kTownsPath = "/CORS-Proxy/get_cities/stcity";
Request TownsListRequest(const std::string& state);

namespace TownCol {
inline constexpr int Name = 1, NameLen = 29;
inline constexpr int Latitude = 30, LatitudeLen = 6;
inline constexpr int Longitude = 36, LongitudeLen = 7;
// The part of a line that tells two towns apart.
inline constexpr int KeyLen = 32;
}  // namespace TownCol

inline const std::string kTownsFileName = "Towns.txt";
inline const std::string kTownRowNotUnderstood = "Town row not understood: ";
inline const std::string kNewTownsAdded = " New towns added.";

// The Towns.txt lines (without line ends) of a town table, in reply order.
// False, with err kTownRowNotUnderstood + the row (upper-cased, without its
// leading blanks), at the first row that is not understood.
bool TownLines(std::string_view reply, std::vector<std::string>& lines, std::string& err);

// The new Towns.txt: the lines of the old one (split at CR LF) and the new
// lines, sorted (Calcs::SortByColumn from column 1), stray line feeds removed,
// empty lines dropped, and a line dropped when its first 32 characters equal
// those of the line kept before it. added: the number of new lines less the
// lines dropped as repeats (old ones too), at least 0.
std::string MergeTowns(std::string_view oldText, const std::vector<std::string>& newLines, long& added);

}  // namespace WebImport
