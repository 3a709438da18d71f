#pragma once
// The county file Country.dat (CountryRecord): the states and counties the
// web updates offer, and the county code lookup WriteDesc::GetCountyCode.
//
// Text lines ended by CR LF, fixed 1-based columns from the line's first
// character; the record type is columns 1-2:
//
//   "RA"  5-6  country code; the lines up to the next "RA" line belong to it
//              (the county code lookup reads the "US" block)
//   "RB"  5-6  state abbreviation; columns 5 to the end are the state's entry
//              in the state picker ("MD MARYLAND")
//   "RC"  5-7  the county's three-digit FIPS code; 9 to the end its name
//
// The RC lines of a state follow its RB line up to the next RA or RB line.
// Lines are numbered from 0; the lookup writes such a number with four digits,
// so the file holds fewer than 10000 lines. The shipped file is written by
// tools/make_country.py.
//
// Standard library only.
#include <string>
#include <string_view>
#include <vector>

namespace WebImport {

namespace CountryCol {
inline constexpr int Type = 1, TypeLen = 2;
inline constexpr int Code = 5, CodeLen = 2;       // country and state
inline constexpr int Entry = 5;                   // the state picker's entry, to the end
inline constexpr int Fips = 5, FipsLen = 3;
inline constexpr int CountyName = 9;              // to the end
}  // namespace CountryCol

inline const std::string kCountryFileName = "Country.dat";
inline const std::string kFileNotFound = "File not found: ";

// Reads the whole file. False with err "File not found: " + path when it is
// missing or cannot be read.
bool ReadCountryFile(const std::string& path, std::string& text, std::string& err);

// The state picker's entries: for every line (CR or CR LF ended) that, with
// its blanks removed at both ends, begins with "RB", the text from column 5.
std::vector<std::string> StateEntries(std::string_view countryText);

// The county picker's entries of state: at each RB line (blanks removed at both
// ends) whose columns 5-6 equal state, the text from column 9 of every "RC"
// line up to the end of the file or a line that begins with "RA" or "RB". The
// line that ends such a block is not itself taken as the start of a block.
std::vector<std::string> CountyEntries(std::string_view countryText, const std::string& state);

// The state of a picked entry: its first two characters.
std::string StateOfEntry(const std::string& entry);

}  // namespace WebImport

namespace WriteDesc {

// The three-digit FIPS code of county in state, empty when not found. On the
// first call (and after ResetCountyCodeCache, or for another file) the file is
// read and split at CR LF, and a state index of the RB lines of the "US" block
// is built; later calls use them, so a change of the file is not seen until
// the next run. The search starts at the state's RB line (the first line when
// the "US" block has no such state) and takes the first line of that state
// whose text from column 9, without blanks at both ends, equals county (exact
// case). An unreadable file gives the empty code and is not cached.
void GetCountyCode(const std::string& countryFile, const std::string& state, const std::string& county,
                   std::string& fips);
void ResetCountyCodeCache();

}  // namespace WriteDesc
