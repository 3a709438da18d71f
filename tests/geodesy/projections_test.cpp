// Grid projections checked against independent references (PROJ cs2cs and
// GeographicLib, golden tables written by tools/make_geodesy_refs.py).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <thread>
#include <vector>

#include "common/text.h"
#include "core/fixture_path.h"
#include "geodesy/calcs.h"
#include "geodesy/zone_proj.h"
#include "geodesy_test_util.h"

using namespace modZoneProj;
using geotest::Deg;
using geotest::Num;
using geotest::Rad;

namespace {

// Runs grid projections on zone records and checks northing, easting, convergence and scale
// against reference tables, closed formulas, the inverse functions and one another. Records come
// from the shipped zone file, from MakeUtmZoneRec or from a Lambert builder, and the two
// characters at columns 225 and 226 decide which projection applies. Angles are radians with
// longitude positive to the west. The projections depend on the configured ellipsoid, so the
// fixture sets it before a test body runs. Outputs start as NaN where a result must be written,
// and as 1, 2, 3, 4 where a call must leave them alone.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The read is checked with EXPECT_TRUE because the fatal ASSERT forms of GoogleTest cannot be used
// in a function that returns a value. After a failed read the function therefore still goes on to
// split whatever bytes it has.
std::map<std::string, std::string> ShippedZones() {
  std::string bytes;
  EXPECT_TRUE(Text::ReadFileBytes(testsupport::SupportPath("Zones.txt"), bytes));
  std::map<std::string, std::string> byCode;
  // Columns in the record layout count from 1, so the code in columns 7 to 10 is substr(6, 4). If
  // two lines shared a code, the later one would replace the earlier.
  for (const std::string& l : Text::SplitLines(bytes)) byCode[l.substr(6, 4)] = l;
  return byCode;
}

// Zone 0 asks MakeUtmZoneRec to choose the zone from the longitude. 77 degrees west gives zone 18,
// whose central meridian is 75, so tests using UtmRecord(77) measure from 75 and not from 77.
std::string UtmRecord(double LonWestDeg) {
  std::string rec;
  std::int16_t zone = 0;
  MakeUtmZoneRec(rec, Rad(LonWestDeg), zone);
  return rec;
}

// A Lambert record with the given fields in their columns.
std::string LambertRecord(const std::string& Code, const std::string& Cm, double E0, double Nb,
                          const std::string& PhiS, const std::string& PhiN,
                          const std::string& PhiB) {
  std::string r(226, ' ');
  // Takes a column counted from 1 and overwrites as many characters as the text holds, so fields
  // further right keep their place. For example, put(225, "LC") fills the last two of the 226
  // characters.
  auto put = [&](int col, const std::string& t) { r.replace(col - 1, t.size(), t); };
  put(1, "TEST ");
  put(7, Code);
  put(12, Cm);
  // The number pattern is 13 characters wide, and so are the steps from column 19 to 32 and from
  // 32 to 45. A wider value would run into the next field.
  put(19, Calcs::FormatPadded(E0, "#######0.0000"));
  put(32, Calcs::FormatPadded(Nb, "#######0.0000"));
  put(45, PhiS);
  put(51, PhiN);
  put(57, PhiB);
  put(225, "LC");
  return r.substr(0, 226);
}

class ProjectionTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so a test that switches to Clarke 1866 or clears the
  // ellipsoid does not change the results of the next one.
  void SetUp() override { geotest::SetGrs80(); }
};

