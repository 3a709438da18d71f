/*
 * Draws the plot picture in two ways: ticks and towns go through QPainter, while the marks are
 * copied pixel by pixel from small prepared stamps. SetMarks reduces the loaded data to a list of
 * marks, a table of distinct symbols and one joined label string; SetFont only records the font.
 * Draw clears the image, paints ticks and towns, brings the stamps up to date, then writes symbols
 * and labels straight into the image memory. The stamps are cached by scale, symbol size, font and
 * row stride, so each change to one of these must make the matching cache stale.
 */
#include "plot/ui/plot_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>

#include "geodesy/calcs.h"
#include "plot/plot_ticks.h"
#include "platform/cp1252.h"

namespace {

constexpr std::uint32_t kInk = 0xFF000000;  // labels are black

// Halves go up for negative values too (2.5 gives 3, -2.5 gives -2), so positions left of or above
// the picture round in the same direction as those inside it.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

QColor Colour(modPlot::Rgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// A size of zero or less leaves the font's default size, because Qt accepts only positive point
// sizes.
QFont LabelFont(const QString& family, double points) {
  QFont f(family);
  f.setStyleHint(QFont::TypeWriter);
  if (points > 0) f.setPointSizeF(points);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

// A text by its top left corner, as QPainter draws it at the baseline.
void TextAt(QPainter& p, double x, double y, const QString& text) {
  p.drawText(QPointF(x, y + QFontMetricsF(p.font()).ascent()), text);
}

}  // namespace

// Scales are pixels per metre: 800 pixels over a 400 metre view give 2. A view without extent gets
// scale 1 instead of a division by zero.
PlotMapping PlotMapping::Of(const modPlot::View& v, int width, int height) {
  PlotMapping m;
  m.Left = v.Left;
  m.Top = v.Top;
  m.Sx = v.Width > 0 ? width / v.Width : 1;
  m.Sy = v.Height > 0 ? height / v.Height : 1;
  return m;
}

// Replaces everything kept from an earlier load. The running colour is handed from one drawn mark
// to the next, so the marks must be visited in file order.
void PlotPainter::SetMarks(const modPlot::PlotData& data) {
  kinds_.clear();
  marks_.clear();
  labelText_.clear();
  longestLabel_ = 0;
  std::map<std::tuple<bool, modPlot::Rgb, bool, bool, modPlot::Rgb, bool, modPlot::Rgb, bool>, std::uint16_t> ids;
  modPlot::Rgb current = modPlot::kBlack;  // the marks are drawn after a black start
  for (long n = 0; n < data.Count(); ++n) {
    if (!data.IsDrawn(n)) continue;  // a mark not drawn leaves the colour alone
    const std::size_t k = static_cast<std::size_t>(n);
    const modPlot::MarkSymbol s =
        modPlot::SymbolOf(data.PointHOrder[k], data.PointVOrder[k], data.PointLandmark[k] != 0, current);
    // The key holds every field that MakeSymbolStamps reads. A new field that changes the drawing
    // must be added here too, or marks that look different would share one stamp.
    const auto key = std::make_tuple(s.Triangle, s.TriangleColour, s.LandmarkCircle, s.SCircle, s.SCircleColour,
                                     s.Square, s.SquareColour, s.Cross);
    auto it = ids.find(key);
    if (it == ids.end()) {
      // The id is the table's size before the push below, which is the index the new symbol then
      // gets.
      it = ids.emplace(key, static_cast<std::uint16_t>(kinds_.size())).first;
      kinds_.push_back(s);
    }
    // A PID and a designation are at most 6 and 30 characters (their columns).
    const std::string number = Calcs::Format(static_cast<double>(n), "###0");
    // Lengths are stored in one byte, so longer texts are cut at 255; a length of 256 would be
    // stored as 0.
    const std::string_view pid = std::string_view(data.PointPid[k]).substr(0, 255);
    const std::string_view desig = std::string_view(data.PointDesig[k]).substr(0, 255);
    // The text offset is taken before the three texts are appended. With offset 100, number "12"
    // and a six-character PID, the PID starts at 102 and the designation at 108.
    marks_.push_back({data.PointEast[k], data.PointNorth[k], static_cast<std::uint32_t>(labelText_.size()),
                      it->second, static_cast<std::uint8_t>(number.size()), static_cast<std::uint8_t>(pid.size()),
                      static_cast<std::uint8_t>(desig.size())});
    labelText_ += number;
    labelText_ += pid;
    labelText_ += desig;
    longestLabel_ = std::max({longestLabel_, number.size(), pid.size(), desig.size()});
  }
  stampSize_ = -1;  // new kinds: the stamps are made again
}

void PlotPainter::SetFont(const QString& family, double points) {
  if (family == family_ && points == points_) return;
  family_ = family;
  points_ = points;
  // No stride is negative, so the next MakeGlyphs paints the characters again.
  glyphStride_ = -1;
}

// Collects the visible pixels as distances from the origin, with their inclusive bounding box. An
// image with none leaves an empty list and a maximum below the minimum. The offsets are not
// touched: Restride must follow before the stamp is used.
void PlotPainter::Extract(const QImage& img, int originX, int originY, Stamp& s) {
  s.pixels.clear();
  s.minDx = s.minDy = 0;
  s.maxDx = s.maxDy = -1;
  bool first = true;
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // Pixels at least half opaque are kept and made fully opaque, so stamping is a plain
      // overwrite without blending.
      if ((row[x] >> 24) < 0x80) continue;
      const int dx = x - originX, dy = y - originY;
      s.pixels.push_back({dx, dy, row[x] | 0xFF000000u});
      if (first) {
        s.minDx = s.maxDx = dx;
        s.minDy = s.maxDy = dy;
        first = false;
      }
      s.minDx = std::min(s.minDx, dx);
      s.maxDx = std::max(s.maxDx, dx);
      s.minDy = std::min(s.minDy, dy);
      s.maxDy = std::max(s.maxDy, dy);
    }
  }
}

