/*
 * Does the arithmetic behind the plot window: zoom steps, view rectangles, captions, the symbols
 * of a mark, and searches by position or by text. FitView yields a centre and a zoom, and ViewFor
 * turns such values into a rectangle in grid metres with the proportions of the drawing area. The
 * searches go through IsDrawn, so a mark without a drawable position is never found.
 */
#include "plot/plot_view.h"

#include <algorithm>
#include <cmath>

#include "common/text.h"
#include "geodesy/calcs.h"

namespace modPlot {

// Each zoom step halves the width, from 655360 m at zoom 1 to 80 m at zoom 14.
double ViewWidthFor(int zoom) { return 10.0 * std::ldexp(1.0, 17 - zoom); }

int ZoomForWidth(double width, int current, bool exactTakesWider) {
  // Zoom z covers widths strictly between half its view width and its view
  // width: 80 * 2^(13 - z) and 80 * 2^(14 - z).
  auto lower = [](int z) { return 80.0 * std::ldexp(1.0, 13 - z); };
  if (width > lower(1)) return 1;
  // Both comparisons are strict, so a width exactly on a bound matches no zoom here. 100 lies
  // between 80 and 160 and gives 13; 160 itself falls through and gives 12 with exactTakesWider,
  // otherwise current.
  for (int z = 2; z <= 13; ++z)
    if (width > lower(z) && width < lower(z - 1)) return z;
  if (width < lower(13)) return 14;
  if (exactTakesWider)
    for (int z = 1; z <= 13; ++z)
      if (width == lower(z)) return z;
  return current;
}

int TickIntervalFor(int zoom, int current) {
  switch (zoom) {
    case 1: return 3600;
    case 2: return 1800;
    case 3: return 900;
    case 4: case 5: case 6: return 450;
    case 7: return 150;
    case 8: case 9: return 60;
    case 10: case 11: return 15;
    case 12: case 13: case 14: return 2;
    default: return current;
  }
}

std::string ViewCaption(int zoom) {
  const double w = ViewWidthFor(zoom), h = 0.75 * w;
  // Zoom 9 is 1920 m high and is shown in metres; zoom 8, at 3840 m, is the first shown in
  // kilometres.
  if (h < 2000) return "Viewing area: " + Calcs::NumberText(h) + " X " + Calcs::NumberText(w) + " Meters";
  return "Viewing area: " + Calcs::Format(h / 1000, "###,###") + " X " + Calcs::Format(w / 1000, "###,###") + " Km";
}

Fit FitView(const PlotData& data, bool withTowns, double areaWidth, double areaHeight) {
  // The minimums start above the maximums, so if no point is taken the test below can tell that
  // there is nothing to fit.
  double minN = 10000000, minE = 10000000, maxN = 0, maxE = 0;
  auto take = [&](double n, double e) {
    if (n == 0) return;
    maxN = std::max(maxN, n);
    minN = std::min(minN, n);
    maxE = std::max(maxE, e);
    minE = std::min(minE, e);
  };
  for (long i = 0; i < data.Count(); ++i)
    if (data.Loaded[static_cast<std::size_t>(i)]) take(data.PointNorth[static_cast<std::size_t>(i)],
                                                       data.PointEast[static_cast<std::size_t>(i)]);
  if (withTowns)
    for (std::size_t i = 0; i < data.TownNorth.size(); ++i) take(data.TownNorth[i], data.TownEast[i]);

  Fit f;
  f.CenterEast = (minE + maxE) / 2;
  f.CenterNorth = (minN + maxN) / 2;
  if (maxN < minN || maxE < minE) return f;  // nothing to fit: zoom 14
  double dN = maxN - minN, dE = maxE - minE;
  // The vertical scale areaHeight / dN against the horizontal areaWidth / dE,
  // compared without dividing so that a zero extent fits as well.
  if (areaHeight * dE < areaWidth * dN)
    dE = dN * areaWidth / areaHeight;
  else
    dN = dE * areaHeight / areaWidth;
  // dE is now the width needed in the area's proportions. For an area of 400 by 300 and extents of
  // 1000 east by 3000 north it is 4000, which gives zoom 8, 5120 m wide.
  f.FitZoom = ZoomForWidth(dE, 14, /*exactTakesWider=*/true);
  return f;
}

View ViewFor(int zoom, double centerEast, double centerNorth, double areaWidth, double areaHeight) {
  View v;
  v.Width = ViewWidthFor(zoom);
  v.Height = 0.75 * v.Width;
  v.Left = centerEast - v.Width / 2;
  v.Top = centerNorth + v.Height / 2;
  // The 4:3 rectangle only grows, to match the area: at zoom 14 an area of 800 by 400 turns 80 by
  // 60 into 120 by 60. Left and Top are already set, so the growth goes to the right or the
  // bottom.
  if (areaHeight / v.Height < areaWidth / v.Width)
    v.Width = v.Height * areaWidth / areaHeight;
  else
    v.Height = v.Width * areaHeight / areaWidth;
  v.Right = v.Left + v.Width;
  v.Bottom = v.Top - v.Height;
  // The division is between whole numbers: a height of 960 gives 12, and 60 gives 0, which is
  // raised to 6.
  v.SymbolSize = std::max(6L, static_cast<long>(std::nearbyint(v.Height)) / 80);
  v.LabelDx = v.SymbolSize == 6 ? 4.0 : v.Width / 160;
  v.LabelDy = v.Height / 50;
  return v;
}

std::string PositionCaption(double east, double north, int zoom) {
  return "UTM  North=" + Calcs::Format(north, "##,###,###") + "  East=" + Calcs::Format(east, "##,###,###") +
         "  Zoom factor=" + std::to_string(zoom);
}

// current carries the drawing colour from one call to the next. A horizontal code without a colour
// of its own keeps the colour passed in, so the result can depend on the mark handled before.
MarkSymbol SymbolOf(std::string_view h, std::string_view v, bool landmark, Rgb& current) {
  MarkSymbol m;
  if (h == "A" || h == "S" || h == "0")
    current = kPink;
  else if (h == "B")
    current = kOrange;
  else if (h == "1")
    current = kBlue;
  else if (h == "2")
    current = kRed;
  else if (h == "3")
    current = kBlack;
  const bool noHorizontal = h.empty() || h == "X" || h == "W";
  if (!noHorizontal && !landmark) {
    m.Triangle = true;
    m.TriangleColour = current;
  }
  if (landmark) {
    current = kBlack;
    m.LandmarkCircle = true;
  }
  if (h == "S") {
    // The circle is pink for an ordinary mark but black for a landmark, because the landmark step
    // has just changed current.
    m.SCircle = true;
    m.SCircleColour = current;
  }
  // Set even when no square is drawn, so each call leaves blue, red or black for the next.
  current = v == "1" ? kBlue : v == "2" ? kRed : kBlack;
  if (!v.empty()) {
    m.Square = true;
    m.SquareColour = current;
  } else if (noHorizontal) {
    m.Cross = true;
  }
  return m;
}

bool FindNearestPoint(const PlotData& data, double east, double north, long& point, std::vector<long>& coincident) {
  double best = kPickRadius;
  bool found = false;
  for (long i = 0; i < data.Count(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (!data.IsDrawn(i)) continue;
    const double dn = data.PointNorth[k] - north, de = data.PointEast[k] - east;
    const double d = std::sqrt(dn * dn + de * de);
    // Starting from kPickRadius, only marks strictly nearer than that count; of two equally near,
    // the lower number wins.
    if (d < best) {
      best = d;
      point = i;
      found = true;
    }
  }
  coincident.clear();
  // When nothing is in reach, point keeps the caller's value and the list is made for that mark.
  // The list includes point itself, and exact comparison works because the files hold whole
  // metres.
  if (data.IsDrawn(point)) {
    const double n = data.PointNorth[static_cast<std::size_t>(point)];
    const double e = data.PointEast[static_cast<std::size_t>(point)];
    for (long i = 0; i < data.Count(); ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      if (data.IsDrawn(i) && data.PointNorth[k] == n && data.PointEast[k] == e) coincident.push_back(i);
    }
  }
  return found;
}

namespace {

// Two leading characters that are not a number, then four that are, such as AB1234.
bool IsPidForm(std::string_view s) {
  return s.size() == 6 && s.find(' ') == std::string_view::npos && !Text::IsNumeric(s.substr(0, 2)) &&
         Text::IsNumeric(s.substr(2, 4));
}

}  // namespace

// Tries the entry as a point number, then as a PID, then as a designation; the lowest-numbered
// match is returned, or -1.
long FindPoint(const PlotData& data, std::string_view entry) {
  const double limit = std::max(10000.0, static_cast<double>(data.MaxPoint) + 1);
  const double v = Text::Val(entry);
  // The range is checked before the cast, since converting a double that a long can't hold is
  // undefined; an entry out of range counts as 0.
  const long n = v < limit && v > -limit ? static_cast<long>(std::nearbyint(v)) : 0;
  if (n >= data.MinPoint && n <= data.MaxPoint && data.IsDrawn(n)) return n;

  const std::string upper = Text::UCase(entry);
  if (IsPidForm(entry))
    for (long i = 0; i < data.Count(); ++i)
      if (data.IsDrawn(i) && data.PointPid[static_cast<std::size_t>(i)] == upper) return i;
  for (long i = 0; i < data.Count(); ++i)
    if (data.IsDrawn(i) && data.PointDesig[static_cast<std::size_t>(i)] == upper) return i;
  return -1;
}

std::string InverseText(double d) {
  if (d < 500)
    return Calcs::Format(d, "##0") + " Meters\r\n" + Calcs::Format(d * kFeetPerMetre, "###0") + " Feet";
  return Calcs::Format(d / 1000, "####0.0") + " Km\r\n" +
         Calcs::Format(d * kFeetPerMetre / kFeetPerMile, "####0.0") + " Miles";
}

}  // namespace modPlot
