// Page layout of paged printing: exact page texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/print_layout.h"

using Pages = std::vector<std::vector<std::string>>;
using PageLayout::LayOutPages;

namespace {
// The count must not be negative: it would turn into a huge size and the string constructor would
// throw.
std::string B(int n) { return std::string(n, ' '); }
// Each text carries its position counted from 1, so an expected "L54" tells which input line
// landed there.
std::vector<std::string> Numbered(int n, const std::string& prefix = "L") {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back(prefix + std::to_string(i));
  return v;
}
}  // namespace

// The cases sit on both sides of each limit: 80 is the last portrait width and 120 the last
// landscape width in 10 points. The page width belongs to the class and not to the request, so 71
// gives 80 and 136 gives 132.
TEST(PageClass, WidthChoosesOrientationFontAndLines) {
  struct Case {
    int width;
    bool landscape;
    int points, lines, pageWidth;
  } cases[] = {{1, false, 10, 66, 80},  {71, false, 10, 66, 80},  {80, false, 10, 66, 80},
               {81, true, 10, 49, 120}, {120, true, 10, 49, 120}, {121, true, 8, 62, 132},
               {136, true, 8, 62, 132}};
  for (const auto& c : cases) {
    const auto pc = PageLayout::PageClassFor(c.width);
    EXPECT_EQ(pc.landscape, c.landscape) << c.width;
    EXPECT_EQ(pc.fontPoints, c.points) << c.width;
    EXPECT_EQ(pc.linesPerPage, c.lines) << c.width;
    EXPECT_EQ(pc.pageWidth, c.pageWidth) << c.width;
  }
}

TEST(PageLayout, EmptyListGivesOnePageWithItsNumberAtTheFoot) {
  const Pages pages = LayOutPages({}, "", "", 5, 80);
  // Stops the test here when there is no page, because pages[0] is read below.
  ASSERT_EQ(pages.size(), 1u);
  // Line 4 is the title line: with no title, its centring blanks alone.
  std::vector<std::string> want(64, "");
  want[3] = B(45);  // (80 - 0) / 2 + 5
  want.push_back("");
  want.push_back(B(42) + "Page 1");  // (80 - 6) / 2 + 5
  EXPECT_EQ(pages[0], want);
}

// Of 66 lines, 5 go to the header and 2 to the blank line and page number at the foot, which
// leaves 59. The 59th line fills the page, and that alone opens the next one, so 59 lines give a
// second page without text.
TEST(PageLayout, FiftyEightLinesFillOnePageFiftyNineStartASecond) {
  // Descriptions: margin 10, width 71, 5 header lines, 59 text lines per page.
  for (int n : {58, 59, 60}) {
    const Pages pages = LayOutPages(Numbered(n), "", "", 10, 71);
    const std::size_t wantPages = n < 59 ? 1 : 2;
    ASSERT_EQ(pages.size(), wantPages) << n;
    for (const auto& p : pages) ASSERT_EQ(p.size(), 66u) << n;
    EXPECT_EQ(std::vector<std::string>(pages[0].begin(), pages[0].begin() + 5),
              (std::vector<std::string>{"", "", "", B(50), ""}));  // (80 - 0) / 2 + 10
    if (wantPages == 2) {  // later pages: line 4 empty
      EXPECT_EQ(std::vector<std::string>(pages[1].begin(), pages[1].begin() + 5),
                std::vector<std::string>(5, ""));
    }
    EXPECT_EQ(pages[0][5], B(10) + "L1");
    EXPECT_EQ(pages[0][62], B(10) + "L58");
    // The last text line is at index 5 + 59 - 1 = 63. With 58 lines it stays empty but is still
    // there, which keeps the page number on the last line.
    EXPECT_EQ(pages[0][63], n >= 59 ? B(10) + "L59" : "") << n;
    EXPECT_EQ(pages[0][64], "");
    // The number is centred on the width passed in, 71, while the title line above uses the page
    // width of 80. The division drops the half: 65 / 2 = 32.
    EXPECT_EQ(pages[0][65], B(42) + "Page 1");  // (71 - 6) / 2 + 10
    if (wantPages == 2) {
      EXPECT_EQ(pages[1][5], n == 60 ? B(10) + "L60" : "") << n;
      EXPECT_EQ(pages[1][65], B(42) + "Page 2");
    }
  }
}

