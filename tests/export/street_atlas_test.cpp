// The Street Atlas point file: the order tables as cases, and the file of a
// run (station order, no header, replaced only by a whole run).
#include <gtest/gtest.h>

#include <string>

#include "export/export_engine.h"
#include "export/street_atlas.h"
#include "export_test_util.h"

namespace {

using testsupport::DatasheetText;

// Each row renders one station and compares the complete text, so the line order and the CRLF
// endings count too. When both lines appear, the vertical one (46) comes before the horizontal one
// (51, or 47 for orders A and B).
TEST(StreetAtlas, LinesByOrderAndRecovery) {
  struct Case {
    // A single space stands for an order or condition that the station does not have. A blank
    // vertical order still gives its line, ending in 4, while a blank horizontal order gives none.
    const char *vOrder, *hOrder, *cond;
    // This changes the result only for condition N: false gives no text, and true gives the lines
    // with 0 as their last number whatever the orders are.
    bool nrMarks;
    const char* lines;
  } cases[] = {
      {"1", "2", "G", false, "N39 04 53.12345,W077 09 12.34567,OAK, TREE,46,1,2\r\n"
                             "N39 04 53.12345,W077 09 12.34567,OAK, TREE,51,1,1\r\n"},
      {" ", "B", "G", false, "N39 04 53.12345,W077 09 12.34567,OAK, TREE,46,1,4\r\n"
                             "N39 04 53.12345,W077 09 12.34567,OAK, TREE,47,1,2\r\n"},
      {" ", " ", " ", false, "N39 04 53.12345,W077 09 12.34567,OAK, TREE,46,1,4\r\n"},  // no order codes
      {"2", "A", "G", false, "N39 04 53.12345,W077 09 12.34567,OAK, TREE,46,1,1\r\n"
                             "N39 04 53.12345,W077 09 12.34567,OAK, TREE,47,1,2\r\n"},
      {"3", "0", "G", false, "N39 04 53.12345,W077 09 12.34567,OAK, TREE,46,1,4\r\n"
                             "N39 04 53.12345,W077 09 12.34567,OAK, TREE,51,1,2\r\n"},
      {"P", "1", "G", false, "N39 04 53.12345,W077 09 12.34567,OAK, TREE,51,1,2\r\n"},  // no vertical line for P
      {"1", "3", "G", false, "N39 04 53.12345,W077 09 12.34567,OAK, TREE,46,1,2\r\n"
                             "N39 04 53.12345,W077 09 12.34567,OAK, TREE,51,1,4\r\n"},
      {"1", "S", "G", false, "N39 04 53.12345,W077 09 12.34567,OAK, TREE,46,1,2\r\n"},  // no horizontal line
      {"1", "4", "G", false, "N39 04 53.12345,W077 09 12.34567,OAK, TREE,46,1,2\r\n"},
      {"1", "B", "N", false, ""},  // not recovered, box clear: nothing
      {"1", "B", "N", true, "N39 04 53.12345,W077 09 12.34567,OAK, TREE,46,1,0\r\n"
                            "N39 04 53.12345,W077 09 12.34567,OAK, TREE,47,1,0\r\n"},
      {"2", "2", "N", true, "N39 04 53.12345,W077 09 12.34567,OAK, TREE,46,1,0\r\n"
                            "N39 04 53.12345,W077 09 12.34567,OAK, TREE,51,1,0\r\n"},
  };
  for (const Case& c : cases) {
    // A fresh record for each row keeps the codes of one case out of the next.
    WriteDesc::DescRecord r = exporttest::BlankRecord();
    r.VOrder = c.vOrder;
    r.HOrder = c.hOrder;
    r.LastCond = c.cond;
    r.LatHemi = "N";
    r.LonHemi = "W";
    r.Designation = "  OAK, TREE";  // written trimmed, its comma unquoted
    Export::StationValues v;
    // The position arrives as finished text, and the hemisphere letter of the record goes directly
    // in front: N and 39 04 53.12345 give N39 04 53.12345.
    v.LatDmsText = "39 04 53.12345";
    v.LonDmsText = "077 09 12.34567";
    const Export::StationInput s{1, "AB0001", r, v};
    // The four inputs are run together as the failure message, so 12G0 points to the first row.
    EXPECT_EQ(Export::StreetAtlasLines(s, c.nrMarks), c.lines) << c.vOrder << c.hOrder << c.cond << c.nrMarks;
  }
}

// ZULU stands before ALPHA in the input and must stay first in the output, which a sort by name or
// PID would reverse.
TEST(StreetAtlas, TheFileFollowsTheStationsAndTrimsShortPositions) {
  exporttest::UseShippedSupport();
  exporttest::TempDir dir;
  const std::string out = exporttest::In(dir, "job.txt");
  // The old content has to be gone afterwards, so appending to the existing file would fail the
  // comparison at the end.
  exporttest::WriteBytes(exporttest::In(dir, "job_sa6.txt"), "OLD\r\n");
  // Both seconds end in a bare decimal point, which the output drops: 39 05 10. becomes N39 05 10.
  testsupport::DatasheetFields b = exporttest::FixedMark("AB0002", "ZULU", "39 05 10.", "077 10 01.");
  b.PositionSource = "SCALED";
  // With both orders cleared the station gets a single line ending in 4, like the blank row in the
  // table above.
  b.VertOrder.clear();
  b.HorzOrder.clear();
  testsupport::DatasheetFields a = exporttest::FixedMark("AB0001", "ALPHA");
  a.HorzOrder = "SECOND";
  Export::Options opt;
  opt.chkStreetAtlas = true;
  Export::RunEnvironment env;
  Export::RunReport report;
  std::string err;
  Export::ExportFiles(DatasheetText(b) + DatasheetText(a), out, err, opt, env, report);
  // Stop here on an error, because the file read below could still be the old one.
  ASSERT_EQ(err, "");
  // The output name comes from the chosen name: job.txt loses its extension and gains _sa6.txt.
  EXPECT_EQ(report.Names.SA6, exporttest::In(dir, "job_sa6.txt"));
  EXPECT_EQ(exporttest::ReadAll(report.Names.SA6),
            "N39 05 10,W077 10 01,ZULU,46,1,4\r\n"
            "N39 04 53.12345,W077 09 12.34567,ALPHA,46,1,2\r\n"
            "N39 04 53.12345,W077 09 12.34567,ALPHA,51,1,1\r\n");
}

}  // namespace