// Turns each pixel's distance into one step in memory: with stride 1000, dy -2 and dx 3 give
// -1997. Offsets keep the order of the pixels, and Put relies on that to pair them with colours.
void PlotPainter::Restride(Stamp& s, int stride) {
  s.offsets.resize(s.pixels.size());
  for (std::size_t i = 0; i < s.pixels.size(); ++i) s.offsets[i] = s.pixels[i].dy * stride + s.pixels[i].dx;
}

void PlotPainter::Put(const Target& t, const Stamp& s, int x, int y, bool glyph) {
  const int w = t.width, h = t.height;
  if (s.pixels.empty() || x + s.maxDx < 0 || x + s.minDx >= w || y + s.maxDy < 0 || y + s.minDy >= h) return;
  std::uint32_t* const bits = t.bits;
  const std::ptrdiff_t stride = t.stride;
  // The whole box lies inside, so no pixel needs a test. The offsets must have been made for this
  // target's stride.
  if (x + s.minDx >= 0 && x + s.maxDx < w && y + s.minDy >= 0 && y + s.maxDy < h) {
    std::uint32_t* base = bits + static_cast<std::ptrdiff_t>(y) * stride + x;
    const std::int32_t* off = s.offsets.data();
    const std::size_t n = s.offsets.size();
    if (glyph) {
      for (std::size_t i = 0; i < n; ++i) base[off[i]] = kInk;
    } else {
      for (std::size_t i = 0; i < n; ++i) base[off[i]] = s.pixels[i].argb;
    }
    return;
  }
  // A stamp across the edge is tested pixel by pixel; without the test on px, a pixel left of
  // column 0 would land at the end of the row above.
  for (const Pixel& p : s.pixels) {
    const int px = x + p.dx, py = y + p.dy;
    if (px >= 0 && px < w && py >= 0 && py < h)
      bits[static_cast<std::ptrdiff_t>(py) * stride + px] = glyph ? kInk : p.argb;
  }
}

