// The plot data files: what MakePlotFiles writes from an index and a towns
// list, and what the plot window loads back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/text.h"
#include "plot/plot_files.h"
#include "plot_test_util.h"

using plottest::IndexLine;
using plottest::TempDir;

namespace {

// A town line of Towns.txt: name to 29, DDMMSS, DDDMMSS.
std::string Town(const std::string& name, const std::string& lat, const std::string& lon) {
  return Text::PadRight(name, 29) + lat + lon + "\r\n";
}

// One plot run in a folder of its own: the constructor writes the index and the towns list, Make
// turns them into the two plot files, and Coords and Cities read those back. Tests change paths
// between calls to Make to aim a run at another input.
struct Files {
  TempDir dir;
  modVornex::PlotFilePaths paths;
  Files(const std::string& index, const std::string& towns) {
    // The northings and eastings expected below are figures on this ellipsoid, so it is set before
    // a run converts anything.
    plottest::UseGrs80();
    paths.IndexFile = dir.Write("md.ndx", index);
    paths.TownsFile = dir.Write("Towns.txt", towns);
    // The two outputs are only named here; nothing exists under these names until a run or the
    // test itself writes them.
    paths.CoordsFile = dir.File("UTMCoords.dat");
    paths.CitiesFile = dir.File("UTMCities.dat");
  }
  // The zone is dropped here; a test that checks it calls MakePlotFiles itself.
  bool Make(std::string& err) {
    modVornex::PlotZone zone;
    return modVornex::MakePlotFiles(paths, zone, err);
  }
  // The lines come back without their CR LF, so a line with a four-digit number counts 66
  // characters.
  std::vector<std::string> Coords() const { return Text::SplitLines(dir.Read("UTMCoords.dat")); }
  std::vector<std::string> Cities() const { return Text::SplitLines(dir.Read("UTMCities.dat")); }
};

}  // namespace

TEST(PlotFiles, AZone18MarkWithOrdersOneAndTwoGivesOneWholeLine) {
  const std::string line = IndexLine("HV1234", "38 55 12.34500", "077 02 30.00000", "OAK HILL", '1', '2');
  Files f(line + "\r\n" + modVornex::IndexEndLine(5000) + "\r\n", "");
  std::string err;
  modVornex::PlotZone zone;
  ASSERT_TRUE(modVornex::MakePlotFiles(f.paths, zone, err)) << err;
  // Zones are six degrees wide from 180 west: 77 02 30 W lies 102.96 degrees east of there, past
  // 17 whole zones, hence 18.
  EXPECT_EQ(zone.Zone, 18);
  EXPECT_EQ(f.dir.Read("UTMCoords.dat"),
            "0001 04309891 00323002 " + Text::PadRight("OAK HILL", 30) + " 1 2   HV1234\r\n");
  EXPECT_EQ(f.dir.Read("UTMCities.dat"), "");
}

