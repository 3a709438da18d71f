// Zone records: lookup in the zone file, the UTM zone record, and the shipped
// zone file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "common/config.h"
#include "common/text.h"
#include "core/fixture_path.h"
#include "geodesy/calcs.h"
#include "geodesy/zone_proj.h"
#include "geodesy_test_util.h"

namespace fs = std::filesystem;
using namespace modZoneProj;

namespace {

class ZoneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kn_zones_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    savedSupport_ = Config::SupportPath;
    Config::SupportPath = dir_.string();
  }
  void TearDown() override {
    Config::SupportPath = savedSupport_;
    fs::remove_all(dir_);
  }
  void WriteZones(const std::string& Name, const std::string& Bytes) {
    std::ofstream(dir_ / Name, std::ios::binary) << Bytes;
  }
  fs::path dir_;
  std::string savedSupport_;
};

TEST_F(ZoneFileTest, FindsFirstLineByKeyOrCode) {
  // Lines: two with key "MD   " (the upper one wins), one whose code 4100
  // stands under another key, a short line, a blank line.
  WriteZones("Zones.txt",
             "MD    1900 first\r\n"
             "MD    1901 second\r\n"
             "XX    4100 by code\r\n"
             "AB\r\n"
             "\r\n"
             "TN    4100 later\r\n");
  struct Case {
    const char* key;
    const char* code;
    const char* want;  // nullptr: record unchanged
  } cases[] = {
      {"MD   ", "", "MD    1900 first"},
      {"ZZZZZ", "4100", "XX    4100 by code"},  // code matches a line of another key
      {"TN   ", "", "TN    4100 later"},
      {"AB", "", "AB"},                         // a short line is compared whole
      {"md   ", "", nullptr},                   // case-sensitive
      {"QQ   ", "", nullptr},                   // no match leaves the record
  };
  for (const Case& c : cases) {
    std::string rec = "previous";
    std::string err;
    FindZone(c.key, c.code, rec, err);
    EXPECT_EQ(err, "") << c.key;
    EXPECT_EQ(rec, c.want ? c.want : "previous") << "key '" << c.key << "' code " << c.code;
  }
}

TEST_F(ZoneFileTest, EmptyCodeNeverMatchesBlankColumns) {
  // A blank line and a line with blank columns 7-10: an empty code matches neither.
  WriteZones("zones.txt", "\r\nKY          no code\r\n");
  std::string rec = "kept", err;
  FindZone("QQ   ", "", rec, err);
  EXPECT_EQ(rec, "kept");
  FindZone("QQ   ", "    ", rec, err);  // four blanks as a code do match
  EXPECT_EQ(rec, "KY          no code");
}

TEST_F(ZoneFileTest, MissingZoneFileIsAFailure) {
  std::string rec = "kept", err;
  FindZone("MD   ", "", rec, err);
  EXPECT_NE(err, "");
  EXPECT_EQ(rec, "kept");
  EXPECT_THROW(FindZone("MD   ", "", rec), std::runtime_error);
}

TEST(UtmZoneRecord, ZoneAndCentralMeridianByLongitude) {
  struct Case {
    double lonWestDeg;
    std::int16_t zoneIn, zoneOut;
    int cm;
  } cases[] = {
      {77, 0, 18, 75},    {179.5, 0, 1, 177},  {180, 0, 1, 177},   {180.5, 0, 60, 183},
      {3, 0, 30, 3},      {186, 0, 60, 183},   {77, 17, 17, 81},   {359.5, 0, 31, 357},
      {0.5, 0, 30, 3},    {-3, 0, 31, 357},    // east-negative longitude
      {77, 60, 60, 183},  // a zone of the other side of 180: columns still hold
      {200, 1, 1, 177},
  };
  for (const Case& c : cases) {
    std::string rec;
    std::int16_t zone = c.zoneIn;
    MakeUtmZoneRec(rec, geotest::Rad(c.lonWestDeg), zone);
    EXPECT_EQ(zone, c.zoneOut) << c.lonWestDeg;
    ASSERT_EQ(rec.size(), 226u) << c.lonWestDeg;
    const std::string cm = Calcs::FormatPadded(static_cast<double>(c.cm), "000") + ":00";
    EXPECT_EQ(rec.substr(0, 8), "UTM     ");
    EXPECT_EQ(rec.substr(8, 2), Calcs::FormatPadded(static_cast<double>(c.zoneOut), "00"));
    EXPECT_EQ(rec.substr(11, 6), cm) << c.lonWestDeg;
    EXPECT_EQ(rec.substr(100, 6), cm) << c.lonWestDeg;
    EXPECT_EQ(rec.substr(224, 2), "UT");
  }
}

TEST(UtmZoneRecord, ExactLayout) {
  std::string rec;
  std::int16_t zone = 0;
  MakeUtmZoneRec(rec, geotest::Rad(77), zone);
  const std::string want = "UTM     18 075:00    2500.0000        0.0000        0.0000  "
                           "500000.0000" + std::string(21, ' ') + "00:00   075:00" +
                           std::string(118, ' ') + "UT";
  EXPECT_EQ(rec, want);
  // What the transverse Mercator routine reads from it.
  EXPECT_EQ(Text::Val(Text::Mid(rec, 19, 12)), 2500);
  EXPECT_EQ(Text::Val(Text::Mid(rec, 32, 13)), 0);
  EXPECT_EQ(Text::Val(Text::Mid(rec, 46, 13)), 0);
  EXPECT_EQ(Text::Val(Text::Mid(rec, 60, 12)), 500000);
}

// The shipped zone file: every state plane zone of NAD 83 in the record layout.
TEST(ShippedZoneFile, LayoutKeysCodesAndTypes) {
  std::string bytes;
  ASSERT_TRUE(Text::ReadFileBytes(testsupport::SupportPath("Zones.txt"), bytes));
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << "CR LF line ends";
  const auto lines = Text::SplitLines(bytes);
  ASSERT_EQ(lines.size(), 124u);
  std::map<std::string, int> types;
  std::set<std::string> keys, codes;
  for (const std::string& l : lines) {
    ASSERT_EQ(l.size(), 226u) << l;
    EXPECT_EQ(l[5], ' ') << l;
    EXPECT_TRUE(Text::IsNumeric(l.substr(6, 4)) && l.substr(6, 4).find(' ') == std::string::npos)
        << l;
    keys.insert(l.substr(0, 5));
    codes.insert(l.substr(6, 4));
    types[l.substr(224, 2)]++;
    const std::string unit = l.substr(220, 3);
    EXPECT_TRUE(unit == "iFT" || unit == "sFT" || unit == "   ") << l;
  }
  EXPECT_EQ(keys.size(), 124u);
  EXPECT_EQ(codes.size(), 124u);
  EXPECT_EQ(types["LC"], 69);
  EXPECT_EQ(types["TM"], 54);
  EXPECT_EQ(types["OM"], 1);
  // International-foot states.
  for (const std::string& l : lines) {
    const std::string st = l.substr(0, 2);
    const bool intl = st == "AZ" || st == "MI" || st == "MT" || st == "ND" || st == "OR" ||
                      st == "SC";
    EXPECT_EQ(l.substr(220, 3) == "iFT", intl) << l.substr(0, 10);
    // The oblique zone keeps its own false northing and easting, unadjusted.
    if (l.substr(224, 2) == "OM") {
      EXPECT_EQ(Text::Val(Text::Mid(l, 123, 13)), -5000000.0) << l.substr(0, 10);
      EXPECT_EQ(Text::Val(Text::Mid(l, 137, 12)), 5000000.0) << l.substr(0, 10);
    }
  }
}

}  // namespace
