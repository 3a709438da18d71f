// The merge of a web update against the store operations it is built on.
// One run: a reply of 1,000 datasheets (500 replacing datasheets of the file,
// 500 new ones) wrapped in the service's page lines is merged into a generated
// datasheet file of 100,000 marks (KN_BENCH_QUICK=1: 2,000 marks and a reply
// of 100), and timed against CompressDatFile followed by CreateIndex of the
// same file (the compress and reindex that every merge ends with):
//   ratio = merge time / (CompressDatFile + CreateIndex time)
// Target: ratio <= 1.5. The merge's own share (the checks of the old
// datasheets' extents and the append) is what the ratio shows above 1.
// Both end in syncs of a file of hundreds of MB, whose time follows whatever
// else the disk is doing: in the one run, each is timed three times (once in
// quick mode) on a fresh copy and the shortest time kept.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/datasheet_gen.h"
#include "file_read_baseline.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "webimport/datasheet_merge.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using benchfiles::Quick;
using benchfiles::Seconds;

namespace {

void BM_MergeReply(benchmark::State& state) {
  const int marks = Quick() ? 2000 : 100000;
  const int replaced = Quick() ? 50 : 500, added = replaced;
  const fs::path dir = fs::temp_directory_path() / ("kn_mergebench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string original = (dir / "orig.dat").string();
  const std::string base = (dir / "base.dat").string(), merged = (dir / "merged.dat").string();
  const std::string ndx = (dir / "bench.ndx").string();

  // The file, and the reply: every other datasheet of the first 2 x replaced
  // marks again, then new marks, each followed by page lines.
  testsupport::DatasheetGen gen(2024);
  std::vector<std::string> filePids;
  {
    std::FILE* f = std::fopen(original.c_str(), "wb");
    std::string buf;
    for (int i = 0; i < marks; ++i) {
      testsupport::DatasheetFields m;
      buf += gen.Next(&m);
      filePids.push_back(m.Pid);
      if (buf.size() > (1 << 22)) {
        std::fwrite(buf.data(), 1, buf.size(), f);
        buf.clear();
      }
    }
    std::fwrite(buf.data(), 1, buf.size(), f);
    std::fclose(f);
  }
  const std::string page = "</PRE><PRE>\n DATABASE = ORVDB\n Elapsed Time = 00:00:01\n ***\n -----\n\n";
  std::string reply = "<HTML><PRE>\n" + page;
  std::vector<std::string> pids;
  testsupport::DatasheetGen regen(77);
  for (int i = 0; i < replaced; ++i) {
    testsupport::DatasheetFields m = regen.RandomMark();
    m.Pid = filePids[static_cast<std::size_t>(2 * i)];
    reply += testsupport::DatasheetText(m) + page;
    pids.push_back(m.Pid);
  }
  for (int i = 0; i < added; ++i) {
    testsupport::DatasheetFields m = regen.RandomMark();
    m.Pid = testsupport::PidFor(static_cast<std::uint64_t>(marks + 1000 + i));
    reply += testsupport::DatasheetText(m) + page;
    pids.push_back(m.Pid);
  }

  double baseline = 1e300, merge = 1e300;
  const int rounds = Quick() ? 1 : 3;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      fs::copy_file(original, base, fs::copy_options::overwrite_existing);
      fs::copy_file(original, merged, fs::copy_options::overwrite_existing);
      std::string err;
      // Both timings start with nothing waiting to be written, so that neither
      // pays for the other's copies.
      ::sync();
      auto t0 = Clock::now();
      modVornex::CompressDatFile(base, err);
      modVornex::CreateIndex(base, ndx, err);
      auto t1 = Clock::now();
      if (!err.empty()) state.SkipWithError(err.c_str());
      modVornex::CreateIndex(merged, ndx, err);  // the open file's index, as before an update
      WebImport::SilentMergeView view;
      ::sync();
      auto t2 = Clock::now();
      const WebImport::MergeResult r =
          WebImport::MergeReply(merged, ndx, reply, pids, WebImport::ReplaceOptions::ByCounty(), view);
      auto t3 = Clock::now();
      if (r.outcome != WebImport::MergeResult::Outcome::Merged) state.SkipWithError(r.err.c_str());
      baseline = std::min(baseline, Seconds(t1 - t0));
      merge = std::min(merge, Seconds(t3 - t2));
    }
    state.SetIterationTime(merge);
  }
  state.counters["ratio"] = merge / baseline;
  state.counters["baseline_ms"] = baseline * 1e3;
  state.counters["merge_ms"] = merge * 1e3;
  state.counters["MB"] = static_cast<double>(fs::file_size(original)) / 1e6;
  state.counters["reply_MB"] = static_cast<double>(reply.size()) / 1e6;
  fs::remove_all(dir);
}
BENCHMARK(BM_MergeReply)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
