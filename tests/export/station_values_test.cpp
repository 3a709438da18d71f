// Run values and per-station values of the export: grid texts, zone and unit
// choice, positions checked against PROJ and GeographicLib reference values,
// stations without a position, the carried combined factor, photo flags.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "export/export_options.h"
#include "geodesy/calcs.h"
#include "export/station_values.h"
#include "export_test_util.h"

namespace {

using Export::ComputeStation;
using Export::GridTexts;
using Export::Options;
using Export::PrepareRun;
using Export::RunValues;
using Export::StationValues;
using exporttest::BlankRecord;

// A record with an adjusted position (packed DDMMSS.sssss, DDDMMSS.sssss).
WriteDesc::DescRecord Station(const char* pid, const char* lat, const char* lon, const char* source = "A") {
  // Northern and western by default, with horizontal order 1, vertical order 2 and an orthometric
  // height but no ellipsoid height. The tests change single fields of this record, so a new
  // default here can alter what they expect.
  WriteDesc::DescRecord r = BlankRecord();
  r.Pid = pid;
  r.Latitude = lat;
  r.LatHemi = "N";
  r.Longitude = lon;
  r.LonHemi = "W";
  r.HPosSource = source;
  r.HOrder = "1";
  r.VOrder = "2";
  r.OrthoHeight = "123.456";
  return r;
}

// For options that must be accepted. A failure is reported but doesn't stop the test, so the
// caller would go on with incomplete run values; a test that expects an error calls PrepareRun
// itself.
RunValues Prepared(const Options& opt) {
  RunValues run;
  std::string err;
  EXPECT_TRUE(PrepareRun(opt, run, err)) << err;
  return run;
}

class StationValuesTest : public ::testing::Test {
 protected:
  // Needed before every test, not once: one test points Config::SupportPath at a temporary
  // directory, and the tests after it in the same process need the zone file again.
  void SetUp() override { exporttest::UseShippedSupport(); }
  // An empty picture list, for the tests in which photo and sketch flags play no part.
  const std::unordered_set<std::string> none_;
};

// An adjusted position gets three decimals, another one whole units, and the decimal point or last
// digit stays in the same column for normal sizes.
TEST_F(StationValuesTest, GridTextsAreRightJustifiedInTwelveAndNeverCut) {
  Options feet;
  feet.optFeet = true;
  feet.cboProjZone = "AZ E  0201";
  // The zone decides which foot is meant. The Arizona zone gives the international foot, the
  // Maryland zone the US survey foot; at 1000 metres they differ in the second decimal, 3280.840
  // against 3280.833. This is why the table below uses 1000.
  const double iFt = Prepared(feet).DistUnitFactor;
  feet.cboProjZone = "MD    1900";
  const double usFt = Prepared(feet).DistUnitFactor;
  EXPECT_DOUBLE_EQ(iFt, 1000.0 / 304.8);
  EXPECT_DOUBLE_EQ(usFt, 3937.0 / 1200.0);
  // Without optFeet the factor is 1 and the values stay in metres.
  EXPECT_DOUBLE_EQ(Prepared(Options{}).DistUnitFactor, 1.0);

  struct Case {
    // North and east are in metres and are multiplied by the factor before formatting. The two
    // texts have different layouts: in whole units a northing ends in 4 blanks and an easting in
    // 5, so eight digits fill the 12 places of the northing but make the easting 13 long.
    double north, east, factor;
    bool adjusted;
    const char *northText, *eastText;
  } cases[] = {
      {0, 0, 1, true, "      0.000 ", "       0.000"},
      {0, 0, 1, false, "       0    ", "      0     "},
      {1000, 1000, iFt, true, "   3280.840 ", "    3280.840"},
      {1000, 1000, usFt, true, "   3280.833 ", "    3280.833"},
      {1000, 1000, usFt, false, "    3281    ", "   3281     "},
      {-12.3456, 150123.4565, 1, true, "    -12.346 ", "  150123.457"},
      // 10,000,000 units or more: the text is kept whole (13 characters).
      {1, 13000000, 1, true, "      1.000 ", "13000000.000"},
      {13000000, 13000000, 1, false, "13000000    ", "13000000     "},
  };
  for (const Case& c : cases) {
    std::string n, e;
    GridTexts(c.north, c.east, c.factor, c.adjusted, n, e);
    EXPECT_EQ(n, c.northText) << c.north;
    EXPECT_EQ(e, c.eastText) << c.east;
  }
}

TEST_F(StationValuesTest, RunValuesFromTheOptions) {
  Options opt;
  RunValues run = Prepared(opt);
  // The default options already select a zone, which the state plane tests below rely on when they
  // set none.
  EXPECT_EQ(run.SpcZoneType, "LC");
  EXPECT_EQ(Text::Left(run.SpcZoneRec, 10), "MD    1900");
  EXPECT_FALSE(run.UtmActive);

  // An unknown zone is no error: Prepared still expects PrepareRun to succeed, and the empty
  // record and type are the only sign of it.
  opt.cboProjZone = "XX 9";  // unknown key: no record, no type, values 0
  run = Prepared(opt);
  EXPECT_TRUE(run.SpcZoneRec.empty());
  EXPECT_TRUE(run.SpcZoneType.empty());

  struct Zone {
    const char* text;
    int zone;
  } zones[] = {{"18", 18}, {"01", 1}, {" 7 ", 7}, {"", 0}, {"abc", 0}, {"1x", 0}, {"99999", 0}};
  // Blanks around the number are ignored. Empty text, letters, trailing characters and a number
  // out of range all give 0, which means no zone.
  for (const Zone& z : zones) EXPECT_EQ(Export::UtmZoneNumber(z.text), z.zone) << z.text;

  // UtmActive needs two things at once: a usable zone number and a request, either optUTM or
  // chkUTM. The steps add and remove one of them at a time, and the last one shows that a request
  // with an unusable zone stays inactive.
  opt.Columns.cboUTMZone = "18";
  EXPECT_FALSE(Prepared(opt).UtmActive);  // neither optUTM nor chkUTM
  opt.optUTM = true;
  EXPECT_TRUE(Prepared(opt).UtmActive);
  opt.optUTM = false;
  opt.Columns.chkUTM = true;
  EXPECT_TRUE(Prepared(opt).UtmActive);
  opt.Columns.cboUTMZone = "none";
  EXPECT_FALSE(Prepared(opt).UtmActive);
}

TEST_F(StationValuesTest, AnUnreadableZoneFileStopsTheRunWithItsError) {
  // A directory without a zone file, which makes the load fail whatever support files the machine
  // has.
  exporttest::TempDir empty;
  Config::SupportPath = empty.Path.string() + "/";
  RunValues run;
  std::string err;
  // Called directly, since Prepared would report the expected failure as an error of the test.
  EXPECT_FALSE(PrepareRun(Options{}, run, err));
  EXPECT_NE(err.find("zone file"), std::string::npos) << err;
}

TEST_F(StationValuesTest, StatePlaneValuesMatchTheReference) {
  // PROJ cs2cs, MD 1900 (tests/fixtures/geodesy/zones_cs2cs.txt): 38.146 N,
  // 77.8326666667 W gives N 53541.385652, E 327008.866653; convergence
  // -0.5226100209 degrees, scale 1.0000303585.
  Options opt;
  opt.chkDB = true;  // the combined factors are computed for the database
  const RunValues run = Prepared(opt);
  // The packed texts stand for 38 + 8/60 + 45.6/3600 = 38.146 and 77 + 49/60 + 57.6/3600 =
  // 77.8326666667, the point of the reference above.
  const StationValues v = ComputeStation(Station("AB0001", "380845.60000", "0774957.60000"), run, none_);
  EXPECT_TRUE(v.Positioned);
  EXPECT_EQ(v.LatDmsText, "38 08 45.60000");
  EXPECT_EQ(v.LonDmsText, "077 49 57.60000");
  EXPECT_NEAR(v.LatDeg, 38.146, 1e-9);
  // West is negative in the signed degrees, although the record holds an unsigned longitude and a
  // hemisphere letter.
  EXPECT_NEAR(v.LonDeg, -77.8326666667, 1e-9);
  EXPECT_NEAR(v.SpcNorth, 53541.385652, 0.001);
  EXPECT_NEAR(v.SpcEast, 327008.866653, 0.001);
  // The convergence is kept in radians, so it is converted before it is compared with the
  // reference in degrees.
  EXPECT_NEAR(Calcs::RadToDeg(v.SpcConv), -0.5226100209, 1e-7);
  EXPECT_NEAR(v.SpcScale, 1.0000303585, 1e-9);
  EXPECT_EQ(v.SpcNorthText, "  53541.386 ");
  EXPECT_EQ(v.SpcEastText, "  327008.867");
  EXPECT_FALSE(v.NorthTooWide || v.EastTooWide);
  // The combined factor at the orthometric height (no ellipsoid height given).
  ASSERT_TRUE(v.SpcCgfComputed);
  EXPECT_DOUBLE_EQ(v.FactorHeight, 123.456);
  // One digit, the point and eight decimals. Only the first seven characters are compared next:
  // 1.0000304 x 0.9999806 is about 1.000011.
  EXPECT_EQ(v.SpcCgfText.size(), 10u);
  EXPECT_EQ(v.SpcCgfText.substr(0, 7), "1.00001");  // 1.0000304 x (1 - 123.456 / 6.38e6)
  // The elevation is compared with a float literal and a tolerance, because a 32-bit value can't
  // hold 123.456 exactly.
  EXPECT_NEAR(v.StationElev, 123.456f, 1e-4);
  EXPECT_TRUE(v.Problems.empty());
  EXPECT_FALSE(v.UtmComputed);  // no UTM asked for
  EXPECT_TRUE(Export::UtmTextsOf(v).North.empty());

  // Without the database nothing reads the factors: they are not computed.
  const StationValues listing =
      ComputeStation(Station("AB0001", "380845.60000", "0774957.60000"), Prepared(Options{}), none_);
  // The flag and the empty text go together here, while the grid text is the same with and without
  // the database.
  EXPECT_FALSE(listing.SpcCgfComputed);
  EXPECT_TRUE(listing.SpcCgfText.empty());
  EXPECT_EQ(listing.SpcNorthText, v.SpcNorthText);
}

TEST_F(StationValuesTest, UtmValuesMatchTheReference) {
  // GeographicLib TransverseMercatorProj (tests/fixtures/geodesy/utm_tm.txt):
  // 38.920095833333 N, 77.75 W in zone 18 gives N 4311505.604885,
  // E 261585.598531, convergence -1.7284621468 degrees (-1 43 42.46).
  Options opt;
  opt.optUTM = true;
  opt.chkDB = true;
  opt.Columns.cboUTMZone = "18";
  const RunValues run = Prepared(opt);
  // 38 + 55/60 + 12.345/3600 = 38.9200958333, and 77 45 00 is 77.75, the reference point above.
  WriteDesc::DescRecord r = Station("AB0002", "385512.34500", "0774500.00000");
  StationValues v = ComputeStation(r, run, none_);
  EXPECT_NEAR(v.UtmNorth, 4311505.604885, 0.001);
  EXPECT_NEAR(v.UtmEast, 261585.598531, 0.001);
  Export::UtmTexts t = Export::UtmTextsOf(v);
  EXPECT_EQ(t.North, "4,311,505.605");
  EXPECT_EQ(t.East, "261,585.599");
  // The sign stands once, before the degrees: 0.7284621468 x 60 = 43.7077 minutes, and 0.7077 x 60
  // = 42.46 seconds, rounded to one decimal.
  EXPECT_EQ(t.Conv, "-1 43 42.5");
  EXPECT_EQ(t.Scale, "1.00029998");  // 1.0002999845
  EXPECT_EQ(t.Cgf.size(), 10u);
  // Without horizontal control the UTM texts are whole metres.
  r.HOrder = "4";
  v = ComputeStation(r, run, none_);
  EXPECT_FALSE(v.HasHoriz);
  t = Export::UtmTextsOf(v);
  EXPECT_EQ(t.North, "4,311,506");
  EXPECT_EQ(t.East, "261,586");
}

TEST_F(StationValuesTest, ControlFlagsAndSignedDegrees) {
  const RunValues run = Prepared(Options{});
  struct Case {
    // Horizontal control depends on the order and the method together: order 2 with method W and
    // order 3 with X are refused, A with G is accepted. Vertical control depends on the vertical
    // order alone, where P counts and a blank doesn't.
    const char *hOrder, *method, *vOrder;
    bool horiz, vert;
  } cases[] = {
      {"1", " ", " ", true, false}, {"A", "G", "1", true, true}, {"4", " ", "2", false, true},
      {"2", "W", " ", false, false}, {"3", "X", "P", false, true}, {" ", " ", "3", false, true},
  };
  for (const Case& c : cases) {
    WriteDesc::DescRecord r = Station("AB0003", "380845.60000", "0774957.60000");
    r.HOrder = c.hOrder;
    r.HPosMethod = c.method;
    r.VOrder = c.vOrder;
    const StationValues v = ComputeStation(r, run, none_);
    EXPECT_EQ(v.HasHoriz, c.horiz) << c.hOrder << c.method;
    EXPECT_EQ(v.HasVert, c.vert) << c.vOrder;
  }
  WriteDesc::DescRecord r = Station("AB0004", "380845.60000", "0774957.60000");
  // South turns the signed latitude negative and east leaves the longitude positive. Other code
  // that needs the sign has to take the degrees, not the radians.
  r.LatHemi = "S";
  r.LonHemi = "E";
  const StationValues v = ComputeStation(r, run, none_);
  EXPECT_NEAR(v.LatDeg, -38.146, 1e-9);
  EXPECT_NEAR(v.LonDeg, 77.8326666667, 1e-9);
  EXPECT_GT(v.LatRad, 0);  // the hemisphere is not applied to the radians
}

TEST_F(StationValuesTest, AStationWithoutAPositionIsNotProjected) {
  Options opt;
  opt.chkDB = true;
  opt.Columns.chkUTM = true;
  opt.Columns.cboUTMZone = "18";
  const RunValues run = Prepared(opt);
  // Computes a good station first with the same run values, so that any value left over from it
  // would show up in the stations that follow.
  const StationValues before = ComputeStation(Station("AB0005", "380845.60000", "0774957.60000"), run, none_);
  ASSERT_NE(before.SpcNorth, 0);

  // Blank position, an unreadable latitude: neither the last station's values
  // nor those of latitude 0, longitude 0 (an easting of 9.8 million metres).
  for (const char* lat : {"            ", "38O845.60000"}) {
    // The blank latitude comes with a blank longitude, the unreadable one (a letter O among the
    // digits) with a good longitude, so a single bad angle is enough to leave the station
    // unprojected.
    WriteDesc::DescRecord r = Station("AB0006", lat, lat[0] == ' ' ? "             " : "0774957.60000");
    const StationValues v = ComputeStation(r, run, none_);
    EXPECT_FALSE(v.Positioned) << lat;
    EXPECT_EQ(v.SpcNorth, 0);
    EXPECT_EQ(v.SpcEast, 0);
    // The zeros are still formatted, in the three-decimal layout of an adjusted position. The text
    // alone therefore doesn't tell a missing position; Positioned does.
    EXPECT_EQ(v.SpcNorthText, "      0.000 ");
    EXPECT_EQ(v.SpcEastText, "       0.000");
    // Counts as computed although the text is empty. Carry treats it accordingly: the empty text
    // stands and isn't filled from the station before.
    EXPECT_TRUE(v.SpcCgfComputed);
    EXPECT_TRUE(v.SpcCgfText.empty());
    EXPECT_FALSE(v.UtmComputed);
    EXPECT_TRUE(Export::UtmTextsOf(v).North.empty());
    EXPECT_TRUE(Export::UtmTextsOf(v).East.empty());
    ASSERT_FALSE(v.Problems.empty());
    // A search that may match only at position 0, so this tests how the message starts and leaves
    // the rest of it open.
    EXPECT_EQ(v.Problems[0].rfind("<*** Invalid angle - ", 0), 0u) << v.Problems[0];
  }
}

// Apply has to be called for the stations in file order, since each call may use what an earlier
// one left behind.
TEST_F(StationValuesTest, OnlyAnAdjustedPositionComputesTheCombinedFactorTheOthersCarryIt) {
  Options opt;
  opt.chkDB = true;
  const RunValues run = Prepared(opt);
  Export::Carry carry;
  StationValues a = ComputeStation(Station("AB0007", "380845.60000", "0774957.60000"), run, none_);
  // Gives the carry its first factor; the scaled station below takes it over.
  carry.Apply(a);
  StationValues scaled = ComputeStation(Station("AB0008", "380846", "0774958", "S"), run, none_);
  EXPECT_FALSE(scaled.SpcCgfComputed);
  carry.Apply(scaled);
  EXPECT_EQ(scaled.SpcCgfText, a.SpcCgfText);
  // In the layout of whole units the last four places of a northing are blank; with three decimals
  // there would be digits in them.
  EXPECT_EQ(scaled.SpcNorthText.substr(8), "    ");  // whole units
  // The seconds keep the decimals of the packed text, and here it has none.
  EXPECT_EQ(scaled.LatDmsText, "38 08 46");

  // The source is "A" by default, so this station computes its own factor and gets an empty one.
  // Applying the carry must not bring back the factor of the first station.
  StationValues lost = ComputeStation(Station("AB0009", "            ", "             "), run, none_);
  carry.Apply(lost);
  EXPECT_TRUE(lost.SpcCgfText.empty());
}

TEST_F(StationValuesTest, ThePureFunctionGivesTheSameValuesWhateverCameBefore) {
  Options opt;
  opt.optFeet = true;
  opt.optUTM = true;
  opt.chkDB = true;
  opt.Columns.cboUTMZone = "18";
  const RunValues run = Prepared(opt);
  const WriteDesc::DescRecord a = Station("AB0010", "385512.34500", "0774500.00000");
  const WriteDesc::DescRecord b = Station("AB0011", "            ", "             ");
  const StationValues first = ComputeStation(a, run, none_);
  // The result is dropped on purpose: the call stands between two equal ones to show that a
  // station without a position leaves no trace in the next result.
  ComputeStation(b, run, none_);
  const StationValues again = ComputeStation(a, run, none_);
  EXPECT_EQ(first.SpcNorthText, again.SpcNorthText);
  EXPECT_EQ(first.SpcEastText, again.SpcEastText);
  EXPECT_EQ(first.SpcCgfText, again.SpcCgfText);
  EXPECT_EQ(Export::UtmTextsOf(first).North, Export::UtmTextsOf(again).North);
  EXPECT_EQ(Export::UtmTextsOf(first).Conv, Export::UtmTextsOf(again).Conv);
}

TEST_F(StationValuesTest, PhotoAndSketchFlagsFromTheFolderList) {
  const RunValues run = Prepared(Options{});
  // The list holds lower-case names while the records have upper-case PIDs, so the match depends
  // on the PID being lowered first. The ending ph.jpg marks a photo, sk.jpg a sketch.
  const std::unordered_set<std::string> pictures = {"ab0012ph.jpg", "ab0013sk.jpg"};
  const StationValues photo = ComputeStation(Station("AB0012", "380845.60000", "0774957.60000"), run, pictures);
  const StationValues sketch = ComputeStation(Station("AB0013", "380845.60000", "0774957.60000"), run, pictures);
  EXPECT_EQ(photo.PhotoMark, 'Y');
  // Each station has just one of the two pictures, so a flag set for either kind of file would
  // fail here.
  EXPECT_EQ(photo.SketchMark, ' ');
  EXPECT_EQ(sketch.PhotoMark, ' ');
  EXPECT_EQ(sketch.SketchMark, 'Y');
}

}  // namespace
