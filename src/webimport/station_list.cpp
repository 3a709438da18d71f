#include "webimport/station_list.h"

#include "common/text.h"
#include "datasheet/datasheet_parser.h"

namespace WebImport {

namespace {
char CharAt(std::string_view s, int col) {
  return static_cast<std::size_t>(col) <= s.size() ? s[static_cast<std::size_t>(col) - 1] : ' ';
}
}  // namespace

std::string_view RowText(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool IsCountyRow(std::string_view line) {
  return RowText(line).substr(0, kCountyRowMarker.size()) == kCountyRowMarker;
}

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
  return Text::PadRight(Text::Mid(line, RowCol::Item, RowCol::ItemLen), RowCol::ItemLen) + " " +
         Text::Mid(line, RowCol::Designation, RowCol::DesignationLen);
}

std::string ItemPid(std::string_view item) { return Text::Mid(item, ItemCol::Pid, ItemCol::PidLen); }
char ItemHOrder(std::string_view item) { return CharAt(item, ItemCol::HOrder); }
char ItemVOrder(std::string_view item) { return CharAt(item, ItemCol::VOrder); }

std::vector<std::string> CountyStationItems(std::string_view reply) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= reply.size()) {
    const std::size_t lf = reply.find('\n', start);
    const std::string_view line = reply.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    if (IsCountyRow(line) && WriteDesc::IsValidPid(ReadRow(line).Pid)) items.push_back(StationItem(line));
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return items;
}

bool StationNeedsUpdate(char webH, char webV, char localH, char localV) {
  return (webH != '.' || localH == ' ') && (webV != '.' || localV == ' ');
}

std::string FewerStationsMessage(long count) {
  return " " + std::to_string(count) + " stations found.\r\nSelect fewer stations!";
}

std::string ContinueQuestion(long count) { return " " + std::to_string(count) + " stations found.\r\nContinue?"; }

}  // namespace WebImport
