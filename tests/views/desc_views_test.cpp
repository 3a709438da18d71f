// Description views: the selection rules over index lines.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/index_lines.h"
#include "datasheet/mark_index.h"
#include "views/desc_views.h"

using viewtest::EndLine;
using viewtest::MarkLine;

namespace {

// One line per category, each setting the columns its selectors read.
std::vector<std::string> CategoryIndex() {
  // AA0006 has condition G, but its columns 21 and 112 are filled, so it must drop out of both Rec
  // categories. AA0002 has no photo and still drops out, because its condition is N. The end line
  // and the empty string close the list; if either passed a category, its text would add a stray
  // entry to the set compared below.
  return {
      MarkLine("AA0001", "HORIZ FIRST", "ADAMS", {{8, "1"}, {126, "G"}}),
      MarkLine("AA0002", "HORIZ ZERO", "ADAMS", {{8, "0"}, {21, "1"}, {126, "N"}}),
      MarkLine("AA0003", "HORIZ A", "ADAMS", {{8, "A"}, {21, "2"}}),
      MarkLine("AA0004", "HORIZ B", "ADAMS", {{8, "B"}, {21, "3"}}),
      MarkLine("AA0005", "HORIZ SPECIAL", "ADAMS", {{8, "S"}, {21, "4"}}),
      MarkLine("AA0006", "HORIZ SECOND", "ADAMS", {{8, "2"}, {21, "5"}, {112, "Y"}, {126, "G"}}),
      MarkLine("AA0007", "VERT FIRST", "ADAMS", {{10, "1"}, {126, "S"}}),
      MarkLine("AA0008", "VERT POSTED", "ADAMS", {{10, "P"}, {126, "P"}}),
      MarkLine("AA0009", "WEST BOUNDARY", "ADAMS", {{21, "0"}}),
      MarkLine("AA0010", "PLAIN", "BDRY MON COUNTY", {{21, "0"}}),
      MarkLine("AA0011", "boundary", "ADAMS", {{21, "0"}, {110, "L"}}),
      MarkLine("AA0012", "STATION", "ADAMS",
               {{21, "0"}, {98, "T"}, {100, "F"}, {102, "S"}, {104, "C"}, {106, "Y"}, {108, "H"}}),
      MarkLine("AA0013", "NOT SUITABLE", "ADAMS", {{21, "0"}, {106, "N"}, {110, "B"}}),
      EndLine(),
      "",
  };
}

// Going through a set drops order and repeats, so the comparison shows which marks pass, not how
// they are sorted or whether one comes twice.
std::set<std::string> PidsOf(const std::vector<std::string>& items) {
  std::set<std::string> pids;
  for (const auto& i : items) pids.insert(modVornex::PidOfPickItem(i));
  return pids;
}

}  // namespace

TEST(DescViewSelection, EachCategoryPassesItsMarks) {
  using DescViews::Category;
  const std::vector<std::string> index = CategoryIndex();
  // HorizFirst takes orders 1, 0, A and B but not S or 2, and VertFirst takes 1 but not P. AA0012
  // fills six separate columns, which is why six categories expect that one mark.
  const std::map<Category, std::set<std::string>> want = {
      {Category::AllHorizontal, {"AA0001", "AA0002", "AA0003", "AA0004", "AA0005", "AA0006"}},
      {Category::HorizFirst, {"AA0001", "AA0002", "AA0003", "AA0004"}},
      {Category::AllVertical, {"AA0007", "AA0008"}},
      {Category::VertFirst, {"AA0007"}},
      {Category::Boundary, {"AA0009", "AA0010"}},  // case-sensitive; county columns count too
      {Category::Landmarks, {"AA0011"}},
      {Category::Cors, {"AA0012"}},
      {Category::FbnCbn, {"AA0012"}},
      {Category::PacsSacs, {"AA0012"}},
      {Category::Tidal, {"AA0012"}},
      {Category::GpsSuitable, {"AA0012"}},                   // "N" is not suitable
      {Category::HtMod, {"AA0012"}},
      {Category::RecNotPositioned, {"AA0001", "AA0007", "AA0008"}},  // scaled position, condition G, S or P
      {Category::RecNotPhotoed, {"AA0001", "AA0007", "AA0008"}},     // no photo, condition G, S or P
  };
  for (const auto& [category, pids] : want)
    EXPECT_EQ(PidsOf(DescViews::SelectItems(index, category)), pids) << "category " << static_cast<int>(category);
}

TEST(DescViewSelection, PickerItemLayoutAndEndLineNeverPasses) {
  const std::string line = MarkLine("AB1234", "WATER TANK", "ADAMS", {{8, "1"}});
  const std::string item = modVornex::PickListItem(line);
  // The widths are 30 for the designation, 23 for the county and 6 for the PID, with one blank
  // between them: 30 + 1 + 23 + 1 + 6 = 61.
  EXPECT_EQ(item, std::string("WATER TANK") + std::string(20, ' ') + " ADAMS" + std::string(18, ' ') + " AB1234");
  EXPECT_EQ(item.size(), 61u);
  EXPECT_EQ(modVornex::PidOfPickItem(item), "AB1234");
  using DescViews::Category;
  // The two Rec categories pass marks for something that is absent, so a line without mark data is
  // the case they could wrongly let through.
  for (Category c : {Category::AllHorizontal, Category::AllVertical, Category::RecNotPositioned,
                     Category::RecNotPhotoed, Category::Boundary})
    EXPECT_FALSE(DescViews::Passes(EndLine(), c)) << static_cast<int>(c);
  EXPECT_FALSE(DescViews::Passes("", Category::AllHorizontal));
}
