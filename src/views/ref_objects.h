#pragma once
// Positions of reference objects: from one station's datasheet and the mark
// index, the report of its reference objects (table rows sorted by azimuth,
// completed with the index marks near the station and the landmarks around it),
// the geodetic positions of its reference marks and the distances between them.
// Datasheet text and index lines in, report text out. Standard library only.
#include <string>
#include <vector>

namespace RefObjects {

// Picker rows (modVornex::PickListItem) for every mark line with a horizontal
// order code, in index order.
std::vector<std::string> HorizontalPickRows(const std::vector<std::string>& indexLines);

// A row of the datasheet's table of reference objects: columns 8-9 "| " and
// columns 13-15 not all blanks.
bool IsRefObjectRow(const std::string& line);

// The station position of a datasheet's position line
// (WriteDesc::ReadPositionLine). Latitude positive north, longitude positive
// west, radians; the hemisphere letters S and E give negative values. The
// texts are the latitude and longitude as they stand. Not found for any other line.
struct StationPosition {
  bool found = false;
  double lat = 0.0, lon = 0.0;
  std::string latText, lonText;
};
StationPosition StationPositionOf(const std::string& line);

// What an index mark at distance d (metres) from the station adds to the
// table: a near-mark row when d (to the millimetre shown) is above 1 and below
// 1000, a landmark row (modVornex::IsLandmark) when it is at least 1000 and
// below 10000, otherwise nothing ("").
// azimuth in radians from the station to the mark.
std::string IndexMarkRow(const std::string& stationPid, const std::string& indexLine,
                         double azimuth, double d);

// The reference-mark number of a designation: the number that follows its
// first "RM" and a blank ("X RM 1 1934" is 1; "RM2" without the blank is 0);
// the whole number right after "RM " rounded halves to even. ok is false when
// the number lies outside 0 to 10.
int RefMarkNumber(const std::string& designation, bool& ok);

// The whole report for one station (PID and designation as picked) from its
// datasheet text (CR LF lines; may be empty) and the index lines. ErrMsg is
// empty on success; a reference-mark number outside 0 to 10 fails and gives
// no report.
std::string BuildReport(const std::string& stationPid, const std::string& stationDesig,
                        const std::string& datasheetText,
                        const std::vector<std::string>& indexLines, std::string& ErrMsg);

}  // namespace RefObjects
