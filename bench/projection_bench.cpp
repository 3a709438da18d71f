// Throughput of the grid projections (with the zone's constants derived once)
// against PROJ's C API on the same positions in the same run: transverse Mercator (UTM zone 18) and Lambert
// conformal conic (Maryland). PROJ runs both its default exact transverse
// Mercator and its series form (+approx), the counterpart of the program's
// series. Compare items_per_second of each pair.
//
// KN_BENCH_QUICK=1: 20,000 positions; otherwise one million.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/config.h"
#include "geodesy/calcs.h"
#include "geodesy/zone_proj.h"

namespace {

struct Position {
  double lat, lonWest;  // radians, longitude positive west
};

std::size_t Count() { return std::getenv("KN_BENCH_QUICK") ? 20000 : 1000000; }

// Positions spread over the zone's area (Maryland and its neighbours).
const std::vector<Position>& Positions() {
  static const std::vector<Position> pts = [] {
    std::mt19937_64 rng(20240601);
    std::uniform_real_distribution<double> lat(37.8, 39.8), lon(75.0, 79.5);
    std::vector<Position> v(Count());
    for (Position& p : v) p = {Calcs::DegToRad(lat(rng)), Calcs::DegToRad(lon(rng))};
    return v;
  }();
  return pts;
}

void SetGrs80() {
  Config::EllipsoidA = 6378137.0;
  Config::EllipsoidE2 = 0.00669438002290;
  Config::EllipsoidEp2 = Config::EllipsoidE2 / (1 - Config::EllipsoidE2);
}

// The Maryland Lambert zone as the zone file holds it.
std::string MarylandRecord() {
  std::string r(226, ' ');
  auto put = [&](int col, const std::string& t) { r.replace(col - 1, t.size(), t); };
  put(1, "MD");
  put(7, "1900");
  put(12, "077:00");
  put(19, " 400000.0000");
  put(32, "      0.0000");
  put(45, "38:18");
  put(51, "39:27");
  put(57, "37:40");
  put(225, "LC");
  return r;
}

void RunProgram(benchmark::State& state, bool Lambert) {
  SetGrs80();
  const auto& pts = Positions();
  std::string rec;
  if (Lambert) {
    rec = MarylandRecord();
  } else {
    std::int16_t zone = 18;
    modZoneProj::MakeUtmZoneRec(rec, pts[0].lonWest, zone);
  }
  // The zone's constants derived once, as the export and the plot files use
  // them for all their points.
  const modZoneProj::ZoneConstants zone = modZoneProj::MakeZoneConstants(rec, Geodesy::ConfiguredEllipsoid());
  double sum = 0;
  std::string err;
  for (auto _ : state) {
    for (const Position& p : pts) {
      double n = 0, e = 0, c = 0, k = 0;
      modZoneProj::ToGrid(zone, p.lat, p.lonWest, n, e, c, k, err);
      sum += n + e;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pts.size()));
}

void RunProj(benchmark::State& state, const char* Definition) {
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj = proj_create(ctx, Definition);
  if (!pj) {
    state.SkipWithError("PROJ cannot create the projection");
    proj_context_destroy(ctx);
    return;
  }
  const auto& pts = Positions();
  double sum = 0;
  for (auto _ : state) {
    for (const Position& p : pts) {
      PJ_COORD in = proj_coord(-p.lonWest, p.lat, 0, 0);  // radians, east positive
      PJ_COORD out = proj_trans(pj, PJ_FWD, in);
      sum += out.xy.x + out.xy.y;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pts.size()));
  proj_destroy(pj);
  proj_context_destroy(ctx);
}

void BM_TMToGrid(benchmark::State& s) { RunProgram(s, false); }
void BM_ProjTransTM(benchmark::State& s) {
  RunProj(s, "+proj=utm +zone=18 +ellps=GRS80");
}
void BM_ProjTransTMApprox(benchmark::State& s) {
  RunProj(s, "+proj=utm +zone=18 +ellps=GRS80 +approx");
}
void BM_LambertToGrid(benchmark::State& s) { RunProgram(s, true); }
void BM_ProjTransLambert(benchmark::State& s) {
  RunProj(s,
          "+proj=lcc +lat_1=39.45 +lat_2=38.3 +lat_0=37.6666666666667 +lon_0=-77 +x_0=400000 "
          "+y_0=0 +ellps=GRS80");
}

}  // namespace

BENCHMARK(BM_TMToGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjTransTM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjTransTMApprox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LambertToGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjTransLambert)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
