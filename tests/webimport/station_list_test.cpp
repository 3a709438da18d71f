// Station-list rows, the station items of a county reply, the selection rule
// and the station-count texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webimport/station_list.h"

using namespace WebImport;

namespace {

// A county row: marker, PID, order codes in columns 14 and 16, designation from
// 52. Its item: columns 7-17, a blank, the designation.
std::string Row(const std::string& pid, char h, char v, const std::string& designation) {
  std::string r = "|....|" + pid + " " + h + " " + v;
  r.resize(51, ' ');
  return r + designation;
}

}  // namespace

TEST(MarkListRow, ReadsItsColumnsAndShortRowsAsBlanks) {
  struct Case {
    std::string line;
    std::string pid;
    char h, v;
    std::string designation, item;
  } cases[] = {
      {Row("AB1234", '1', '.', "WATER TANK"), "AB1234", '1', '.', "WATER TANK", "AB1234 1 .  WATER TANK"},
      // The CR of a CR LF is not part of the row.
      {Row("AB1234", '.', '2', "HILL 2") + "\r", "AB1234", '.', '2', "HILL 2", "AB1234 . 2  HILL 2"},
      // A designation of more than 30 characters is cut.
      {Row("AB1234", 'A', '1', std::string(35, 'X')), "AB1234", 'A', '1', std::string(30, 'X'),
       "AB1234 A 1  " + std::string(30, 'X')},
      // Short rows read blanks where they end.
      {"|....|AB12", "AB12  ", ' ', ' ', "", "AB12        "},
      {"|....|AB1234 1", "AB1234", '1', ' ', "", "AB1234 1    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const MarkListRow r = ReadRow(c.line);
    EXPECT_EQ(r.Pid, c.pid);
    EXPECT_EQ(r.HOrder, c.h);
    EXPECT_EQ(r.VOrder, c.v);
    EXPECT_EQ(r.Designation, c.designation);
    const std::string item = StationItem(c.line);
    EXPECT_EQ(item, c.item);
    EXPECT_EQ(ItemPid(item), c.pid.substr(0, 6));
    EXPECT_EQ(ItemHOrder(item), c.h);
    EXPECT_EQ(ItemVOrder(item), c.v);
  }
}

TEST(MarkListRow, CountyRepliesOfferOnlyMarkedRowsWithValidPids) {
  const std::string reply = "<HTML><PRE>\n"
                            " |....| heading\n" +
                            Row("AB0001", '1', '1', "FIRST") + "\r\n" +
                            Row("ab0002", '1', '1', "LOWER CASE") + "\n" +  // not a valid PID
                            Row("AB00X3", '1', '1', "LETTER") + "\n" +
                            "|....|\n"
                            "|...|AB0004 1 1\n" +
                            Row("ZZ9999", '.', '.', "LAST");  // no final line end
  const std::vector<std::string> items = CountyStationItems(reply);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], "AB0001 1 1  FIRST");
  EXPECT_EQ(items[1], "ZZ9999 . .  LAST");
  EXPECT_TRUE(CountyStationItems("no rows at all\n").empty());
}

TEST(StationNeedsUpdate, SkipsAStationWhoseWebDatasheetLacksALocalOrder) {
  struct Case {
    char webH, webV, localH, localV;
    bool fetch;
  } cases[] = {
      {'1', '2', ' ', ' ', true},   // not in the file
      {'.', '.', ' ', ' ', true},   // no orders anywhere
      {'.', '1', '2', ' ', false},  // the web lacks the local horizontal order
      {'1', '.', ' ', '1', false},  // ... the local vertical order
      {'.', '.', '1', '1', false},
      {'1', '2', '1', '2', true},
      {'.', '2', ' ', '2', true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StationNeedsUpdate(c.webH, c.webV, c.localH, c.localV), c.fetch)
        << c.webH << c.webV << "|" << c.localH << c.localV;
}

TEST(StationCount, Texts) {
  EXPECT_EQ(FewerStationsMessage(1001), " 1001 stations found.\r\nSelect fewer stations!");
  EXPECT_EQ(ContinueQuestion(770), " 770 stations found.\r\nContinue?");
}

TEST(MarkListRow, ProjectRepliesOfferOnlyPidRowsFlaggedN) {
  // A project row: "|N" in columns 29-30, otherwise the county columns.
  auto row = [](const std::string& start, const std::string& flag, const std::string& designation) {
    std::string r = start;
    r.resize(28, ' ');
    r += flag + "| 39 24 12";
    r.resize(51, ' ');
    return r + designation;
  };
  const std::string reply = "<PRE>\n"
                            " Project L26500\n" +
                            row("  SEQ PID    H V", "|N", "DESIGNATION") + "\n" +  // a heading: no PID
                            " -------------------------------------------------\n" +
                            row(" 0001 AB0001 1 2", "|N", "FIRST") + "\r\n" +
                            row(" 0002 AB0002 1 2", "|Y", "OTHER FLAG") + "\n" +
                            row(" 0003 AB0003 . 2", "|N", "THIRD") + "\n" +
                            row(" 0004 ab0004 . 2", "|N", "LOWER CASE") + "\n" +
                            "|N\n"
                            " 0005 AB0005 1 2            |N";  // short, no final line end
  const std::vector<std::string> items = ProjectStationItems(reply);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], "AB0001 1 2  FIRST");
  EXPECT_EQ(items[1], "AB0003 . 2  THIRD");
  EXPECT_EQ(items[2], "AB0005 1 2  ");
  // The county marker alone makes no project row.
  EXPECT_TRUE(ProjectStationItems("|....|AB0001 1 1\n").empty());
}