TEST(PlotFiles, OnlyPositionedLinesAreNumberedAndLatitudeOnlyLinesStillWidenTheArea) {
  // Extents from the lines with a latitude: 38.5 to 39.5; towns inside them are
  // kept, so the latitude-only line shows in the towns written.
  const std::string index = IndexLine("AA0001", "38 30 00.00000", "077 00 00.00000", "FIRST", '2', ' ') + "\r\n" +
                            IndexLine("AA0002", "", "", "NO POSITION") + "\r\n" +
                            IndexLine("AA0003", "39 30 00.00000", "", "LAT ONLY") + "\r\n" +
                            IndexLine("AA0004", "38 40 00.00000", "076 00 00.00000", "LANDMARK", 'A', ' ', 'L') +
                            "\r\n" + IndexLine("AA0005", "38 35 00.00000", "076 30 00.00000", "STABLE", ' ', '1', 'C') +
                            "\r\n" + modVornex::IndexEndLine(99) + "\r\n";
  // The positioned marks reach only 38 40 north, so this town at 39 15 is inside the area only
  // because the latitude-only line raises the top to 39 30.
  Files f(index, Town("NORTHTOWN", "391500", "0763000"));
  std::string err;
  ASSERT_TRUE(f.Make(err)) << err;
  const auto coords = f.Coords();
  // Lines without a full position use up no number: AA0004, fourth in the index, becomes 0002.
  ASSERT_EQ(coords.size(), 3u);
  EXPECT_EQ(coords[0].substr(0, 5), "0001 ");
  // Offsets from 0 in a line with a four-digit number: northing 5, easting 14, name 23, orders 54
  // and 56, landmark flag 58, PID 60.
  EXPECT_EQ(coords[0].substr(60), "AA0001");
  EXPECT_EQ(coords[1].substr(0, 5), "0002 ");
  EXPECT_EQ(coords[1].substr(54, 12), "A   L AA0004");  // landmark flag in column 59
  EXPECT_EQ(coords[2].substr(0, 5), "0003 ");
  EXPECT_EQ(coords[2].substr(54, 12), "  1   AA0005");  // a stability code is no landmark
  for (const auto& l : coords) EXPECT_EQ(l.size(), 66u);
  ASSERT_EQ(f.Cities().size(), 1u);
  // A town has blanks where a mark has its number, so its name also starts at offset 23.
  EXPECT_EQ(f.Cities()[0].substr(0, 5), "     ");
  EXPECT_EQ(f.Cities()[0].substr(23), "NORTHTOWN");
}

TEST(PlotFiles, TownsOnAnExtentAreLeftOutAndOneSecondInsideKept) {
  // The two marks are opposite corners and set the extents to 38 to 39 north and 76 to 77 west.
  // There is no end line, and the run still succeeds.
  const std::string index = IndexLine("AA0001", "38 00 00.00000", "077 00 00.00000", "SW") + "\r\n" +
                            IndexLine("AA0002", "39 00 00.00000", "076 00 00.00000", "NE") + "\r\n";
  struct Case {
    const char* lat;
    const char* lon;
    bool kept;
  };
  const Case cases[] = {
      {"380000", "0763000", false},  // on the minimum latitude
      {"390000", "0763000", false},  // on the maximum latitude
      {"383000", "0770000", false},  // on the maximum longitude
      {"383000", "0760000", false},  // on the minimum longitude
      {"380001", "0765959", true},   // one second inside both
      {"385959", "0760001", true},
  };
  for (const Case& c : cases) {
    Files f(index, Town("  SOMEWHERE  ", c.lat, c.lon));
    std::string err;
    ASSERT_TRUE(f.Make(err)) << err;
    EXPECT_EQ(f.Cities().size(), c.kept ? 1u : 0u) << c.lat << " " << c.lon;
    if (c.kept) {
      // The blanks on both sides of the name in the list are gone.
      EXPECT_EQ(f.Cities()[0].substr(23), "SOMEWHERE");
    }
  }
}

TEST(PlotFiles, AnIndexWithoutPositionsWritesEmptyFiles) {
  // The town has a good position, but without a positioned mark there is no area for it to lie in.
  // That counts as success, not as an error.
  Files f(IndexLine("AA0001", "", "", "NOWHERE") + "\r\n" + modVornex::IndexEndLine(9) + "\r\n",
          Town("ANNAPOLIS", "385842", "0763004"));
  std::string err;
  ASSERT_TRUE(f.Make(err)) << err;
  EXPECT_EQ(f.dir.Read("UTMCoords.dat"), "");
  EXPECT_EQ(f.dir.Read("UTMCities.dat"), "");
}

