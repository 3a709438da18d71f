// The MicroStation key-in script: labels, the text size, the whole script of
// no station, a mark drawn in two groups, the filters, the legend's origin and
// a plotting scale that stops the run before any file is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export_engine.h"
#include "export/microstation_script.h"
#include "export_test_util.h"

namespace {

namespace fs = std::filesystem;
using Export::AbbreviateName;
using testsupport::DatasheetText;
using testsupport::DatasheetFields;

const std::string kEsc(1, '\x1B');

TEST(MicroStationScript, AbbreviateNameTable) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"CHURCH STEEPLE 1934", "CH STEEPLE "},
      {"SMITH 1950 RESET", "SMITH  RST"},
      {"LIGHTHOUSE POINT", "LIGHTHOUSE PT"},  // standard words not at the first character
      {"OLD LIGHTHOUSE", "OLD LH "},
      {"NORTH BASE NORTH", "NORTH BASE NORTH"},  // the text begins with NORTH
      {"BASE NORTH", "BASE N"},
      {"CHURCH", "CHURCH"},  // the whole text
      {"CHURCH 2", "CH 2"},
      {"BASE EAST", "BASE EAST"},  // EAST needs its trailing blank
      {"BASE EAST 2", "BASE E 2"},
      {"REFERENCE MARK 3", "RM  3"},  // MARK is dropped
      {"CITY WATER TANK", "CITY WT TANK"},  // " WATER" before "WATER TANK" matches at the blank
      {"BASE 1800", "BASE 1800"},
      {"BASE 2000", "BASE 2000"},
      {"BASE 1999", "BASE "},
      {"1950 BASE", "1950 BASE"},  // a year within the first four characters stays
      {"  RESET  ", "RST"},  // trimmed first; RESET anywhere
      {"WESTMINSTER", "WESTMINSTER"},
      {"OLD WESTMINSTER", "OLD WMINSTER"},  // inside a longer word
      {"FRONT RANGE LIGHT", "FRGE LT "},
      {"REAR RANGE", "RRGE"},
      {"SOUTH BASE SOUTH", "SOUTH BASE SOUTH"},
      {"BASE SOUTHEAST", "BASE SEAST"},
      {"church", "church"},  // case-sensitive
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AbbreviateName(c.in), c.out) << c.in;
}

TEST(MicroStationScript, TextSizeFromThePlottingScale) {
  struct Case {
    const char* scale;
    int size;
  } cases[] = {{"1000", 80}, {"1320", 106}, {"2000", 160}, {"2640", 211}, {"5280", 422},
               {"1018.75", 82}, {"1006.25", 80}, {" 5280 ", 422}, {"1000000000", 80000000}};
  for (const Case& c : cases) {
    std::int32_t size = -1;
    std::string err;
    EXPECT_TRUE(Export::MsfTextSize(c.scale, size, err)) << c.scale << err;
    EXPECT_EQ(size, c.size) << c.scale;
  }
  for (const char* bad : {"", "abc", "0", "-5280", "12x"}) {
    std::int32_t size = 7;
    std::string err;
    EXPECT_FALSE(Export::MsfTextSize(bad, size, err)) << bad;
    EXPECT_EQ(err, std::string("The plotting scale \"") + bad + "\" is not a positive number.") << bad;
    EXPECT_EQ(size, 7);
  }
  for (const char* huge : {"1e12", "1e400"}) {
    std::int32_t size = 0;
    std::string err;
    EXPECT_FALSE(Export::MsfTextSize(huge, size, err));
    EXPECT_EQ(err, std::string("The plotting scale \"") + huge + "\" is too large.");
  }
}

class ScriptRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exporttest::UseShippedSupport();
    opt_.chkMicrostation = true;
  }
  std::string F(const std::string& name) const { return exporttest::In(dir_, name); }
  std::string Run(const std::string& text) {
    std::string err;
    Export::ExportFiles(text, F("job.txt"), err, opt_, env_, report_);
    return err;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> l = Text::SplitCrLf(exporttest::ReadAll(F("job.msf")));
    EXPECT_EQ(l.back(), "");  // every line ends with CR LF
    l.pop_back();
    return l;
  }
  exporttest::TempDir dir_;
  Export::Options opt_;
  Export::RunEnvironment env_;
  Export::RunReport report_;
};

