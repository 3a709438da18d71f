// The plot window's rules without the window: zoom ladder and fit, the view of
// a zoom step, symbols, pick, Find and the inverse distance.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/plot_view.h"

using namespace modPlot;

namespace {

// Marks 1..n at the given positions (east, north).
PlotData Marks(const std::vector<std::pair<double, double>>& at) {
  PlotData d;
  const std::size_t size = at.size() + 1;
  d.PointNorth.assign(size, 0);
  d.PointEast.assign(size, 0);
  d.PointDesig.assign(size, "");
  d.PointPid.assign(size, "");
  d.PointHOrder.assign(size, "");
  d.PointVOrder.assign(size, "");
  d.PointLandmark.assign(size, 0);
  d.Loaded.assign(size, 0);
  for (std::size_t i = 0; i < at.size(); ++i) {
    d.PointEast[i + 1] = at[i].first;
    d.PointNorth[i + 1] = at[i].second;
    d.Loaded[i + 1] = 1;
  }
  d.MinPoint = at.empty() ? 10000 : 1;
  d.MaxPoint = static_cast<long>(at.size());
  return d;
}

}  // namespace

TEST(PlotView, CaptionsGiveTheNominalHeightFirst) {
  EXPECT_EQ(ViewCaption(1), "Viewing area: 492 X 655 Km");
  EXPECT_EQ(ViewCaption(8), "Viewing area: 4 X 5 Km");
  EXPECT_EQ(ViewCaption(9), "Viewing area: 1920 X 2560 Meters");
  EXPECT_EQ(ViewCaption(15), "Viewing area: 30 X 40 Meters");
}

TEST(PlotView, ZoomLadderOfTheFitAndOfTheBox) {
  struct Case {
    double width;
    int fit;  // exact bounds take the wider view
    int box;  // exact bounds keep the current zoom (7 here)
  };
  const Case cases[] = {
      {400000, 1, 1},    {327680.5, 1, 1}, {327680, 1, 7}, {200000, 2, 2}, {163840, 2, 7},
      {163839, 3, 3},    {5000, 8, 8},     {2560, 8, 7},   {2559, 9, 9},   {160, 12, 7},
      {100, 13, 13},     {80, 13, 7},      {79.9, 14, 14}, {50, 14, 14},   {0, 14, 14},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoomForWidth(c.width, 7, true), c.fit) << c.width;
    EXPECT_EQ(ZoomForWidth(c.width, 7, false), c.box) << c.width;
  }
  // A box never selects zoom 15; the ladder follows the view widths.
  for (int z = 1; z <= 14; ++z) EXPECT_EQ(ZoomForWidth(ViewWidthFor(z) * 0.75, 7, false), z) << z;
  EXPECT_EQ(ViewWidthFor(1), 655360);
  EXPECT_EQ(ViewWidthFor(15), 40);
}

TEST(PlotView, FitCentresOnTheExtentsAndChoosesTheRungOfTheirWidth) {
  struct Case {
    std::vector<std::pair<double, double>> marks;
    double w, h;
    int zoom;
    double e, n;
  };
  const Case cases[] = {
      // 4 km wide in a 4:3 area: zoom 8 (2,560 to 5,120 m).
      {{{320000, 4300000}, {324000, 4301000}}, 800, 600, 8, 322000, 4300500},
      // Tall data: the height decides; 3 km high in a 4:3 area is 4 km wide.
      {{{320000, 4300000}, {320100, 4303000}}, 800, 600, 8, 320050, 4301500},
      // Exactly 5,120 m wide takes the wider view, zoom 7.
      {{{320000, 4300000}, {325120, 4300000}}, 800, 600, 7, 322560, 4300000},
      // A single mark: zoom 14 centred on it.
      {{{320000, 4300000}}, 800, 600, 14, 320000, 4300000},
      // No marks: zoom 14 around 5,000,000.
      {{}, 800, 600, 14, 5000000, 5000000},
  };
  for (const Case& c : cases) {
    const Fit f = FitView(Marks(c.marks), false, c.w, c.h);
    EXPECT_EQ(f.FitZoom, c.zoom) << c.marks.size() << " " << c.e;
    EXPECT_EQ(f.CenterEast, c.e);
    EXPECT_EQ(f.CenterNorth, c.n);
  }
  // Towns widen the fit only when they are drawn.
  PlotData d = Marks({{320000, 4300000}, {321000, 4300000}});
  d.TownNorth = {4300000};
  d.TownEast = {330000};
  EXPECT_EQ(FitView(d, false, 800, 600).FitZoom, 10);
  EXPECT_EQ(FitView(d, true, 800, 600).FitZoom, 7);
}

