// The mark index: building it from a datasheet file, its columns, the index
// file, and loading it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "common/text.h"
#include "core/datasheet_gen.h"
#include "datasheet/mark_index.h"
#include "progress_recorder.h"

namespace fs = std::filesystem;
using namespace modVornex;
using testsupport::DatasheetFields;

namespace {

class MarkIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kn_markindex_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown can leave a folder of this name once the process id comes
    // round again.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    // The index has a folder apart from the datasheet file, so what is looked up beside one is not
    // found beside the other.
    fs::create_directories(dir_ / "prog");
    dat_ = (dir_ / "data" / "md.dat").string();
    ndx_ = (dir_ / "prog" / "md.ndx").string();
    // IndexLines is global and outlives the fixture, so lines of the previous test would otherwise
    // still be there.
    IndexLines.clear();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& path, const std::string& bytes) {
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // the next call reads it. Binary mode keeps CR LF and lone CR as given.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& path) {
    std::string s;
    Text::ReadFileBytes(path, s);
    return s;
  }
  // Builds the index of one datasheet and returns its index line.
  std::string LineOf(const DatasheetFields& m) {
    // The same two paths are written over at each call, so a test can call this in a loop and each
    // result belongs to its own datasheet alone.
    Write(dat_, testsupport::DatasheetText(m));
    std::string err;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a string cannot do.
    EXPECT_TRUE(CreateIndex(dat_, ndx_, err)) << err;
    EXPECT_EQ(IndexLines.size(), 2u);
    // The checks above do not stop the function, so after a failed build the list may be empty
    // here.
    return IndexLines.empty() ? std::string() : IndexLines[0];
  }
  // With no stability code, this designation and marker code leave the stability column blank, so
  // a test that sets one field sees the effect of that field alone.
  static DatasheetFields Plain() {
    DatasheetFields m;
    m.Pid = "AB1234";
    m.Designation = "OAK HILL";
    m.MarkerCode = "DD";
    m.Stability = "";
    m.Satellite = "";
    return m;
  }

  fs::path dir_;
  std::string dat_, ndx_;
};

// Offsets are 1-based: the second datasheet follows 100 bytes and so starts at 101. The end line
// carries the file size, 350, in the same nine digits. A line is 134 columns, nine digits and two
// closing characters, 145 in all.
TEST_F(MarkIndexTest, OffsetsAndEndLineAreByteExactInMemoryAndOnDisk) {
  Write(dat_, testsupport::SizedDatasheet("AB1234", 100) + testsupport::SizedDatasheet("CD5678", 250));
  ASSERT_EQ(fs::file_size(dat_), 350u);
  std::string err;
  ASSERT_TRUE(CreateIndex(dat_, ndx_, err)) << err;
  ASSERT_EQ(IndexLines.size(), 3u);
  EXPECT_EQ(IndexLines[0].substr(0, 6), "AB1234");
  EXPECT_EQ(IndexLines[0].substr(134), "000000001 |");
  EXPECT_EQ(IndexLines[1].substr(0, 6), "CD5678");
  EXPECT_EQ(IndexLines[1].substr(134), "000000101 |");
  EXPECT_EQ(IndexLines[2], std::string(134, ' ') + "000000350 |");
  for (const std::string& l : IndexLines) EXPECT_EQ(l.size(), 145u);
  EXPECT_EQ(Read(ndx_), IndexLines[0] + "\r\n" + IndexLines[1] + "\r\n" + IndexLines[2] + "\r\n");

  // Loading gives the same lines and the empty text after the final line end.
  std::vector<std::string> built = IndexLines;
  // Emptied so that the lines compared below can only have come from the file.
  IndexLines.clear();
  ASSERT_TRUE(LoadIndex(ndx_, err)) << err;
  ASSERT_EQ(IndexLines.size(), 4u);
  // Only the three built lines are compared; the size check before it ensures that the loaded list
  // is long enough for that.
  EXPECT_TRUE(std::equal(built.begin(), built.end(), IndexLines.begin()));
  EXPECT_EQ(IndexLines[3], "");
}