// The expected lines of one group with the given marks' labels and points.
std::vector<std::string> Group(int symbolLevel, int labelLevel, const char* symbol,
                               const std::vector<std::pair<std::string, std::string>>& marks) {
  std::vector<std::string> g = {"WT=3", "CO=0", "LV=" + std::to_string(symbolLevel), "FT=91", "PLACE TEXT", symbol,
                                kEsc};
  for (const auto& m : marks) g.push_back(m.second);
  for (const char* l : {"PLACE LINE", "RESET", "FT=1"}) g.push_back(l);
  g.push_back("LV=" + std::to_string(labelLevel));
  g.push_back("PLACE TEXT");
  for (const auto& m : marks)
    for (const std::string& l : {m.first, kEsc, m.second, std::string("RESET")}) g.push_back(l);
  for (const std::string& l : {kEsc, std::string("PLACE LINE"), std::string("RESET")}) g.push_back(l);
  return g;
}

std::vector<std::string> Legend(const std::string& p0, const std::string& p2, const std::string& p4,
                                const std::string& t0, const std::string& t2, const std::string& t4) {
  return {"WT=3", "CO=0", "LV=1", "FT=91", "PLACE TEXT",
          "C", kEsc, p0, "RESET",
          "B", kEsc, p2, "RESET",
          "E", kEsc, p4, "PLACE LINE", "RESET",
          "FT=1", "PLACE TEXT",
          "A - 2 ORDER HORIZONTAL MARK", kEsc, t0, "RESET",
          "3 ORDER HORIZONTAL MARK", kEsc, t2, "RESET",
          "VERTICAL CONTROL MARK", kEsc, t4, "PLACE LINE", "RESET"};
}

TEST_F(ScriptRunTest, NoStationGivesTheWholeScriptOf157Lines) {
  ASSERT_EQ(Run(""), "");
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 157u);
  std::vector<std::string> want = {"SET PARSEALL OFF", "TX=422", "CO=0", "ACTIVE TXJ LC"};
  for (const Export::MsfGroup& g : Export::kMsfGroups) {
    const std::vector<std::string> group = Group(g.SymbolLevel, g.LabelLevel, std::string(1, g.Symbol).c_str(), {});
    want.insert(want.end(), group.begin(), group.end());
  }
  const std::vector<std::string> legend =
      Legend("XY=0,-4220,0", "XY=0,-5064,0", "XY=0,-5908,0", "XY=844,-4220,0", "XY=844,-5064,0", "XY=844,-5908,0");
  want.insert(want.end(), legend.begin(), legend.end());
  EXPECT_EQ(lines, want);
  EXPECT_TRUE(report_.Wrote(Export::OutputKind::Script));
}

