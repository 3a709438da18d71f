// The latitude and longitude ticks: snapping the view's corners to whole
// intervals, projecting the crossings back, and their labels.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/calcs.h"
#include "geodesy/zone_proj.h"
#include "plot/plot_ticks.h"
#include "plot_test_util.h"

namespace {

struct Zone18 {
  modZoneProj::ZoneRecord rec;
  Zone18() {
    plottest::UseGrs80();
    std::int16_t zone = 18;
    modZoneProj::MakeUtmZoneRec(rec, 0, zone);
  }
  // Grid position of a latitude and longitude in arc-seconds.
  void Grid(double latSec, double lonSec, double& n, double& e) const {
    double c = 0, k = 0;
    modZoneProj::TMToGrid(rec, Calcs::DegToRad(latSec / 3600), Calcs::DegToRad(lonSec / 3600), n, e, c, k);
  }
};

}  // namespace

TEST(PlotTicks, CornersSnapIntoTheViewToWholeIntervals) {
  Zone18 z;
  // A view whose upper-left corner is at 38 55 30.4 N, 77 02 10.6 W.
  double n1 = 0, e1 = 0;
  z.Grid(38 * 3600 + 55 * 60 + 30.4, 77 * 3600 + 2 * 60 + 10.6, n1, e1);
  const double width = 5120, height = 3840;
  const long hrz = 48;
  const auto ticks = modPlot::TickCorners(z.rec, e1, n1, e1 + width, n1 - height, hrz, 60);

  // The rounded corners move to whole minutes inside the view.
  double n = 0, e = 0;
  z.Grid(38 * 3600 + 55 * 60, 77 * 3600 + 2 * 60, n, e);  // north 38 55 00, west 77 02 00
  EXPECT_NEAR(ticks[0].North, n, 1e-6);
  EXPECT_NEAR(ticks[0].East, e, 1e-6);
  EXPECT_EQ(ticks[0].LatText, " 38\xB0" "55'00\"");
  EXPECT_EQ(ticks[0].LonText, "077\xB0" "02'00\"");
  for (const auto& t : ticks) EXPECT_TRUE(t.Drawn);
  // Every crossing lies on whole minutes and inside the view.
  for (const auto& t : ticks) {
    EXPECT_GE(t.East, e1);
    EXPECT_LE(t.East, e1 + width);
    EXPECT_LE(t.North, n1);
    EXPECT_GE(t.North, n1 - height);
    EXPECT_EQ(t.LatText.substr(6), "'00\"");
    EXPECT_EQ(t.LonText.substr(6), "'00\"");
  }
  EXPECT_EQ(ticks[0].LatText, ticks[1].LatText);
  EXPECT_EQ(ticks[0].LonText, ticks[2].LonText);
  EXPECT_EQ(ticks[3].LatText, ticks[2].LatText);
  EXPECT_EQ(ticks[3].LonText, ticks[1].LonText);
}

TEST(PlotTicks, AValueOnAMultipleMovesUpOneIntervalAndIntervalOneKeepsTheCorners) {
  Zone18 z;
  // Lower-right corner drawn in by 2 and 10 symbol sizes sits exactly on
  // 38 54 00 N, 77 00 00 W: the south latitude moves up a whole interval.
  double n = 0, e = 0;
  const long hrz = 10;
  z.Grid(38 * 3600 + 54 * 60, 77 * 3600, n, e);
  double nUL = 0, eUL = 0;
  z.Grid(38 * 3600 + 56 * 60 + 30, 77 * 3600 + 3 * 60 + 30, nUL, eUL);
  const auto ticks = modPlot::TickCorners(z.rec, eUL, nUL, e + 10 * hrz, n - 2 * hrz, hrz, 60);
  EXPECT_EQ(ticks[2].LatText, " 38\xB0" "55'00\"");
  // The east edge on 77 00 00 W moves a whole minute west, into the view.
  EXPECT_EQ(ticks[3].LonText, "077\xB0" "01'00\"");
  const auto raw = modPlot::TickCorners(z.rec, eUL, nUL, e + 10 * hrz, n - 2 * hrz, hrz, 1);
  EXPECT_EQ(raw[0].LatText, " 38\xB0" "56'30\"");
  EXPECT_EQ(raw[0].LonText, "077\xB0" "03'30\"");
  EXPECT_EQ(raw[3].LatText, " 38\xB0" "54'00\"");
}
