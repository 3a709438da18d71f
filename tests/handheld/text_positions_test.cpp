// Positions found in description texts: the search in one text, the scan of a
// datasheet file, the files it writes.
#include "handheld/text_positions.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "common/text.h"
#include "core/fixture_path.h"

namespace {

// Latitude and longitude are searched for separately, so a text may yield just one of them.
// Results come in the packed HH form: the letters N and W are supplied where the text has none,
// and the 76 after LO is filled up to 076.
TEST(FindLatLonInText, TheWrittenForms) {
  struct Case { const char* text; const char* lat; const char* lon; };
  // The pair of numbers beside a case names the pattern that finds the latitude and the one that
  // finds the longitude. In the 11-character case, 076-30-15.23 is cut to 076-30-15.2, so the
  // second decimal is dropped, not rounded.
  const Case cases[] = {
      {"LAT 39-30-15.1 N LONG 076-30-15.2 W", "N393015.1", "W0763015.2"},          // 3, 3
      {"N39-30-15.1 W076-30-15.2", "N393015.1", "W0763015.2"},                     // 1, 1
      {"L 39 30 15.1 LO 76 30 15.2", "N393015.1", "W0763015.2"},                   // 2, 2
      {"N39 30 15.1 W076 30 15.2", "N393015.1", "W0763015.2"},                     // 4, 4
      {"N39 30'15.1 W076 30'15.2", "N393015.1", "W0763015.2"},                     // 4, 4 with apostrophes
      {"AT 39 30 15.1N AND 076 30 15.2W", "N393015.1", "W0763015.2"},              // 6, 6
      {"N393015.1 W0763015.2", "N393015.1", "W0763015.2"},                         // 7, 7
      {"LAT.  39 30 15.1 LONG.  076 30 15.2", "N393015.1", "W0763015.2"},          // 8, 8
      {"LAT. 39 30 15.1 LONG. 076 30 15.2", "N393015.1", "W0763015.2"},            // 9, 9
      // Pattern 3 comes before pattern 5; a two-digit longitude matches none.
      {"AT 39-30-15.1N 76-30-15.2W", "N393015.1", ""},
      // Pattern 3 of the longitude cuts 11 characters: one decimal kept.
      {"AT 076-30-15.23W", "", "W0763015.2"},
      {"NO POSITION HERE 1934", "", ""},
      {"lat 39 30 15.1 (lower case letters are no class)", "", ""},
  };
  for (const Case& c : cases) {
    // The outputs start with a marker, so the search has to overwrite all three even when it finds
    // nothing. A text without a position is no error either, and err comes back empty.
    std::string lat = "x", lon = "x", err = "x";
    WriteDesc::FindLatLonInText(c.text, lat, lon, err);
    EXPECT_EQ(lat, c.lat) << c.text;
    EXPECT_EQ(lon, c.lon) << c.text;
    EXPECT_EQ(err, "");
  }
}

TEST(FindLatLonInText, CharPattern) {
  // Each character gives exactly one pattern character, so a place in the pattern is the same
  // place in the text. Digits become D; the degree sign, quotes, comma and lower-case letters
  // become blanks. The literal is broken after \xB0 because the hex escape would otherwise take in
  // the digits 30 as well.
  EXPECT_EQ(WriteDesc::MakeCharPattern("LAT 39\xB0""30'15.1\" N, Long. 076-x"), "L   DD DD DD.D  N  L   . DDD- ");
  EXPECT_EQ(WriteDesc::MakeCharPattern(""), "");
}

// The scan over the fixture: one datasheet for each rule.
TEST(TextPositionScan, OneDatasheetForEachRule) {
  std::string bytes;
  ASSERT_TRUE(Text::ReadFileBytes(testsupport::FixturePath("handheld/positions.dat"), bytes));
  modVornex::TextPositionScan scan;
  int datasheets = 0;
  // The callback comes once for each datasheet, whether or not it yields a position, so AB0002
  // counts among the eight although it appears in neither output.
  scan.OnDatasheet = [&] { ++datasheets; };
  // The scan keeps its state from line to line, so the lines must go in file order. No closing
  // call is needed before the results are read.
  for (const std::string& line : Text::SplitLines(bytes)) scan.Line(line);
  EXPECT_EQ(datasheets, 8);
  // AB0002 was last reported poor; AB0003's published position is hand-held,
  // AB0007's found one 15.02" off: both are in the report only; AB0005's
  // second position is not taken.
  EXPECT_EQ(scan.HH(),
            "AB0001|SMITH 2|N393015.1|W0763015.2|HH2|ORV\r\n"
            "AB0004|SPLIT MARK|N393015.1|W0763015.2|HH2|ORV\r\n"
            "AB0005|TWICE MARK|N393015.1|W0763015.2|HH2|ORV\r\n"
            "AB0006|FOURTEEN|N393029.1|W0763018.2|HH2|ORV\r\n"
            "AB0008|NSRS MARK|N393015.1|W0763015.2|HH2|ORV\r\n");
  EXPECT_EQ(scan.Report(),
            "AB0001|SMITH 2                         |N393015.1|W0763015.2\r\n"
            "AB0003|HELD MARK                       |N393015.1|W0763015.2\r\n"
            "AB0004|SPLIT MARK                      |N393015.1|W0763015.2\r\n"
            "AB0005|TWICE MARK                      |N393015.1|W0763015.2\r\n"
            "AB0006|FOURTEEN                        |N393029.1|W0763018.2\r\n"
            "AB0007|FIFTEEN                         |N393030.1|W0763015.2\r\n"
            "AB0008|NSRS MARK                       |N393015.1|W0763015.2\r\n");
  // The search starts at index 7 to step over the bar after the six-character PID. The designation
  // is filled up to 32 characters, and 6 + 1 + 32 puts the second bar at index 39.
  EXPECT_EQ(scan.Report().find('|', 7), 39u);  // column 40
}

// The designation is cut to 30 characters, which removes the XX and leaves one blank at the end;
// two more blanks follow to reach the bar.
TEST(TextPositionScan, ReportBarAfterALongDesignation) {
  modVornex::TextPositionScan scan;
  for (const char* l : {"1      HEADER", " AB0001  DESIGNATION -  A DESIGNATION OF THIRTY CHARS XX",
                        " AB0001  HISTORY     - 1995     GOOD             ORV",
                        " AB0001'N39 30 15.1 W076 30 15.2"})
    scan.Line(l);
  // 6 + 1 + 30 characters still leave the bar in column 40.
  EXPECT_EQ(scan.Report(), "AB0001|A DESIGNATION OF THIRTY CHARS   |N393015.1|W0763015.2\r\n");
  // An HH line needs a published position to compare the found one with, while the report takes
  // the found position without it.
  EXPECT_EQ(scan.HH(), "");  // no published position
}

// Each test gets a fixture object of its own and with it a fresh directory, which QTemporaryDir
// deletes with its contents at the end, so no test sees another's files.
class FindPositionsInTextFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }
  // Binary mode keeps CR and LF as given. The stream is a temporary that closes at the end of the
  // statement, so the bytes are in the file before the next call reads it.
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The result of the read is dropped, so a test that must tell a missing file from an empty one
  // also has to ask filesystem::exists.
  static std::string Get(const std::string& path) {
    std::string b;
    Text::ReadFileBytes(path, b);
    return b;
  }
  QTemporaryDir dir_;
};