TEST(PlotFiles, AMarkFarWestOfItsZoneKeepsItsNumberWithEasting0) {
  // The mid longitude of 85 and 77 degrees west is in zone 17 (84 to 78 W);
  // 91 degrees west at latitude 60 lies about 560 km west of its meridian.
  const std::string index = IndexLine("AA0001", "60 00 00.00000", "091 00 00.00000", "FAR WEST") + "\r\n" +
                            IndexLine("AA0002", "38 00 00.00000", "069 00 00.00000", "EAST") + "\r\n";
  Files f(index, "");
  std::string err;
  ASSERT_TRUE(f.Make(err)) << err;
  const auto coords = f.Coords();
  ASSERT_EQ(coords.size(), 2u);
  EXPECT_EQ(coords[0].substr(0, 5), "0001 ");
  // The middle of 91 and 69 west is 80, in zone 17 with its meridian at 81. Some 560 km west of
  // that is more than the 500 km false easting, so the easting would be negative; zeros keep the
  // field eight digits wide.
  EXPECT_EQ(coords[0].substr(13, 10), " 00000000 ");
  EXPECT_EQ(coords[0].size(), 66u);
  EXPECT_EQ(coords[1].substr(0, 5), "0002 ");
}

TEST(PlotFiles, AnUnreadableIndexOrTownsListIsNamedAndTheFilesStayAsTheyWere) {
  Files f(IndexLine("AA0001", "38 00 00.00000", "077 00 00.00000", "A") + "\r\n", "");
  // Earlier contents show whether a failed run touched the outputs.
  f.dir.Write("UTMCoords.dat", "old coords\r\n");
  f.dir.Write("UTMCities.dat", "old cities\r\n");
  std::string err;
  // The index is still readable here, so a run that wrote the coordinates before opening the towns
  // list would lose the old file.
  f.paths.TownsFile = f.dir.File("missing/Towns.txt");
  EXPECT_FALSE(f.Make(err));
  EXPECT_NE(err.find("towns list"), std::string::npos) << err;
  EXPECT_NE(err.find("missing/Towns.txt"), std::string::npos) << err;
  f.paths.TownsFile = f.dir.File("Towns.txt");
  f.paths.IndexFile = f.dir.File("gone.ndx");
  EXPECT_FALSE(f.Make(err));
  EXPECT_NE(err.find("gone.ndx"), std::string::npos) << err;
  EXPECT_EQ(f.dir.Read("UTMCoords.dat"), "old coords\r\n");
  EXPECT_EQ(f.dir.Read("UTMCities.dat"), "old cities\r\n");
  // No work file is left beside them.
  EXPECT_FALSE(std::filesystem::exists(f.dir.File(".UTMCoords.dat.kn-work")));
}

TEST(PlotFiles, TenThousandAndOneMarksWidenTheirLinesAndLoadBack) {
  std::string index;
  for (int i = 1; i <= 10001; ++i) {
    // Latitude steps one second a mark and longitude five minutes every 3600 marks, so no two
    // positions coincide: mark 10001 gets 38 46 41 and 077 10 00.
    const int sec = i % 3600;
    char lat[32], lon[32];
    std::snprintf(lat, sizeof lat, "38 %02d %02d.00000", sec / 60, sec % 60);
    std::snprintf(lon, sizeof lon, "077 %02d 00.00000", (i / 3600) * 5);
    // The PID keeps the last four digits, so marks 1 and 10001 are both AB0001; marks are told
    // apart by number, not by PID.
    index += IndexLine("AB" + std::to_string(100000 + i).substr(2), lat, lon, "MARK " + std::to_string(i),
                       i % 2 ? '1' : 'B', i % 3 ? '2' : ' ', i == 10001 ? 'L' : ' ') +
             "\r\n";
  }
  Files f(index + modVornex::IndexEndLine(1) + "\r\n", "");
  std::string err;
  ASSERT_TRUE(f.Make(err)) << err;
  const auto coords = f.Coords();
  ASSERT_EQ(coords.size(), 10001u);
  EXPECT_EQ(coords[9998].size(), 66u);
  EXPECT_EQ(coords[9999].substr(0, 6), "10000 ");
  EXPECT_EQ(coords[9999].size(), 67u);

  modPlot::PlotData d;
  ASSERT_TRUE(modPlot::LoadPlotFiles(f.paths.CoordsFile, f.paths.CitiesFile, d, err)) << err;
  EXPECT_EQ(d.MinPoint, 1);
  EXPECT_EQ(d.MaxPoint, 10001);
  for (long n : {9999L, 10000L, 10001L}) {
    const std::string& l = coords[static_cast<std::size_t>(n - 1)];
    // The shift caused by a longer number: 0 for 9999, 1 for 10000, whose northing then starts at
    // 6.
    const std::size_t o = l.find(' ') - 4;
    EXPECT_EQ(d.PointNorth[n], Text::Val(l.substr(5 + o, 8))) << n;
    EXPECT_EQ(d.PointEast[n], Text::Val(l.substr(14 + o, 8))) << n;
    EXPECT_EQ(d.PointDesig[n], "MARK " + std::to_string(n));
    EXPECT_EQ(d.PointPid[n], "AB" + std::to_string(100000 + n).substr(2));
    EXPECT_EQ(d.PointHOrder[n], n % 2 ? "1" : "B");
    // A blank order is loaded as an empty string, as for 9999, which divides by 3.
    EXPECT_EQ(d.PointVOrder[n], n % 3 ? "2" : "");
    EXPECT_EQ(d.PointLandmark[n] != 0, n == 10001);
  }
}

