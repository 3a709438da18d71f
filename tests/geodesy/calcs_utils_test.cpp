// Line sorting, delimiter counting, markup removal and the small numeric helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geodesy/calcs.h"

namespace {

using Lines = std::vector<std::string>;

TEST(CalcsSort, OrdersOnTheColumnByBytes) {
  struct Case {
    Lines in;
    int column;
    Lines out;
  };
  const Case cases[] = {
      {{"B", "A"}, 1, {"B", "A"}},                       // two lines are never sorted
      {{"", "B", "A"}, 1, {"", "A", "B"}},
      {{"AB2", "AA1", "AB1"}, 2, {"AA1", "AB1", "AB2"}},
      {{"AB2", "AA1", "AB1"}, 3, {"AA1", "AB1", "AB2"}},   // equal keys keep their order
      {{"b", "B", "a", "A"}, 1, {"A", "B", "a", "b"}},     // case-sensitive
      {{"ABC", "AB", "A", "ABD"}, 1, {"A", "AB", "ABC", "ABD"}},
      {{"\xB0", "zz", "\x80x", "A"}, 1, {"A", "zz", "\x80x", "\xB0"}},  // bytes >= 0x80 after ASCII
      {{"x9", "y", "z1", "w"}, 2, {"y", "w", "z1", "x9"}},  // short lines have empty keys
      {{"C", "B", "A"}, 0, {"A", "B", "C"}},               // column below 1 is the whole text
  };
  for (const auto& c : cases) {
    Lines lines = c.in;
    Calcs::SortByColumn(lines, c.column);
    EXPECT_EQ(lines, c.out) << c.in.front() << "... on column " << c.column;
  }
}

TEST(CalcsSort, IsStableSoASecondSortKeepsTheFirstOrder) {
  // Sequence number in columns 1-4, one of five keys in column 5.
  Lines lines;
  for (int i = 0; i < 300; ++i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d%c", i, "EDCBA"[(i * 7) % 5]);
    lines.emplace_back(buf);
  }
  Calcs::SortByColumn(lines, 5);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    ASSERT_LE(lines[i - 1][4], lines[i][4]);
    if (lines[i - 1][4] == lines[i][4]) {
      ASSERT_LT(lines[i - 1].substr(0, 4), lines[i].substr(0, 4));
    }
  }

  // Sort by the second field, then by the first: equal first fields stay in
  // second-field order.
  Lines pairs = {"B2", "A3", "B1", "A1", "C2", "A2"};
  Calcs::SortByColumn(pairs, 2);
  Calcs::SortByColumn(pairs, 1);
  EXPECT_EQ(pairs, (Lines{"A1", "A2", "A3", "B1", "B2", "C2"}));
}

TEST(CalcsText, CountDelims) {
  struct Case {
    const char* text;
    const char* delim;
    int n;
  };
  const Case cases[] = {{"A|B|C", "|", 2}, {"", "|", 0},    {"ABC", "|", 0}, {"|||", "|", 3},
                        {"aaaa", "aa", 2},  {"aaa", "aa", 1}, {"A||B", "||", 1}, {"abc", "", 0},
                        {"a|b", "|b|", 0}};
  for (const auto& c : cases) EXPECT_EQ(Calcs::CountDelims(c.text, c.delim), c.n) << c.text << " / " << c.delim;
}

TEST(CalcsText, StripHtmlTags) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"<TR><TD>A</TD>\r\n<TD>B</TD></TR>", "AB"},
      {"<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY><TABLE><TBODY><TR><TH>H</TH></TR></TBODY></TABLE></BODY></HTML>",
       "TH"},
      {"<td>A</td><TD CLASS=x>B", "<td>A</td><TD CLASS=x>B"},  // lower case and attributes stay
      {"A\nB\rC", "A\nB\rC"},                                  // only CR LF pairs are line breaks
      {"<T<TD>R>", ""},          // <TD> goes before <TR>, which then forms and goes too
      {"<T<TR>D>", "<TD>"},      // <TR> goes after <TD>: the <TD> formed then stays
      {"\r<TD>\n", "\r\n"},      // line breaks go first
      {"<TD<TD>>", "<TD>"},      // one pass per tag: a tag formed by a removal stays
      {"<P>x</P>", "<P>x</P>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Calcs::StripHtmlTags(c.in), c.out) << c.in;
}

TEST(CalcsText, IsAllCaps) {
  EXPECT_TRUE(Calcs::IsAllCaps("AB"));
  EXPECT_TRUE(Calcs::IsAllCaps(""));
  EXPECT_TRUE(Calcs::IsAllCaps("AZ"));
  for (const char* t : {"Ab", "A1", "A ", "@", "[", "\xC4"}) EXPECT_FALSE(Calcs::IsAllCaps(t)) << t;
}

TEST(CalcsNumeric, ArcSinSinhCosh) {
  EXPECT_NEAR(Calcs::ArcSin(0.5), Calcs::pi / 6, 1e-14);
  EXPECT_EQ(Calcs::ArcSin(1.0), Calcs::pi / 2);
  EXPECT_EQ(Calcs::ArcSin(-1.0), -Calcs::pi / 2);
  EXPECT_EQ(Calcs::ArcSin(0.0), 0.0);
  EXPECT_NEAR(Calcs::ArcSin(-0.999999), std::asin(-0.999999), 1e-9);
  EXPECT_EQ(Calcs::ArcSin(1.0001), 0.0);
  EXPECT_EQ(Calcs::ArcSin(-1.5), 0.0);
  for (double x : {0.0, 0.3, -1.2, 2.5}) {
    EXPECT_NEAR(Calcs::Sinh(x), std::sinh(x), 1e-14 * std::cosh(x)) << x;
    EXPECT_NEAR(Calcs::Cosh(x), std::cosh(x), 1e-14 * std::cosh(x)) << x;
  }
}

TEST(CalcsNumeric, RectToPolar) {
  const double pi = Calcs::pi;
  struct Case {
    double x, y, angle, length;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {2, 0, 0, 2},
      {-1, 0, pi, 1},
      {0, 3, pi / 2, 3},
      {0, -1, Calcs::ThreeHalvesPi, 1},
      {1, 1, pi / 4, std::sqrt(2.0)},
      {-1, 1, pi - pi / 4, std::sqrt(2.0)},
      {-1, -1, pi + pi / 4, std::sqrt(2.0)},
      {1, -1, Calcs::TwoPi - pi / 4, std::sqrt(2.0)},
      {-3, 4, pi - std::atan(4.0 / 3.0), 5},
  };
  for (const auto& c : cases) {
    double angle = -1, length = -1;
    Calcs::RectToPolar(c.x, c.y, angle, length);
    EXPECT_NEAR(angle, c.angle, 1e-14) << c.x << "," << c.y;
    EXPECT_NEAR(length, c.length, 1e-14) << c.x << "," << c.y;
    EXPECT_GE(angle, 0.0);
    EXPECT_LT(angle, Calcs::TwoPi);
  }
}

}  // namespace
