/*
 * Turns a record into one line of text and takes such text apart again. Composing cleans each
 * field before joining, so splitting the line later gives back the same six fields. Reading goes
 * in two steps, text into lines and then a line into fields, and both work on views, so the
 * caller's bytes must outlive them; only SplitHHLine returns copies.
 */
#include "handheld/hh_record.h"

#include "common/get_dir.h"
#include "geodesy/calcs.h"

namespace modVornex {

std::string HHFieldText(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == kHHSeparator || c == '\r' || c == '\n') c = ' ';
  return s;
}

std::string HHRecord::Line() const {
  std::string s;
  // The 7 is five separators plus CR LF; cleaning a field keeps its length, so the sum is exact.
  s.reserve(Pid.size() + Designation.size() + Latitude.size() + Longitude.size() + Quality.size() +
            Agency.size() + 7);
  const std::string* fields[HHField::Count] = {&Pid, &Designation, &Latitude, &Longitude, &Quality, &Agency};
  for (int i = 0; i < HHField::Count; ++i) {
    if (i) s += kHHSeparator;
    s += HHFieldText(*fields[i]);
  }
  s += "\r\n";
  return s;
}

std::string HHFileName(std::string_view inputPath) { return GetDir::StripExtension(inputPath) + kHHFileSuffix; }

std::vector<std::string_view> HHFileLines(std::string_view b) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (b[i] != '\r' && b[i] != '\n') continue;
    lines.push_back(b.substr(start, i - start));
    // Steps over the LF of a pair, which would otherwise count as an extra empty line.
    if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < b.size()) lines.push_back(b.substr(start));
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t at; (at = line.find(separator, start)) != std::string_view::npos; start = at + 1)
    fields.push_back(line.substr(start, at - start));
  // Added even when empty: "A|" gives "A" and "", so callers may read field 0 without a size
  // check.
  fields.push_back(line.substr(start));
  return fields;
}

std::vector<std::string> SplitHHLine(std::string_view line) {
  const std::vector<std::string_view> views = SplitFields(line, kHHSeparator);
  return std::vector<std::string>(views.begin(), views.end());
}

bool ValidHHPosition(std::string_view letter, std::string_view packed, std::string_view letters, int limit) {
  if (letter.size() != 1 || letters.find(letter[0]) == std::string_view::npos) return false;
  return !packed.empty() && Calcs::ValidDmsStr(packed, limit);
}

std::string ConversionCompleteText(long skippedPositions) {
  std::string s = "Conversion complete!";
  if (skippedPositions > 0) s += "\r\n" + std::to_string(skippedPositions) + " line(s) skipped: position not valid.";
  return s;
}

}  // namespace modVornex