// An empty datasheet file is valid input and gives just the end line with offset zero. Counts
// differ by one between a build and a load of the same index: two lines built, three elements
// loaded.
TEST_F(MarkIndexTest, EmptyAndSingleDatasheetFiles) {
  std::string err;
  Write(dat_, "");
  ASSERT_TRUE(CreateIndex(dat_, ndx_, err)) << err;
  ASSERT_EQ(IndexLines.size(), 1u);
  EXPECT_EQ(IndexLines[0], IndexEndLine(0));
  EXPECT_EQ(IndexLines[0].substr(134), "000000000 |");

  Write(dat_, testsupport::SizedDatasheet("AB1234", 120));
  ASSERT_TRUE(CreateIndex(dat_, ndx_, err)) << err;
  EXPECT_EQ(IndexLines.size(), 2u);
  ASSERT_TRUE(LoadIndex(ndx_, err)) << err;
  EXPECT_EQ(IndexLines.size(), 3u);

  // An empty index file gives no elements at all.
  Write(ndx_, "");
  ASSERT_TRUE(LoadIndex(ndx_, err)) << err;
  EXPECT_TRUE(IndexLines.empty());
}

// One mark that fills nearly every column. The designation gives the L in column 110, NOT SUITABLE
// gives the N, and 19950607 is cut to its year, 1995. The agency ORV is padded to six columns, so
// the offset still starts at column 135.
TEST_F(MarkIndexTest, GoldenIndexLine) {
  DatasheetFields m;
  m.Pid = "AB1234";
  m.Designation = "CHURCH SPIRE";
  m.County = "PRINCE GEORGES";
  m.Latitude = "38 59 12.34567";
  m.Longitude = "076 55 01.23456";
  m.HorzOrder = "FIRST";
  m.VertOrder = "SECOND    CLASS 0";
  m.StationTypes = {"CORS", "FBN", "PACS", "HT_MOD", "TIDAL BM"};
  m.CorsId = "GAIT";
  m.MarkerCode = "DD";
  m.Stability = "";  // the landmark test decides column 110
  m.Satellite = "NOT SUITABLE";
  m.History = {{"1934", "MONUMENTED", "USTAL"}, {"19950607", "POOR", "ORV"}};
  Write((dir_ / "data" / "AB1234PH.JPG").string(), "jpeg");  // found without regard to case
  const std::string expected =
      "AB1234 1 2 38 59 12.34567 076 55 01.23456 CHURCH SPIRE                   PRINCE GEORGES          "
      "T F P C N H L Y   1934 1995 P ORV    000000001 |";
  // Checks the literal itself first, so a miscounted blank in it is not taken for a wrong index
  // line.
  ASSERT_EQ(expected.size(), 145u);
  EXPECT_EQ(LineOf(m), expected);
}

// The class after a vertical order does not count: FIRST with CLASS II is still 1. Blanks before
// POSTED are skipped, and FOURTH gives a blank in both columns.
TEST_F(MarkIndexTest, OrderCodes) {
  struct Case {
    std::string horz;
    bool network;
    std::string vert;
    char h, v;
  } cases[] = {
      {"FIRST", false, "FIRST     CLASS II", '1', '1'},
      {"SECOND", false, "SECOND    CLASS 0", '2', '2'},
      {"THIRD", false, "THIRD", '3', '3'},
      {"SPECIAL", false, "  POSTED", 'S', 'P'},
      {"A", false, "FOURTH", 'A', ' '},
      {"B", false, "", 'B', ' '},
      {"FOURTH", false, "", ' ', ' '},
      {"", false, "", ' ', ' '},
      {"SECOND", true, "", '0', ' '},  // the NETWORK line comes later and wins
  };
  for (const Case& c : cases) {
    DatasheetFields m = Plain();
    m.HorzOrder = c.horz;
    m.Network = c.network;
    m.VertOrder = c.vert;
    std::string line = LineOf(m);
    // Col positions count from 1 and string positions from 0, hence the less one here and in the
    // tests below.
    EXPECT_EQ(line[Col::HOrder - 1], c.h) << c.horz;
    EXPECT_EQ(line[Col::VOrder - 1], c.v) << c.vert;
  }
}

