// The reference-object report, checked against GeographicLib: the expected
// positions and distances below were computed with
//   GeodSolve -e 6378137 1/298.257222101 -p 9 -:       (direct, RM positions)
//   GeodSolve -i -e 6378137 1/298.257222101 -: -p 6    (inverse, index marks)
// on the GRS 80 ellipsoid:
//   39N 77W, 045 deg 12.345 m  -> 39:00:00.28307N 076:59:59.63723W
//   39N 77W, 135 deg 15.000 m  -> 38:59:59.65605N 076:59:59.55921W
//   RM 1 to RM 2                  19.426761 m
//   39N 77W to 39:00:05N 77:00:08W   308:41:40.074  246.638852 m
//   39N 77W to 39:02:00N 77:01:30W   329:40:34.565 4287.397800 m
//   39N 77W to 39:01:00N 77:02:00W   302:39:51.034 3429.203206 m
//   39N 77W to RM 1 as indexed       045:00:00.840   12.345023 m
//   33.5S 151.25E, 045 deg 12.345 m -> 33:29:59.71667S 151:15:00.33819E
//   33.5S 151.25E, 135 deg 15.000 m -> 33:30:00.34427S 151:15:00.41092E
//   RM 1 to RM 2 (south)          19.426761 m
//   33:30:00S 151:15:00E to 33:30:05S 151:15:08E  126:43:26.514  257.622990 m
#include "views/ref_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/config.h"
#include "common/text.h"
#include "core/fixture_path.h"
#include "core/temp_dir.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"

namespace {

// GRS 80, as the shipped configuration sets it.
struct Grs80 {
  // Works only through its side effect on the Config globals, which nothing here sets back. A test
  // that computes distances or positions therefore makes one first instead of relying on an
  // earlier test. EllipsoidEp2 is derived from EllipsoidE2, about 0.0067395, so the two cannot
  // disagree.
  Grs80() {
    Config::EllipsoidA = 6378137.0;
    Config::EllipsoidE2 = 0.00669438002290;
    Config::EllipsoidEp2 = Config::EllipsoidE2 / (1.0 - Config::EllipsoidE2);
  }
};

std::string Pad(const std::string& s, std::size_t n) { return Text::PadRight(s, n); }

// A fixture datasheet file copied to a temporary folder and indexed.
class IndexedFile {
 public:
  // Works on a copy, so the index file lands in the temporary folder and not beside the fixture.
  // The tests pass modVornex::IndexLines to BuildReport with no other loading step, so this
  // constructor has to run before they do. The checks are EXPECT because the ASSERT macros return
  // from the function, which a constructor does not allow.
  explicit IndexedFile(const std::string& fixture) {
    std::string bytes, err;
    EXPECT_TRUE(Text::ReadFileBytes(testsupport::FixturePath("refobj/" + fixture), bytes));
    dat_ = dir_.Write("work.dat", bytes);
    EXPECT_TRUE(modVornex::CreateIndex(dat_, dir_.File("work.ndx"), err)) << err;
  }
  // Shares its name with the namespace Text. The constructor can still call Text::ReadFileBytes,
  // because a name before :: is looked up among namespaces and types only.
  std::string Text(const std::string& pid) const {
    std::string text, err;
    modVornex::GetDescription(dat_, pid, text, err);
    // The error text is the only check for success; the result of the call is not used.
    EXPECT_EQ(err, "");
    return text;
  }

 private:
  // Holds the folder for as long as the object lives, so the object must outlast each use of dat_.
  testsupport::TempDir dir_;
  std::string dat_;
};

// The report must end in CR LF. That last line end gives no extra empty element, so the expected
// lists stop at the last printed line.
std::vector<std::string> Lines(const std::string& report) {
  EXPECT_EQ(Text::Right(report, 2), "\r\n");
  return Text::SplitLines(report);
}

// 8 + 69 + 1 = 78 characters, the length of the table rows it encloses.
const std::string kRule = " AA1234|" + std::string(69, '-') + "|";
const std::string kDistHead = " " + std::string(23, '-') + " approx. mark-mark dist " + std::string(23, '-');

}  // namespace

