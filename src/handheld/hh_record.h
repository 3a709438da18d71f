#pragma once
// The HH input file: what a surveyor hands to the agency for the marks visited
// with a hand-held GPS receiver. One line per mark, six fields joined by "|",
// no header, no quoting, no blanks around the separators, CR LF at the end:
//
//   AB1234|SMITH 2|N393015.1|W0763015.1|HH2|VIRARA
//
//   1 PID           two letters and four digits (empty for a GPX waypoint that
//                   is no mark)
//   2 designation   upper case
//   3 latitude      "N" or "S", then DDMMSS.s packed (no leading zero on the
//                   degrees)
//   4 longitude     "W" or "E", then DDDMMSS.s packed (degrees zero-padded to 3)
//   5 quality       "HH1" (good to about 3 m) or "HH2" (about 10 m)
//   6 agency        the recovering agency's symbol, upper case (may be empty)
//
// The converters (delimited text, GPX, Garmin) and the scan of description
// texts write such files; the discrepancy check reads them back with
// HHFileLines and SplitHHLine.
//
// The field texts come from the user's files. A "|" inside one would shift
// every later field, and a CR or LF would split the record, so all three
// become blanks when a record is composed.
//
// Standard library only.
#include <string>
#include <string_view>
#include <vector>

namespace modVornex {

// Field positions of an HH line split on "|" (0-based).
namespace HHField {
inline constexpr int Pid = 0, Designation = 1, Latitude = 2, Longitude = 3, Quality = 4, Agency = 5;
inline constexpr int Count = 6;
}  // namespace HHField

inline constexpr char kHHSeparator = '|';
inline const std::string kQualityHH1 = "HH1";  // about 3 metres
inline const std::string kQualityHH2 = "HH2";  // about 10 metres

// What an HH file name ends with after the input's path without its extension.
inline const std::string kHHFileSuffix = "_hh.txt";

struct HHRecord {
  std::string Pid, Designation;
  std::string Latitude;   // hemisphere letter and packed latitude
  std::string Longitude;  // hemisphere letter and packed longitude
  std::string Quality;
  std::string Agency;

  // The line with its CR LF; "|", CR and LF inside a field become blanks.
  std::string Line() const;
};

// A field text made safe for an HH line: "|", CR and LF become blanks.
std::string HHFieldText(std::string_view text);

// The HH file of an input file: its path without the extension, then "_hh.txt"
// (md/field.txt gives md/field_hh.txt), in the input's folder.
std::string HHFileName(std::string_view inputPath);

// The lines of an HH file or of a converter's input: a line ends at CR LF, at
// a lone LF or at a lone CR (files written on Linux end lines with LF, old Mac
// files with CR). A last line without a line end is still a line; nothing
// follows a final line end, so an empty text has no lines.
std::vector<std::string_view> HHFileLines(std::string_view bytes);

// The fields of a line split on one separator character, as views into the
// line (an empty line gives one empty field).
std::vector<std::string_view> SplitFields(std::string_view line, char separator);

// The fields of an HH line, split on "|" (an empty line gives one empty field).
std::vector<std::string> SplitHHLine(std::string_view line);

// A position value as a converter is about to write it: the hemisphere letter
// is one of the two allowed (letters "NS" for a latitude, "EW" for a
// longitude), and the packed angle after it is not empty and passes
// Calcs::ValidDmsStr with the limit (90 for a latitude, 360 for a longitude).
bool ValidHHPosition(std::string_view letter, std::string_view packed, std::string_view letters, int limit);

// The message that ends a conversion: "Conversion complete!", and when lines
// were left out for their position, CR LF and "n line(s) skipped: position not
// valid.".
std::string ConversionCompleteText(long skippedPositions);

// The outcome of one conversion of an input into HH lines.
struct HHConversion {
  std::string Output;         // the HH lines, each with CR LF
  long Records = 0;           // lines in Output
  long SkippedPositions = 0;  // input records left out: position not valid
  // Not empty: the conversion stopped with this message and nothing of it may
  // be written.
  std::string ErrMsg;
};

}  // namespace modVornex
