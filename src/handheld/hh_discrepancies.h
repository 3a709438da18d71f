#pragma once
// The discrepancy check of an HH file (hh_record.h) against the agency's
// database, before the file is handed in: for every line the web service is
// asked for the database values of the line's PID, and each problem found goes
// into a report beside the HH file.
//
// Request: GET /CORS-Proxy/neighbors41/discrep_for_one?PID=<field 1>, through
// modIntData::GetInternetData (up to five attempts, login on demand).
//
// Reply: an HTML table, one row per database item. The reply is upper-cased
// and split on "<TR>"; each piece after the first is a row, split on "<TD>":
// the second piece is the item's name, the third its value, both without their
// table markup (Calcs::StripHtmlTags), without line breaks (a lone LF or CR
// goes as a CR LF pair does: a page written with LF line ends reads the same)
// and without the blanks and tabs around them; "NULL" is the empty value. A
// row of fewer than three pieces (a <TH> heading row) is passed over. Items
// read (any other is ignored):
//
//   UID           the database's identifier, "0" when the PID is not held
//   DESIGNATION   compared with field 2, exactly (case and blanks count)
//   NAD 83 LAT    hemisphere letter and packed latitude, decimals of seconds
//   NAD 83 LON    hemisphere letter and packed longitude
//
// Report: "PID              PROBLEM", an empty line, then the problem lines in
// the order of the HH lines and, within a line, of the reply's rows; every line
// ends with CR LF:
//
//   AB1234 - Invalid PID                field 1 no PID, or fewer than 5 fields
//   AB1234 - PID not found in DB.       UID 0; nothing more for the line
//   AB1234 - No DB values in the reply. no UID row: the reply holds no record,
//                                       and its other rows are not read
//   AB1234 HH quality equal to or ...   a detail: PID column (columns 1-7)
//          HH 83 longitude (...) ...    then the message from column 8; the
//                                       PID stands on the line's first detail
//
// Details, by row:
//   DESIGNATION  differs:  "HH designation (" f2 ") does not match DB value (" v ")"
//   NAD 83 LAT   quality:  the value has at least the decimals of seconds the
//                          HH quality gives (2 for HH1, 1 for anything else):
//                          "HH quality equal to or less than DB quality."
//                latitude: field 3 and the value, each without its first
//                          character (the hemisphere letter), differ by more
//                          than 10 arc seconds:
//                          "HH 83 latitude (" f3 ") is more that 10 seconds different from DB (" v ")"
//   NAD 83 LON   quality as for the latitude, only while the line has no
//                detail yet; then the longitude as the latitude, with field 4
// Positions in different hemispheres differ, and so does one that does not
// read as a packed angle (on either side): it cannot be shown to agree.
//
// Empty HH lines are passed over. A request that fails stops the check with
// its error text; nothing of the report is kept then.
//
// Standard library only; the HTTP client and the login reach the check
// through the web fetch's Client and Host (webimport/web_fetch.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "webimport/web_fetch.h"

namespace modVornex {

inline const std::string kDiscrepancyPath = "/CORS-Proxy/neighbors41/discrep_for_one";
inline const std::string kDiscrepancyReportExtension = ".rpt";
inline const std::string kDiscrepancyHeader = "PID              PROBLEM";

// Column of a detail line's message (1-based); the PID column is before it.
inline constexpr int kDiscrepancyMessageColumn = 8;
// Positions closer than this agree (arc seconds).
inline constexpr double kDiscrepancyTolerance = 10.0;

// Item names of the reply's rows.
namespace DiscrepItem {
inline const std::string Uid = "UID";
inline const std::string Designation = "DESIGNATION";
inline const std::string Lat = "NAD 83 LAT";
inline const std::string Lon = "NAD 83 LON";
}  // namespace DiscrepItem
inline const std::string kUidNotFound = "0";

// Problem texts.
inline const std::string kNotCheckable = " - Invalid PID";
inline const std::string kNotInDatabase = " - PID not found in DB.";
inline const std::string kNoDbValues = " - No DB values in the reply.";
inline const std::string kQualityProblem = "HH quality equal to or less than DB quality.";

// The report beside an HH file: its path without the extension, then ".rpt"
// (work/pos_hh.txt gives work/pos_hh.rpt; an HH file "x.rpt" gives itself,
// which the command refuses).
std::string DiscrepancyReportName(std::string_view hhFile);

// The request for one PID.
WebImport::Request DiscrepancyRequest(std::string_view pid);

// One row of a reply: its item name and value (upper case, without markup).
struct DiscrepancyRow {
  std::string Item;
  std::string Value;
  bool operator==(const DiscrepancyRow&) const = default;
};

// The rows of a reply with at least three pieces, in order.
std::vector<DiscrepancyRow> DiscrepancyRows(std::string_view reply);

// The problem lines (each with CR LF) of one checkable HH line, split into
// fields (at least five, field 1 a valid PID), against the rows of its reply.
std::string HHLineProblems(const std::vector<std::string>& fields, const std::vector<DiscrepancyRow>& rows);

// The outcome of a check.
struct DiscrepancyCheck {
  std::string Report;  // header, empty line and the problem lines
  long Requests = 0;   // PIDs asked for
  // Not empty: a request failed with this error text and the check stopped;
  // Report is then incomplete and must not be written.
  std::string ErrMsg;
};

// Checks the lines of an HH file (hh bytes, lines as HHFileLines reads them).
// onLine is called once for every line, empty ones included, before it is
// checked.
DiscrepancyCheck CheckHHDiscrepancies(std::string_view hh, WebImport::Fetch& fetch,
                                      const std::function<void()>& onLine = {});

}  // namespace modVornex