TEST(RefObjects, ReportOfTableNearMarksAndLandmarks) {
  Grs80 e;
  IndexedFile f("north.dat");
  const std::string desig = Pad("STATION", 30);
  std::string err;
  const std::string report =
      RefObjects::BuildReport("AA1234", desig, f.Text("AA1234"), modVornex::IndexLines, err);
  EXPECT_EQ(err, "");
  // Rows run by azimuth, with table rows and computed ones mixed: 45, 135, 308 and 329 degrees.
  // Computed values are rounded for print, 246.638852 m to 246.639 and 4287.3978 m to 4.3 KM. The
  // feet come from the unrounded distance: 19.426761 m is 63.74 feet, while 19.43 m would give
  // 63.75.
  const std::vector<std::string> expected = {
      "",
      "",
      std::string(30, ' ') + "Station " + desig,
      "",
      kRule,
      " AA1234| PID    Reference Object                     Distance      Geod. Az  |",
      " AA1234|                                                           dddmmss.s |",
      // RM 1 from the table; the index lists it too (12.345 m at 045 00 00.8),
      // and that computed row, next to it after sorting, is left out.
      " AA1234| AA1235 STATION RM 1                         12.345 METERS 0450000.0 |",
      " AA1234| AA1236 STATION RM 2                         15.000 METERS 1350000.0 |",
      " AA1234| AA1237 NEAR HILL                           246.639 METERS 3084140.1 |",
      " AA1234| AA1238 CHURCH SPIRE                        APPROX. 4.3 KM 3294034.6 |",
      kRule,
      " PID    Name                           Latitude        Longitude",
      " AA1234 STATION                        39 00 00.00000  077 00 00.00000",
      " AA1235 STATION RM 1                   39 00 00.283    076 59 59.637",
      " AA1236 STATION RM 2                   38 59 59.656    076 59 59.559",
      kDistHead,
      " FROM RM 1 TO RM 2 =   19.43 METERS (  63.74 FEET)",
  };
  EXPECT_EQ(Lines(report), expected);
}

TEST(RefObjects, SouthernHemisphereAndShiftedPositionColumns) {
  Grs80 e;
  IndexedFile f("south.dat");
  const std::string desig = Pad("SOUTH", 30);
  std::string err;
  const std::string report =
      RefObjects::BuildReport("AB1000", desig, f.Text("AB1000"), modVornex::IndexLines, err);
  EXPECT_EQ(err, "");
  const std::string rule = " AB1000|" + std::string(69, '-') + "|";
  // The computed row at 126 degrees falls between the two table rows at 45 and 135, so sorting has
  // to cover both sources together. The position lines show no sign or hemisphere letter for south
  // and east.
  const std::vector<std::string> expected = {
      "",
      "",
      std::string(30, ' ') + "Station " + desig,
      "",
      rule,
      " AB1000| PID    Reference Object                     Distance      Geod. Az  |",
      " AB1000|                                                           dddmmss.s |",
      " AB1000| AB1001 SOUTH RM 1                           12.345 METERS 0450000.0 |",
      // The index mark, read in the station's hemisphere: south-east of it.
      " AB1000| AB1003 SOUTH HILL                          257.623 METERS 1264326.5 |",
      " AB1000| AB1002 SOUTH RM 2                           15.000 METERS 1350000.0 |",
      rule,
      " PID    Name                           Latitude        Longitude",
      " AB1000 SOUTH                          33 30 00.00000  151 15 00.00000",
      " AB1001 SOUTH RM 1                     33 29 59.717    151 15 00.338",
      " AB1002 SOUTH RM 2                     33 30 00.344    151 15 00.411",
      kDistHead,
      " FROM RM 1 TO RM 2 =   19.43 METERS (  63.74 FEET)",
  };
  EXPECT_EQ(Lines(report), expected);
}