// The 62 lines are 7 for the header, 53 for text and 2 for the foot, so L53 is at index 7 + 52 =
// 59 and L54 starts page 2. The title is centred on 132 and the page number on 136.
TEST(PageLayout, TitleOnFirstPageColumnHeaderOnEveryPage) {
  // Landscape 8 pt, 62 lines, W 132; 7 header lines, 53 text lines.
  const Pages pages = LayOutPages(Numbered(60), "ADAMS COUNTY CO HORIZONTAL CONTROL", "PID  NAME", 5, 136);
  ASSERT_EQ(pages.size(), 2u);
  const std::string title = "ADAMS COUNTY CO HORIZONTAL CONTROL";  // 34 characters: (132 - 34) / 2 + 5 blanks
  const std::vector<std::string> head1 = {"", "", "", B(54) + title, "", B(5) + "PID  NAME", ""};
  const std::vector<std::string> head2 = {"", "", "", "", "", B(5) + "PID  NAME", ""};
  EXPECT_EQ(std::vector<std::string>(pages[0].begin(), pages[0].begin() + 7), head1);
  EXPECT_EQ(std::vector<std::string>(pages[1].begin(), pages[1].begin() + 7), head2);
  EXPECT_EQ(pages[0][7], B(5) + "L1");
  EXPECT_EQ(pages[0][59], B(5) + "L53");
  EXPECT_EQ(pages[0][61], B(70) + "Page 1");  // (136 - 6) / 2 + 5
  EXPECT_EQ(pages[1][7], B(5) + "L54");
  EXPECT_EQ(pages[1][61], B(70) + "Page 2");
  EXPECT_EQ(pages[1].size(), 62u);
}

// A title or a column header adds one header line, and both together add two. Each added line
// costs one text line: 66 - 2 - 7 = 57 in the last case.
TEST(PageLayout, HeaderBlockSizeFollowsTitleAndColumnHeader) {
  struct Case {
    std::string title, col;
    std::vector<std::string> head;
    int textLines;
  } cases[] = {
      {"", "", {"", "", "", B(45), ""}, 59},
      {"T", "", {"", "", "", B(44) + "T", "", ""}, 58},  // (80 - 1) / 2 + 5
      {"", "C", {"", "", "", B(45), "", B(5) + "C"}, 58},
      {"T", "C", {"", "", "", B(44) + "T", "", B(5) + "C", ""}, 57},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PageLayout::HeaderLines(c.title, c.col), static_cast<int>(c.head.size()));
    // One line more than fits, so exactly one text line moves to the second page.
    const Pages pages = LayOutPages(Numbered(c.textLines + 1), c.title, c.col, 5, 80);
    ASSERT_EQ(pages.size(), 2u) << c.title << c.col;
    EXPECT_EQ(std::vector<std::string>(pages[0].begin(), pages[0].begin() + c.head.size()), c.head);
    EXPECT_EQ(pages[0][c.head.size() + c.textLines - 1], B(5) + "L" + std::to_string(c.textLines));
    // The text starts at the same index as on page 1: the header block keeps its height although
    // the title is not repeated.
    EXPECT_EQ(pages[1][c.head.size()], B(5) + "L" + std::to_string(c.textLines + 1));
  }
}

// The form feed cuts the page off after B, at 7 lines, with neither filler lines nor a foot. The
// rest of its own line, "next", does not open the new page. The cut page still counts, so the
// following one is number 2.
TEST(PageLayout, FormFeedEndsThePageWithoutNumber) {
  const Pages pages = LayOutPages({"A", "B", "\fnext", "C"}, "", "", 5, 80);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], (std::vector<std::string>{"", "", "", B(45), "", B(5) + "A", B(5) + "B"}));
  ASSERT_EQ(pages[1].size(), 66u);
  EXPECT_EQ(pages[1][5], B(5) + "C");
  EXPECT_EQ(pages[1][65], B(42) + "Page 2");
}

TEST(PageLayout, BlankFirstLineSkippedBlankLaterLineCounts) {
  const Pages pages = LayOutPages({"   ", "A", "", "B"}, "", "", 5, 80);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0][5], B(5) + "A");
  // An empty line within the list takes a text line and gets the margin blanks, unlike the filler
  // line at index 8, which has no characters at all.
  EXPECT_EQ(pages[0][6], B(5));
  EXPECT_EQ(pages[0][7], B(5) + "B");
  EXPECT_EQ(pages[0][8], "");
  EXPECT_EQ(pages[0].size(), 66u);
}

TEST(PageLayout, NegativeCountsOfLeadingBlanksAreZero) {
  // Negative margin: no margin; the page number still centres on LnWdth.
  Pages pages = LayOutPages({"A"}, "", "COL", -3, 80);
  EXPECT_EQ(pages[0][5], "COL");
  EXPECT_EQ(pages[0][6], "A");
  EXPECT_EQ(pages[0][65], B(34) + "Page 1");  // (80 - 6) / 2 - 3
  // A title longer than the page: printed without leading blanks.
  const std::string longTitle(100, 'X');
  // (80 - 100) / 2 is -10, which is taken as no blanks, and the title is not cut.
  pages = LayOutPages({"A"}, longTitle, "", 0, 80);
  EXPECT_EQ(pages[0][3], longTitle);
  // A page number wider than the announced width.
  pages = LayOutPages({"A"}, "", "", 0, 2);
  EXPECT_EQ(pages[0][65], "Page 1");
}
