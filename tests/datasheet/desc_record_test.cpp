/*
 * Pins down the fixed-width description record: its field table, its blank state and how values
 * are fitted into fields. The table's widths and start columns are checked against the struct's
 * size and against the text the record produces. Several tests write to the shared CurDesc, so
 * each of them calls ClearDescRecord before relying on its contents.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "datasheet/desc_record.h"

using namespace WriteDesc;

TEST(DescRecord, LayoutIsTheFieldListInOrder) {
  EXPECT_EQ(sizeof(DescRecord), 12775u);
  // Start columns follow from the widths; a few fixed points of the layout.
  std::size_t start = 1;
  for (const DescFieldInfo& f : kDescFields) {
    // Start columns count from 1, so each field begins where the widths before it end.
    EXPECT_EQ(f.Start, start) << f.Name;
    start += f.Width;
  }
  // One past the last column: 12775 columns in all, plus 1.
  EXPECT_EQ(start, 12776u);
  EXPECT_STREQ(kDescFields[3].Name, "Pid");
  EXPECT_EQ(kDescFields[3].Start, 7u);
  EXPECT_STREQ(kDescFields[90].Name, "DescText");
  EXPECT_EQ(kDescFields[90].Width, 4900u);
  EXPECT_STREQ(kDescFields[118].Name, "EndMark");
  EXPECT_EQ(kDescFields[118].Start, 12775u);

  DescRecord r;
  ClearDescRecord(r);
  r.Pid = "AB1234";
  r.EpochDate = "2010.00";
  std::string t = r.Text();
  ASSERT_EQ(t.size(), 12775u);
  // Column 7 is offset 6 in the string, hence the "- 1" on the table's Start below.
  EXPECT_EQ(t.substr(6, 6), "AB1234");
  EXPECT_EQ(t.substr(kDescFields[116].Start - 1, 9), "2010.00  ");
}

TEST(DescRecord, ClearBlanksEveryFieldAndStampsVersionAndEndMark) {
  // Filling the record with 'x' first makes any column that the clear skips show up.
  std::memset(static_cast<void*>(&CurDesc), 'x', sizeof(CurDesc));
  ClearDescRecord();
  std::string t = CurDesc.Text();
  // The last six columns are left out: five for the version stamp and one for the end mark.
  EXPECT_EQ(t.substr(0, 12775 - 6), std::string(12775 - 6, ' '));
  EXPECT_EQ(CurDesc.Designation.str(), std::string(50, ' '));
  EXPECT_EQ(CurDesc.Version.str(), VersionStamp(KN_VERSION_MAJOR, KN_VERSION_MINOR, KN_VERSION_REVISION));
  EXPECT_EQ(CurDesc.EndMark.str(), "@");
}

TEST(DescRecord, FieldsCutAndFillToTheirWidth) {
  ClearDescRecord();
  // The digits sit past column 50, so a correct cut leaves none of them.
  const std::string sixty = std::string(50, 'A') + "0123456789";
  CurDesc.Designation = sixty;
  EXPECT_EQ(CurDesc.Designation.str(), std::string(50, 'A'));
  CurDesc.Pid = "AB12";
  EXPECT_EQ(CurDesc.Pid.str(), "AB12  ");
  EXPECT_TRUE(CurDesc.Pid == "AB12");
  // Comparison ignores the filling blanks but not missing characters: a mere prefix is unequal.
  EXPECT_FALSE(CurDesc.Pid == "AB1");
  EXPECT_EQ(CurDesc.Pid.rtrim(), "AB12");
  // Neighbouring fields are untouched by a long value.
  EXPECT_TRUE(CurDesc.Reserved7.blank());
}

// Minor and revision run together after the point and the stamp stays five characters long, so 5,
// 1, 12 gives "05.11", losing the final 2.
TEST(DescRecord, VersionStamp) {
  struct Case {
    int major, minor, revision;
    const char* stamp;
  } cases[] = {{5, 0, 5, "05.05"}, {5, 1, 12, "05.11"}, {1, 0, 0, "01.00"}, {12, 3, 4, "12.34"}, {0, 0, 0, "00.00"}};
  for (const Case& c : cases) EXPECT_EQ(VersionStamp(c.major, c.minor, c.revision), c.stamp);
}

// Width 0 means neither cut nor fill. Trimming comes before the cut: two NULs and "AB" at width 3
// give "AB ", where cutting first would have lost the B.
TEST(DescRecord, FitField) {
  struct Case {
    std::string value;
    std::size_t width;
    std::string want;
  } cases[] = {
      {"  ABC  ", 6, "ABC   "},
      {"AB\r\nCD", 0, "AB CD"},
      {"ABCDEFGH", 6, "ABCDEF"},
      {"  X  ", 0, "X"},
      {std::string("A\0B", 3), 5, "A B  "},
      {std::string("\0\0AB", 4), 3, "AB "},  // NULs become blanks, then the text is trimmed
      {"A\rB\nC", 0, "A\rB\nC"},            // a lone CR or LF is kept
      {"", 3, "   "},
  };
  for (const Case& c : cases) EXPECT_EQ(FitField(c.value, c.width), c.want) << c.value;
}