TEST(MarkListRow, RadiusRepliesOfferEveryPidRowAPBeginningOneToo) {
  auto row = [](const std::string& start, const std::string& designation) {
    std::string r = start;
    r.resize(51, ' ');
    return r + designation;
  };
  const std::string reply = "<PRE>\r\n"
                            " Stations within the radius\r\n"
                            "|....|PID    H V  LATITUDE     LONGITUDE        DESIGNATION\r\n"
                            "|----|------|-|-|------------|------\r\n" +
                            row("| 0.7|AB0001 1 2 39 25 19.8  077 15 38.1", "FIRST") + "\r\n" +
                            row("| 1.8|PA0002 . 2 39 23 30.9  077 14 24.8", "P FIRST") + "\r\n" +
                            row(" 1.9 |AB0003 1 2", "NO BAR FIRST") + "\r\n" +
                            row("| 2.0|AB00X4 1 2", "NOT A PID") + "\r\n"
                            "|----|------|-|-|------------|------\r\n"
                            "</PRE>\r\n";
  const std::vector<std::string> items = RadiusStationItems(reply);
  ASSERT_EQ(items.size(), 2u);
  // No CR stays in an item.
  EXPECT_EQ(items[0], "AB0001 1 2  FIRST");
  EXPECT_EQ(items[1], "PA0002 . 2  P FIRST");
}

TEST(StationLists, Requests) {
  EXPECT_EQ(CountyListRequest("MD", "021", "X-0-0").Target(), "/cgi-bin/get_mark_list.prl?1=COUNTY&2=MD&3=021&4=X-0-0");
  EXPECT_EQ(ProjectListRequest("L26500", "H-A-B").Target(), "/cgi-bin/get_mark_list.prl?1=PROJECT&2=L26500&3=N&4=H-A-B");
  EXPECT_EQ(RadiusListRequest("N392500", "W0771500", "5", "X-0-0").Target(),
            "/cgi-bin/get_mark_list.prl?1=RADIUS&2=N392500&3=W0771500&4=5&5=X-0-0");
}

TEST(RadiusEntry, ChecksLatitudeLongitudeAndRadiusInThatOrder) {
  struct Case {
    const char *lat, *lon, *radius, *err;
  } cases[] = {
      {"N392500", "W0771500", "5", ""},
      {"N392500.25", "W0771500.5", "20", ""},  // 20 miles and decimals of the seconds pass
      {"N", "W", "", ""},                      // the letter alone: 0 degrees; an empty radius is 0
      {"X392500", "Q0771500", "1", ""},        // the letter itself is never tested
      {"", "", "", ""},
      {"N912500", "W0771500", "5", "Invalid latitude!"},
      {"N396000", "W0771500", "5", "Invalid latitude!"},   // 60 minutes
      {"N39N500", "W0771500", "5", "Invalid latitude!"},   // a letter after the first character
      {"N392500", "W3610000", "5", "Invalid longitude!"},
      {"N392500", "W07715E0", "5", "Invalid longitude!"},
      {"N912500", "W3610000", "25", "Invalid latitude!"},  // the first that fails
      {"N392500", "W0771500", "20.5", "Invalid Radius!"},
      {"N392500", "W0771500", "21 miles", "Invalid Radius!"},
      {"N392500", "W0771500", "five", ""},  // no number: 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckRadiusEntry(c.lat, c.lon, c.radius), c.err) << c.lat << " " << c.lon << " " << c.radius;
}