void PlotPainter::MakeSymbolStamps(long symbolSize, double sx, double sy, int stride) {
  // A pan at the same scale reuses the stamps; a zoom makes them again.
  if (symbolSize == stampSize_ && sx == stampSx_ && sy == stampSy_ && stride == stampStride_) return;
  stampSize_ = symbolSize;
  stampSx_ = sx;
  stampSy_ = sy;
  stampStride_ = stride;
  const double s = static_cast<double>(symbolSize);
  // The divisions are on whole numbers: size 25 gives a half of 12 and a third of 8.
  const double h = static_cast<double>(symbolSize / 2), t = static_cast<double>(symbolSize / 3);
  // Nothing of a symbol lies farther from its mark than one symbol size.
  const int reach = static_cast<int>(std::ceil(s * std::max(sx, sy))) + 2;
  symbolReach_ = reach;
  symbolStamps_.assign(kinds_.size(), {});
  for (std::size_t k = 0; k < kinds_.size(); ++k) {
    const modPlot::MarkSymbol& m = kinds_[k];
    // The odd side puts the mark on the centre pixel: size 30 at scale 0.5 gives a reach of 17 and
    // an image 35 pixels wide.
    QImage img(2 * reach + 1, 2 * reach + 1, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto at = [&](double dx, double dy) { return QPointF(reach + dx * sx, reach - dy * sy); };
    // Every shape starts by setting the mark's own point in the background colour.
    auto start = [&](modPlot::Rgb colour) {
      // Pen width 0 is Qt's one-pixel cosmetic pen. The white point is opaque, so it also covers
      // what earlier marks left there, unless a line of this symbol runs over it.
      p.setPen(QPen(Qt::white, 0));
      p.drawPoint(at(0, 0));
      p.setPen(QPen(Colour(colour), 0));
    };
    if (m.Triangle) {
      start(m.TriangleColour);
      // For size 30 the corners are (-15, -10), (15, -10) and (0, 20), in metres from the mark.
      p.drawLine(at(-h, -t), at(-h + s, -t));
      p.drawLine(at(h, -t), at(0, -t + s));
      p.drawLine(at(0, 2 * t), at(-h, 2 * t - s));
    }
    if (m.LandmarkCircle) {
      start(modPlot::kBlack);
      p.drawEllipse(at(0, 0), h * sx, h * sy);
    }
    if (m.SCircle) {
      start(m.SCircleColour);
      p.drawEllipse(at(0, 0), s / 1.5 * sx, s / 1.5 * sy);
    }
    if (m.Square) {
      start(m.SquareColour);
      // The corners are given as north-west and south-east, because at() turns north into a
      // smaller y.
      p.drawRect(QRectF(at(h - s, h), at(h, h - s)));
    }
    if (m.Cross) {
      start(modPlot::kBlack);
      p.drawLine(at(-h, -h), at(-h + s, -h + s));
      p.drawLine(at(-h, -h + s), at(-h + s, -h));
    }
    p.end();
    Extract(img, reach, reach, symbolStamps_[k]);
    Restride(symbolStamps_[k], stride);
  }
}

void PlotPainter::MakeGlyphs(int stride) {
  if (stride == glyphStride_) return;
  glyphStride_ = stride;
  const QFont font = LabelFont(family_, points_);
  // Font metrics depend on the device's resolution, so they are measured for an image like those
  // the characters are painted into, not for the screen.
  QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
  const QFontMetricsF fm(font, &probe);
  fontHeight_ = static_cast<int>(std::ceil(fm.height()));
  maxAdvance_ = 0;
  glyphLeft_ = glyphTop_ = 0;
  glyphRight_ = glyphBottom_ = 0;
  const int pad = 4;
  // Twice the widest character plus padding leaves room for strokes that reach outside a
  // character's advance.
  const int w = static_cast<int>(std::ceil(fm.maxWidth())) * 2 + 2 * pad;
  const int h = static_cast<int>(std::ceil(fm.height())) + 2 * pad;
  for (int b = 0; b < 256; ++b) {
    Stamp& g = glyphs_[static_cast<std::size_t>(b)];
    g = Stamp{};
    const char byte = static_cast<char>(b);
    const QString c = b < 32 ? QStringLiteral(" ") : Cp1252::ToQString(std::string_view(&byte, 1));
    const double advance = fm.horizontalAdvance(c);
    g.advance64 = static_cast<int>(std::lround(advance * 64));
    maxAdvance_ = std::max(maxAdvance_, advance);
    // Control characters and the space keep an empty stamp but have an advance, so DrawText only
    // moves the pen for them.
    if (b <= 32) continue;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(pad, pad + fm.ascent()), c);
    p.end();
    // The origin is the top left corner of the text, not the baseline, so DrawText places labels
    // as TextAt does.
    Extract(img, pad, pad, g);
    Restride(g, stride);
    if (!g.pixels.empty()) {
      glyphLeft_ = std::min(glyphLeft_, g.minDx);
      glyphTop_ = std::min(glyphTop_, g.minDy);
      glyphRight_ = std::max(glyphRight_, g.maxDx);
      glyphBottom_ = std::max(glyphBottom_, g.maxDy);
    }
  }
}

