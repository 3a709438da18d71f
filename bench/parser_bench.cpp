// Parsing every datasheet of a generated datasheet file on one thread against
// building the mark index of the same file on one thread (CreateIndex in one
// piece), in the same run. The counter "ratio" is (parse throughput) /
// (CreateIndex throughput); the target is at least 0.25 for
// BM_ParseWithParserObject, the export's own parse (the file read whole, the
// datasheets found by byte position, one DatasheetParser on support tables
// read once, over the text itself). BM_ParseAllDatasheets (lines as views of
// the text, the one-datasheet form) and BM_ParseAllDatasheetsOwnedLines (one
// allocated text per line) show the forms before it. KN_BENCH_QUICK=1 uses a
// file of a few MB, otherwise 800 MB in the temporary folder (TMPDIR; /dev/shm
// keeps the disk out of it), removed at the end.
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
#include "datasheet/datasheet_parser.h"
#include "datasheet/mark_index.h"
#include "parse_baseline.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Data {
  benchfiles::BenchFolder Folder{"kn_parser_bench"};
  std::string DatFile = Folder.File("bench.dat"), IndexFile = Folder.File("bench.ndx");
  std::uint64_t Bytes = 0;
  Data() {
    std::uint64_t want = benchfiles::Quick() ? 4'000'000ULL : 800'000'000ULL;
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

// The baseline: CreateIndex of the file on one thread; false (the state
// skipped) on a failure.
bool OneThreadIndex(benchmark::State& state, const Data& d, double& seconds) {
  const auto t0 = Clock::now();
  std::string err;
  if (!modVornex::CreateIndex(d.DatFile, d.IndexFile, err, nullptr, 1)) {
    state.SkipWithError(err.c_str());
    return false;
  }
  seconds = benchfiles::Seconds(Clock::now() - t0);
  return true;
}

// Lines as views of the file's text (Text::SplitCrLfViews) or as texts of their
// own (Text::SplitCrLf); the parse is the same.
template <class Lines, Lines (*Split)(std::string_view)>
void ParseAll(benchmark::State& state) {
  const Data& d = GetData();
  double index = 0, parse = 0, read = 0, split = 0, sheetIndex = 0;
  long sheets = 0;
  for (auto _ : state) {
    double indexSeconds = 0;
    if (!OneThreadIndex(state, d, indexSeconds)) return;
    const benchfiles::ParseTimes t = benchfiles::ParseFile<Lines, Split>(d.DatFile);
    if (!t.err.empty()) {
      state.SkipWithError(t.err.c_str());
      return;
    }
    sheets = t.count;
    index += indexSeconds;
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

// The export's parse on one thread: read, find the datasheets by byte position,
// parse each over the text with one parser object.
void BM_ParseWithParserObject(benchmark::State& state) {
  const Data& d = GetData();
  double index = 0, parse = 0;
  long sheets = 0;
  for (auto _ : state) {
    double indexSeconds = 0;
    if (!OneThreadIndex(state, d, indexSeconds)) return;
    std::string err;
    const auto t1 = Clock::now();
    Text::FileBytes bytes;
    bytes.Read(d.DatFile, 1);
    const std::string_view text = bytes.View();
    std::vector<std::size_t> starts;
    std::vector<std::string> pids;
    WriteDesc::IndexDatasheetText(text, starts, pids, sheets, 1);
    const WriteDesc::SupportTables tables = WriteDesc::LoadSupportTables();
    WriteDesc::DatasheetParser parser(tables);
    WriteDesc::DescRecord rec;
    for (long k = 1; k <= sheets; ++k) {
      WriteDesc::ClearDescRecord(rec);
      parser.ParseText(rec, pids[static_cast<std::size_t>(k)], text, starts[static_cast<std::size_t>(k)], true, true,
                       true, err);
      benchmark::DoNotOptimize(rec);
    }
    auto t2 = Clock::now();
    if (!err.empty()) {
      state.SkipWithError(err.c_str());
      return;
    }
    index += indexSeconds;
    parse += benchfiles::Seconds(t2 - t1);
    state.SetIterationTime(benchfiles::Seconds(t2 - t1));
  }
  const double n = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.Bytes));
  state.counters["datasheets"] = static_cast<double>(sheets);
  state.counters["MB"] = static_cast<double>(d.Bytes) / 1e6;
  state.counters["index_s"] = index / n;
  state.counters["parse_s"] = parse / n;
  state.counters["ratio"] = index / parse;
}

BENCHMARK(BM_ParseWithParserObject)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAllDatasheets)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAllDatasheetsOwnedLines)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
