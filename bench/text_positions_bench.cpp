// The scan of a datasheet file for positions written in its description texts
// against a plain sequential read of the same file, timed in the same
// iterations:
//   ratio = baseline time / scan time   (throughput relative to the read)
// Target: ratio >= 0.02 (the scan within 50 plain reads of the file from the
// page cache, which run at several GB/s), so that the scan of a state's
// datasheet file stays well under a second per 100 MB.
// Full mode: a generated file of at least 200 MB. KN_BENCH_QUICK=1: about 5 MB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/datasheet_gen.h"
#include "file_read_baseline.h"
#include "handheld/text_positions.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using benchfiles::PlainRead;
using benchfiles::Quick;
using benchfiles::Seconds;

struct Data {
  fs::path dir;
  std::string dat, hh, report;
  std::uint64_t size = 0;
};

Data& Files() {
  static Data d = [] {
    Data x;
    x.dir = fs::temp_directory_path() / ("kn_posbench_" + std::to_string(::getpid()));
    fs::create_directories(x.dir);
    x.dat = (x.dir / "bench.dat").string();
    x.hh = (x.dir / "pos.txt").string();
    x.report = (x.dir / "posGeoPos.Rpt").string();
    testsupport::DatasheetGen gen(2024);
    gen.WriteFileOfSize(x.dat, Quick() ? 5'000'000 : 200'000'000);
    x.size = fs::file_size(x.dat);
    return x;
  }();
  // Registered once d is complete, so that it runs before d is destroyed.
  static const bool removedAtExit = std::atexit([] { fs::remove_all(Files().dir); }) == 0;
  (void)removedAtExit;
  return d;
}

void BM_FindPositionsInText(benchmark::State& state) {
  Data& d = Files();
  double base = 0, op = 0;
  long datasheets = 0;
  modVornex::TextPositionsResult r;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(PlainRead(d.dat));
    auto t1 = Clock::now();
    std::string err;
    datasheets = 0;
    r = modVornex::FindPositionsInText(d.dat, d.hh, d.report, err, [&] { ++datasheets; });
    auto t2 = Clock::now();
    if (!err.empty()) state.SkipWithError(err.c_str());
    base += Seconds(t1 - t0);
    op += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  state.counters["ratio"] = base / op;
  state.counters["MB"] = static_cast<double>(d.size) / 1e6;
  state.counters["datasheets"] = static_cast<double>(datasheets);
  state.counters["positions"] = static_cast<double>(r.ReportLines);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.size));
}
BENCHMARK(BM_FindPositionsInText)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
