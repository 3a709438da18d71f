// Generated datasheet texts parsed the way the export does it: split, index the
// datasheets, clear and parse each; the record agrees with what was generated.
#include <gtest/gtest.h>

#include "common/text.h"
#include "core/datasheet_gen.h"
#include "parser_test_util.h"

using namespace WriteDesc;

namespace {
std::string NoBlanks(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != ' ') r += c;
  return r;
}
// The position text run together; a "." without decimals is blanked.
std::string Published(const std::string& dms) {
  std::string s = NoBlanks(dms);
  // With blanks removed, "38 55 12." becomes "385512." and then "385512", which is what the record
  // holds when there are no decimals.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

TEST(GeneratedDatasheets, EveryRecordMatchesItsMark) {
  parsertest::UseShippedSupport();
  testsupport::DatasheetGen gen(2024);
  std::vector<testsupport::DatasheetFields> marks;
  std::string text;
  for (int i = 0; i < 300; ++i) {
    testsupport::DatasheetFields m;
    // Next returns the datasheet's text and fills m with the values expected from it, so marks
    // stays in the same order as the datasheets in the text.
    text += gen.Next(&m);
    marks.push_back(m);
  }
  std::vector<std::string> lines = parsertest::SplitCrLf(text);
  std::vector<long> starts;
  std::vector<std::string> pids;
  long count = 0;
  IndexDatasheets(lines, starts, pids, count);
  // Must hold before the loop, which uses count to index marks.
  ASSERT_EQ(count, 300);
  for (long k = 1; k <= count; ++k) {
    // The index lists count from 1 while marks counts from 0, so datasheet k pairs with marks[k -
    // 1].
    const testsupport::DatasheetFields& m = marks[static_cast<std::size_t>(k - 1)];
    ASSERT_EQ(pids[static_cast<std::size_t>(k)], m.Pid);
    // ParseDatasheet fills the shared CurDesc; without the clear, a value from the previous
    // datasheet could remain where this one has none.
    ClearDescRecord();
    std::string err;
    ParseDatasheet(m.Pid, lines, starts[static_cast<std::size_t>(k)], true, true, true, err);
    ASSERT_EQ(err, "") << m.Pid;
    const DescRecord& d = CurDesc;
    EXPECT_EQ(d.Pid.rtrim(), m.Pid);
    EXPECT_EQ(d.Designation.rtrim(), m.Designation) << m.Pid;
    EXPECT_EQ(d.State.rtrim(), m.State) << m.Pid;
    // The county field holds 20 characters, so a longer generated name is compared by its first
    // 20.
    EXPECT_EQ(d.County.rtrim(), Text::Left(m.County, 20)) << m.Pid;
    // An empty expected value means there is nothing to compare for that item, so its checks are
    // skipped, here and in the blocks below.
    if (!m.Latitude.empty()) {
      // Degrees, minutes and whole seconds, then the decimals (blank when none).
      EXPECT_EQ(NoBlanks(d.Latitude.str()), Published(m.Latitude)) << m.Pid;
      EXPECT_EQ(NoBlanks(d.Longitude.str()), Published(m.Longitude)) << m.Pid;
      EXPECT_EQ(d.LatHemi.c[0], m.LatHemi) << m.Pid;
      EXPECT_EQ(d.LonHemi.c[0], m.LonHemi) << m.Pid;
      EXPECT_EQ(d.HDatumTag.rtrim(), m.DashLayout ? "NSRS20" : "1986") << m.Pid;
    }
    if (!m.OrthoHeight.empty()) {
      EXPECT_EQ(d.OrthoHeight.rtrim(), m.OrthoHeight) << m.Pid;
    }
    if (!m.EllipHeight.empty()) {
      EXPECT_EQ(d.EllipHeight.rtrim(), m.EllipHeight) << m.Pid;
    }
    if (!m.GeoidHeight.empty()) {
      EXPECT_EQ(d.GeoidHeight.rtrim(), m.GeoidHeight) << m.Pid;
    }
    if (!m.MarkerCode.empty()) {
      EXPECT_EQ(d.MarkerCode.rtrim(), m.MarkerCode) << m.Pid;
    }
    if (!m.Stability.empty()) {
      EXPECT_EQ(d.Stability.rtrim(), m.Stability) << m.Pid;
    }
    if (!m.Satellite.empty()) {
      EXPECT_EQ(d.SatSuitable.str(), m.Satellite == "SUITABLE" ? "Y" : "N") << m.Pid;
    }
    // One character is stored per station type, and types beyond the fifth are dropped.
    EXPECT_EQ(d.TypeCodes.rtrim().size(), std::min<std::size_t>(5, m.StationTypes.size())) << m.Pid;
    // One history entry per history line; the last other line is the last recovery.
    std::size_t entries = d.History.rtrim().empty() ? 0 : (d.History.rtrim().size() + 17) / 18;
    // An entry takes 18 columns, but rtrim also strips blanks from the end of the last one, so the
    // division rounds up: three entries trimmed to 48 characters give (48 + 17) / 18 = 3. The
    // record keeps at most 50.
    EXPECT_EQ(entries, std::min<std::size_t>(50, m.History.size())) << m.Pid;
    // Later lines overwrite earlier ones. It stays empty when the history has only MONUMENTED and
    // FIRST OBSERVED lines, and the field must then be blank.
    std::string lastRec;
    for (const auto& h : m.History)
      if (h.Condition != "MONUMENTED" && h.Condition != "FIRST OBSERVED") lastRec = h.Date;
    EXPECT_EQ(d.LastRecDate.rtrim(), lastRec) << m.Pid;
    if (!m.Paragraphs.empty()) {
      EXPECT_FALSE(d.DescText.blank()) << m.Pid;
    }
  }
}
