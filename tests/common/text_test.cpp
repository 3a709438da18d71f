/*
 * Checks lenient reading of texts: a number from its start, columns that may be missing, and lines
 * ended by CR or CR LF. The calls work on literals, so the tests share no state.
 */
#include "common/text.h"

#include <gtest/gtest.h>


namespace {

TEST(TextVal, NumericValueOfAText) {
  // Blanks are skipped even inside a number, so "1 2 3" is 123; reading stops where the number
  // cannot go on, as at the second point of "3..4".
  struct Case { const char* in; double want; } cases[] = {
      {"", 0}, {"   ", 0}, {"abc", 0}, {"12", 12}, {"  12.5xyz", 12.5}, {"1 2 3", 123},
      {"-3.25", -3.25}, {"+7", 7}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000}, {"1e", 1},
      {"1E-2", 0.01}, {"- 4", -4}, {"12-3", 12}, {".", 0}, {"-", 0}, {"3..4", 3},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Text::Val(c.in), c.want) << '"' << c.in << '"';
}

TEST(TextVal, ReadsAsANumber) {
  // Stricter than Val: "1 2" is refused, although Val skips such a blank.
  struct Case { const char* in; bool want; } cases[] = {
      {"12", true}, {" 12 ", true}, {"-1.5", true}, {"1e5", true}, {"", false}, {"  ", false},
      {"1 2", false}, {"12a", false}, {".", false}, {"1.2.3", false}, {"+.5", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Text::IsNumeric(c.in), c.want) << '"' << c.in << '"';
}

TEST(TextColumns, ShortLinesGiveWhatExists) {
  EXPECT_EQ(Text::Mid("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(Text::Mid("ABC", 2, 10), "BC");
  EXPECT_EQ(Text::Mid("ABC", 5, 2), "");
  EXPECT_EQ(Text::Mid("ABC", 2), "BC");
  EXPECT_EQ(Text::Right("ABC", 5), "ABC");
  EXPECT_EQ(Text::PadRight("ABCDEF", 3), "ABC");
  EXPECT_EQ(Text::PadRight("AB", 4), "AB  ");
  EXPECT_EQ(Text::UCase("ab\xe9z"), "AB\xe9Z");  // bytes above ASCII unchanged
}

TEST(TextLines, CrOrCrLfEndALineALoneLfDoesNot) {
  using V = std::vector<std::string>;
  // A line end closes a line and opens none, so "a\nb\r\n" is one line.
  EXPECT_EQ(Text::SplitLines(""), V{});
  EXPECT_EQ(Text::SplitLines("a\r\nb\rc"), (V{"a", "b", "c"}));
  EXPECT_EQ(Text::SplitLines("a\nb\r\n"), (V{"a\nb"}));
  EXPECT_EQ(Text::SplitLines("\r\n\r\n"), (V{"", ""}));
  EXPECT_EQ(Text::JoinLinesCrLf({"a", ""}), "a\r\n\r\n");
}

}  // namespace
