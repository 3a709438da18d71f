#pragma once
// The rules of the plot window that need no window: the zoom ladder and the
// fit, the view of a zoom step, the symbols of a mark, the pick, Find and the
// inverse distance. Distances are metres on the UTM grid of the plot files.
//
// Zoom steps run from 1 (655,360 m wide) to 15 (40 m), the view width halving
// with each step: 10 * 2^(17 - zoom) metres, and 3 : 4 high.
//
// Standard library only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plot/plot_files.h"

namespace modPlot {

inline constexpr int kMaxZoom = 15;
inline constexpr int kFindZoom = 8;             // a mark found by Find is shown at this zoom
inline constexpr double kPickRadius = 3000;     // metres
inline constexpr double kFeetPerMetre = 3.28083333333333;
inline constexpr double kFeetPerMile = 5280;

// The nominal view width of a zoom step: 10 * 2^(17 - zoom) metres.
double ViewWidthFor(int zoom);

// The zoom ladder: zoom 1 for a width above 327,680 m, zoom z (2 to 13) for a
// width strictly between 80 * 2^(13 - z) and 80 * 2^(14 - z), zoom 14 below
// 80 m. A width exactly on a bound (80 * 2^k, k = 0 to 12) matches no rung:
// with exactTakesWider (the fit) it takes the wider view, the zoom whose
// lower bound it is; without (the zoom box) current is returned unchanged.
int ZoomForWidth(double width, int current, bool exactTakesWider);

// Tick spacing in arc-seconds of a zoom step; zoom 15 (or any other value)
// keeps current.
int TickIntervalFor(int zoom, int current);

// "Viewing area: 3,840 X 5,120 ..." from the nominal size of a zoom step:
// metres below a height of 2000 m, else kilometres; the height first.
std::string ViewCaption(int zoom);

// Where the fit puts the view: the centre of the extents of the marks (and,
// with towns, of the towns) and the zoom whose width shows them all at the
// drawing area's proportions. Data without any extent (no mark, no town)
// centres on 5,000,000 / 5,000,000 at zoom 14; a zero extent fits too (a single
// mark gives zoom 14 centred on it).
struct Fit {
  double CenterEast = 0, CenterNorth = 0;
  int FitZoom = 14;
};
Fit FitView(const PlotData& data, bool withTowns, double areaWidth, double areaHeight);

// The view of one drawing: the nominal view of the zoom around the centre,
// grown to the right or downward to the drawing area's proportions (the top
// left corner stays), and the sizes that depend on it.
struct View {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;  // eastings and northings
  double Width = 0, Height = 0;                     // metres
  long SymbolSize = 6;                              // metres, at least 6
  double LabelDx = 4;                               // labels' easting offset
  double LabelDy = 0;                               // point number / PID above the mark
};
View ViewFor(int zoom, double centerEast, double centerNorth, double areaWidth, double areaHeight);

// The caption of a mouse position: "UTM  North=4,309,891  East=323,002  Zoom factor=8".
std::string PositionCaption(double east, double north, int zoom);

// Colours as 0xRRGGBB.
using Rgb = std::uint32_t;
inline constexpr Rgb kBlack = 0x000000, kWhite = 0xFFFFFF, kPink = 0xFF80FF, kOrange = 0xFFC080,
                     kBlue = 0x0000FF, kRed = 0xFF0000, kGreen = 0x00FF00;

// What is drawn for one mark, in this order, with s the symbol size,
// h = s \ 2 and t = s \ 3 (metres, relative to the mark):
//   Triangle: lines (-h,-t)-(-h+s,-t), (h,-t)-(0,-t+s), (0,2t)-(-h,2t-s)
//   LandmarkCircle: black, radius h (in place of the triangle)
//   SCircle: radius s / 1.5
//   Square: corners (h,h) and (h-s,h-s)
//   Cross: black diagonals of the square (-h,-h)-(-h+s,-h+s)
// Every shape starts by setting the mark's own point in white.
struct MarkSymbol {
  bool Triangle = false;
  Rgb TriangleColour = kBlack;
  bool LandmarkCircle = false;
  bool SCircle = false;
  Rgb SCircleColour = kBlack;
  bool Square = false;
  Rgb SquareColour = kBlack;
  bool Cross = false;
  bool operator==(const MarkSymbol&) const = default;
};

// The symbol of a mark from its order codes and landmark flag. current is the
// drawing colour carried from mark to mark: a horizontal code with no colour
// of its own takes it (black before the first mark); every mark leaves its
// vertical code's colour in it.
MarkSymbol SymbolOf(std::string_view hOrder, std::string_view vOrder, bool landmark, Rgb& current);

// The pick: the drawn mark nearest to (east, north) closer than the pick
// radius (strictly; the lowest number wins a tie) becomes point; when none is,
// point keeps its value. coincident becomes every drawn mark, ascending, whose
// northing and easting equal those of point exactly (point itself included
// when it is drawn). Returns whether a mark was within the radius.
bool FindNearestPoint(const PlotData& data, double east, double north, long& point, std::vector<long>& coincident);

// Find: the number of the mark an entry names, or -1.
//   - The entry's leading number, taken to the nearest whole number (halves to
//     even) while below the larger of 10,000 and MaxPoint + 1, names that mark
//     when it is a drawn mark between MinPoint and MaxPoint (so "12 OAK" finds
//     point 12).
//   - Otherwise an entry of the PID form (6 characters, no blank, the first two
//     not a number, the last four a number), upper-cased, is looked for among
//     the PIDs in ascending number.
//   - Otherwise, and when no PID matched, the upper-cased entry is looked for
//     among the designations (exactly equal; the empty entry finds a mark
//     without designation).
long FindPoint(const PlotData& data, std::string_view entry);

// The inverse message: below 500 m "500 Meters" CR LF "1639 Feet", from 500 m
// "0.5 Km" CR LF "0.3 Miles".
std::string InverseText(double distance);

}  // namespace modPlot
