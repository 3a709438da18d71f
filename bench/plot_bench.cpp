// The plot window's drawing against plain QPainter::drawPoint calls: 100,000
// generated marks spread over the view of a 1600 x 1000 drawing area. Each
// benchmark times its baseline in the same iterations and reports
//   x_baseline = operation time / baseline time
// where the baseline is 100,000 QPainter::drawPoint calls at the marks'
// positions into an image of the same size. Targets:
//   BM_FitRedraw  (the fitted view with the first-start options: point
//                  numbers, PIDs, designations, ticks)            <= 25
//   BM_Pan        (a click half a view off centre, two zoom steps
//                  in from the fit)                               <= 3
//   BM_BoxMoves   (100 zoom-box moves, each repainted, at 100,000
//                  marks against the same at 100 marks)           <= 1.2
// BM_MakePlotFiles reports the writing of the plot files from the index
// (x_baseline against a plain read of the index file).
// KN_BENCH_QUICK=1: 5,000 marks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/config.h"
#include "file_read_baseline.h"
#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/mark_index.h"
#include "platform/app_path.h"
#include "platform/settings.h"
#include "plot/plot_view.h"
#include "plot/ui/frm_plot.h"

namespace {

using benchfiles::Quick;
using benchfiles::Seconds;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1600, kHeight = 1000;

// The program folder, settings store and an index of generated marks: random
// positions in an area of about 76 x 47 km (the shape of the drawing area,
// which the fit shows at zoom 4 nearly filling its width) west and south of
// 39 N, 76 W; every order code, some landmarks.
struct World {
  QTemporaryDir dir;
  QString ndx;
  long marks = 0;