// A stability code in the datasheet wins: marker 65 alone gives L, but with code B it gives B.
// Without one, the designation or the marker code decides. WATER TANK gives L and TANK HILL does
// not, so holding the word is not enough, and lower case does not match.
TEST_F(MarkIndexTest, StabilityAndLandmarkColumn) {
  struct Case {
    std::string designation, marker, stability;
    char expected;
  } cases[] = {
      {"WATER TANK", "DD", "", 'L'},   {"TANK HILL", "DD", "", ' '},  {"RADIO TOWER", "DD", "C", 'C'},
      {"OLD BEACON 2", "X", "", 'L'},  {"OAK HILL", "65", "", 'L'},   {"OAK HILL", "71", "", ' '},
      {"OAK HILL", "DD", "", ' '},     {"OAK HILL", "65", "B", 'B'},  {"church spire", "DD", "", ' '},
  };
  for (const Case& c : cases) {
    DatasheetFields m = Plain();
    m.Designation = c.designation;
    m.MarkerCode = c.marker;
    m.Stability = c.stability;
    EXPECT_EQ(LineOf(m)[Col::Stability - 1], c.expected) << c.designation << " / " << c.marker;
  }
}

// The first year comes from the MONUMENTED or FIRST OBSERVED entry, which does not set the last
// year. With 1980 POOR followed by 1990 MONUMENTED, the first year is therefore 1990 and the last
// 1980, while condition G and agency ORV come from the final entry. A text such as SEE DESCRIPTION
// gives O.
TEST_F(MarkIndexTest, HistoryYearsConditionAndAgency) {
  using H = testsupport::HistoryEntry;
  struct Case {
    std::vector<H> history;
    std::string first, last;
    char cond;
    std::string agency;
  } cases[] = {
      {{{"1934", "FIRST OBSERVED", "USTAL"}}, "1934", "    ", 'G', "USTAL "},
      {{{"1934", "MONUMENTED", "USTAL"}, {"19950607", "GOOD", "ORV"}}, "1934", "1995", 'G', "ORV   "},
      {{{"1934", "MONUMENTED", "USTAL"}, {"20010101", "MARK NOT FOUND", "BOATSQ"}}, "1934", "2001", 'N', "BOATSQ"},
      {{{"1950", "MONUMENTED", "USTAL"}, {"1988", "SEE DESCRIPTION", "STDOT"}}, "1950", "1988", 'O', "STDOT "},
      {{{"19800101", "POOR", "WEDN"}}, "    ", "1980", 'P', "WEDN  "},
      {{{"19800101", "POOR", "WEDN"}, {"1990", "MONUMENTED", "ORV"}}, "1990", "1980", 'G', "ORV   "},
      {{}, "    ", "    ", ' ', "      "},
  };
  for (const Case& c : cases) {
    DatasheetFields m = Plain();
    m.History = c.history;
    std::string line = LineOf(m);
    EXPECT_EQ(line.substr(Col::FirstYear - 1, 4), c.first);
    EXPECT_EQ(line.substr(Col::LastYear - 1, 4), c.last);
    EXPECT_EQ(line[Col::Condition - 1], c.cond);
    EXPECT_EQ(line.substr(Col::Agency - 1, 6), c.agency);
  }
}

// A scaled position has blanks in place of its decimals, and these must stay: 39 04 53. keeps five
// blanks to fill its 14 columns, or every later column would shift.
TEST_F(MarkIndexTest, BothPositionLayoutsAndScaledPositions) {
  struct Case {
    bool dash;
    std::string lat, lon;
  } cases[] = {
      {false, "39 04 53.12345", "077 09 12.34567"},
      {true, "38 00 01.00002", "076 30 59.99999"},
      {false, "39 04 53.     ", "077 09 12.     "},
  };
  for (const Case& c : cases) {
    DatasheetFields m = Plain();
    m.DashLayout = c.dash;
    m.Latitude = c.lat;
    m.Longitude = c.lon;
    std::string line = LineOf(m);
    EXPECT_EQ(line.substr(Col::Lat - 1, Col::LatLen), c.lat);
    EXPECT_EQ(line.substr(Col::Lon - 1, Col::LonLen), c.lon);
  }
}