TEST(PlotView, TheViewGrowsRightOrDownToTheAreaAndSizesSymbolsAndLabels) {
  View v = ViewFor(8, 100000, 200000, 800, 600);
  EXPECT_EQ(v.Width, 5120);
  EXPECT_EQ(v.Height, 3840);
  EXPECT_EQ(v.Left, 100000 - 2560);
  EXPECT_EQ(v.Top, 200000 + 1920);
  EXPECT_EQ(v.SymbolSize, 48);
  EXPECT_EQ(v.LabelDx, 32);
  EXPECT_EQ(v.LabelDy, 3840 / 50.0);
  // Zoom 11 and above keep the symbol at 6 m and labels 4 m right; zoom 10 gives 12.
  EXPECT_EQ(ViewFor(11, 0, 0, 800, 600).SymbolSize, 6);
  EXPECT_EQ(ViewFor(11, 0, 0, 800, 600).LabelDx, 4);
  EXPECT_EQ(ViewFor(10, 0, 0, 800, 600).SymbolSize, 12);
  // A wider area shows more easting to the right; the top left corner stays.
  v = ViewFor(8, 100000, 200000, 1600, 600);
  EXPECT_EQ(v.Left, 100000 - 2560);
  EXPECT_EQ(v.Top, 200000 + 1920);
  EXPECT_EQ(v.Width, 10240);
  EXPECT_EQ(v.Right, v.Left + 10240);
  EXPECT_EQ(v.Bottom, v.Top - 3840);
  // A taller one shows more northing below.
  v = ViewFor(8, 100000, 200000, 800, 1200);
  EXPECT_EQ(v.Width, 5120);
  EXPECT_EQ(v.Height, 7680);
  EXPECT_EQ(TickIntervalFor(1, 0), 3600);
  EXPECT_EQ(TickIntervalFor(9, 0), 60);
  EXPECT_EQ(TickIntervalFor(14, 0), 2);
  EXPECT_EQ(TickIntervalFor(15, 2), 2);  // zoom 15 keeps the interval
  EXPECT_EQ(PositionCaption(323002.4, 4309891.6, 8), "UTM  North=4,309,892  East=323,002  Zoom factor=8");
}

TEST(PlotView, SymbolsByOrderCodesAndLandmarks) {
  struct Case {
    const char* h;
    const char* v;
    bool landmark;
    MarkSymbol want;
  };
  MarkSymbol sq1;  // "S"/"1": pink triangle and circle, blue square
  sq1.Triangle = true;
  sq1.TriangleColour = kPink;
  sq1.SCircle = true;
  sq1.SCircleColour = kPink;
  sq1.Square = true;
  sq1.SquareColour = kBlue;
  MarkSymbol cross;
  cross.Cross = true;
  MarkSymbol lmA;  // landmark "A": black circle, no triangle
  lmA.LandmarkCircle = true;
  MarkSymbol lmS = lmA;  // landmark "S": its circle is black too
  lmS.SCircle = true;
  MarkSymbol b2;
  b2.Triangle = true;
  b2.TriangleColour = kOrange;
  b2.Square = true;
  b2.SquareColour = kRed;
  MarkSymbol xv;  // no horizontal control, vertical order 3: black square
  xv.Square = true;
  const Case cases[] = {{"S", "1", false, sq1}, {"", "", false, cross}, {"X", "", false, cross},
                        {"A", "", true, lmA},   {"S", "", true, lmS},   {"B", "2", false, b2},
                        {"W", "3", false, xv}};
  for (const Case& c : cases) {
    Rgb current = kBlack;
    EXPECT_EQ(SymbolOf(c.h, c.v, c.landmark, current), c.want) << c.h << "/" << c.v;
  }
  // A code without a colour of its own takes the previous mark's vertical colour.
  Rgb current = kBlack;
  SymbolOf("1", "2", false, current);
  EXPECT_EQ(current, kRed);
  EXPECT_EQ(SymbolOf("C", "", false, current).TriangleColour, kRed);
  EXPECT_EQ(current, kBlack);
}

