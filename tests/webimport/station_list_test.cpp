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