TEST_F(MarkIndexTest, PhotoAndSketchFlagsFollowTheFilesAtEachBuild) {
  DatasheetFields m = Plain();
  // The first build sees no pictures; the second reads the same datasheet text, so only the files
  // added in between can change the flags.
  std::string line = LineOf(m);
  EXPECT_EQ(line[Col::Photo - 1], ' ');
  EXPECT_EQ(line[Col::Sketch - 1], ' ');
  Write((dir_ / "data" / "ab1234sk.jpg").string(), "x");
  Write((dir_ / "data" / "Ab1234Ph.Jpg").string(), "x");
  Write((dir_ / "prog" / "AB1234PH.JPG").string(), "x");  // not beside the datasheet file
  line = LineOf(m);
  EXPECT_EQ(line[Col::Photo - 1], 'Y');
  EXPECT_EQ(line[Col::Sketch - 1], 'Y');
}

// A generated file over several read chunks, with leading lines and lone-CR
// line ends: every offset addresses its start line and the PIDs come in order.
TEST_F(MarkIndexTest, EveryOffsetAddressesItsStartLine) {
  // A fixed seed makes the same file at each run, so a failure can be repeated.
  testsupport::DatasheetGen gen(7);
  std::vector<std::string> pids;
  // These 16 bytes belong to no datasheet, so the first mark must start at byte 17 and not at 1.
  std::string text = "leading text\r\n\r\n";
  while (text.size() < 3'500'000) {
    DatasheetFields m;
    text += gen.Next(&m);
    pids.push_back(m.Pid);
  }
  // One datasheet with lone CR line ends.
  DatasheetFields cr = gen.RandomMark();
  std::string crText = testsupport::DatasheetText(cr);
  std::string lone;
  // Drops an LF only where a CR stands before it, so each CR LF becomes a lone CR.
  for (std::size_t i = 0; i < crText.size(); ++i)
    if (!(crText[i] == '\n' && i > 0 && crText[i - 1] == '\r')) lone += crText[i];
  text += lone;
  pids.push_back(cr.Pid);
  Write(dat_, text);

  std::string err;
  ASSERT_TRUE(CreateIndex(dat_, ndx_, err)) << err;
  ASSERT_EQ(IndexLines.size(), pids.size() + 1);
  for (std::size_t i = 0; i < pids.size(); ++i) {
    const std::string& l = IndexLines[i];
    ASSERT_EQ(l.size(), 145u);
    EXPECT_EQ(l.substr(0, 6), pids[i]);
    std::uint64_t off = LineOffset(l);
    // Fatal, because the offset is unsigned and zero less one would wrap to a huge position in the
    // next check.
    ASSERT_GE(off, 1u);
    EXPECT_EQ(text.compare(off - 1, 7, "1      "), 0) << i;
    // The byte before the start line is at off - 2, counted from 0. The test for 1 comes first
    // because such a line has no byte before it.
    EXPECT_TRUE(off == 1 || text[off - 2] == '\n' || text[off - 2] == '\r');
    // FindPid gives the first line with a PID, so this holds only while the generated PIDs are all
    // different.
    EXPECT_EQ(FindPid(pids[i]), static_cast<long>(i));
  }
  EXPECT_EQ(LineOffset(IndexLines.back()), text.size());
  EXPECT_FALSE(IsMarkLine(IndexLines.back()));
}