TEST_F(ProjectionTest, UtmExampleComesOutExactly) {
  const std::string rec = UtmRecord(77);
  double n = 0, e = 0, conv = 0, k = 0;
  const double lat = Rad(38 + 55 / 60.0 + 12.345 / 3600), lon = Rad(77 + 2 / 60.0 + 30 / 3600.0);
  TMToGrid(rec, lat, lon, n, e, conv, k);
  // Comparing the formatted text pins the value to the millimetre as it would be printed.
  EXPECT_EQ(Calcs::Format(n, "0.000"), "4309891.239");
  EXPECT_EQ(Calcs::Format(e, "0.000"), "323001.855");
  EXPECT_NEAR(conv, -0.0223922458, 5e-11);
  // The same convergence in degrees: -0.0223922458 rad is -1.282981 degrees. It is negative
  // because the point lies west of the central meridian at 75.
  EXPECT_NEAR(Deg(conv), -1.282981, 5e-7);
  EXPECT_NEAR(k, 0.9999857796, 5e-11);
  double lat2 = 0, lon2 = 0, conv2 = 0, k2 = 0;
  TMToGeo(rec, lat2, lon2, n, e, conv2, k2);
  EXPECT_NEAR(lat2, lat, 1e-12);
  EXPECT_NEAR(lon2, lon, 1e-12);
}

// Within 3.5 degrees of the central meridian the series agree with exact
// transverse Mercator to a millimetre, convergence 5e-9 rad, scale 1e-8; the
// inverse returns the position within 1e-11 rad.
TEST_F(ProjectionTest, UtmAgreesWithGeographicLib) {
  // The order matters: the first table needs the GRS 80 ellipsoid from SetUp, and once Clarke 1866
  // is set it stays in force for the rest of the test.
  for (const char* table : {"utm_tm.txt", "utm_clarke1866.txt"}) {
    if (std::string(table) == "utm_clarke1866.txt")
      geotest::SetClarke1866();  // the arc follows the configured ellipsoid
    double worst = 0;
    for (const auto& r : geotest::ReadTable(table)) {
      const double lat = Rad(Num(r[0])), lon = Rad(Num(r[1]));
      const std::string rec = UtmRecord(Num(r[2]));
      // The table's central meridian is passed as the longitude and must come back as the record's
      // own. A mismatch ends the test here, since every later comparison would be against the
      // wrong zone.
      ASSERT_EQ(Text::Val(Text::Mid(rec, 101, 3)), Num(r[2]));
      double n = kNaN, e = kNaN, conv = kNaN, k = kNaN;
      TMToGrid(rec, lat, lon, n, e, conv, k);
      EXPECT_NEAR(n, Num(r[3]), 1e-3) << table << " " << r[0] << " " << r[1];
      EXPECT_NEAR(e, Num(r[4]), 1e-3) << table << " " << r[0] << " " << r[1];
      EXPECT_NEAR(conv, Rad(Num(r[5])), 5e-9) << table << " " << r[0] << " " << r[1];
      EXPECT_NEAR(k, Num(r[6]), 1e-8) << table << " " << r[0] << " " << r[1];
      // Keeps the largest northing or easting difference of this table for the test report. A NaN
      // never compares greater, so it would not show up here; the EXPECT_NEAR checks above catch
      // it.
      worst = std::max({worst, std::abs(n - Num(r[3])), std::abs(e - Num(r[4]))});

      double lat2 = kNaN, lon2 = kNaN, conv2 = kNaN, k2 = kNaN;
      // The inverse starts from the northing and easting just computed, not from the table's, so
      // this measures the round trip and not the forward error a second time.
      TMToGeo(rec, lat2, lon2, n, e, conv2, k2);
      EXPECT_NEAR(lat2, lat, 1e-11) << r[0] << " " << r[1];
      EXPECT_NEAR(lon2, lon, 1e-11) << r[0] << " " << r[1];
      if (std::abs(Num(r[1]) - Num(r[2])) <= 3.0) {  // the inverse series' own range
        EXPECT_NEAR(conv2, conv, 1e-9) << r[0] << " " << r[1];
        EXPECT_NEAR(k2, k, 1e-8) << r[0] << " " << r[1];
      }
    }
    RecordProperty(std::string("worst_m_") + table, std::to_string(worst));
  }
}

