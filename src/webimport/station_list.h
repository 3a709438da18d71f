#pragma once
// Station lists of the web service (/cgi-bin/get_mark_list.prl) and the
// selection of the stations worth fetching.
//
// A station-list reply is split at LF; each line may end with the CR of a
// CR LF, which is not part of the row. A row (MarkListRow) has fixed 1-based
// columns:
//
//   1-6    "|....|" in every station row of a COUNTY reply (other replies tell
//          their rows apart by their own tests)
//   7-12   PID
//   14     horizontal order code ("." = the agency has no horizontal order)
//   16     vertical order code ("." = none)
//   52-81  designation (up to 30 characters)
//
// A row shorter than a column reads blanks there. The station item, the text
// of one entry of the station picker, is columns 7 to 17 (11 characters), one
// blank, and columns 52 to 81: in the item the PID stands at positions 1-6,
// the horizontal order code at 8 and the vertical one at 10.
//
// Standard library only.
#include <string>
#include <string_view>
#include <vector>

namespace WebImport {

namespace RowCol {
inline constexpr int Marker = 1, MarkerLen = 6;
inline constexpr int Pid = 7, PidLen = 6;
inline constexpr int HOrder = 14;
inline constexpr int VOrder = 16;
inline constexpr int Item = 7, ItemLen = 11;
inline constexpr int Designation = 52, DesignationLen = 30;
}  // namespace RowCol

// Positions (1-based) within a station item.
namespace ItemCol {
inline constexpr int Pid = 1, PidLen = 6;
inline constexpr int HOrder = 8;
inline constexpr int VOrder = 10;
}  // namespace ItemCol

inline const std::string kCountyRowMarker = "|....|";
inline const std::string kMarkListPath = "/cgi-bin/get_mark_list.prl";

struct MarkListRow {
  std::string Pid;          // columns 7-12, blank-filled
  char HOrder = ' ';        // column 14
  char VOrder = ' ';        // column 16
  std::string Designation;  // columns 52-81 without trailing blanks
};

// The line without the CR of its CR LF.
std::string_view RowText(std::string_view line);
// Columns 1-6 are the COUNTY row marker.
bool IsCountyRow(std::string_view line);
MarkListRow ReadRow(std::string_view line);
std::string StationItem(std::string_view line);

// The fields of a station item.
std::string ItemPid(std::string_view item);
char ItemHOrder(std::string_view item);
char ItemVOrder(std::string_view item);

// The station items of a COUNTY reply in reply order: one per row whose PID
// (columns 7-12) is a valid PID; other rows are not offered.
std::vector<std::string> CountyStationItems(std::string_view reply);

// Whether a station is to be fetched: False when the web lacks an order,
// horizontal or vertical, that the local datasheet has ("." on the web, a code
// other than blank locally).
bool StationNeedsUpdate(char webH, char webV, char localH, char localV);

// The station-count step.
inline constexpr long kMaxStations = 1000;
// " 1001 stations found." CR LF "Select fewer stations!" (by county and by radius).
std::string FewerStationsMessage(long count);
// "Over 1000 stations found." CR LF "Select a smaller project!" (by project).
inline const std::string kSmallerProjectMessage = "Over 1000 stations found.\r\nSelect a smaller project!";
inline const std::string kNoStationsFound = "No stations found!";
inline const std::string kNoStationsTitle = "Import From Internet";
inline const std::string kContinueTitle = "Get Descriptions from ORV";
// " 770 stations found." CR LF "Continue?"
std::string ContinueQuestion(long count);

}  // namespace WebImport
