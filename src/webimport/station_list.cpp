/*
 * Builds the requests for the three kinds of station list and turns a reply into the PIDs to
 * fetch. A reply is scanned with the row test of its kind, and each accepted row becomes a
 * fixed-column item string. The selection later reads the PID and order codes back out of that
 * string and compares them with the open datasheet file, so RowCol and ItemCol must change
 * together.
 */
#include "webimport/station_list.h"

#include "common/text.h"
#include "datasheet/datasheet_parser.h"
#include "datasheet/datasheet_store.h"
#include "geodesy/calcs.h"

namespace WebImport {

namespace {
// col is 1-based and must be at least 1, as column 0 would index outside the text. A column past
// the end reads as a blank: column 14 of a 10-character line gives ' '.
char CharAt(std::string_view s, int col) {
  return static_cast<std::size_t>(col) <= s.size() ? s[static_cast<std::size_t>(col) - 1] : ' ';
}

// The items of the rows that pass isRow and hold a valid PID, in reply order.
template <typename IsRow>
std::vector<std::string> StationItems(std::string_view reply, IsRow isRow) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // The bound includes reply.size(), so a reply that ends in LF yields one last empty line. There
  // find gives npos and the break ends the loop.
  while (start <= reply.size()) {
    const std::size_t lf = reply.find('\n', start);
    const std::string_view line = reply.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    if (isRow(line) && WriteDesc::IsValidPid(ReadRow(line).Pid)) items.push_back(StationItem(line));
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return items;
}
}  // namespace

Request CountyListRequest(const std::string& state, const std::string& fips, const std::string& code) {
  return {kMarkListPath, {{"1", "COUNTY"}, {"2", state}, {"3", fips}, {"4", code}}};
}

Request ProjectListRequest(const std::string& projectId, const std::string& code) {
  return {kMarkListPath, {{"1", "PROJECT"}, {"2", projectId}, {"3", "N"}, {"4", code}}};
}

// The position takes keys 2 and 3, so the code moves to key 5 here, while the other two requests
// send it as key 4.
Request RadiusListRequest(const std::string& latitude, const std::string& longitude, const std::string& radius,
                          const std::string& code) {
  return {kMarkListPath, {{"1", "RADIUS"}, {"2", latitude}, {"3", longitude}, {"4", radius}, {"5", code}}};
}

std::string_view RowText(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool IsCountyRow(std::string_view line) {
  // substr shortens the count at the end of the text, so a line shorter than the marker compares
  // unequal instead of throwing.
  return RowText(line).substr(0, kCountyRowMarker.size()) == kCountyRowMarker;
}

bool IsProjectRow(std::string_view line) {
  return Text::Mid(RowText(line), RowCol::ProjectFlag, RowCol::ProjectFlagLen) == kProjectRowMarker;
}

bool IsRadiusRow(std::string_view line) { return !line.empty() && line.front() == '|'; }

MarkListRow ReadRow(std::string_view line) {
  line = RowText(line);
  MarkListRow r;
  r.Pid = Text::PadRight(Text::Mid(line, RowCol::Pid, RowCol::PidLen), RowCol::PidLen);
  r.HOrder = CharAt(line, RowCol::HOrder);
  r.VOrder = CharAt(line, RowCol::VOrder);
  r.Designation = Text::RTrim(Text::Mid(line, RowCol::Designation, RowCol::DesignationLen));
  return r;
}

std::string StationItem(std::string_view line) {
  line = RowText(line);
  // The padding to 11 characters keeps the later positions fixed for short rows. An item position
  // is the row column minus 6: the order codes move from 14 and 16 to 8 and 10, and the
  // designation starts at 13.
  return Text::PadRight(Text::Mid(line, RowCol::Item, RowCol::ItemLen), RowCol::ItemLen) + " " +
         Text::Mid(line, RowCol::Designation, RowCol::DesignationLen);
}

std::string ItemPid(std::string_view item) { return Text::Mid(item, ItemCol::Pid, ItemCol::PidLen); }
char ItemHOrder(std::string_view item) { return CharAt(item, ItemCol::HOrder); }
char ItemVOrder(std::string_view item) { return CharAt(item, ItemCol::VOrder); }

std::vector<std::string> CountyStationItems(std::string_view reply) { return StationItems(reply, IsCountyRow); }
std::vector<std::string> ProjectStationItems(std::string_view reply) { return StationItems(reply, IsProjectRow); }
std::vector<std::string> RadiusStationItems(std::string_view reply) { return StationItems(reply, IsRadiusRow); }

bool StationNeedsUpdate(char webH, char webV, char localH, char localV) {
  // Each half fails only for "." on the web against a nonblank local code. webH '.' with localH
  // '1' gives false, even if the vertical order is new.
  return (webH != '.' || localH == ' ') && (webV != '.' || localV == ' ');
}

Selection SelectStations(const std::vector<std::string>& items) {
  Selection s;
  // Repeats are not removed: a PID that stands in two items is looked up twice and adds twice to
  // the list or to the skipped count.
  for (const std::string& item : items) {
    const std::string pid = ItemPid(item);
    std::string localH, localV, ignored;  // "Pid Not Found!" for a mark new to the file
    modVornex::GetOrders(pid, localH, localV, ignored);
    // An empty order text must not be indexed for a code, so it becomes a blank. With both local
    // codes blank the station is taken whatever the web codes are.
    const char h = localH.empty() ? ' ' : localH[0], v = localV.empty() ? ' ' : localV[0];
    if (StationNeedsUpdate(ItemHOrder(item), ItemVOrder(item), h, v))
      s.pids.push_back(pid);
    else
      ++s.skipped;
  }
  return s;
}

std::string FewerStationsMessage(long count) {
  return " " + std::to_string(count) + " stations found.\r\nSelect fewer stations!";
}

std::string ContinueQuestion(long count) { return " " + std::to_string(count) + " stations found.\r\nContinue?"; }

std::string CheckRadiusEntry(const std::string& latitude, const std::string& longitude, const std::string& radius) {
  // The hemisphere letter is the first character; the figures follow it.
  if (!Calcs::ValidDmsStr(Text::Mid(latitude, 2), 90)) return kInvalidLatitude;
  if (!Calcs::ValidDmsStr(Text::Mid(longitude, 2), 360)) return kInvalidLongitude;
  // The limit itself is allowed: 20 passes, 20.5 gives kInvalidRadius.
  if (Text::Val(radius) > kMaxRadius) return kInvalidRadius;
  return {};
}

}  // namespace WebImport