  explicit World(long count) : marks(count) {
    App::SetPath(dir.path());
    Settings::SetStoreFile(dir.filePath("settings.ini"));
    Config::SupportPath = dir.path().toStdString() + "/";
    Config::EllipsoidA = 6378137.0;
    Config::EllipsoidE2 = 0.00669438002290;
    Config::EllipsoidEp2 = Config::EllipsoidE2 / (1.0 - Config::EllipsoidE2);
    std::FILE* towns = std::fopen(dir.filePath("Towns.txt").toLocal8Bit().constData(), "wb");
    std::fclose(towns);
    std::mt19937 rng(16);
    const char h[] = {'1', '2', '3', 'A', 'B', 'S', '0', ' '};
    const char v[] = {'1', '2', '3', ' ', ' '};
    std::string text;
    for (long i = 0; i < count; ++i) {
      modVornex::MarkIndexLine m;
      char pid[8];
      std::snprintf(pid, sizeof pid, "%c%c%04ld", 'A' + static_cast<int>(i / 260000 % 26),
                    'A' + static_cast<int>(i / 10000 % 26), i % 10000);
      m.Pid = pid;
      m.HOrder = h[rng() % 8];
      m.VOrder = v[rng() % 5];
      m.Stability = rng() % 20 == 0 ? 'L' : 'C';
      const double latSec = 38 * 3600 + 34 * 60 + (rng() % 1530000) / 1000.0;  // 25.5' = 47 km
      const double lonSec = 76 * 3600 + 7 * 60 + (rng() % 3150000) / 1000.0;   // 52.5' = 76 km
      char lat[32], lon[32];
      std::snprintf(lat, sizeof lat, "%02d %02d %08.5f", static_cast<int>(latSec / 3600),
                    static_cast<int>(latSec / 60) % 60, latSec - 60 * static_cast<int>(latSec / 60));
      std::snprintf(lon, sizeof lon, "%03d %02d %08.5f", static_cast<int>(lonSec / 3600),
                    static_cast<int>(lonSec / 60) % 60, lonSec - 60 * static_cast<int>(lonSec / 60));
      m.Latitude = lat;
      m.Longitude = lon;
      m.Designation = "GENERATED MARK " + std::to_string(i + 1);
      m.Offset = static_cast<std::uint64_t>(i) * 100 + 1;
      text += m.Compose() + "\r\n";
    }
    text += modVornex::IndexEndLine(static_cast<std::uint64_t>(count) * 100) + "\r\n";
    ndx = dir.filePath("bench.ndx");
    std::string err;
    UserFile::WriteWhole(ndx.toStdString(), text, err, false);
  }
};

// The plot window on the marks of a world, fitted to a 1600 x 1000 area.
frmPlot* Window(World& w) {
  if (frmPlot::Exists()) delete frmPlot::Instance();
  frmPlot* p = frmPlot::Instance();
  std::string err;
  if (!p->MakePlotFiles(w.dir.filePath("bench.dat"), w.ndx, err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    std::exit(1);
  }
  p->ZoomFactor = 0;
  p->Plot();  // loads (and maximises)
  p->showNormal();
  p->Canvas()->setFixedSize(kWidth, kHeight);
  p->adjustSize();
  QApplication::processEvents();
  const modPlot::Fit f = modPlot::FitView(p->Data, false, kWidth, kHeight);
  p->FitZoom = p->ZoomFactor = f.FitZoom;
  p->CenterEast = f.CenterEast;
  p->CenterNorth = f.CenterNorth;
  p->Plot();
  return p;
}

World& Big() {
  static World w(Quick() ? 5000 : 100000);
  return w;
}

// The pixels of the marks in the window's current view.
std::vector<QPointF> Positions(frmPlot* p) {
  std::vector<QPointF> at;
  for (long n = 0; n < p->Data.Count(); ++n)
    if (p->Data.IsDrawn(n))
      at.push_back(p->ToPixel(p->Data.PointEast[static_cast<std::size_t>(n)],
                              p->Data.PointNorth[static_cast<std::size_t>(n)]));
  return at;
}

// The baseline: one drawPoint per mark at its pixel.
double BaselineOnce(const std::vector<QPointF>& at) {
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter painter(&img);
  painter.setPen(QPen(Qt::black, 0));
  const auto t0 = Clock::now();
  for (const QPointF& q : at) painter.drawPoint(q);
  painter.end();
  return Seconds(Clock::now() - t0);
}

// The baseline's mean over runs of its own, timed before the operation's so
// that neither finds the other's picture in the processor's caches.
double Baseline(const std::vector<QPointF>& at) {
  constexpr int kRuns = 10;
  double total = 0;
  for (int i = 0; i < kRuns; ++i) total += BaselineOnce(at);
  return total / kRuns;
}

void BM_MakePlotFiles(benchmark::State& state) {
  World& w = Big();
  frmPlot* p = frmPlot::Instance();
  double base = 0, op = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(benchfiles::PlainRead(w.ndx.toStdString()));
    const auto t1 = Clock::now();
    std::string err;
    p->MakePlotFiles(w.dir.filePath("bench.dat"), w.ndx, err);
    const auto t2 = Clock::now();
    base += Seconds(t1 - t0);
    op += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  state.counters["x_baseline"] = op / base;
  state.counters["marks"] = static_cast<double>(w.marks);
}
BENCHMARK(BM_MakePlotFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FitRedraw(benchmark::State& state) {
  frmPlot* p = Window(Big());
  const double base = Baseline(Positions(p));
  double op = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    p->Plot();
    const double t = Seconds(Clock::now() - t0);
    op += t;
    state.SetIterationTime(t);
  }
  state.counters["x_baseline"] = op / static_cast<double>(state.iterations()) / base;
  state.counters["zoom"] = p->ZoomFactor;
  state.counters["marks"] = static_cast<double>(Big().marks);
}
BENCHMARK(BM_FitRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Pan(benchmark::State& state) {
  frmPlot* p = Window(Big());
  const double base = Baseline(Positions(p));  // the marks at the fit
  p->ZoomFactor = p->FitZoom + 2;
  p->Plot();
  double op = 0;
  int side = 1;
  for (auto _ : state) {
    // A click half a view off centre, to the right and back to the left.
    const double x = p->CenterEast + side * p->CurrentView().Width / 2, y = p->CenterNorth;
    side = -side;
    const auto t0 = Clock::now();
    p->Form_MouseDown(Qt::LeftButton, x, y);
    p->Form_MouseUp(Qt::LeftButton, x, y);
    const double t = Seconds(Clock::now() - t0);
    op += t;
    state.SetIterationTime(t);
  }
  state.counters["x_baseline"] = op / static_cast<double>(state.iterations()) / base;
  state.counters["zoom"] = p->ZoomFactor;
}
BENCHMARK(BM_Pan)->UseManualTime()->Unit(benchmark::kMillisecond);

// 100 moves of a zoom box, each repainted.
double BoxMoves(frmPlot* p) {
  const QWidget* c = p->Canvas();
  double x0 = 0, y0 = 0;
  p->ToMetres(QPointF(c->width() / 4.0, c->height() / 4.0), x0, y0);
  const auto t0 = Clock::now();
  p->Form_MouseDown(Qt::LeftButton, x0, y0);
  for (int i = 1; i <= 100; ++i) {
    double x = 0, y = 0;
    p->ToMetres(QPointF(c->width() / 4.0 + 6 * i, c->height() / 4.0 + 4 * i), x, y);
    p->Form_MouseMove(Qt::LeftButton, x, y);
    p->Canvas()->repaint();
  }
  const double t = Seconds(Clock::now() - t0);
  p->BoxDragging = false;
  return t;
}

void BM_BoxMoves(benchmark::State& state) {
  static World small(100);
  double base = 0, op = 0;
  for (auto _ : state) {
    base += BoxMoves(Window(small));
    const double t = BoxMoves(Window(Big()));
    op += t;
    state.SetIterationTime(t);
  }
  state.counters["x_baseline"] = op / base;
}
BENCHMARK(BM_BoxMoves)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (frmPlot::Exists()) delete frmPlot::Instance();
  return 0;
}