TEST_F(MarkIndexTest, PidLookupIsExact) {
  Write(dat_, testsupport::SizedDatasheet("AB1234", 100) + testsupport::SizedDatasheet("AB1235", 100) +
                  testsupport::SizedDatasheet("AB1234", 100));
  std::string err;
  ASSERT_TRUE(CreateIndex(dat_, ndx_, err)) << err;
  EXPECT_EQ(FindPid("AB1234"), 0);  // the first of two lines
  // Blanks around the PID asked for are ignored.
  EXPECT_EQ(FindPid(" AB1235 "), 1);
  // A part of a PID, a longer text and another case all miss. Empty and blank texts must miss too,
  // although the end line has blanks where a PID would stand.
  for (const char* missing : {"AB12", "AB123", "AB12345", "", "      ", "ab1234"}) EXPECT_EQ(FindPid(missing), -1) << missing;
  // IndexLines replaced by other means: the lookup follows.
  IndexLines = {std::string("ZZ9999") + std::string(139, ' '), IndexEndLine(0)};
  EXPECT_EQ(FindPid("AB1234"), -1);
  EXPECT_EQ(FindPid("ZZ9999"), 0);
  IndexLines.clear();
  EXPECT_EQ(FindPid("ZZ9999"), -1);

  // A copy assigned into the same storage, and a line rewritten in place, both
  // without notice: the lookup still finds exactly what the lines hold.
  const std::vector<std::string> a = {std::string("AA0001") + std::string(139, ' '), IndexEndLine(0)};
  const std::vector<std::string> b = {std::string("BB0002") + std::string(139, ' '), IndexEndLine(0)};
  IndexLines = a;
  EXPECT_EQ(FindPid("AA0001"), 0);
  IndexLines = b;
  EXPECT_EQ(FindPid("BB0002"), 0);
  EXPECT_EQ(FindPid("AA0001"), -1);
  // The list, its size and the length of the line all stay the same here, so a lookup that
  // remembers PIDs cannot tell from those that its memory is out of date.
  IndexLines[0].replace(0, 6, "CC0003");
  EXPECT_EQ(FindPid("CC0003"), 0);
  EXPECT_EQ(FindPid("BB0002"), -1);
  // Texts that differ only by leading NUL bytes are different PIDs.
  IndexLines = {std::string("\0\0AB12", 6) + std::string(139, ' '), IndexEndLine(0)};
  // The line holds two NUL bytes and then AB12. Keys that pack the bytes into a number would make
  // it equal to the plain AB12.
  EXPECT_EQ(FindPid("AB12"), -1);
}

TEST_F(MarkIndexTest, ProgressRisesToItsMaximumInStepsAndIsHidden) {
  testsupport::DatasheetGen gen(3);
  ASSERT_EQ(gen.WriteFile(dat_, 300).size(), 300u);
  dstest::RecordingProgress p;
  // Fewer steps than the 300 datasheets, so the bar has to stop at 200 and not run past its
  // maximum.
  p.maximum = 200;
  p.value = 1;
  std::string err;
  ASSERT_TRUE(CreateIndex(dat_, ndx_, err, &p)) << err;
  EXPECT_EQ(p.value, 200);
  // The number of calls is bounded whatever the number of datasheets.
  EXPECT_LE(p.setValueCalls, 101);
  EXPECT_GE(p.hides, 1);
  EXPECT_TRUE(p.messages.empty());
}

TEST_F(MarkIndexTest, FailuresLeaveIndexLinesAndTheIndexFileAlone) {
  testsupport::DatasheetGen gen(5);
  gen.WriteFile(dat_, 3);
  std::string err;
  ASSERT_TRUE(CreateIndex(dat_, ndx_, err)) << err;
  // A good build comes first, so that the failures below have lines and a file they could spoil.
  const std::vector<std::string> before = IndexLines;
  const std::string ndxBefore = Read(ndx_);

  struct Case {
    std::string dat, ndx, needle;
  } cases[] = {
      {(dir_ / "data" / "missing.dat").string(), ndx_, "missing.dat"},
      {dat_, (dir_ / "nofolder" / "md.ndx").string(), "md.ndx"},
  };
  for (const Case& c : cases) {
    // A new recorder for each case, so that exactly one message can be expected from each failure.
    dstest::RecordingProgress p;
    EXPECT_FALSE(CreateIndex(c.dat, c.ndx, err, &p));
    EXPECT_NE(err.find(c.needle), std::string::npos) << err;
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].title, "Create Mark Index");
    EXPECT_TRUE(p.messages[0].critical);
    EXPECT_GE(p.hides, 1);
    EXPECT_EQ(IndexLines, before);
    EXPECT_EQ(Read(ndx_), ndxBefore);
  }

  // Nine-digit offsets: a file of 1,000,000,000 bytes or more is refused.
  const std::string big = (dir_ / "data" / "big.dat").string();
  {
    // The inner block closes the stream, so the datasheet is written out before the file is
    // resized.
    std::ofstream f(big, std::ios::binary);
    f << testsupport::SizedDatasheet("AB1234", 100);
  }
  fs::resize_file(big, kMaxDatFileSize);  // sparse
  dstest::RecordingProgress p;
  EXPECT_FALSE(CreateIndex(big, ndx_, err, &p));
  EXPECT_NE(err.find("1,000,000,000"), std::string::npos) << err;
  EXPECT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(IndexLines, before);
  EXPECT_EQ(Read(ndx_), ndxBefore);
  // The largest size that still fits nine digits, 999,999,999. The bytes added by resizing are
  // zeros, so the end line must still count them.
  fs::resize_file(big, kMaxDatFileSize - 1);
  EXPECT_TRUE(CreateIndex(big, ndx_, err)) << err;  // one byte less is indexed
  EXPECT_EQ(IndexLines.back(), IndexEndLine(kMaxDatFileSize - 1));

  // The build just above succeeded and replaced the lines, so they are put back before the failing
  // load is checked.
  IndexLines = before;
  EXPECT_FALSE(LoadIndex((dir_ / "prog" / "none.ndx").string(), err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(IndexLines, before);
}

}  // namespace

