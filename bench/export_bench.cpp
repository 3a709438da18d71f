// The export engine from a generated datasheet file, from the file read to the
// renamed outputs, on one thread and on the default threads (8, or the
// machine's processors when fewer), in the same run. Counters:
//   "speedup" = one-thread export time / parallel export time; target at
//     least 4 for BM_ExportListings (both control listings, zone MD 1900) and
//     BM_ExportEveryOutput (both listings, the script, the Street Atlas file
//     and the SQLite database with all 46 columns, all control, UTM zone 18);
//   "ratio" = one-thread export time / the parse the export cannot do without
//     (bench/parse_baseline.h); before the export went parallel the targets
//     were 1.2 (listings) and 1.6 (every output).
// BM_OpenAndExport times what a surveyor waits for after downloading a whole
// state: opening the file (the index build, CreateIndex) and the export with
// every output, beside a plain sequential read of the file (1 MiB buffer);
// "wall_vs_read" = (open + export) / read, reported, no target.
// Full mode: a file of 800 MB in the temporary folder (TMPDIR; /dev/shm keeps
// the disk out of it), removed at the end. KN_BENCH_QUICK=1: 2,000 datasheets.
// The machine is shared: run the full mode once, not in a loop.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "common/config.h"
#include "common/parallel.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "core/fixture_path.h"
#include "datasheet/mark_index.h"
#include "export/export_engine.h"
#include "export/ui/sqlite_point_data.h"
#include "parse_baseline.h"

namespace {

using Clock = std::chrono::steady_clock;
using benchfiles::Seconds;

struct Data {
  benchfiles::BenchFolder Folder{"kn_export_bench"};
  std::string DatFile = Folder.File("bench.dat"), OutFile = Folder.File("bench.txt"),
              IndexFile = Folder.File("bench.ndx");
  std::uint64_t Bytes = 0;
  Data() {
    testsupport::DatasheetGen gen(2024);
    if (benchfiles::Quick()) gen.WriteFile(DatFile, 2'000);
    else gen.WriteFileOfSize(DatFile, 800'000'000ULL);
    Bytes = std::filesystem::file_size(DatFile);
    Config::SupportPath = testsupport::SupportPath();
    Config::EllipsoidA = 6378137.0;
    Config::EllipsoidE2 = 0.00669438002290;
    Config::EllipsoidEp2 = Config::EllipsoidE2 / (1 - Config::EllipsoidE2);
  }
};

const Data& GetData() {
  static Data d;
  return d;
}

// The export of the whole file with the environment's thread count; the
// seconds from the read of the file to the renamed outputs, or -1 (the state
// skipped) on a failure.
double TimedExport(benchmark::State& state, const Export::Options& opt, const Export::RunEnvironment& env,
                   Export::RunReport& report) {
  const Data& d = GetData();
  const auto t0 = Clock::now();
  Text::FileBytes text;
  std::string err;
  if (!text.Read(d.DatFile, env.Threads == 1 ? 1 : 0)) err = "The datasheet file could not be read.";
  else Export::ExportFiles(text.View(), d.OutFile, err, opt, env, report);
  const auto t1 = Clock::now();
  if (!err.empty()) {
    state.SkipWithError(err.c_str());
    return -1;
  }
  return Seconds(t1 - t0);
}

void RunExport(benchmark::State& state, const Export::Options& opt, Export::RunEnvironment env) {
  const Data& d = GetData();
  double parse = 0, one = 0, many = 0;
  long sheets = 0, problems = 0;
  for (auto _ : state) {
    const benchfiles::ParseTimes base = benchfiles::ParseFileViews(d.DatFile);
    if (!base.err.empty()) {
      state.SkipWithError(base.err.c_str());
      return;
    }
    Export::RunReport report;
    env.Threads = 1;
    const double t1 = TimedExport(state, opt, env, report);
    env.Threads = 0;
    const double tn = t1 < 0 ? -1 : TimedExport(state, opt, env, report);
    if (tn < 0) return;
    sheets = report.Stations;
    problems = static_cast<long>(report.StationErrors.size());
    parse += base.total();
    one += t1;
    many += tn;
    state.SetIterationTime(tn);
  }
  const double n = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.Bytes));
  state.counters["datasheets"] = static_cast<double>(sheets);
  state.counters["MB"] = static_cast<double>(d.Bytes) / 1e6;
  state.counters["station_errors"] = static_cast<double>(problems);
  state.counters["parse_s"] = parse / n;
  state.counters["one_thread_s"] = one / n;
  state.counters["parallel_s"] = many / n;
  state.counters["threads"] = Parallel::DefaultThreads();
  state.counters["speedup"] = one / many;
  state.counters["ratio"] = one / parse;
}

Export::Options EveryOutput() {
  Export::Options opt;
  opt.chkHoriz = opt.chkVert = opt.chkDB = opt.chkStreetAtlas = opt.chkMicrostation = true;
  opt.chkNRMarks = opt.chkLandmarks = true;
  opt.Columns.CheckAll();
  opt.Columns.cboUTMZone = "18";
  return opt;
}

void BM_ExportListings(benchmark::State& state) {
  Export::Options opt;
  opt.chkHoriz = opt.chkVert = true;
  Export::RunEnvironment env;
  env.DatFile = GetData().DatFile;
  RunExport(state, opt, env);
}

void BM_ExportEveryOutput(benchmark::State& state) {
  Export::RunEnvironment env;
  env.DatFile = GetData().DatFile;
  env.Database = ExportUi::SqlitePointDataStore();
  RunExport(state, EveryOutput(), env);
}

// Open (the index build) and the export with every output, beside a plain read.
void BM_OpenAndExport(benchmark::State& state) {
  const Data& d = GetData();
  Export::RunEnvironment env;
  env.DatFile = d.DatFile;
  env.Database = ExportUi::SqlitePointDataStore();
  double read = 0, open = 0, exported = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(benchfiles::PlainRead(d.DatFile));
    const auto t1 = Clock::now();
    std::string err;
    if (!modVornex::CreateIndex(d.DatFile, d.IndexFile, err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    const auto t2 = Clock::now();
    Export::RunReport report;
    const double te = TimedExport(state, EveryOutput(), env, report);
    if (te < 0) return;
    read += Seconds(t1 - t0);
    open += Seconds(t2 - t1);
    exported += te;
    state.SetIterationTime(Seconds(t2 - t1) + te);
  }
  const double n = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.Bytes));
  state.counters["MB"] = static_cast<double>(d.Bytes) / 1e6;
  state.counters["read_s"] = read / n;
  state.counters["open_s"] = open / n;
  state.counters["export_s"] = exported / n;
  state.counters["wall_vs_read"] = (open + exported) / read;
}

BENCHMARK(BM_ExportListings)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportEveryOutput)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndExport)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
