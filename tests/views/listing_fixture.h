/*
 * Supplies one small index and builds the expected report texts from it, taking each row from
 * ListingRow itself, so the row layout needs its own check against literal text.
 */
#pragma once
// The index and the expected texts that the listing-report tests share.
#include <string>
#include <vector>

#include "core/index_lines.h"
#include "views/listing_reports.h"

namespace listingtest {

using viewtest::EndLine;
using viewtest::MarkLine;

inline const std::string kHeader = "Station                         PID     County";

// The three marks named alpha differ in case, county or PID, and one designation starts with a
// blank, so a change in the sort order shows.
inline std::vector<std::string> Index() {
  return {
      MarkLine("AB0001", "TOWER", "ADAMS", {{112, "Y"}, {121, "2020"}, {126, "G"}, {128, "ORV"}}),
      MarkLine("AB0002", "ALPHA", "ADAMS", {{10, "P"}, {21, "1"}, {114, "Y"}, {121, "2010"}, {126, "N"}, {128, "ORV"}}),
      MarkLine("AB0003", "alpha", "ARAPAHOE", {{10, "P"}, {121, "2014"}, {126, "S"}, {128, "CO"}}),
      MarkLine("AB0004", " BLANKFIRST", "ADAMS", {{126, "P"}, {128, "ORV"}}),
      MarkLine("AB0005", "ALPHA", "ADAMS", {{121, "2015"}, {126, "N"}, {128, "BOATSQ"}}),
      EndLine(),
      "",
  };
}

inline std::string Row(const std::string& desig, const std::string& pid, const std::string& county) {
  return ListingReports::ListingRow(MarkLine(pid, desig, county));
}

// The line end stands before each row, so the text has none after its last row.
inline std::string Text(const std::string& title, const std::vector<std::string>& rows) {
  std::string t = title + "\r\n\r\n" + kHeader + "\r\n";
  for (const auto& r : rows) t += "\r\n" + r;
  return t;
}

}  // namespace listingtest
