#include "webimport/city_tables.h"

#include <algorithm>
#include <set>

#include "common/text.h"
#include "datasheet/datasheet_parser.h"
#include "geodesy/calcs.h"
#include "webimport/station_list.h"

namespace WebImport {

namespace {

constexpr std::string_view kRowStart = "<TR><TD>";

// s with every occurrence of what replaced by with, in one pass from the left.
std::string ReplaceAll(std::string_view s, std::string_view what, std::string_view with) {
  std::string out;
  out.reserve(s.size());
  std::size_t from = 0;
  for (std::size_t at = s.find(what); at != std::string_view::npos; at = s.find(what, from)) {
    out.append(s.substr(from, at - from));
    out.append(with);
    from = at + what.size();
  }
  out.append(s.substr(from));
  return out;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// A hemisphere letter (any character) followed by exactly figures digits.
bool IsPosition(std::string_view field, std::size_t figures) {
  return field.size() == figures + 1 &&
         std::all_of(field.begin() + 1, field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Request CorsListRequest(const std::string& state) { return {kCorsPath, {{"st", state}}}; }

std::vector<std::string> CorsPids(std::string_view reply) {
  std::vector<std::string> pids;
  std::set<std::string> seen;
  for (std::string_view raw : Text::SplitCrLfViews(reply)) {
    const std::string line = Text::UCase(raw);
    if (!StartsWith(line, kRowStart)) continue;
    std::string pid = ReplaceAll(ReplaceAll(line, kRowStart, ""), "</TD></TR>", "");
    if (WriteDesc::IsValidPid(pid) && seen.insert(pid).second) pids.push_back(std::move(pid));
  }
  return pids;
}

std::string CorsLimitMessage(long count) {
  return std::to_string(count) + " CORS stations found.\r\nOnly the first " + std::to_string(kMaxStations) +
         " are updated.";
}

Request TownsListRequest(const std::string& state) { return {kTownsPath, {{"ST", state}}}; }

bool TownLines(std::string_view reply, std::vector<std::string>& lines, std::string& err) {
  lines.clear();
  err.clear();
  for (std::string_view raw : Text::SplitCrLfViews(reply)) {
    const std::string row = Text::LTrim(Text::UCase(raw));
    if (!StartsWith(row, kRowStart)) continue;
    const std::string fields = Calcs::StripHtmlTags(ReplaceAll(row, "</TD><TD>", "|"));
    std::vector<std::string_view> f;
    for (std::size_t from = 0;;) {
      const std::size_t bar = fields.find('|', from);
      f.push_back(std::string_view(fields).substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    if (f.size() < 3 || !IsPosition(f[1], TownCol::LatitudeLen) || !IsPosition(f[2], TownCol::LongitudeLen)) {
      lines.clear();
      err = kTownRowNotUnderstood + row;
      return false;
    }
    // A stray CR or LF inside the name would break the line for the
    // readers of Towns.txt.
    std::string name(f[0]);
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }), name.end());
    lines.push_back(Text::PadRight(name, TownCol::NameLen) + std::string(f[1].substr(1)) + std::string(f[2].substr(1)));
  }
  return true;
}

std::string MergeTowns(std::string_view oldText, const std::vector<std::string>& newLines, long& added) {
  std::vector<std::string> lines = Text::SplitCrLf(oldText);
  lines.insert(lines.end(), newLines.begin(), newLines.end());
  // The empty piece after the last line end, as a file read back would give:
  // the sort leaves fewer than three lines as they are, so two towns without
  // it would stay unsorted.
  if (!lines.back().empty()) lines.emplace_back();
  Calcs::SortByColumn(lines, 1);
  added = static_cast<long>(newLines.size());
  std::string out;
  out.reserve(oldText.size() + newLines.size() * 44);
  std::string last;
  for (std::string& line : lines) {
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    if (line.empty()) continue;
    if (line.compare(0, TownCol::KeyLen, last, 0, TownCol::KeyLen) == 0) {
      --added;
      continue;
    }
    out += line;
    out += "\r\n";
    last = std::move(line);
  }
  added = std::max(0L, added);
  return out;
}

}  // namespace WebImport
