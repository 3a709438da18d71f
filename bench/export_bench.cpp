// The export engine from a generated datasheet file, from the file read to the
// renamed outputs, against the parse the export cannot do without (read, split
// at CR LF, index the datasheets, clear and parse each;
// bench/parse_baseline.h) on the same file in the same run. The counter
// "ratio" is export time / parse time. Targets:
//   BM_ExportListings (both control listings, zone MD 1900): at most 1.2 -
//     the per-station values, the lines, the sort and the durable writes
//     together cost no more than a fifth of the parse;
//   BM_ExportEveryOutput (both listings, the script, the Street Atlas file
//     and the SQLite database with all 46 columns, all control, UTM zone 18):
//     at most 1.6.
// Full mode: 100,000 datasheets (about 450 MB). KN_BENCH_QUICK=1: 2,000.
// The machine is shared: read the median of a few repetitions
// (--benchmark_repetitions=7).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "common/config.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "core/fixture_path.h"
#include "export/export_engine.h"
#include "export/ui/sqlite_point_data.h"
#include "parse_baseline.h"

namespace {

using Clock = std::chrono::steady_clock;
using benchfiles::Seconds;

struct Data {
  benchfiles::BenchFolder Folder{"kn_export_bench"};
  std::string DatFile = Folder.File("bench.dat"), OutFile = Folder.File("bench.txt");
  std::uint64_t Bytes = 0;
  Data() {
    testsupport::DatasheetGen gen(2024);
    gen.WriteFile(DatFile, benchfiles::Quick() ? 2'000 : 100'000);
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

void RunExport(benchmark::State& state, const Export::Options& opt, const Export::RunEnvironment& env) {
  const Data& d = GetData();
  double parse = 0, exported = 0;
  long sheets = 0, problems = 0;
  for (auto _ : state) {
    const benchfiles::ParseTimes base = benchfiles::ParseFileViews(d.DatFile);
    if (!base.err.empty()) {
      state.SkipWithError(base.err.c_str());
      return;
    }
    const auto t0 = Clock::now();
    std::string text, err;
    Text::ReadFileBytes(d.DatFile, text);
    Export::RunReport report;
    Export::ExportFiles(text, d.OutFile, err, opt, env, report);
    const auto t1 = Clock::now();
    if (!err.empty()) {
      state.SkipWithError(err.c_str());
      return;
    }
    sheets = report.Stations;
    problems = static_cast<long>(report.StationErrors.size());
    parse += base.total();
    exported += Seconds(t1 - t0);
    state.SetIterationTime(Seconds(t1 - t0));
  }
  const double n = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.Bytes));
  state.counters["datasheets"] = static_cast<double>(sheets);
  state.counters["MB"] = static_cast<double>(d.Bytes) / 1e6;
  state.counters["station_errors"] = static_cast<double>(problems);
  state.counters["parse_s"] = parse / n;
  state.counters["export_s"] = exported / n;
  state.counters["ratio"] = exported / parse;
}

void BM_ExportListings(benchmark::State& state) {
  Export::Options opt;
  opt.chkHoriz = opt.chkVert = true;
  Export::RunEnvironment env;
  env.DatFile = GetData().DatFile;
  RunExport(state, opt, env);
}

void BM_ExportEveryOutput(benchmark::State& state) {
  Export::Options opt;
  opt.chkHoriz = opt.chkVert = opt.chkDB = opt.chkStreetAtlas = opt.chkMicrostation = true;
  opt.chkNRMarks = opt.chkLandmarks = true;
  opt.Columns.CheckAll();
  opt.Columns.cboUTMZone = "18";
  Export::RunEnvironment env;
  env.DatFile = GetData().DatFile;
  env.Database = ExportUi::SqlitePointDataStore();
  RunExport(state, opt, env);
}

BENCHMARK(BM_ExportListings)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportEveryOutput)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
