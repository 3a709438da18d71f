#pragma once
// Station lists of the web service (/cgi-bin/get_mark_list.prl) and the
// selection of the stations worth fetching.
//
// A station-list reply is split at LF; each line may end with the CR of a
// CR LF, which is not part of the row. A row (MarkListRow) has fixed 1-based
// columns:
//
//   1-6    "|....|" in every station row of a COUNTY reply
//   7-12   PID
//   14     horizontal order code ("." = the agency has no horizontal order)
//   16     vertical order code ("." = none)
//   29-30  "|N" in every station row of a PROJECT reply
//   52-81  designation (up to 30 characters)
//
// The three kinds of list tell their rows from headings, rules and texts so:
//   COUNTY   columns 1-6 "|....|"
//   PROJECT  columns 29-30 "|N"
//   RADIUS   column 1 "|" (its heading "|....|PID ..." and its rules "|----"
//            have no PID)
// and in each a row is offered only when columns 7-12 hold a valid PID.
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

#include "webimport/web_fetch.h"

namespace WebImport {

namespace RowCol {
inline constexpr int Marker = 1, MarkerLen = 6;
inline constexpr int Pid = 7, PidLen = 6;
inline constexpr int HOrder = 14;
inline constexpr int VOrder = 16;
inline constexpr int ProjectFlag = 29, ProjectFlagLen = 2;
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
inline const std::string kProjectRowMarker = "|N";
inline const std::string kMarkListPath = "/cgi-bin/get_mark_list.prl";

// The station-list requests. code: the ControlTypeCode of the type-of-control
// dialog. The values go as given (the client percent-encodes them).
Request CountyListRequest(const std::string& state, const std::string& fips, const std::string& code);
// Key 3 is always "N".
Request ProjectListRequest(const std::string& projectId, const std::string& code);
Request RadiusListRequest(const std::string& latitude, const std::string& longitude, const std::string& radius,
                          const std::string& code);

struct MarkListRow {
  std::string Pid;          // columns 7-12, blank-filled
  char HOrder = ' ';        // column 14
  char VOrder = ' ';        // column 16
  std::string Designation;  // columns 52-81 without trailing blanks
};

// The line without the CR of its CR LF.
std::string_view RowText(std::string_view line);
// The row tests of the three kinds of list (the PID is tested apart).
bool IsCountyRow(std::string_view line);   // columns 1-6 "|....|"
bool IsProjectRow(std::string_view line);  // columns 29-30 "|N"
bool IsRadiusRow(std::string_view line);   // column 1 "|"

MarkListRow ReadRow(std::string_view line);
std::string StationItem(std::string_view line);

// The fields of a station item.
std::string ItemPid(std::string_view item);
char ItemHOrder(std::string_view item);
char ItemVOrder(std::string_view item);

// The station items of a reply (split at LF) in reply order: one per row of
// its kind whose PID (columns 7-12) is a valid PID; other rows are not offered.
// Nothing is sorted or de-duplicated.
std::vector<std::string> CountyStationItems(std::string_view reply);
std::vector<std::string> ProjectStationItems(std::string_view reply);
std::vector<std::string> RadiusStationItems(std::string_view reply);

// Whether a station is to be fetched: False when the web lacks an order,
// horizontal or vertical, that the local datasheet has ("." on the web, a code
// other than blank locally).
bool StationNeedsUpdate(char webH, char webV, char localH, char localV);

// The selection of the county, project and radius updates: for each station
// item in order, the local order codes of its PID in the open datasheet file
// (modVornex::GetOrders; blanks for a PID the file lacks) against the item's
// web codes. A station that needs an update gives its PID, one that does not
// is counted as skipped.
struct Selection {
  std::vector<std::string> pids;
  long skipped = 0;
  long Count() const { return static_cast<long>(pids.size()); }
};
Selection SelectStations(const std::vector<std::string>& items);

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

// The position entry of the radius search: the latitude and longitude texts
// start with their hemisphere letter (never tested), followed by packed
// degrees, minutes and seconds (Calcs::ValidDmsStr with the limits 90 and
// 360; nothing after the letter counts as 0); the radius in miles may be at
// most kMaxRadius (its numeric value; an empty text is 0). The error text of
// the first entry that fails, empty when all pass.
inline constexpr double kMaxRadius = 20;
inline const std::string kInvalidLatitude = "Invalid latitude!";
inline const std::string kInvalidLongitude = "Invalid longitude!";
inline const std::string kInvalidRadius = "Invalid Radius!";
std::string CheckRadiusEntry(const std::string& latitude, const std::string& longitude, const std::string& radius);

}  // namespace WebImport