TEST(PlotView, PickTakesTheNearestWithinTheRadiusAndListsCoincidentMarks) {
  PlotData d = Marks({{1000, 1000}, {4000, 1000}, {1000 + 2999.9, 1000}, {5000, 5000}, {5000, 5000}});
  long point = 0;
  std::vector<long> same;
  // 3000 m from mark 1 and 2999.9 from... every mark is farther than 3000 m here.
  EXPECT_FALSE(FindNearestPoint(d, 1000, 1000 + 3000 + 2999.9, point, same));
  EXPECT_EQ(point, 0);
  EXPECT_TRUE(same.empty());
  // Exactly 3000 m is not picked; 2999.9 m is.
  d = Marks({{1000, 1000}});
  EXPECT_FALSE(FindNearestPoint(d, 4000, 1000, point, same));
  EXPECT_TRUE(FindNearestPoint(d, 3999.9, 1000, point, same));
  EXPECT_EQ(point, 1);
  // A tie goes to the lower number; coincident marks are listed ascending.
  d = Marks({{0.5, 0.5}, {2000, 1000}, {0, 1000}, {2000, 1000}});
  EXPECT_TRUE(FindNearestPoint(d, 1000, 1000, point, same));
  EXPECT_EQ(point, 2);
  EXPECT_EQ(same, (std::vector<long>{2, 4}));
  // A miss keeps the pick and lists its coincident marks again.
  EXPECT_FALSE(FindNearestPoint(d, 900000, 900000, point, same));
  EXPECT_EQ(point, 2);
  EXPECT_EQ(same, (std::vector<long>{2, 4}));
}

TEST(PlotView, FindByNumberPidOrDesignation) {
  PlotData d = Marks({{1, 1}, {2, 2}, {3, 3}});
  d.PointPid = {"", "AB1234", "CD5678", "EF9012"};
  d.PointDesig = {"", "OAK", "", "1234"};
  d.Loaded.resize(13, 0);
  d.PointNorth.resize(13, 0);
  d.PointEast.resize(13, 0);
  d.PointPid.resize(13);
  d.PointDesig.resize(13);
  d.PointNorth[12] = d.PointEast[12] = 12;
  d.PointDesig[12] = "TWELVE";
  d.Loaded[12] = 1;
  d.MaxPoint = 12;
  struct Case {
    const char* entry;
    long found;
  };
  const Case cases[] = {
      {"12 OAK", 12},   // a leading number in range is a point number
      {"2.5", 2},       // halves to even
      {"ab1234", 1},    // the PID form, upper-cased
      {"1234", 3},      // not a PID form and no point 1234: a designation
      {"oak", 1},       // designations upper-cased and exact
      {"OAK ", -1},
      {"", 2},          // the empty entry finds a mark without designation
      {"13", -1},       // beyond MaxPoint: no designation "13" either
      {"7", -1},        // a gap in the numbering
      {"GH0000", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindPoint(d, c.entry), c.found) << "\"" << c.entry << "\"";
  d.PointDesig[2] = "X";
  EXPECT_EQ(FindPoint(d, ""), -1);
}

TEST(PlotView, InverseSwitchesToKilometresAt500Metres) {
  EXPECT_EQ(InverseText(499.6), "500 Meters\r\n1639 Feet");
  EXPECT_EQ(InverseText(500), "0.5 Km\r\n0.3 Miles");
  EXPECT_EQ(InverseText(12345.6), "12.3 Km\r\n7.7 Miles");
}