void PlotPainter::DrawText(const Target& t, std::string_view text, double x, double y) {
  const int ix = Round(x), iy = Round(y);
  const int w = t.width, h = t.height;
  // A label wholly inside the picture is stamped without a test per glyph.
  const bool inside = ix + glyphLeft_ >= 0 && iy + glyphTop_ >= 0 && iy + glyphBottom_ < h &&
                      ix + static_cast<double>(text.size()) * maxAdvance_ + glyphRight_ < w;
  std::uint32_t* const bits = t.bits;
  const std::ptrdiff_t stride = t.stride;
  // The pen advances in 64ths of a pixel.
  int pen = 32;
  // Reading the bytes as unsigned keeps characters above 127 at indexes 128 to 255.
  for (unsigned char b : text) {
    const Stamp& g = glyphs_[b];
    // The pen starts at 32, half a pixel, so the shift rounds to the nearest pixel. An advance of
    // 7.2 pixels is stored as 461, and the first three characters land at 0, 7 and 14.
    const int gx = ix + (pen >> 6);
    if (inside) {
      std::uint32_t* base = bits + static_cast<std::ptrdiff_t>(iy) * stride + gx;
      for (const std::int32_t off : g.offsets) base[off] = kInk;
    } else {
      Put(t, g, gx, iy, true);
    }
    pen += g.advance64;
  }
}

void PlotPainter::PlotLatLonTicks(QPainter& p, const PlotMapping& m, const modVornex::PlotZone& zone,
                                  const modPlot::View& v, int tickInterval) {
  const auto ticks = modPlot::TickCorners(zone.Rec, v.Left, v.Top, v.Right, v.Bottom, v.SymbolSize, tickInterval);
  const double half = v.SymbolSize / 2.0;
  for (const modPlot::TickPoint& t : ticks) {
    if (!t.Drawn) continue;
    const QPointF c(m.X(t.East), m.Y(t.North));
    for (int line = 0; line < 2; ++line) {
      p.setPen(QPen(Qt::white, 0));
      p.drawPoint(c);
      p.setPen(QPen(Qt::black, 0));
      if (line == 0)
        p.drawLine(QPointF(m.X(t.East - half), c.y()), QPointF(m.X(t.East + half), c.y()));
      else
        p.drawLine(QPointF(c.x(), m.Y(t.North - half)), QPointF(c.x(), m.Y(t.North + half)));
    }
  }
  p.setFont(LabelFont(family_, points_));
  p.setPen(QPen(Qt::black, 0));
  // A second pass, so that the labels lie over all crosses.
  for (const modPlot::TickPoint& t : ticks) {
    if (!t.Drawn) continue;
    TextAt(p, m.X(t.East), m.Y(t.North), Cp1252::ToQString(t.LatText));
    // The longitude stands a seventieth of the view's height below the latitude: 10 pixels in a
    // picture 700 high.
    TextAt(p, m.X(t.East), m.Y(t.North - v.Height / 70), Cp1252::ToQString(t.LonText));
  }
}