// The full index is passed in, yet no near mark is listed, since the text gives no station
// position to measure from. The distance heading is printed all the same, and this counts as
// success: err stays empty.
TEST(RefObjects, DatasheetWithoutTableOrTextGivesHeadingsOnly) {
  Grs80 e;
  IndexedFile f("north.dat");
  const std::string desig = Pad("STATION RM 1", 30);
  const std::vector<std::string> expected = {"", "", std::string(30, ' ') + "Station " + desig, "",
                                             kDistHead};
  for (const std::string& text : {f.Text("AA1235"), std::string()}) {
    std::string err;
    EXPECT_EQ(Lines(RefObjects::BuildReport("AA1235", desig, text, modVornex::IndexLines, err)), expected);
    EXPECT_EQ(err, "");
  }
}

TEST(RefObjects, ReferenceMarkOutsideOneToTenFails) {
  Grs80 e;
  IndexedFile f("north.dat");
  std::string text = f.Text("AA1234");
  const std::size_t p = text.find("STATION RM 2  ");
  // Without the text to replace, p would be npos and replace would throw.
  ASSERT_NE(p, std::string::npos);
  // The new text has the same 14 characters as the old, so the columns after it do not move and
  // only the mark number is wrong.
  text.replace(p, 14, "RESET RM 11   ");
  std::string err;
  // One bad number gives up the whole report, not just its row, and the error names the mark.
  EXPECT_EQ(RefObjects::BuildReport("AA1234", Pad("STATION", 30), text, modVornex::IndexLines, err), "");
  EXPECT_NE(err.find("RESET RM 11"), std::string::npos) << err;
}

// Reading no number, as in "STATION RM2", gives 0 and is no error. 11 and -1 also give 0, but with
// ok false, so a caller has to look at ok and not at the number. Halves go to the even neighbour:
// 2.5 is 2 and 3.5 is 4.
TEST(RefObjects, ReferenceMarkNumber) {
  struct Case {
    const char* designation;
    int number;
    bool ok;
  };
  const Case cases[] = {
      {"STATION RM 1", 1, true},       {"X RM 1 1934", 1, true},   {"RM 10", 10, true},
      {"STATION RM2", 0, true},        {"TERMINAL RM 3", 0, true}, {"RM 2.5", 2, true},
      {"RM 3.5", 4, true},             {"RESET RM 11", 0, false},  {"RM -1", 0, false},
  };
  for (const Case& c : cases) {
    // Starts as true so that a refused number has to clear it.
    bool ok = true;
    EXPECT_EQ(RefObjects::RefMarkNumber(c.designation, ok), c.number) << c.designation;
    EXPECT_EQ(ok, c.ok) << c.designation;
  }
}