// Computed arc coefficients reproduce the published GRS 80 ones.
TEST_F(ProjectionTest, ArcMatchesPublishedGrs80Coefficients) {
  const double r = 6367449.14577, U0 = -0.005048250776, U2 = 0.000021259204,
               U4 = -0.000000111423, U6 = 0.000000000626;
  const std::string rec = UtmRecord(77);  // on the central meridian northing = k0 * arc
  // The step of 1.5 is exact in binary, so the loop does reach 72 and covers 49 latitudes.
  for (double latDeg = 0; latDeg <= 72; latDeg += 1.5) {
    const double phi = Rad(latDeg), c = std::cos(phi), s = std::sin(phi);
    // Sums the series in even powers of the cosine and applies the central scale of 0.9996. The
    // UTM record has a false northing of 0, so the product compares directly with the northing.
    const double arc = 0.9996 * r * (phi + s * c * (U0 + U2 * c * c + U4 * std::pow(c, 4) +
                                                     U6 * std::pow(c, 6)));
    double n = 0, e = 0, conv = 0, k = 0;
    // Longitude 75 is the central meridian of the record made for 77. Anywhere else the northing
    // would also hold terms in the longitude difference.
    TMToGrid(rec, phi, Rad(75), n, e, conv, k);
    EXPECT_NEAR(n, arc, 1e-6) << latDeg;
  }
}

// Every zone of the shipped zone file at sample points over its area, against
// the EPSG definitions through cs2cs: Lambert within 1e-5 m, transverse and
// oblique Mercator within a millimetre.
TEST_F(ProjectionTest, EveryShippedZoneAgreesWithCs2cs) {
  const auto zones = ShippedZones();
  std::map<std::string, int> checked;
  for (const auto& r : geotest::ReadTable("zones_cs2cs.txt")) {
    const std::string code = r[1], type = r[2];
    // Must come before the at() below, which would throw for an unknown code and not name it in a
    // failure message.
    ASSERT_TRUE(zones.count(code)) << code;
    const std::string& rec = zones.at(code);
    // The table's type selects the function further down, so it has to agree with the type in the
    // record first.
    ASSERT_EQ(rec.substr(224, 2), type);
    const double lat = Rad(Num(r[3])), lon = Rad(Num(r[4]));
    double n = kNaN, e = kNaN, conv = kNaN, k = kNaN;
    std::string err;
    // These start values are the transverse Mercator tolerances. The Lambert branch tightens all
    // of them, while the oblique branch sets only those for convergence and scale.
    double tolXY = 1e-3, tolConv = 5e-9, tolK = 1e-8;
    if (type == "LC") {
      LambertToGrid(rec, lat, lon, n, e, conv, k, err);
      tolXY = 1e-5;
      tolConv = 1e-11;
      tolK = 1e-11;
    } else if (type == "TM") {
      TMToGrid(rec, lat, lon, n, e, conv, k, err);
    } else {
      ObliqueToGrid(rec, lat, lon, n, e, conv, k, err);
      tolConv = Rad(1e-8);  // the reference prints 8 decimals of degrees
      tolK = 1e-8;
    }
    // An error means there is no result to compare, so the test stops before the checks against
    // the table.
    ASSERT_EQ(err, "") << code;
    const std::string where = r[0] + " " + r[3] + " " + r[4];
    EXPECT_NEAR(n, Num(r[5]), tolXY) << where;
    EXPECT_NEAR(e, Num(r[6]), tolXY) << where;
    EXPECT_NEAR(conv, Rad(Num(r[7])), tolConv) << where;
    EXPECT_NEAR(k, Num(r[8]), tolK) << where;
    checked[code]++;
  }
  // Codes enter the count only after being found in the zone file, so equal sizes mean that no
  // shipped zone was left without a sample point.
  EXPECT_EQ(checked.size(), zones.size()) << "every zone has sample points";
}