namespace {

// The satellite column reads the whole "_SATELLITE:" line, also a line longer
// than the part of a line the build keeps (64 KiB) that crosses a read chunk
// (1 MiB): "NOT SUITABLE" beyond the kept part still gives "N".
TEST_F(MarkIndexTest, SatelliteLineLongerThanTheKeptPartAcrossTheChunkEdge) {
  // Has to equal the size the build reads at a time; with another value the cases would still pass
  // but no longer meet a chunk edge.
  constexpr std::size_t kChunk = 1 << 20;
  struct Case {
    const char* what;
    std::size_t lineStart;  // file position of the satellite line
    // Counted from the first byte of the line. In the second case the text starts five bytes
    // before the edge, so NOT S ends one chunk and UITABLE begins the next.
    std::size_t textAt;     // position of the text in the line
    const char* text;
    char want;
  } cases[] = {
      {"beyond the kept part, in the next chunk", kChunk - 1000, 70000, "NOT SUITABLE", 'N'},
      {"beyond the kept part, across the chunk edge", kChunk - 70000, 69995, "NOT SUITABLE", 'N'},
      {"only SUITABLE", kChunk - 1000, 70000, "SUITABLE", 'Y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = "1      LONG LINES\r\n AB0001  PID         -  AB0001\r\n";
    while (file.size() < c.lineStart) {
      // Filler lines up to the satellite line's place (none shorter than 12 bytes).
      const std::size_t left = c.lineStart - file.size();
      // A filler line takes n + 12 bytes: nine in front, n + 1 letters and CR LF. Full lines are
      // 112 bytes. In the first case 101 bytes remain at the end, so n is 89 and the line ends
      // exactly at lineStart. A new lineStart must leave either nothing or at least 12 bytes for
      // the last line.
      const std::size_t n = left >= 112 ? 100 : left - 12;
      file += " AB0001  " + std::string(n + 1, 'F') + "\r\n";
    }
    ASSERT_EQ(file.size(), c.lineStart);
    const std::string prefix = " AB0001_SATELLITE: ";
    // The prefix is part of the line, so its length comes off the padding to put the text at
    // textAt.
    file += prefix + std::string(c.textAt - prefix.size(), 'X') + c.text + "\r\n";
    // A second datasheet with a short satellite line shows that nothing of the long line is
    // carried over to the next mark.
    file += "1      NEXT\r\n AB0002  PID         -  AB0002\r\n AB0002_SATELLITE: SUITABLE\r\n";
    Write(dat_, file);
    std::string err;
    ASSERT_TRUE(CreateIndex(dat_, ndx_, err)) << err;
    ASSERT_EQ(IndexLines.size(), 3u);
    EXPECT_EQ(ColumnAt(IndexLines[0], Col::Satellite), c.want);
    EXPECT_EQ(ColumnAt(IndexLines[1], Col::Satellite), 'Y');
  }
}

}  // namespace
