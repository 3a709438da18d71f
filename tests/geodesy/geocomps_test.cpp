// Geodetic forward, inverse and Cartesian coordinates against GeographicLib's
// geodesics and PROJ's geocentric conversion; elevation and combined factors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geodesy/calcs.h"
#include "geodesy/geocomps.h"
#include "geodesy/zone_proj.h"
#include "geodesy_test_util.h"

using geotest::Num;
using geotest::Rad;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSecond = 3.14159265358979 / 180 / 3600;

struct Shown {
  std::string title, text;
  bool critical;
};

// Records every failure the routines show, instead of a message box.
class GeoCompsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    geotest::SetGrs80();
    GeoComps::SetFailureReporter([this](const std::string& t, const std::string& x, bool c) {
      shown_.push_back({t, x, c});
    });
  }
  void TearDown() override {
    GeoComps::SetFailureReporter(nullptr);
    geotest::SetGrs80();
  }
  std::vector<Shown> shown_;
};

double AngleDiff(double a, double b) {
  double d = std::fmod(a - b, 2 * M_PI);
  if (d > M_PI) d -= 2 * M_PI;
  if (d < -M_PI) d += 2 * M_PI;
  return std::abs(d);
}

// Lines of 1 m to 1 km: position within a millimetre, distance within a
// millimetre, azimuths within 0.01 second.
TEST_F(GeoCompsTest, ShortLinesAgreeWithGeodesics) {
  const double mPerRad = 6371000.0;
  for (const auto& r : geotest::ReadTable("geodesic_short.txt")) {
    const double lat1 = Rad(Num(r[0])), lon1 = Rad(Num(r[1])), az = Rad(Num(r[2]));
    const double s = Num(r[3]), lat2 = Rad(Num(r[4])), lon2 = Rad(Num(r[5]));
    const double back = Rad(Num(r[6]));
    const std::string where = r[0] + " " + r[1] + " az " + r[2] + " s " + r[3];

    double fLat = kNaN, fLon = kNaN;
    GeoComps::GeoForward(lat1, lon1, fLat, fLon, az, s);
    EXPECT_NEAR(fLat, lat2, 1e-3 / mPerRad) << where;
    EXPECT_NEAR((fLon - lon2) * std::cos(lat2), 0.0, 1e-3 / mPerRad) << where;

    double az12 = kNaN, az21 = kNaN, d = kNaN;
    GeoComps::GeoInverse(lat1, lon1, lat2, lon2, az12, az21, d);
    EXPECT_NEAR(d, s, 1e-3) << where;
    EXPECT_LE(AngleDiff(az12, az), 0.01 * kSecond) << where;
    EXPECT_LE(AngleDiff(az21, back), 0.01 * kSecond) << where;
    EXPECT_TRUE(az12 >= 0 && az12 < 2 * M_PI && az21 >= 0 && az21 < 2 * M_PI) << where;
  }
  EXPECT_TRUE(shown_.empty());
}

TEST_F(GeoCompsTest, ForwardSpecialCases) {
  const double lat1 = Rad(38.9), lon1 = Rad(77.0);
  double lat2 = kNaN, lon2 = kNaN;
  GeoComps::GeoForward(lat1, lon1, lat2, lon2, Rad(33), 0.0);  // distance 0
  EXPECT_NEAR(lat2, lat1, 1e-15);
  EXPECT_EQ(lon2, lon1);
  GeoComps::GeoForward(lat1, lon1, lat2, lon2, 0.0, 800.0);  // due north keeps the longitude
  EXPECT_EQ(lon2, lon1);
  EXPECT_GT(lat2, lat1);
  GeoComps::GeoForward(lat1, lon1, lat2, lon2, Calcs::HalfPi, 800.0);  // along the chord
  EXPECT_LT(lat2, lat1);
  EXPECT_LT(lon2, lon1);  // east: smaller west longitude
  // The form with an unused sixth argument gives the same.
  double lat3 = kNaN, lon3 = kNaN;
  GeoComps::GeoForward(lat1, lon1, lat3, lon3, Calcs::HalfPi, 12345.0, 800.0);
  EXPECT_EQ(lat3, lat2);
  EXPECT_EQ(lon3, lon2);
}