// The state plane transverse Mercator origin maps to its false northing and
// easting, and the inverse returns the position.
TEST_F(ProjectionTest, TransverseMercatorZonesRoundTrip) {
  for (const auto& [code, rec] : ShippedZones()) {
    if (rec.substr(224, 2) != "TM") continue;
    // Degrees and minutes sit in separate columns with one character between them: 93 to 94 and 96
    // to 97 for latitude, 101 to 103 and 105 to 106 for longitude. A field of 38:30 gives 38 + 30
    // / 60 = 38.5 degrees.
    const double lat0 = Rad(Text::Val(Text::Mid(rec, 93, 2)) + Text::Val(Text::Mid(rec, 96, 2)) / 60);
    const double lon0 = Rad(Text::Val(Text::Mid(rec, 101, 3)) + Text::Val(Text::Mid(rec, 105, 2)) / 60);
    double n = kNaN, e = kNaN, conv = kNaN, k = kNaN;
    TMToGrid(rec, lat0, lon0, n, e, conv, k);
    EXPECT_NEAR(n, Text::Val(Text::Mid(rec, 32, 13)), 1e-4) << code;
    // On the central meridian nothing is added to the false easting, which allows a much tighter
    // limit than for the northing.
    EXPECT_NEAR(e, Text::Val(Text::Mid(rec, 60, 12)), 1e-8) << code;
    EXPECT_NEAR(conv, 0.0, 1e-15) << code;
    const double S = Text::Val(Text::Mid(rec, 19, 12));
    // The record stores the scale as a denominator S, and the central scale is (S - 1) / S. With S
    // = 2500, as in a UTM record, that is 2499 / 2500 = 0.9996.
    EXPECT_DOUBLE_EQ(k, (S - 1) / S) << code;
    double lat = kNaN, lon = kNaN;
    // Moves 50 km north and 70 km west of the origin, so the round trip also runs where the
    // longitude difference is not zero.
    TMToGeo(rec, lat, lon, n + 50000, e - 70000, conv, k);
    double n2 = kNaN, e2 = kNaN;
    TMToGrid(rec, lat, lon, n2, e2, conv, k);
    EXPECT_NEAR(n2, n + 50000, 1e-4) << code;
    EXPECT_NEAR(e2, e - 70000, 1e-4) << code;
  }
}

TEST_F(ProjectionTest, LambertBaseParallelAndStandardParallels) {
  const std::string md = ShippedZones().at("1900");  // 38:18 / 39:27, base 37:40, CM 77:00
  double n = kNaN, e = kNaN, conv = kNaN, k = kNaN;
  // Where the base parallel meets the central meridian, the northing is 0, the easting is the
  // false easting alone and the convergence is exactly 0.
  LambertToGrid(md, Rad(37 + 40 / 60.0), Rad(77), n, e, conv, k);
  EXPECT_NEAR(n, 0.0, 1e-6);
  EXPECT_NEAR(e, 400000.0, 1e-9);
  EXPECT_EQ(conv, 0.0);
  for (double par : {38 + 18 / 60.0, 39 + 27 / 60.0}) {
    // Longitude 78 is off the central meridian on purpose: the scale along a standard parallel is
    // 1 at any longitude.
    LambertToGrid(md, Rad(par), Rad(78), n, e, conv, k);
    EXPECT_NEAR(k, 1.0, 1e-12) << par;
  }
  // Latitude 38.9 lies between the parallels at 38.3 and 39.45, where the scale drops below 1.
  // Longitude 76.5 is east of 77 because west counts as positive.
  LambertToGrid(md, Rad(38.9), Rad(76.5), n, e, conv, k);
  EXPECT_LT(k, 1.0);
  EXPECT_GT(conv, 0.0);  // east of the central meridian
  EXPECT_GT(e, 400000.0);
}

