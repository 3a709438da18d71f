// The CORS and town tables of the web service and the towns list Towns.txt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "webimport/city_tables.h"

using namespace WebImport;

TEST(CorsTable, RowsOfTheUpperCasedReplyAtLineStartsWithValidPidsOnce) {
  const std::string reply =
      "<html>\r\n"
      "<table>\r\n"
      "<tr><th>PID</th></tr>\r\n"
      "<tr><td>ab1234</td></tr>\r\n"
      " <TR><TD>CD5678</TD></TR>\r\n"       // blanks before it: no row
      "<TR><TD>EF9012</TD></TR>\r\n"
      "<TR><TD>AB1234</TD></TR>\r\n"        // again
      "<TR><TD>GH12X4</TD></TR>\r\n"        // no PID
      "<TR><TD>JK3456</TD></TR>\n"          // a lone LF joins it to the next line
      "<TR><TD>LM7890</TD></TR>\r\n"
      "<TR><TD>NP1111</TD><TD>x</TD></TR>\r\n"
      "<TR><TD>QR2222</TD></TR>";           // no final line end
  EXPECT_EQ(CorsPids(reply), (std::vector<std::string>{"AB1234", "EF9012", "QR2222"}));
  EXPECT_TRUE(CorsPids("<html>\r\n<table></table>\r\n</html>\r\n").empty());
  EXPECT_EQ(CorsListRequest("MD").Target(), "/CORS-Proxy/get_cities/corspid?st=MD");
  EXPECT_EQ(CorsLimitMessage(1200), "1200 CORS stations found.\r\nOnly the first 1000 are updated.");
}

TEST(TownTable, RowsBecomeTownLines) {
  const std::string reply =
      "<html><body><table>\r\n"
      "<TR><TH>NAME</TH><TH>LAT</TH><TH>LON</TH></TR>\r\n"
      "<TR><TD>Frederick</TD><TD>N392452</TD><TD>W0772438</TD></TR>\r\n"
      "   <tr><td>Mount Airy</td><td>N392234</td><td>W0770915</td><td>extra</td></tr>\r\n"
      "<TR><TD>Braddock Heights and Jefferson Area</TD><TD>N392443</TD><TD>W0773000</TD></TR>\r\n"
      "</table></body></html>\r\n";
  std::vector<std::string> lines;
  std::string err;
  ASSERT_TRUE(TownLines(reply, lines, err)) << err;
  EXPECT_EQ(err, "");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "FREDERICK" + std::string(20, ' ') + "3924520772438");
  EXPECT_EQ(lines[1], "MOUNT AIRY" + std::string(19, ' ') + "3922340770915");
  // A name over 29 characters is cut to 29: the positions keep their columns.
  EXPECT_EQ(lines[2], "BRADDOCK HEIGHTS AND JEFFERSO3924430773000");
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 42u);
  EXPECT_EQ(TownsListRequest("MD").Target(), "/CORS-Proxy/get_cities/stcity?ST=MD");
}

TEST(TownTable, ARowNotUnderstoodAddsNothing) {
  const char* const rows[] = {
      "<TR><TD>Frederick</TD><TD>N392452</TD></TR>",                 // two fields
      "<TR><TD>Frederick</TD><TD>N39245</TD><TD>W0772438</TD></TR>",  // short latitude
      "<TR><TD>Frederick</TD><TD>N392452</TD><TD>W772438</TD></TR>",  // short longitude
      "<TR><TD>Frederick</TD><TD>N39 452</TD><TD>W0772438</TD></TR>",
      "<TR><TD>Frederick</TD><TD>392452</TD><TD>0772438</TD></TR>",   // no hemisphere letters
  };
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    std::vector<std::string> lines;
    std::string err;
    const std::string reply = "<TR><TD>Middletown</TD><TD>N392637</TD><TD>W0773259</TD></TR>\r\n  " + std::string(row) + "\r\n";
    EXPECT_FALSE(TownLines(reply, lines, err));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(err, "Town row not understood: " + Text::UCase(row));
  }
}

TEST(TownsList, SortedWithoutEmptyLinesOrRepeatsOfTheFirst32Characters) {
  auto town = [](const std::string& name, const std::string& position) { return Text::PadRight(name, 29) + position; };
  const std::string old = Text::JoinLinesCrLf({town("DOVER", "3909280753129"), "", town("ANNAPOLIS", "3858420763004")});
  const std::vector<std::string> added = {
      town("FREDERICK", "3924520772438"),
      town("ANNAPOLIS", "3858420763004"),  // already there
      town("FREDERICK", "3924590772438"),  // latitude differs in the seconds only: the same town
      town("FREDERICK", "3934520772438"),  // another tens digit of the minutes: another town
  };
  long count = -1;
  const std::string merged = MergeTowns(old, added, count);
  EXPECT_EQ(merged, Text::JoinLinesCrLf({town("ANNAPOLIS", "3858420763004"), town("DOVER", "3909280753129"),
                                         town("FREDERICK", "3924520772438"), town("FREDERICK", "3934520772438")}));
  EXPECT_EQ(count, 2);
  // The same again adds nothing.
  EXPECT_EQ(MergeTowns(merged, added, count), merged);
  EXPECT_EQ(count, 0);
  // Repeats already in the file lower the count, never below 0; stray line
  // feeds go; an old file without a final line end loses no line.
  const std::string twice = town("DOVER", "3909280753129") + "\r\n" + town("DOVER", "3909280753129") + "\r\n" +
                            town("DOVER", "3909280753129") + "\n\r\n" + town("ELKTON", "3936270754959");
  EXPECT_EQ(MergeTowns(twice, {town("EASTON", "3846280760433")}, count),
            Text::JoinLinesCrLf({town("DOVER", "3909280753129"), town("EASTON", "3846280760433"),
                                 town("ELKTON", "3936270754959")}));
  EXPECT_EQ(count, 0);
  // No file yet; two towns are sorted too.
  EXPECT_EQ(MergeTowns("", {town("EASTON", "3846280760433")}, count), town("EASTON", "3846280760433") + "\r\n");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(MergeTowns(town("ELKTON", "3936270754959"), {town("EASTON", "3846280760433")}, count),
            Text::JoinLinesCrLf({town("EASTON", "3846280760433"), town("ELKTON", "3936270754959")}));
}

TEST(TownTable, AStrayLineBreakInANameIsDropped) {
  std::vector<std::string> lines;
  std::string err;
  ASSERT_TRUE(TownLines("<TR><TD>New\rMar\nket</TD><TD>N392257</TD><TD>W0771609</TD></TR>\r\n", lines, err));
  EXPECT_EQ(lines, std::vector<std::string>{"NEWMARKET" + std::string(20, ' ') + "3922570771609"});
}
