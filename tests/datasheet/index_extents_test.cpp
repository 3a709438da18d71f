// The extents of an index file: the area its marks cover.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "common/text.h"
#include "datasheet/index_extents.h"
#include "datasheet/mark_index.h"

using namespace modVornex;

namespace {

// Only the position varies between lines; an empty string leaves that angle out.
std::string Line(const std::string& lat, const std::string& lon) {
  MarkIndexLine m;
  m.Pid = "AB1234";
  m.Latitude = lat;
  m.Longitude = lon;
  m.Offset = 1;
  return m.Compose();
}

// The process id in the name keeps parallel runs from overwriting each other's file. The temporary
// stream closes at the end of its statement, so the bytes are on disk before the path is returned,
// and binary mode keeps each CR LF exactly as given.
std::string WriteIndex(const std::string& bytes) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("kn_extents_" + std::to_string(::getpid()) + ".ndx"))
                               .string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace

TEST(IndexExtents, ReadsDegreesMinutesAndSecondsFromTheirColumns) {
  const std::string l = Line("38 55 12.34500", "077 02 30.00000");
  // 38 + 0.916667 + 0.003429 is about 38.920096 degrees; the tolerance allows for rounding in the
  // sum.
  EXPECT_NEAR(LineLatitude(l), 38 + 55 / 60.0 + 12.345 / 3600, 1e-12);
  EXPECT_NEAR(LineLongitude(l), 77 + 2 / 60.0 + 30 / 3600.0, 1e-12);
  // The end line carries no position, so it reads as zero, the value that the extents skip.
  EXPECT_EQ(LineLatitude(IndexEndLine(100)), 0);
  EXPECT_EQ(LineLongitude("AB1234 1 2 38 5"), 0);  // a short line reads what it has
  // The text stops within the minutes: the 5 counts as five minutes and the absent seconds as
  // zero, about 38.0833.
  EXPECT_EQ(LineLatitude("AB1234 1 2 38 5"), 38 + 5 / 60.0);
}

TEST(IndexExtents, EachAngleWidensItsOwnExtentsOnlyWhenNotZero) {
  const std::string path = WriteIndex(Line("38 00 00.00000", "077 00 00.00000") + "\r\n" +
                                      Line("39 30 00.00000", "") + "\r\n" +     // latitude only
                                      Line("", "076 30 00.00000") + "\r\n" +    // longitude only
                                      Line("", "") + "\r\n" + IndexEndLine(999) + "\r\n");
  // Starting at -1 shows that the function sets its own starting values; a minimum seeded from the
  // caller would stay at -1.
  double minLat = -1, minLon = -1, maxLat = -1, maxLon = -1;
  std::string err;
  ASSERT_TRUE(GetIndexExtents(path, minLat, minLon, maxLat, maxLon, err)) << err;
  // A missing latitude reads as 0. If zeros counted, the longitude-only line would pull this
  // minimum down to 0.
  EXPECT_EQ(minLat, 38);
  EXPECT_EQ(maxLat, 39.5);
  EXPECT_EQ(minLon, 76.5);
  EXPECT_EQ(maxLon, 77);

  // No positioned line: the starting values, minima above maxima.
  std::ofstream(path, std::ios::binary) << Line("", "") + "\r\n" + IndexEndLine(5) + "\r\n";
  // The variables still hold the first file's results, so the values below also show that nothing
  // carries over between calls.
  ASSERT_TRUE(GetIndexExtents(path, minLat, minLon, maxLat, maxLon, err)) << err;
  EXPECT_EQ(minLat, 90);
  EXPECT_EQ(minLon, 360);
  EXPECT_EQ(maxLat, 0);
  EXPECT_EQ(maxLon, 0);
  std::filesystem::remove(path);
}

TEST(IndexExtents, AnUnreadableIndexIsAFailureNamingItAndChangesNothing) {
  // Four different values, none of them a starting value of the scan, so an overwritten output
  // would be noticed.
  double minLat = 1, minLon = 2, maxLat = 3, maxLon = 4;
  std::string err;
  EXPECT_FALSE(GetIndexExtents("/nonexistent/folder/md.ndx", minLat, minLon, maxLat, maxLon, err));
  EXPECT_NE(err.find("/nonexistent/folder/md.ndx"), std::string::npos) << err;
  EXPECT_EQ(minLat, 1);
  EXPECT_EQ(maxLon, 4);
}