// The lower limit is tested on the exact distance: 1.0 gives no row, while 1.0004 gives one that
// prints as 1.000. The change to kilometres follows the rounded value, so 999.9996 already counts
// as 1000.000. Landmarks go on to just below 10000 m, where 9999.9 prints as 10.0 and takes up the
// blank after "APPROX.".
TEST(RefObjects, NearMarkAndLandmarkRows) {
  Grs80 e;
  // Composes a real index line, so the row also depends on the index columns being read back
  // correctly.
  auto indexLine = [](char stability) {
    modVornex::MarkIndexLine m;
    m.Pid = "AA9999";
    m.HOrder = '1';
    m.Designation = "SOME MARK";
    m.Stability = stability;
    return m.Compose();
  };
  const double az = 90.0 / 180.0 * 3.14159265358979;  // 0900000.0
  // 16 characters up to the name, 30 for the name and 6 blanks make 52, which puts the distance at
  // column 53.
  const std::string head = " AA1234| AA9999 " + Pad("SOME MARK", 30) + std::string(6, ' ');
  struct Case {
    double d;
    char stability;
    const char* distance;  // columns 53-67, "" for no row
  };
  const Case cases[] = {
      {0.0, 'L', ""},
      {1.0, ' ', ""},
      {1.0004, ' ', "  1.000 METERS "},
      {999.999, ' ', "999.999 METERS "},
      {999.999, 'L', "999.999 METERS "},
      // Rounds to 1000.000 m: a kilometre, which only a landmark shows.
      {999.9996, ' ', ""},
      {999.9996, 'L', "APPROX. 1.0 KM "},
      {1000.0, ' ', ""},
      {1000.0, 'L', "APPROX. 1.0 KM "},
      {4287.3978, 'L', "APPROX. 4.3 KM "},
      {9999.9, 'L', "APPROX.10.0 KM "},
      {10000.0, 'L', ""},
  };
  for (const Case& c : cases) {
    const std::string row = RefObjects::IndexMarkRow("AA1234", indexLine(c.stability), az, c.d);
    // An empty distance means that the whole row must be empty, not just that field.
    const std::string want = *c.distance ? head + c.distance + "0900000.0 |" : "";
    EXPECT_EQ(row, want) << c.d << " " << c.stability;
    if (!row.empty()) {
      // 52 + 15 for the distance + 11 for the azimuth and closing bar = 78.
      EXPECT_EQ(row.size(), 78u);
    }
  }
}

// The longer datum name moves the latitude four columns to the right but the longitude only one,
// so a single fixed offset cannot serve both lines. Latitude is positive to the north and
// longitude positive to the west, hence -151.25 for 151 15 E. The two texts keep the printed
// digits without sign or letter.
TEST(RefObjects, PositionLineColumns) {
  struct Case {
    const char* line;
    double latDeg, lonDeg;
    const char* latText;
    const char* lonText;
  };
  const Case cases[] = {
      {" AA1234* NAD 83(1986)-  39 30 00.00000(N)    077 15 00.00000(W)     ADJUSTED", 39.5, 77.25,
       "39 30 00.00000", "077 15 00.00000"},
      {" AA1234* NAD 83(NSRS2007)-  33 30 00.00000(S) 151 15 00.00000(E)     ADJUSTED", -33.5, -151.25,
       "33 30 00.00000", "151 15 00.00000"},
  };
  for (const Case& c : cases) {
    const RefObjects::StationPosition p = RefObjects::StationPositionOf(c.line);
    EXPECT_TRUE(p.found);
    // The position is in radians. The shortened pi puts the result off by less than 2e-13 degrees
    // at 151 degrees, well within the tolerance.
    EXPECT_NEAR(p.lat * 180.0 / 3.14159265358979, c.latDeg, 1e-12) << c.line;
    EXPECT_NEAR(p.lon * 180.0 / 3.14159265358979, c.lonDeg, 1e-12) << c.line;
    EXPECT_EQ(p.latText, c.latText);
    EXPECT_EQ(p.lonText, c.lonText);
  }
  // A line with a height instead of a position is reported as not found.
  EXPECT_FALSE(RefObjects::StationPositionOf(" AA1234* NAVD 88 -  123.4").found);
}

TEST(RefObjects, PickRowsOfferHorizontalMarksOnly) {
  modVornex::MarkIndexLine h, v;
  h.Pid = "AA0001";
  h.HOrder = '2';
  h.Designation = "HORIZ";
  v.Pid = "AA0002";
  v.VOrder = '1';
  v.Designation = "VERT";
  // Besides the vertical mark, the end line and an empty line must also be passed over.
  const std::vector<std::string> lines = {h.Compose(), v.Compose(), modVornex::IndexEndLine(5000), ""};
  const std::vector<std::string> rows = RefObjects::HorizontalPickRows(lines);
  ASSERT_EQ(rows.size(), 1u);
  // The PID takes the last 6 characters, and the row keeps its full 61 although no county was set.
  EXPECT_EQ(Text::Right(rows[0], 6), "AA0001");
  EXPECT_EQ(rows[0].size(), 61u);
}