TEST_F(ScriptRunTest, AMarkOfBothOrdersIsDrawnInTwoGroupsAndTheLegendStandsBelowTheMarks) {
  opt_.cboScale = "1000";  // text size 80
  DatasheetFields both = exporttest::FixedMark("AB0001", "LIGHTHOUSE POINT RESET 1934");
  both.HorzOrder = "A";  // adjusted: three decimals
  DatasheetFields scaled = exporttest::FixedMark("AB0002", "OAK", "39 05 10.", "077 10 01.");
  scaled.PositionSource = "SCALED";  // whole units
  scaled.HorzOrder = "THIRD";
  scaled.VertOrder.clear();
  ASSERT_EQ(Run(DatasheetText(both) + DatasheetText(scaled)), "");
  const std::vector<std::string> lines = Lines();

  // MD 1900 grid of the two positions (as the listings have them).
  std::vector<std::string> points;
  for (const std::string& l : lines)
    if (l.rfind("XY=", 0) == 0) points.push_back(l);
  // Group 1 (A), group 5 (3), group 6 (vertical 1): one symbol point and one
  // label point each, then the legend's six points.
  ASSERT_EQ(points.size(), 12u);
  EXPECT_EQ(points[0], points[1]);   // group 1: symbol and label of the same mark
  EXPECT_EQ(points[4], points[5]);   // group 6
  EXPECT_EQ(points[0], points[4]);   // the same point in both groups
  EXPECT_NE(points[2], points[0]);   // group 5: the scaled mark
  EXPECT_NE(points[0].find('.'), std::string::npos);
  EXPECT_EQ(points[2].find('.'), std::string::npos) << points[2];

  auto at = [&](const std::vector<std::string>& seq) {
    return std::search(lines.begin(), lines.end(), seq.begin(), seq.end()) != lines.end();
  };
  EXPECT_TRUE(at(Group(1, 11, "C", {{"LIGHTHOUSE PT RST   ", points[0]}})));
  EXPECT_TRUE(at(Group(21, 31, "E", {{"LIGHTHOUSE PT RST   ", points[0]}})));
  EXPECT_TRUE(at(Group(5, 15, "B", {{"OAK  ", points[2]}})));
  EXPECT_TRUE(at(Group(2, 12, "C", {})));

  // The legend: easting the mean of the least and greatest easting, northing
  // the least northing less ten text sizes.
  auto coords = [](const std::string& p, double& e, double& n) {
    const std::size_t c = p.find(',');
    e = Text::Val(p.substr(3, c - 3));
    n = Text::Val(p.substr(c + 1));
  };
  double e1, n1, e2, n2, ex, ny;
  coords(points[0], e1, n1);
  coords(points[2], e2, n2);
  coords(points[6], ex, ny);
  EXPECT_DOUBLE_EQ(ex, (std::min(e1, e2) + std::max(e1, e2)) / 2);
  EXPECT_DOUBLE_EQ(ny, std::min(n1, n2) - 800);
  double tx, ty;
  coords(points[9], tx, ty);
  EXPECT_DOUBLE_EQ(tx, ex + 160);
  EXPECT_DOUBLE_EQ(ty, ny);
  EXPECT_EQ(lines[1], "TX=80");
}

TEST_F(ScriptRunTest, NotRecoveredMarksAndLandmarksOnlyWithTheirBoxes) {
  DatasheetFields lost = exporttest::FixedMark("AB0003", "LOST");
  lost.History = {{"1934", "MONUMENTED", "USTAL"}, {"19950607", "MARK NOT FOUND", "ORV"}};
  DatasheetFields tank = exporttest::FixedMark("AB0004", "TANK");
  tank.MarkerCode = "20";  // a landmark category
  DatasheetFields both = tank;
  both.Pid = "AB0005";
  both.Designation = "LOST TANK";
  both.History = lost.History;
  const std::string text = DatasheetText(lost) + DatasheetText(tank) + DatasheetText(both);
  auto labels = [&]() {
    std::vector<std::string> r;
    const std::vector<std::string> lines = Lines();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i + 1] == kEsc && lines[i].ends_with("  ") && lines[i].find("ORDER") == std::string::npos)
        r.push_back(Text::Trim(lines[i]));
    return r;
  };
  // Each mark is first-order both ways: two labels per mark drawn.
  struct Case {
    bool nr, land;
    std::vector<std::string> want;
  } cases[] = {
      {false, false, {}},
      {true, false, {"LOST", "LOST"}},
      {false, true, {"TANK", "TANK"}},
      {true, true, {"LOST", "TANK", "LOST TK", "LOST", "TANK", "LOST TK"}},
  };
  for (const Case& c : cases) {
    opt_.chkNRMarks = c.nr;
    opt_.chkLandmarks = c.land;
    ASSERT_EQ(Run(text), "");
    EXPECT_EQ(labels(), c.want) << c.nr << c.land;
  }
}

TEST_F(ScriptRunTest, APlottingScaleThatIsNoPositiveNumberTouchesNoFile) {
  exporttest::WriteBytes(F("job.msf"), "OLD MSF\r\n");
  opt_.chkHoriz = true;
  opt_.cboScale = "1:5280";
  EXPECT_EQ(Run(DatasheetText(exporttest::FixedMark("AB0001", "A"))),
            "The plotting scale \"1:5280\" is not a positive number.");
  EXPECT_EQ(exporttest::ReadAll(F("job.msf")), "OLD MSF\r\n");
  EXPECT_FALSE(fs::exists(F("job.hcl")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path), fs::directory_iterator()), 1);
  // Without the script ticked the scale is not looked at.
  opt_.chkMicrostation = false;
  EXPECT_EQ(Run(DatasheetText(exporttest::FixedMark("AB0001", "A"))), "");
}

}  // namespace