TEST(PlotFiles, LoadingReadsTownsAndRefusesWhatNoPlotWrote) {
  TempDir dir;
  // The second town has a position but no name; it is loaded all the same and keeps its place in
  // the arrays.
  const std::string cities = dir.Write("UTMCities.dat", "     04300000 00320000 OLNEY\r\n     04310000 00330000 \r\n");
  modPlot::PlotData d;
  std::string err;
  EXPECT_FALSE(modPlot::LoadPlotFiles(dir.File("UTMCoords.dat"), cities, d, err));
  EXPECT_EQ(err, modPlot::kFileNotFound);

  const std::string good = "0003 04309891 00323002 " + Text::PadRight("OAK", 30) + " 1 2   HV1234\r\n";
  // The extra line end makes an empty last line, which the loader accepts.
  dir.Write("UTMCoords.dat", good + "\r\n");
  ASSERT_TRUE(modPlot::LoadPlotFiles(dir.File("UTMCoords.dat"), cities, d, err)) << err;
  // Numbering need not start at 1: the arrays go by mark number, and 2 counts as not loaded.
  EXPECT_EQ(d.MinPoint, 3);
  EXPECT_EQ(d.MaxPoint, 3);
  EXPECT_FALSE(d.IsLoaded(2));
  EXPECT_TRUE(d.IsDrawn(3));
  ASSERT_EQ(d.TownName.size(), 2u);
  EXPECT_EQ(d.TownName[0], "OLNEY");
  EXPECT_EQ(d.TownNorth[0], 4300000);
  EXPECT_EQ(d.TownEast[1], 330000);

  // In turn: a blank in the number, a letter in it, no position after it, and a number that is
  // refused although 10001 loads above.
  for (const std::string& bad : {std::string(" 001 04309891"), std::string("A001 04309891"),
                                std::string("0001"), std::string("20000 04309891")}) {
    dir.Write("UTMCoords.dat", good + bad + "\r\n");
    EXPECT_FALSE(modPlot::LoadPlotFiles(dir.File("UTMCoords.dat"), cities, d, err)) << bad;
    EXPECT_NE(err.find("Line 2 of"), std::string::npos) << err;
    // The good first line and the marks of the previous load are gone too: a refused file leaves
    // no marks behind.
    EXPECT_EQ(d.Count(), 0);
  }
  dir.Write("UTMCoords.dat", good);
  // A missing towns file is named in the message, while missing coordinates give the fixed text
  // checked above.
  EXPECT_FALSE(modPlot::LoadPlotFiles(dir.File("UTMCoords.dat"), dir.File("none.dat"), d, err));
  EXPECT_NE(err.find("none.dat"), std::string::npos) << err;
}
