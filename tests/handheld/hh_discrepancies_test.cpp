// The rules of the HH discrepancy check: the rows read from a reply, the
// problem lines of one HH line, and the report's name. The whole check over
// the loopback web service is in ui/hh_discrepancies_test.cpp.
#include "handheld/hh_discrepancies.h"

#include <gtest/gtest.h>

#include "handheld/hh_record.h"

namespace {

using modVornex::DiscrepancyRow;
using Rows = std::vector<DiscrepancyRow>;

// The whole vector is compared in each case, so the order of the rows, their number and the item
// names count as much as the values. Replies with no table and empty replies give no rows at all,
// which HHLineProblems then reports as a reply without DB values.
TEST(DiscrepancyRows, ItemAndValueOfEachTableRow) {
  struct Case {
    const char* name;
    std::string reply;
    Rows rows;
  };
  // A row opens at its TR tag, and closing tags are not required: the X row of the second case has
  // no closing TR and still gives a row. NULL becomes the empty value only when it is the whole
  // cell, so NULLS stays. Of the text-before-a-row case only UID 7 survives; the UID 0 in front of
  // it would otherwise read as "not in the database".
  const Case cases[] = {
      {"upper-cased, markup and blanks removed",
       "<html><table>\r\n<tr><td>Uid</td><td> 24680 </td></tr>\r\n<tr><td>Designation</td><td>Smith 2</td></tr>\r\n"
       "</table></html>\r\n",
       {{"UID", "24680"}, {"DESIGNATION", "SMITH 2"}}},
      {"NULL is the empty value", "<TR><TD>POS SOURCE</TD><TD>NULL</TD></TR><TR><TD>X</TD><TD>NULLS</TD>",
       {{"POS SOURCE", ""}, {"X", "NULLS"}}},
      {"a heading row and a row of one cell are passed over",
       "<TR><TH>ITEM</TH><TH>VALUE</TH></TR><TR><TD>ALONE</TD></TR><TR><TD>UID</TD><TD>7</TD></TR>",
       {{"UID", "7"}}},
      {"text before the first row is no row", "<TD>UID</TD><TD>0</TD><TR><TD>UID</TD><TD>7</TD>", {{"UID", "7"}}},
      {"LF line ends and tabs around the cells", "<TR>\n<TD>UID</TD>\n<TD>0</TD>\n</TR>\n<TR><TD>\tA\t</TD><TD>\n</TD>",
       {{"UID", "0"}, {"A", ""}}},
      {"line breaks inside a cell go as CR LF does", "<TR><TD>DESIGNATION</TD><TD>OAK\r\n3\nA\rB</TD>",
       {{"DESIGNATION", "OAK3AB"}}},
      {"a third cell and more: the value is the third piece",
       "<TR><TD>NAD 83 LAT</TD><TD>N393015.1</TD><TD>EXTRA</TD></TR>", {{"NAD 83 LAT", "N393015.1"}}},
      {"no table", "Server is busy", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(modVornex::DiscrepancyRows(c.reply), c.rows) << c.name;
}

// One HH line is set against the rows of one reply, and the full report text is compared, so an
// empty expected report means that no check may speak.
TEST(HHLineProblems, DetailLinesOfOneHHLine) {
  // These rows agree with the HH line in designation and latitude. The longitude is 14.9 seconds
  // away from the first case's W0763030.0 (30.0 less 15.12345), and five decimals in the position
  // bring out the quality line.
  const Rows kExample = {{"UID", "24680"},
                         {"DESIGNATION", "SMITH 2"},
                         {"NAD 83 LAT", "N393015.12345"},
                         {"NAD 83 LON", "W0763015.12345"},
                         {"POS SOURCE", ""}};
  // The rows come in by value, so kExample and kPlain stay as they are and calls can be nested. An
  // item that is not among the rows adds none: the list comes back unchanged.
  const auto with = [](Rows rows, const std::string& item, const std::string& value) {
    for (DiscrepancyRow& r : rows)
      if (r.Item == item) r.Value = value;
    return rows;
  };
  struct Case {
    const char* name;
    std::string line;
    Rows rows;
    std::string report;
  };
  // The text has no PID of its own; each case puts it in front. Only the first problem line
  // carries the PID, and later ones start with seven blanks, the width of a six-character PID and
  // its blank.
  const std::string kQuality = "HH quality equal to or less than DB quality.\r\n";
  // Without decimals in the database position the quality line stays silent for HH1 and HH2 alike,
  // so cases built on these rows show the designation and distance checks alone.
  const Rows kPlain = with(with(kExample, "NAD 83 LAT", "N393015"), "NAD 83 LON", "W0763015");
  // The distance cases lie on both sides of 10 seconds: 26.0 less 15.1 is 10.9 and is reported, 25
  // less 15.1 is 9.9 and is not. For quality, one decimal in the database is enough against HH2
  // but not against HH1, which is reported at five. Longitude decimals alone give the quality line
  // in the lower-case hh1 case, but not once designation and latitude lines have been written.
  // Rows are taken in order: UID 0 ends the work, yet what earlier rows reported is kept.
  const Case cases[] = {
      {"the example", "AB1234|SMITH 2|N393015.1|W0763030.0|HH2|VIRARA", kExample,
       "AB1234 " + kQuality +
           "       HH 83 longitude (W0763030.0) is more that 10 seconds different from DB (W0763015.12345)\r\n"},
      {"five fields like six", "AB1234|SMITH 2|N393015.1|W0763030.0|HH2", kExample,
       "AB1234 " + kQuality +
           "       HH 83 longitude (W0763030.0) is more that 10 seconds different from DB (W0763015.12345)\r\n"},
      {"latitude 10.9 seconds off", "AB1234|SMITH 2|N393015.1|W0763015.0|HH2", with(kPlain, "NAD 83 LAT", "N393026.0"),
       "AB1234 " + kQuality +
           "       HH 83 latitude (N393015.1) is more that 10 seconds different from DB (N393026.0)\r\n"},
      {"latitude 9.9 seconds off", "AB1234|SMITH 2|N393015.1|W0763015.0|HH2", with(kPlain, "NAD 83 LAT", "N393025"),
       ""},
      {"longitude 10.9 seconds off, south and east alike", "AB1234|SMITH 2|S393015.1|E0763014.9|HH2",
       with(with(kPlain, "NAD 83 LAT", "S393015"), "NAD 83 LON", "E0763004"),
       "AB1234 HH 83 longitude (E0763014.9) is more that 10 seconds different from DB (E0763004)\r\n"},
      {"HH1 against 5 decimals", "AB1234|SMITH 2|N393015.12|W0763015.12|HH1", kExample, "AB1234 " + kQuality},
      {"HH1 against 1 decimal", "AB1234|SMITH 2|N393015.12|W0763015.12|HH1",
       with(with(kExample, "NAD 83 LAT", "N393015.1"), "NAD 83 LON", "W0763015.1"), ""},
      {"HH2 against 1 decimal", "AB1234|SMITH 2|N393015.1|W0763015.1|HH2",
       with(with(kExample, "NAD 83 LAT", "N393015.1"), "NAD 83 LON", "W0763015.1"), "AB1234 " + kQuality},
      {"another quality code counts as HH2", "AB1234|SMITH 2|N393015.1|W0763015.1|hh1",
       with(kPlain, "NAD 83 LON", "W0763015.1"), "AB1234 " + kQuality},
      {"no decimals in the database", "AB1234|SMITH 2|N393015.12|W0763015.12|HH1", kPlain, ""},
      {"a trailing blank in the designation", "AB1234|SMITH 2 |N393015.1|W0763015.1|HH2", kPlain,
       "AB1234 HH designation (SMITH 2 ) does not match DB value (SMITH 2)\r\n"},
      {"a designation in lower case", "AB1234|Smith 2|N393015.1|W0763015.1|HH2", kPlain,
       "AB1234 HH designation (Smith 2) does not match DB value (SMITH 2)\r\n"},
      {"designation and latitude: the PID once, no longitude quality",
       "AB1234|OAK 4|N393015.1|W0763015.1|HH2", with(with(kExample, "DESIGNATION", "OAK 3"), "NAD 83 LAT", "N393030"),
       "AB1234 HH designation (OAK 4) does not match DB value (OAK 3)\r\n"
       "       HH 83 latitude (N393015.1) is more that 10 seconds different from DB (N393030)\r\n"},
      {"not in the database: nothing after UID 0", "AB1234|SMITH 2|N393015.1|W0763030.0|HH2",
       with(kExample, "UID", "0"), "AB1234 - PID not found in DB.\r\n"},
      {"rows before UID 0 stay", "AB1234|OAK|N393015.1|W0763015.1|HH2",
       Rows{{"DESIGNATION", "ELM"}, {"UID", "0"}, {"DESIGNATION", "ASH"}},
       "AB1234 HH designation (OAK) does not match DB value (ELM)\r\nAB1234 - PID not found in DB.\r\n"},
      {"no UID row", "AB1234|SMITH 2|N393015.1|W0763030.0|HH2", Rows(kExample.begin() + 1, kExample.end()),
       "AB1234 - No DB values in the reply.\r\n"},
      {"no rows", "AB1234|SMITH 2|N393015.1|W0763030.0|HH2", Rows{}, "AB1234 - No DB values in the reply.\r\n"},
      {"an empty database position cannot agree", "AB1234|SMITH 2|N393015.1|W0763015.1|HH2",
       with(kPlain, "NAD 83 LAT", ""),
       "AB1234 HH 83 latitude (N393015.1) is more that 10 seconds different from DB ()\r\n"},
      {"nor an HH position that is no angle", "AB1234|SMITH 2|N39301X|W|HH2", with(kPlain, "NAD 83 LAT", ""),
       "AB1234 HH 83 latitude (N39301X) is more that 10 seconds different from DB ()\r\n"
       "       HH 83 longitude (W) is more that 10 seconds different from DB (W0763015)\r\n"},
      {"the other hemisphere", "AB1234|SMITH 2|N393015.1|E0763015.0|HH2", kPlain,
       "AB1234 HH 83 longitude (E0763015.0) is more that 10 seconds different from DB (W0763015)\r\n"},
      {"the hemisphere letter in any case", "AB1234|SMITH 2|n393015.1|w0763015.0|HH2", kPlain, ""},
      {"other items are ignored", "AB1234|SMITH 2|N393015.1|W0763015.1|HH2",
       Rows{{"UID", "1"}, {"POS QUALITY", "X"}, {"POS TECH", "Y"}, {"SOMETHING", "Z"}}, ""},
  };
  // The lines are given without CR LF, as HHFileLines would deliver them. The agency in field six
  // plays no part in the checks, so five fields must give the same report as six.
  for (const Case& c : cases)
    EXPECT_EQ(modVornex::HHLineProblems(modVornex::SplitHHLine(c.line), c.rows), c.report) << c.name;
}

// Only names and the request target are built here; nothing is sent and no file is written.
TEST(DiscrepancyReport, NameAndRequest) {
  EXPECT_EQ(modVornex::DiscrepancyReportName("/work/pos_hh.txt"), "/work/pos_hh.rpt");
  // The dot belongs to the directory, so it must not be taken as the start of an extension;
  // cutting there would put the report at /my.rpt.
  EXPECT_EQ(modVornex::DiscrepancyReportName("/my.work/pos"), "/my.work/pos.rpt");
  // Here the report's name equals the input's, so writing it would replace the HH file being
  // checked.
  EXPECT_EQ(modVornex::DiscrepancyReportName("/work/pos.rpt"), "/work/pos.rpt");  // refused by the command
  const WebImport::Request r = modVornex::DiscrepancyRequest("AB1234");
  // The PID goes in as the value of the query, so each HH line needs a request of its own.
  EXPECT_EQ(r.Target(), "/CORS-Proxy/neighbors41/discrep_for_one?PID=AB1234");
}

}  // namespace
