// Parsing every datasheet of a generated datasheet file the way the export does
// (read, split at CR LF, IndexDatasheets, then clear and parse each) against
// building the mark index of the same file (CreateIndex), in the same run.
// The counter "ratio" is (parse throughput) / (CreateIndex throughput); the
// target is at least 0.25 for BM_ParseAllDatasheets, whose lines are views of
// the file's text; BM_ParseAllDatasheetsOwnedLines shows the same with one
// allocated text per line. KN_BENCH_QUICK=1 uses a file of a few MB, otherwise
// 200 MB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/config.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "core/fixture_path.h"
#include "datasheet/mark_index.h"
#include "parse_baseline.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Data {
  benchfiles::BenchFolder Folder{"kn_parser_bench"};
  std::string DatFile = Folder.File("bench.dat"), IndexFile = Folder.File("bench.ndx");
  std::uint64_t Bytes = 0;
  Data() {
    std::uint64_t want = benchfiles::Quick() ? 4'000'000ULL : 200'000'000ULL;
    testsupport::DatasheetGen gen(99);
    gen.WriteFileOfSize(DatFile, want);
    Bytes = std::filesystem::file_size(DatFile);
    Config::SupportPath = testsupport::SupportPath();
  }
};

const Data& GetData() {
  static Data d;
  return d;
}

// Lines as views of the file's text (Text::SplitCrLfViews) or as texts of their
// own (Text::SplitCrLf); the parse is the same.
template <class Lines, Lines (*Split)(std::string_view)>
void ParseAll(benchmark::State& state) {
  const Data& d = GetData();
  double index = 0, parse = 0, read = 0, split = 0, sheetIndex = 0;
  long sheets = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::string err;
    if (!modVornex::CreateIndex(d.DatFile, d.IndexFile, err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    auto t1 = Clock::now();
    const benchfiles::ParseTimes t = benchfiles::ParseFile<Lines, Split>(d.DatFile);
    if (!t.err.empty()) {
      state.SkipWithError(t.err.c_str());
      return;
    }
    sheets = t.count;
    index += benchfiles::Seconds(t1 - t0);
    parse += t.total();
    read += t.read;
    split += t.split;
    sheetIndex += t.index;
    state.SetIterationTime(t.total());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.Bytes));
  state.counters["datasheets"] = static_cast<double>(sheets);
  state.counters["MB"] = static_cast<double>(d.Bytes) / 1e6;
  state.counters["index_s"] = index / static_cast<double>(state.iterations());
  state.counters["parse_s"] = parse / static_cast<double>(state.iterations());
  // Where the parse time goes: reading the file, splitting it into lines,
  // IndexDatasheets, and the per-datasheet parses.
  const double n = static_cast<double>(state.iterations());
  state.counters["read_s"] = read / n;
  state.counters["split_s"] = split / n;
  state.counters["ixds_s"] = sheetIndex / n;
  state.counters["sheets_s"] = (parse - read - split - sheetIndex) / n;
  // Same bytes both ways: the throughput ratio is the inverse time ratio.
  state.counters["ratio"] = index / parse;
}

void BM_ParseAllDatasheets(benchmark::State& state) {
  ParseAll<std::vector<std::string_view>, Text::SplitCrLfViews>(state);
}
void BM_ParseAllDatasheetsOwnedLines(benchmark::State& state) {
  ParseAll<std::vector<std::string>, Text::SplitCrLf>(state);
}

BENCHMARK(BM_ParseAllDatasheets)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAllDatasheetsOwnedLines)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