TEST_F(ProjectionTest, LambertKeepsTheConstantsOfTheCachedZone) {
  const std::string a = LambertRecord("7001", "090:00", 600000, 0, "40:00", "43:00", "39:00");
  // Shares only the code 7001 with the first record; meridian, false easting, northing and
  // parallels all differ. Equal results can therefore only come from the constants kept for that
  // code.
  const std::string b = LambertRecord("7001", "100:00", 100000, 5000, "20:00", "25:00", "19:00");
  const std::string other = LambertRecord("7002", "100:00", 100000, 5000, "20:00", "25:00", "19:00");
  double n1 = kNaN, e1 = kNaN, c1 = kNaN, k1 = kNaN, n2 = kNaN, e2 = kNaN, c2 = kNaN, k2 = kNaN;
  LambertToGrid(a, Rad(41), Rad(91), n1, e1, c1, k1);
  LambertToGrid(b, Rad(41), Rad(91), n2, e2, c2, k2);  // same zone number: b is not read
  EXPECT_EQ(n1, n2);
  EXPECT_EQ(e1, e2);
  // This record differs from b in its code alone, which is enough to make the constants be worked
  // out again.
  LambertToGrid(other, Rad(41), Rad(91), n2, e2, c2, k2);
  EXPECT_NE(e1, e2);
  // Swapping the standard parallels gives the same constants.
  const std::string swapped = LambertRecord("7003", "090:00", 600000, 0, "43:00", "40:00", "39:00");
  double n3 = kNaN, e3 = kNaN, c3 = kNaN, k3 = kNaN;
  // The new code 7003 is needed here, as under 7001 the kept constants would be used and the
  // swapped parallels never read.
  LambertToGrid(swapped, Rad(41), Rad(91), n3, e3, c3, k3);
  EXPECT_NEAR(n3, n1, 1e-6);
  EXPECT_NEAR(e3, e1, 1e-6);
  EXPECT_NEAR(k3, k1, 1e-13);
}

TEST_F(ProjectionTest, LambertZoneWithoutUsableParallelsGivesNothing) {
  const std::string good = LambertRecord("7101", "090:00", 600000, 0, "40:00", "43:00", "39:00");
  const std::string blank = LambertRecord("7102", "090:00", 600000, 0, "40:00", "     ", "39:00");
  double n = 1, e = 2, c = 3, k = 4;
  // Leaves valid constants of another zone behind. If the blank record used them by mistake, its
  // outputs would no longer be 1, 2, 3, 4.
  LambertToGrid(good, Rad(41), Rad(91), n, e, c, k);
  // Twice, so the second call cannot use constants left by the first.
  for (int i = 0; i < 2; ++i) {
    double n2 = 1, e2 = 2, c2 = 3, k2 = 4;
    std::string err;
    LambertToGrid(blank, Rad(41), Rad(91), n2, e2, c2, k2, err);
    // A blank parallel is not reported as an error: the call returns with no text and no result.
    // Equal parallels, by contrast, do give an error text.
    EXPECT_EQ(err, "");
    EXPECT_EQ(std::vector<double>({n2, e2, c2, k2}), std::vector<double>({1, 2, 3, 4}));
  }
}

// Records of another type leave every output as it was.
TEST_F(ProjectionTest, OtherTypesLeaveOutputs) {
  const auto zones = ShippedZones();
  const std::string lc = zones.at("1900"), tm = zones.at("0101"), om = zones.at("5001");
  const std::string ut = UtmRecord(77);
  using Fwd = void (*)(const ZoneRecord&, double, double, double&, double&, double&, double&);
  const struct {
    const char* name;
    // This pointer type has no error text parameter, so taking a function's address selects the
    // form that throws. A call that returns normally thus also shows that a foreign record is not
    // treated as an error.
    Fwd f;
    // The TM list leaves out the UTM record because TMToGrid accepts type UT as well as TM.
    std::vector<std::string> foreign;
  } cases[] = {
      {"Lambert", &LambertToGrid, {tm, om, ut, "", "short"}},
      {"TM", &TMToGrid, {lc, om, ""}},
      {"Oblique", &ObliqueToGrid, {lc, tm, ut, ""}},
  };
  for (const auto& c : cases) {
    for (const std::string& rec : c.foreign) {
      double n = 1, e = 2, cv = 3, k = 4;
      c.f(rec, Rad(40), Rad(77), n, e, cv, k);
      EXPECT_EQ(std::vector<double>({n, e, cv, k}), std::vector<double>({1, 2, 3, 4}))
          << c.name << " with " << rec.substr(224, 2);
    }
  }
  double lat = 1, lon = 2, cv = 3, k = 4;
  TMToGeo(lc, lat, lon, 4e6, 3e5, cv, k);
  EXPECT_EQ(std::vector<double>({lat, lon, cv, k}), std::vector<double>({1, 2, 3, 4}));
}

