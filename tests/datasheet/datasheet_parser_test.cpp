#include <gtest/gtest.h>

#include "common/text.h"
#include "parser_test_util.h"

using namespace WriteDesc;
using parsertest::Line;
using parsertest::ParseAll;

namespace {

const std::string P = "KX1234";

class Parser : public ::testing::Test {
 protected:
  void SetUp() override {
    parsertest::UseShippedSupport();
    Config::IniCountry = "US";
  }
};

std::vector<std::string> FixtureLines() {
  std::string bytes;
  EXPECT_TRUE(Text::ReadFileBytes(testsupport::FixturePath("parser/every_line_kind.dat"), bytes));
  return parsertest::SplitCrLf(bytes);
}

}  // namespace

// One hand-written datasheet with every kind of line the parser reads, compared
// field by field.
TEST_F(Parser, EveryLineKindFieldByField) {
  std::vector<std::string> lines = FixtureLines();
  ClearDescRecord();
  std::string err = "kept";
  ParseDatasheet(P, lines, 1, true, true, true, err);
  EXPECT_EQ(err, "kept");  // success leaves the error text as it was
  const DescRecord& d = CurDesc;
  struct F {
    const char* name;
    std::string_view got;
    std::string want;
  } fields[] = {
      {"RecKind", d.RecKind, "R"},
      {"Pid", d.Pid, "KX1234"},
      {"Designation", d.Designation, "STONE TOWER"},
      {"State", d.State, "CA"},
      {"County", d.County, "ORANGE VALLEY"},
      {"Country", d.Country, "US"},
      {"QuadName", d.QuadName, "MILL CREEK"},
      {"QuadYear", d.QuadYear, "1994"},
      {"TypeCodes", d.TypeCodes, "BH"},
      {"HDatum", d.HDatum, "83"},
      {"HDatumTag", d.HDatumTag, "2011"},
      {"Latitude", d.Latitude, "340512.34567"},
      {"LatHemi", d.LatHemi, "N"},
      {"Longitude", d.Longitude, "1181522.12345"},
      {"LonHemi", d.LonHemi, "W"},
      {"HPosSource", d.HPosSource, "A"},
      {"HPosMethod", d.HPosMethod, "G"},
      {"HOrder", d.HOrder, "0"},  // SECOND, then the NETWORK line
      {"HAdjustedBy", d.HAdjustedBy, "ABCSUR"},
      {"HAdjustDate", d.HAdjustDate, "20120601"},
      {"NoHCheck", d.NoHCheck, ""},
      {"VDatum", d.VDatum, "88"},
      {"OrthoHeight", d.OrthoHeight, "123.456"},
      {"VSource", d.VSource, "A"},
      {"VMethod", d.VMethod, "N"},
      {"VAdjustedBy", d.VAdjustedBy, "STGEO"},
      {"VAdjustDate", d.VAdjustDate, "19910301"},
      {"VOrder", d.VOrder, "1"},
      {"VClass", d.VClass, "2"},
      {"NoVCheck", d.NoVCheck, "N"},
      {"EpochDate", d.EpochDate, "2010.00"},
      {"Laplace", d.Laplace, "-1.23"},
      {"DeflecModel", d.DeflecModel, "12"},
      {"EllipHeight", d.EllipHeight, "-28.123"},
      {"EllipDate", d.EllipDate, "20120627"},
      {"EllipStatus", d.EllipStatus, "A"},
      {"EllipMethod", d.EllipMethod, "G"},
      {"EllipDatum", d.EllipDatum, "83"},
      {"EllipOrder", d.EllipOrder, "4"},
      {"EllipClass", d.EllipClass, "1"},
      {"GeoidHeight", d.GeoidHeight, "-32.10"},
      {"GeoidStatus", d.GeoidStatus, "A"},
      {"GeoidModel", d.GeoidModel, "  12"},
      {"DynamicHeight", d.DynamicHeight, "123.321"},
      {"ModeledGravity", d.ModeledGravity, "979714.8"},
      {"SpecialStatus", d.SpecialStatus, "Y"},
      {"SpcZone1", d.SpcZone1, "CA 3"},
      {"SpcZone2", d.SpcZone2, "CA 4"},
      {"SpcZone3", d.SpcZone3, ""},
      {"HasSuperseded", d.HasSuperseded, "Y"},
      {"NetAccN", d.NetAccN, "1.23"},
      {"NetAccE", d.NetAccE, "1.45"},
      {"NetAccEllip", d.NetAccEllip, "2.87"},
      {"LocalAccN", d.LocalAccN, "0.81"},
      {"LocalAccE", d.LocalAccE, "0.92"},
      {"LocalAccEllip", d.LocalAccEllip, "1.76"},
      {"MarkerCode", d.MarkerCode, "DS"},
      {"MonCategory", d.MonCategory, "M"},
      {"SettingCode", d.SettingCode, "36"},
      {"SpecificSetting", d.SpecificSetting, "CONCRETE BRIDGE ABUTMENT"},
      {"Stamping", d.Stamping, "KX 1234 1975"},  // the later block of the PID is not read
      {"MarkLogo", d.MarkLogo, "ORV"},
      {"ProjectionCode", d.ProjectionCode, "R"},
      {"ProjectionAmount", d.ProjectionAmount, "2"},
      {"ProjectionUnits", d.ProjectionUnits, "CM"},
      {"Magnetic", d.Magnetic, "N"},
      {"Stability", d.Stability, "C"},
      {"SatSuitable", d.SatSuitable, "Y"},
      {"SatObsDate", d.SatObsDate, "20011026"},
      {"MonumentedDate", d.MonumentedDate, "1975"},
      {"MonumentedBy", d.MonumentedBy, "ORV"},
      {"LastRecDate", d.LastRecDate, "20150610"},
      {"LastRecBy", d.LastRecBy, "INDIV"},
      {"LastCond", d.LastCond, "P"},
      {"LastRecInit", d.LastRecInit, "JD"},
      {"CorsId", d.CorsId, ""},
      {"Spsn", d.Spsn, ""},
      {"Version", d.Version, VersionStamp(KN_VERSION_MAJOR, KN_VERSION_MINOR, KN_VERSION_REVISION)},
      {"EndMark", d.EndMark, "@"},
  };
  for (const F& f : fields) {
    std::string want = Text::PadRight(f.want, f.got.size());
    EXPECT_EQ(std::string(f.got), want) << f.name;
  }
  EXPECT_EQ(d.History.rtrim(),
            "1975    MORV   ABC"    // initials of the DESCRIBED BY paragraph (same year and agency)
            "1985    GSTGEO JD "    // of the first recovery note
            "20070315GABCSUR   "    // the 2008 note does not match the 2007 entry
            "20150610PINDIV");
  EXPECT_EQ(d.RefMarks.rtrim(),
            // the azimuth mark, named on a trimmed ":UTM" line and holding " RM "
            "KX1235A     1.2KM1234512.3NORTH RM 3                    "
            "KX1236R 12.345  M0451230.1STONE TOWER RM 1              "
            "KX1237Z         M2711005.6RADIO MAST AZ MK              "
            "KX1238N1234.567 M         CHURCH SPIRE");
  EXPECT_EQ(d.DescText.rtrim(),
            "\r\n\r\n"
            "DESCRIBED BY ORVANTHE 1975 (ABC)\r\n"
            "THE STATION IS LOCATED ABOUT 2 KM NORTH OF MILL CREEK ALONG THE HIGHWAY. \r\n\r\n"
            "\r\n\r\n"  // STATION RECOVERY heading
            "\r\n\r\n"
            "RECOVERY NOTE BY STATE GEODETIC SURVEY 1985 (JD)\r\n"
            "RECOVERED IN GOOD CONDITION. "
            "\r\n\r\n\r\n\r\n"
            "RECOVERY NOTE BY ABC SURVEY 2008 (XY)\r\n"
            "MARK FOUND.");
  // Fields no line of the datasheet sets keep their cleared value.
  EXPECT_TRUE(d.NewText.blank());
  EXPECT_TRUE(d.Reserved74.blank());
}