TEST_F(FindPositionsInTextFiles, WritesBothFiles) {
  const std::string dat = testsupport::FixturePath("handheld/positions.dat");
  const std::string hh = Path("pos.txt");
  EXPECT_EQ(modVornex::GeoPosReportName(hh), Path("posGeoPos.Rpt"));
  // Old content shows that the HH file is replaced and not added to: a kept line would make the
  // count below too high.
  Put(hh, "OLD\r\n");
  std::string err;
  int steps = 0;
  const auto r = modVornex::FindPositionsInText(dat, hh, Path("posGeoPos.Rpt"), err, [&] { ++steps; });
  EXPECT_EQ(err, "");
  EXPECT_EQ(r.HHLines, 5);
  EXPECT_EQ(r.ReportLines, 7);
  EXPECT_EQ(steps, 8);
  // Every line ends in CR LF and the split gives an empty piece after the last one, so 5 HH lines
  // make 6 pieces and 7 report lines make 8.
  EXPECT_EQ(Text::SplitCrLf(Get(hh)).size(), 6u);
  EXPECT_EQ(Text::SplitCrLf(Get(Path("posGeoPos.Rpt"))).size(), 8u);
}

TEST_F(FindPositionsInTextFiles, NothingWithinToleranceLeavesAnEmptyHHFileAndNoReport) {
  const std::string dat = Path("one.dat");
  Put(dat,
      "1      HEADER\r\n"
      " AB0001  DESIGNATION -  FIFTEEN\r\n"
      " AB0001* NAD 83(1986)-  39 30 15.08000(N)    076 30 15.20000(W)     ADJUSTED\r\n"
      " AB0001  HISTORY     - 1995     GOOD             ORV\r\n"
      " AB0001'LAT 39-30-30.1 N LONG 076-30-15.2 W\r\n");
  const std::string hh = Path("pos.txt"), report = Path("posGeoPos.Rpt");
  Put(report, "a report of an earlier run\r\n");
  std::string err;
  const auto r = modVornex::FindPositionsInText(dat, hh, report, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(r.HHLines, 0);
  // The count tells what the scan found, not what is on disk: the latitude is 15.02 seconds off
  // (30.1 less 15.08), so the line is counted but no report file is left.
  EXPECT_EQ(r.ReportLines, 1);
  EXPECT_TRUE(std::filesystem::exists(hh));
  EXPECT_EQ(Get(hh), "");
  // The earlier run's report has to go too, or it would pass for the result of this one.
  EXPECT_FALSE(std::filesystem::exists(report));
}

TEST_F(FindPositionsInTextFiles, LinesEndAtCrOrCrLfAcrossBlocks) {
  // A datasheet file larger than the read block, with a CR LF pair split
  // between two blocks, gives the same lines as one read.
  std::string one =
      "1      HEADER\r\n"
      " AB0001  DESIGNATION -  SMITH 2\r\n"
      " AB0001* NAD 83(1986)-  39 30 15.12345(N)    076 30 15.23456(W)     ADJUSTED\r\n"
      " AB0001  HISTORY     - 1995     GOOD             ORV\r\n"
      " AB0001'LAT 39-30-15.1 N LONG 076-30-15.2 W\r";
  // This has to equal the size of the reader's block. With another value the test would still
  // pass, but the CR LF pair would no longer fall across two blocks.
  const std::size_t kBlock = 1u << 20;
  const std::string block = one + "\n";
  // The loop stops while more than one datasheet still fits, so at least one.size() + 2 bytes
  // remain and the length of the blank line below cannot wrap below zero.
  std::string bytes;
  while (bytes.size() + 2 * block.size() < kBlock) bytes += block;
  // A line of blanks, so that the CR of the next datasheet's last line is the
  // block's last byte.
  bytes += std::string(kBlock - bytes.size() - one.size() - 2, ' ') + "\r\n";
  bytes += one;
  ASSERT_EQ(bytes.size(), kBlock);
  // The LF opens the second block. A reader that forgot the CR before it would see an extra empty
  // line here.
  bytes += "\n" + one + "\n";
  const std::string dat = Path("big.dat");
  Put(dat, bytes);
  modVornex::TextPositionScan scan;
  // The same bytes split in one go serve as the reference, so the expected output need not be
  // written out for thousands of datasheets.
  for (const std::string& line : Text::SplitLines(bytes)) scan.Line(line);
  std::string err;
  const auto r = modVornex::FindPositionsInText(dat, Path("big.txt"), Path("bigGeoPos.Rpt"), err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(r.HHLines, scan.HHLines());
  EXPECT_EQ(Get(Path("big.txt")), scan.HH());
  EXPECT_EQ(Get(Path("bigGeoPos.Rpt")), scan.Report());
}

TEST_F(FindPositionsInTextFiles, MissingDatasheetFileWritesNothing) {
  std::string err;
  modVornex::FindPositionsInText(Path("none.dat"), Path("pos.txt"), Path("posGeoPos.Rpt"), err);
  EXPECT_NE(err.find("none.dat"), std::string::npos) << err;
  // An empty HH file stands for a scan that found nothing within tolerance, so none may be left
  // behind when the input cannot be read.
  EXPECT_FALSE(std::filesystem::exists(Path("pos.txt")));
}

}  // namespace