TEST_F(ProjectionTest, ObliqueMercatorScaleAtTheLongitudeOfOrigin) {
  // At the longitude of origin Lw = 0: u = A atan(F S) and the scale factor is
  // G sqrt(1 - e2 sin2 phi) cos(u / A) / cos phi.
  const std::string om = ShippedZones().at("5001");
  // The zone's constants are read straight from their columns, so the expected scale is worked out
  // apart from ObliqueToGrid.
  const double B = Text::Val(Text::Mid(om, 19, 14)), C = Text::Val(Text::Mid(om, 34, 14));
  const double A = Text::Val(Text::Mid(om, 49, 13)), F = Text::Val(Text::Mid(om, 79, 14));
  const double G = Text::Val(Text::Mid(om, 94, 14));
  const double e2 = Config::EllipsoidE2;
  for (double latDeg : {52.0, 57.0, 60.5}) {
    const double lat = Rad(latDeg), s = std::sin(lat);
    // IsoLatQ takes the sine of the latitude, not the latitude. The sinh term is the S of the
    // formula above.
    const double u = A * std::atan(F * std::sinh(B * IsoLatQ(s) + C));
    double n = kNaN, e = kNaN, c = kNaN, k = kNaN;
    // 101.51383956 degrees is the longitude of origin that makes Lw zero. At another longitude the
    // short formula for u would not hold.
    ObliqueToGrid(om, lat, Calcs::DegToRad(101.51383956), n, e, c, k);
    EXPECT_NEAR(k, G * std::sqrt(1 - e2 * s * s) * std::cos(u / A) / std::cos(lat), 1e-12);
  }
}