TEST_F(GeoCompsTest, InverseSpecialCases) {
  const double lat = Rad(38.9), lon = Rad(77.0);
  double az12 = 7, az21 = 8, d = 9;
  GeoComps::GeoInverse(lat, lon, lat + Rad(0.005), lon, az12, az21, d);  // north on a meridian
  EXPECT_NEAR(az12, 0.0, 1e-12);
  EXPECT_NEAR(az21, Calcs::pi, 1e-12);

  az12 = 7, az21 = 8, d = 9;
  GeoComps::GeoInverse(lat, lon, lat, lon, az12, az21, d);  // equal points
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(az12, 7);
  EXPECT_EQ(az21, 8);

  // North component exactly 0 (on the equator, due east and due west): the
  // azimuth follows the east component.
  az12 = 7, az21 = 8;
  GeoComps::GeoInverse(0.0, lon, 0.0, lon - Rad(0.001), az12, az21, d);  // point 2 east
  EXPECT_EQ(az12, Calcs::HalfPi);
  EXPECT_EQ(az21, Calcs::ThreeHalvesPi);
  GeoComps::GeoInverse(0.0, lon, 0.0, lon + Rad(0.001), az12, az21, d);  // point 2 west
  EXPECT_EQ(az12, Calcs::ThreeHalvesPi);
  EXPECT_EQ(az21, Calcs::HalfPi);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(GeoCompsTest, CartesianAgreesWithProj) {
  for (const auto& r : geotest::ReadTable("xyz.txt")) {
    double x = kNaN, y = kNaN, z = kNaN;
    GeoComps::GeoToXYZ(Rad(Num(r[0])), Rad(Num(r[1])), Num(r[2]), x, y, z);
    EXPECT_NEAR(x, Num(r[3]), 1e-6) << r[0] << " " << r[1];
    EXPECT_NEAR(y, Num(r[4]), 1e-6) << r[0] << " " << r[1];
    EXPECT_NEAR(z, Num(r[5]), 1e-6) << r[0] << " " << r[1];
  }
  double x = kNaN, y = kNaN, z = kNaN;
  GeoComps::GeoToXYZ(0, 0, 0, x, y, z);
  EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({6378137.0, 0.0, 0.0}));
  GeoComps::GeoToXYZ(0, Calcs::HalfPi, 0, x, y, z);
  EXPECT_NEAR(y, 6378137.0, 1e-9);  // 90 degrees west gives +Y
}

// Without an ellipsoid: forward and inverse show their failure titled with the
// operation (no icon) and keep their outputs; the Cartesian conversion passes
// the failure on; the elevation factor shows "Error:" and a number, critical.
TEST_F(GeoCompsTest, FailuresAreShownOrPassedOn) {
  geotest::SetEllipsoid(0, 0);
  double lat2 = 1, lon2 = 2;
  GeoComps::GeoForward(0.5, 1.3, lat2, lon2, 1.0, 100.0);
  double az12 = 3, az21 = 4, d = 5;
  GeoComps::GeoInverse(0.5, 1.3, 0.51, 1.3, az12, az21, d);
  double ef = 6, cf = 7;
  modZoneProj::ElevFactor(0.5, 100.0, ef, 0.9999, cf);
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_EQ(shown_[0].title, "Geographic Forward");
  EXPECT_FALSE(shown_[0].critical);
  EXPECT_EQ(shown_[1].title, "Geographic Inverse");
  EXPECT_FALSE(shown_[1].critical);
  EXPECT_EQ(shown_[2].title, "Error:11");
  EXPECT_EQ(shown_[2].text, "Division by zero");
  EXPECT_TRUE(shown_[2].critical);
  for (const Shown& s : shown_) EXPECT_NE(s.text, "");
  EXPECT_EQ(std::vector<double>({lat2, lon2, az12, az21, d, ef, cf}),
            std::vector<double>({1, 2, 3, 4, 5, 6, 7}));

  double x = 1, y = 2, z = 3;
  std::string err;
  GeoComps::GeoToXYZ(0.5, 1.3, 0, x, y, z, err);
  EXPECT_NE(err, "");
  EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({1, 2, 3}));
  EXPECT_THROW(GeoComps::GeoToXYZ(0.5, 1.3, 0, x, y, z), std::domain_error);

  // The forms with an error text show nothing.
  GeoComps::GeoForward(0.5, 1.3, lat2, lon2, 1.0, 100.0, err);
  EXPECT_NE(err, "");
  modZoneProj::ElevFactor(0.5, 100.0, ef, 0.9999, cf, err);
  EXPECT_EQ(err, "Division by zero");
  EXPECT_EQ(shown_.size(), 3u);
}

TEST_F(GeoCompsTest, ElevationAndCombinedFactors) {
  double ef = kNaN, cf = kNaN;
  modZoneProj::ElevFactor(Rad(45), 1000.0, ef, 0.9999, cf);
  EXPECT_NEAR(ef, 0.99984324, 5e-9);
  EXPECT_NEAR(cf, ef * 0.9999, 1e-15);
  // R at 45 degrees: h / (R + h) = 1 - ef.
  const double R = 1000.0 / (1 - ef) - 1000.0;
  EXPECT_NEAR(R, 6378092.0, 0.05);
  modZoneProj::ElevFactor(Rad(45), 0.0, ef, 0.99993, cf);
  EXPECT_EQ(ef, 1.0);
  EXPECT_EQ(cf, 0.99993);
  modZoneProj::ElevFactor(Rad(30), 250.0, ef, 1.0, cf);
  EXPECT_LT(ef, 1.0);
  modZoneProj::ElevFactor(Rad(30), -50.0, ef, 1.0, cf);
  EXPECT_GT(ef, 1.0);
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
