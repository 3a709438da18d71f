#pragma once
// The picture of the plot window: ticks, towns and marks drawn into a QImage
// from the loaded plot data and one view.
//
// The ticks and towns are painted with QPainter. The marks are too many for a
// QPainter call per line and per label (a file of 100,000 marks would take
// about a second to redraw, at every zoom and pan): QPainter paints each kind
// of symbol once per drawing, and each character of the label font once per
// font, into small images, and the marks are stamped from those pixels in
// their drawing order (about 35 ms for 100,000 marks, and a pan draws only the
// marks that reach into the view). The picture is the one QPainter would
// draw, but for a pixel of rounding here and there: cosmetic one-pixel lines,
// no antialiasing, texts by their top left corner, the symbols and labels of a
// mark over those of the marks before it.
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plot/plot_files.h"
#include "plot/plot_view.h"

class QPainter;

// The mapping of one drawing: eastings and northings (metres, northing up) to
// the pixels of the drawing area.
struct PlotMapping {
  double Left = 0, Top = 0;    // view edges
  double Sx = 1, Sy = 1;       // pixels per metre
  double X(double east) const { return (east - Left) * Sx; }
  double Y(double north) const { return (Top - north) * Sy; }
  double East(double x) const { return Left + x / Sx; }
  double North(double y) const { return Top - y / Sy; }
  static PlotMapping Of(const modPlot::View& v, int width, int height);
};

class PlotPainter {
 public:
  struct Options {
    bool Numbers = true, Pids = true, Designations = true, Ticks = true, Towns = false;
  };

  // The marks of a load: their symbols (with the colour carried from mark to
  // mark) and the texts of their point numbers.
  void SetMarks(const modPlot::PlotData& data);
  // The label font; the characters are painted again only when it changes.
  void SetFont(const QString& family, double points);
  QString FontFamily() const { return family_; }
  double FontPoints() const { return points_; }

  // Clears the image to white and draws ticks (when zone is given and the
  // option is on), the towns of data and the marks of the last SetMarks for
  // the view.
  void Draw(QImage& image, const modPlot::View& view, const modPlot::PlotData& data, const Options& options,
            const modVornex::PlotZone* zone, int tickInterval);

  // The crosses and labels of the latitude and longitude ticks.
  void PlotLatLonTicks(QPainter& p, const PlotMapping& m, const modVornex::PlotZone& zone, const modPlot::View& v,
                       int tickInterval);

 private:
  struct Pixel {
    int dx, dy;
    std::uint32_t argb;
  };
  struct Stamp {
    std::vector<Pixel> pixels;
    std::vector<std::int32_t> offsets;  // dy * stride + dx, for the current stride
    int minDx = 0, maxDx = -1, minDy = 0, maxDy = -1;
    int advance64 = 0;                  // characters: the pen's advance in 1/64 pixel
  };
  static void Extract(const QImage& img, int originX, int originY, Stamp& s);
  static void Restride(Stamp& s, int stride);
  // The pixels of the picture being stamped.
  struct Target {
    std::uint32_t* bits;
    std::ptrdiff_t stride;  // in pixels
    int width, height;
  };
  static void Put(const Target& t, const Stamp& s, int x, int y, bool glyph);
  void MakeSymbolStamps(long symbolSize, double sx, double sy, int stride);
  void MakeGlyphs(int stride);
  void DrawText(const Target& t, std::string_view text, double x, double y);

  std::vector<modPlot::MarkSymbol> kinds_;   // distinct symbols
  // The marks drawn, in drawing order, with what a drawing reads of them
  // side by side (a scan over them meets few cache misses): position, kind of
  // symbol, and where their label texts start in labelText_ (number "###0",
  // PID, designation, one after the other) and their lengths.
  struct Mark {
    double east, north;
    std::uint32_t text;
    std::uint16_t kind;
    std::uint8_t number, pid, desig;
  };
  std::vector<Mark> marks_;
  std::string labelText_;
  std::size_t longestLabel_ = 0;

  std::vector<Stamp> symbolStamps_;
  long stampSize_ = -1;
  double stampSx_ = 0, stampSy_ = 0;
  int stampStride_ = -1;
  int symbolReach_ = 0;                      // pixels a symbol reaches from its mark

  QString family_ = QStringLiteral("Courier New");
  double points_ = 8;
  std::array<Stamp, 256> glyphs_;
  int glyphStride_ = -1;
  double maxAdvance_ = 0;
  int fontHeight_ = 0;
  // The pixels of every glyph lie within these of its pen position.
  int glyphLeft_ = 0, glyphTop_ = 0, glyphRight_ = 0, glyphBottom_ = 0;
};
