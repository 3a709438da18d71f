// Garmin waypoint text to HH: the export as bytes, its checks, its skips.
#include "handheld/garmin_to_hh.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "core/fixture_path.h"

namespace {

const std::string kHead =
    "Grid\tLat/Lon hddd\xB0mm'ss.s\"\r\nDatum\tNAD83\r\n"
    "Header\tName\tDescription\tType\tPosition\tAltitude\r\n";

std::string Waypoint(const std::string& name, const std::string& desc, const std::string& pos) {
  return "Waypoint\t" + name + "\t" + desc + "\tUser Waypoint\t" + pos + "\t87 m\r\n";
}

TEST(GarminToHH, TheExport) {
  // Date stamp, 5- and 7-character names skipped; W104 keeps its three digits;
  // a latitude of 95 degrees is left out and counted; route lines passed over.
  std::string bytes;
  ASSERT_TRUE(Text::ReadFileBytes(testsupport::FixturePath("handheld/garmin_export.txt"), bytes));
  ASSERT_NE(bytes.find('\xB0'), std::string::npos);
  const modVornex::HHConversion r = modVornex::ConvertGarminToHH(bytes, "VIRARA");
  EXPECT_EQ(r.ErrMsg, "");
  EXPECT_EQ(r.Output,
            "AB1234|SMITH 2|N385852.3|W0770059.5|HH2|VIRARA\r\n"
            "KK1234|WATER TANK|N400724.4|W1042213.7|HH2|VIRARA\r\n");
  EXPECT_EQ(r.SkippedPositions, 1);
}

TEST(GarminToHH, LinuxLineEndsAndTheNameAsItStands) {
  std::string bytes = kHead + Waypoint("ab1234", "Smith | 2", "N38 58 52.3 W77 00 59.5");
  for (std::size_t p; (p = bytes.find("\r\n")) != std::string::npos;) bytes.erase(p, 1);
  const modVornex::HHConversion r = modVornex::ConvertGarminToHH(bytes, "VIRARA");
  EXPECT_EQ(r.Output, "ab1234|SMITH   2|N385852.3|W0770059.5|HH2|VIRARA\r\n");
}

TEST(GarminToHH, StopsAndWritesNothing) {
  struct Case { std::string bytes; std::string msg; };
  const std::string good = Waypoint("AB1234", "Smith 2", "N38 58 52.3 W77 00 59.5");
  const Case cases[] = {
      // A datum of another kind after a good waypoint: the good one is not kept.
      {kHead + good + "Datum\tWGS 84\r\n" + good, modVornex::kInvalidDatum},
      {"Grid\tUTM\r\nDatum\tNAD83\r\nHeader\tName\tDescription\tType\tPosition\r\n" + good, modVornex::kInvalidGrid},
      // The degree sign as UTF-8 is another grid text.
      {"Grid\tLat/Lon hddd\xC2\xB0mm'ss.s\"\r\nDatum\tNAD83\r\nHeader\tName\tDescription\tType\tPosition\r\n" + good,
       modVornex::kInvalidGrid},
      {"Grid\tLat/Lon hddd\xB0mm'ss.s\"\r\nDatum\tNAD83\r\n" + good, modVornex::kInvalidDataFormat},
      {"Grid\tLat/Lon hddd\xB0mm'ss.s\"\r\nDatum\tNAD83\r\nHeader\tName\tType\tDescription\tPosition\r\n" + good,
       modVornex::kInvalidDataFormat},
      {kHead + good + "Waypoint\tAB1235\tshort\r\n", "Line 5 has too few fields."},
      {"Grid\r\n", "Line 1 has too few fields."},
      {kHead + "Header\tName\r\n", "Line 4 has too few fields."},
  };
  for (const Case& c : cases) {
    const modVornex::HHConversion r = modVornex::ConvertGarminToHH(c.bytes, "X");
    EXPECT_EQ(r.ErrMsg, c.msg);
    EXPECT_EQ(r.Output, "");
    EXPECT_EQ(r.Records, 0);
  }
}

TEST(GarminToHH, HeaderOnceAcceptedStays) {
  const std::string bytes = kHead + "Header\tA\tB\tC\tD\r\n" + Waypoint("AB1234", "A", "N38 58 52.3 W77 00 59.5");
  EXPECT_EQ(modVornex::ConvertGarminToHH(bytes, "X").Records, 1);
  // No waypoint lines: nothing checked, an empty output.
  const modVornex::HHConversion r = modVornex::ConvertGarminToHH("Grid\tUTM\r\n", "X");
  EXPECT_EQ(r.ErrMsg, "");
  EXPECT_EQ(r.Output, "");
}

TEST(GarminToHH, DateStamps) {
  struct Case { const char* d; bool date; };
  const Case cases[] = {
      {"24-JUN-07", true},     {"24-JUN-07 10:15:02", true}, {"03-sep-12", true},  {"31-Dec-99xyz", true},
      {"24-JUNE-07", false},   {"24-XXX-07", false},         {"4-JUN-07", false},  {"24-JUN-7", false},
      {"24/JUN/07", false},    {"SMITH 2", false},           {"", false},          {"24-JUN-0", false},
  };
  for (const Case& c : cases) EXPECT_EQ(modVornex::IsGarminDateStamp(c.d), c.date) << c.d;
}

}  // namespace
