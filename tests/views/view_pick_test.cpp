// The viewer's PID pick: which mark's datasheet the caret stands in.
#include <gtest/gtest.h>

#include <string>

#include "datasheet/datasheet_parser.h"
#include "views/view_pick.h"

TEST(ViewPidPick, PureRuleOverTextAndCaret) {
  const std::string sheet = "1      Orvanthe Geodetic Agency\r\n AB1234 ****\r\n AB1234  DESIGNATION -  X\r\n";
  const std::string longFirst = std::string(100, 'x') + "\r\n CD5678 line\r\n";
  struct Case {
    std::string text;
    long caret;
    std::string pid;
  } cases[] = {
      {sheet, 0, "AB1234"},             // columns 2-7 of the second line
      {sheet, 79, "AB1234"},
      {"XXAB1234YYYY", 0, "AB1234"},    // no line break: characters 3-8 of the window
      {longFirst, 90, "CD5678"},        // window from character 11: the break at 101
      {longFirst, 200, ""},             // the window lies past the end of the text
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewPick::PidAt(c.text, c.caret), c.pid) << c.text << " @" << c.caret;
  for (const char* yes : {"AB1234", "ZZ0000"}) EXPECT_TRUE(WriteDesc::IsValidPid(yes)) << yes;
  for (const char* no : {"ab1234", "AB123", "AB12345", "A11234", "      ", "View l"}) EXPECT_FALSE(WriteDesc::IsValidPid(no)) << no;
}