// Inputs for which a projection is undefined give an error text (or an
// exception from the form without one) and never NaN or infinity.
TEST_F(ProjectionTest, UndefinedInputsReportInsteadOfNaN) {
  const auto zones = ShippedZones();
  std::string tmZero = zones.at("0101");
  // Overwrites the scale denominator in columns 19 to 30, so (S - 1) / S would divide by zero. The
  // text has exactly 12 characters, which keeps the later fields in their columns.
  tmZero.replace(18, 12, "      0.0000");
  // With equal parallels the two-parallel formula for the cone constant becomes 0 / 0. With
  // mirrored ones, as below, the constant is 0 and the cone has no finite radius.
  const std::string equalPar =
      LambertRecord("7201", "090:00", 600000, 0, "40:00", "40:00", "39:00");
  const std::string pole90 =
      LambertRecord("7202", "090:00", 600000, 0, "40:00", "90:00", "39:00");
  const std::string mirrored =
      LambertRecord("7203", "090:00", 600000, 0, "-40:00", "40:00", "39:00");
  const double pole = Calcs::DegToRad(90);
  struct Case {
    const char* what;
    std::string rec;
    double lat, lon;
  } cases[] = {
      {"scale denominator 0", tmZero, Rad(31), Rad(86)},
      {"equal parallels", equalPar, Rad(41), Rad(91)},
      {"parallel at 90", pole90, Rad(41), Rad(91)},
      {"parallels mirrored about the equator", mirrored, Rad(41), Rad(91)},
      {"TM at the pole", zones.at("0101"), pole, Rad(86)},
      {"UTM at the pole", UtmRecord(77), -pole, Rad(86)},
      {"Lambert at the pole", zones.at("1900"), pole, Rad(77)},
      {"oblique at the pole", zones.at("5001"), pole, Rad(133)},
      {"oblique a quarter turn off", zones.at("5001"), Rad(57),
       Calcs::DegToRad(101.51383956) + Calcs::HalfPi / Text::Val(Text::Mid(zones.at("5001"), 19, 14))},
      {"oblique beyond a quarter turn", zones.at("5001"), Rad(57), Rad(101.5 + 100)},
  };
  for (const Case& c : cases) {
    double n = 1, e = 2, cv = 3, k = 4;
    std::string err;
    const std::string type = c.rec.substr(224, 2);
    // Calls the form with or without an error text for the record's type. Type UT has no branch of
    // its own and goes to TMToGrid along with TM.
    auto run = [&](bool withErr) {
      if (type == "LC")
        withErr ? LambertToGrid(c.rec, c.lat, c.lon, n, e, cv, k, err)
                : LambertToGrid(c.rec, c.lat, c.lon, n, e, cv, k);
      else if (type == "OM")
        withErr ? ObliqueToGrid(c.rec, c.lat, c.lon, n, e, cv, k, err)
                : ObliqueToGrid(c.rec, c.lat, c.lon, n, e, cv, k);
      else
        withErr ? TMToGrid(c.rec, c.lat, c.lon, n, e, cv, k, err)
                : TMToGrid(c.rec, c.lat, c.lon, n, e, cv, k);
    };
    // The form with an error text runs first, so the check for untouched outputs is made before
    // the throwing form is called on the same variables.
    run(true);
    EXPECT_NE(err, "") << c.what;
    EXPECT_EQ(std::vector<double>({n, e, cv, k}), std::vector<double>({1, 2, 3, 4})) << c.what;
    EXPECT_THROW(run(false), std::domain_error) << c.what;
  }
  // Without an ellipsoid nothing is computed.
  geotest::SetEllipsoid(0, 0);
  for (const auto& [code, rec] : zones) {
    double n = 1, e = 2, cv = 3, k = 4;
    std::string err;
    const std::string type = rec.substr(224, 2);
    // A record of any other type would match none of these conditions, leave the text empty and so
    // fail the check below.
    if (type == "LC") LambertToGrid(rec, Rad(40), Rad(80), n, e, cv, k, err);
    if (type == "TM") TMToGrid(rec, Rad(40), Rad(80), n, e, cv, k, err);
    if (type == "OM") ObliqueToGrid(rec, Rad(40), Rad(80), n, e, cv, k, err);
    EXPECT_NE(err, "") << code;
    EXPECT_EQ(std::vector<double>({n, e, cv, k}), std::vector<double>({1, 2, 3, 4})) << code;
  }
}

TEST_F(ProjectionTest, UtmCentralMeridianAndEquator) {
  const std::string rec = UtmRecord(77);
  double n = kNaN, e = kNaN, c = kNaN, k = kNaN;
  TMToGrid(rec, 0.0, Rad(75), n, e, c, k);
  EXPECT_EQ(n, 0.0);
  EXPECT_EQ(e, 500000.0);
  EXPECT_EQ(c, 0.0);
  // The record's denominator of 2500 gives 2499 / 2500. This allows for rounding in the last
  // places, while the values above must match exactly.
  EXPECT_DOUBLE_EQ(k, 0.9996);
  TMToGrid(rec, Rad(40), Rad(76), n, e, c, k);  // west of the central meridian
  EXPECT_LT(c, 0.0);
  EXPECT_LT(e, 500000.0);
}

}  // namespace

