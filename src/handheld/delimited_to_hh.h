#pragma once
// Delimited text to HH: a text file with one mark per line, its fields
// separated by one character, becomes an HH file (hh_record.h).
//
// The user names the delimiter and the type of each of the first ten columns
// in the delimited file dialog; the type texts below are that dialog's lists.
// A column's role is chosen by the first three characters of its type:
//
//   "PID"  PID (field 1)               "Des"  designation (field 2)
//   "N/S"  latitude hemisphere letter  "E/W"  longitude hemisphere letter
//   "Lat"  latitude                    "Lon"  longitude
//   "LL "  latitude and longitude in one column
//   "Poi", "Dat", "GPS"  read, written nowhere
//   anything else, or an empty type: no role
//
// Each line is upper-cased and split on the delimiter. Positions may be
// decimal degrees (the number converted to a packed angle with 5 decimals of
// the seconds), degrees, minutes and seconds separated by blanks, "-" or ","
// (the separators removed), or already packed; hemisphere letters inside a
// value win over the hemisphere column, and without either "N" and "W" are
// taken. With the horizontal order "4" the values are cut to the precision of
// the technique ("W" one decimal of the seconds, "X" two, "5" none). Technique
// "X" writes quality "HH1", any other "HH2".
//
// A line is left out when it has too few fields for the columns named, when
// its PID field is not exactly 6 characters (a header line, a note), or when
// its position is not valid (counted, so the user is told).
//
// Standard library only.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "handheld/hh_record.h"

namespace modVornex {

// The delimiter names of the dialog, in list order, with the character each gives.
struct DelimiterName {
  const char* Name;
  char Delimiter;
};
inline constexpr int kDelimiterNameCount = 13;
extern const std::array<DelimiterName, kDelimiterNameCount> kDelimiterNames;

// The 36 column type texts of the dialog, in list order (spelling as the
// program has always shown them).
inline constexpr int kDataTypeCount = 36;
extern const std::array<const char*, kDataTypeCount> kDataTypes;
inline const std::string kTypeIgnore = "Other (ignore)";

// The dialog has ten columns.
inline constexpr int kDelimColumns = 10;

// The delimiter a name in the dialog's delimiter box gives: its next-to-last
// character ("Comma (,)" gives ","), the only character of a one-character
// text, nothing for an empty text; a blank there stands for the tab character
// ("Tab      ").
std::string DelimiterFromName(std::string_view name);

// The first column (0-based) whose type text holds the delimiter, -1 when none
// does. An empty delimiter counts as held by every type text that is not empty.
int FirstTypeHoldingDelimiter(const std::vector<std::string>& types, std::string_view delimiter);

// The first pair of columns i < j (in the order i, then j) with the same type
// text, other than empty and kTypeIgnore; false when there is none.
bool FirstDuplicateType(const std::vector<std::string>& types, int& i, int& j);

// The columns (0-based, -1 for none) that carry each role. A later column of a
// role replaces an earlier one; Highest is the last column that has any role
// (including the roles that write nothing).
struct DelimColumns {
  int Pid = -1, Designation = -1;
  int LatHemi = -1, LonHemi = -1;
  int Lat = -1, Lon = -1;  // the same column for a one-column position
  int Highest = 0;

  // The PID, designation, latitude and longitude each have a column.
  bool Complete() const { return Pid >= 0 && Designation >= 0 && Lat >= 0 && Lon >= 0; }
};
DelimColumns ColumnRoles(const std::vector<std::string>& types);

// What the user chose besides the columns.
struct DelimOptions {
  char Delimiter = ',';
  std::string Order;      // horizontal order; "4" cuts the values
  std::string Technique;  // "W", "X" or "5"
  std::string Agency;     // field 6
};

// What became of one input line.
enum class DelimLine { Written, TooFewFields, PidNotSixCharacters, PositionNotValid };

// One input line (without its line end) as an HH record. rec is filled only
// for DelimLine::Written.
DelimLine ConvertDelimitedLine(std::string_view line, const DelimColumns& columns, const DelimOptions& options,
                               HHRecord& rec);

// The whole input. columns must be Complete(); otherwise nothing is converted
// and ErrMsg is kIdentifyColumns.
HHConversion ConvertDelimitedToHH(std::string_view bytes, const DelimColumns& columns, const DelimOptions& options);

inline const std::string kIdentifyColumns = "Identify the PID, designation, latitude and longitude columns.";

}  // namespace modVornex