void PlotPainter::Draw(QImage& image, const modPlot::View& view, const modPlot::PlotData& data,
                       const Options& options, const modVornex::PlotZone* zone, int tickInterval) {
  image.fill(Qt::white);
  const PlotMapping m = PlotMapping::Of(view, image.width(), image.height());
  const double s = static_cast<double>(view.SymbolSize);
  {
    // This painter must end with its block, before image.bits() is taken for direct writing.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (options.Ticks && zone) PlotLatLonTicks(p, m, *zone, view, tickInterval);
    if (options.Towns) {
      p.setFont(LabelFont(family_, 10));
      for (std::size_t i = 0; i < data.TownName.size(); ++i) {
        if (!(data.TownNorth[i] > 0)) continue;
        const QString name = Cp1252::ToQString(data.TownName[i]);
        // Moves the name left by half a symbol size for each character after the first: five
        // characters at size 30 start 60 metres to the left. The cast comes before the
        // subtraction, so an empty name gives -1 and not a huge unsigned number.
        const double x = m.X(data.TownEast[i] - (static_cast<double>(data.TownName[i].size()) - 1) * s / 2);
        const double y = m.Y(data.TownNorth[i] + s);
        p.setPen(QPen(Qt::white, 0));
        p.drawPoint(QPointF(x, y));
        p.setPen(QPen(Colour(modPlot::kGreen), 0));
        TextAt(p, x, y, name);
      }
    }
  }

  const int stride = image.bytesPerLine() / 4;
  // Both calls must precede the reach calculation, which reads symbolReach_, maxAdvance_ and
  // fontHeight_.
  MakeSymbolStamps(view.SymbolSize, m.Sx, m.Sy, stride);
  MakeGlyphs(stride);
  // Marks whose symbol and labels cannot reach into the picture are passed
  // over: a symbol reaches symbolReach_ around its mark, the labels start
  // labelDx to its right and run right and down from their top left corners.
  const double labelDx = view.LabelDx * m.Sx, labelDy = view.LabelDy * m.Sy;
  const double labels = static_cast<double>(longestLabel_) * maxAdvance_;
  const double reachLeft = symbolReach_ + std::max(0.0, -labelDx);
  const double reachRight = symbolReach_ + std::max(0.0, labelDx) + labels;
  const double reachUp = symbolReach_ + std::max(0.0, labelDy);
  const double reachDown = symbolReach_ + fontHeight_;
  const double w = image.width(), h = image.height();
  const Target t{reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4, image.width(),
                 image.height()};
  for (const Mark& mk : marks_) {
    const double x = m.X(mk.east), y = m.Y(mk.north);
    // The reaches apply crosswise: a mark beyond the left edge shows only through what extends to
    // its right, and one below the picture only through what extends upwards.
    if (x < -reachRight || x > w + reachLeft || y < -reachDown || y > h + reachUp) continue;
    Put(t, symbolStamps_[mk.kind], Round(x), Round(y), false);
    const double lx = x + labelDx;
    const char* text = labelText_.data() + mk.text;
    if (options.Numbers) DrawText(t, {text, mk.number}, lx, y - labelDy);
    // The joined texts have no separators, so the stored lengths alone tell where each one starts
    // and ends.
    if (options.Designations) DrawText(t, {text + mk.number + mk.pid, mk.desig}, lx, y);
    if (options.Pids) DrawText(t, {text + mk.number, mk.pid}, lx, y - labelDy);
  }
}