namespace {

// Zone constants as values give exactly what the record forms give, for every
// shipped zone, UTM and the records that fail, and several threads projecting
// with one value agree with one thread.
TEST_F(ProjectionTest, ZoneConstantsGiveTheRecordFormsValuesOnAnyThread) {
  auto zones = ShippedZones();
  zones["UT18"] = UtmRecord(75);
  zones["bad LC"] = LambertRecord("7201", "090:00", 600000, 0, "40:00", "40:00", "39:00");
  zones["no parallels"] = LambertRecord("7202", "090:00", 600000, 0, "40:00", "     ", "39:00");
  // The value form takes its ellipsoid as an argument when the constants are made, whereas the
  // record form uses the configured one. Both must be the same for the results to match exactly.
  const Geodesy::Ellipsoid ell = Geodesy::ConfiguredEllipsoid();
  struct Result {
    double n = 1, e = 2, c = 3, k = 4;
    std::string err;
    // Compares the four numbers bit for value, with no tolerance, and the error text too. A NaN is
    // unequal even to itself, so it would also fail the comparison.
    bool operator==(const Result&) const = default;
  };
  auto byRecord = [](const std::string& rec, double lat, double lon) {
    Result r;
    // The size test keeps substr from throwing on a record too short to hold a type; such a record
    // goes to TMToGrid.
    const std::string type = rec.size() >= 226 ? rec.substr(224, 2) : "";
    if (type == "LC") LambertToGrid(rec, lat, lon, r.n, r.e, r.c, r.k, r.err);
    else if (type == "OM") ObliqueToGrid(rec, lat, lon, r.n, r.e, r.c, r.k, r.err);
    else TMToGrid(rec, lat, lon, r.n, r.e, r.c, r.k, r.err);
    return r;
  };
  auto byValue = [](const ZoneConstants& z, double lat, double lon) {
    Result r;
    ToGrid(z, lat, lon, r.n, r.e, r.c, r.k, r.err);
    return r;
  };
  const std::vector<std::pair<double, double>> positions = {
      {Rad(38.5), Rad(77)}, {Rad(45.25), Rad(110.5)}, {Rad(21), Rad(157.8)}, {Rad(89.999), Rad(90)}, {Rad(90), Rad(0)}};
  std::map<std::string, std::vector<Result>> expected;
  for (const auto& [code, rec] : zones) {
    const ZoneConstants z = MakeZoneConstants(rec, ell);
    for (const auto& [lat, lon] : positions) {
      // The positions include the pole, so failures are compared as well: both forms must give the
      // same text and leave the same numbers.
      const Result want = byRecord(rec, lat, lon);
      EXPECT_EQ(byValue(z, lat, lon), want) << code << " " << Deg(lat);
      expected[code].push_back(want);
    }
    if (rec.substr(224, 2) == "TM" || rec.substr(224, 2) == "UT") {
      Result a, b;
      // The inverse reuses Result, with latitude stored in n and longitude in e.
      TMToGeo(rec, a.n, a.e, 4300000, 350000, a.c, a.k, a.err);
      TMToGeo(z, b.n, b.e, 4300000, 350000, b.c, b.k, b.err);
      EXPECT_EQ(a, b) << code;
    }
  }
  std::vector<ZoneConstants> values;
  // Fills the vector in the map's key order. The threads walk the same map and count i along with
  // it, so values[i] always belongs to the current code.
  for (const auto& [code, rec] : zones) values.push_back(MakeZoneConstants(rec, ell));
  // All four maps exist before the first thread starts, so the pointers handed out stay valid.
  // Each thread writes only to its own map and merely reads the shared zones, positions and
  // values.
  std::vector<std::map<std::string, std::vector<Result>>> got(4);
  std::vector<std::thread> threads;
  for (auto& g : got)
    threads.emplace_back([&, out = &g] {
      std::size_t i = 0;
      for (const auto& [code, rec] : zones) {
        for (const auto& [lat, lon] : positions) (*out)[code].push_back(byValue(values[i], lat, lon));
        ++i;
      }
    });
  // All threads must have finished before their maps are read below.
  for (std::thread& t : threads) t.join();
  for (const auto& g : got) EXPECT_TRUE(g == expected);
}

}  // namespace
