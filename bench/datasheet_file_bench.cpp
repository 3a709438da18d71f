// Mark index and datasheet store against plain file reads of the same bytes.
// Each benchmark times its baseline in the same iterations and reports
//   ratio = baseline time / operation time   (throughput relative to the baseline)
// Targets:
// - CreateIndex (in pieces on Parallel::DefaultThreads() threads: 8, or the
//   machine's cores if fewer) ratio >= 0.5 against a plain sequential read of
//   the same file with a 1 MiB buffer; LoadIndex ratio >= 0.5.
// - CheckDatFile (the datasheet-file test before opening and before every
//   rewrite) takes no longer than CreateIndex's scan of the same file.
// - CompressDatFile (Tools > Compress, and the web merge's rewrite) ratio
//   >= 0.667 (at most 1.5 x the time) against a plain copy of the same file:
//   1 MiB blocks read and written to a new file, synced as the compress syncs
//   its output. The copy is the compress's input.
// - GetDescription within 3x the plain positioned reads (ratio >= 0.333);
//   mem_ratio (heap held by the loaded index / .ndx size) <= 2.
// Full mode: a generated file of about 850 MB (near the 1,000,000,000-byte
// limit of the index's offsets), in the temporary folder (TMPDIR; /dev/shm
// keeps the disk out of the figures) and removed at the end.
// KN_BENCH_QUICK=1: about 5 MB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/datasheet_gen.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "datasheet/open_file.h"
#include "file_read_baseline.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using benchfiles::PlainRead;
using benchfiles::Quick;
using benchfiles::Seconds;

struct Data {
  fs::path dir;
  std::string dat, ndx;
  std::vector<std::string> pids;
  std::uint64_t datSize = 0, ndxSize = 0;
};

Data& Files() {
  static Data d = [] {
    Data x;
    x.dir = fs::temp_directory_path() / ("kn_dsbench_" + std::to_string(::getpid()));
    fs::create_directories(x.dir);
    x.dat = (x.dir / "bench.dat").string();
    x.ndx = (x.dir / "bench.ndx").string();
    testsupport::DatasheetGen gen(2024);
    gen.WriteFileOfSize(x.dat, Quick() ? 5'000'000 : 850'000'000, &x.pids);
    x.datSize = fs::file_size(x.dat);
    std::string err;
    modVornex::CreateIndex(x.dat, x.ndx, err);
    x.ndxSize = fs::file_size(x.ndx);
    return x;
  }();
  // Registered once d is complete, so that it runs before d is destroyed.
  static const bool removedAtExit = std::atexit([] { fs::remove_all(Files().dir); }) == 0;
  (void)removedAtExit;
  return d;
}

// The bar of a progress dialog, counted instead of painted.
struct CountingProgress : modVornex::Progress {
  long value = 0, max = 0, repaints = 0;
  long Value() override { return value; }
  long Maximum() override { return max; }
  void SetValue(long v) override {
    value = v;
    ++repaints;
  }
  void Show(const std::string&, const std::string&, const std::string&, long m) override { max = m; }
  void Hide() override {}
  void Message(const std::string&, const std::string&, bool) override {}
};

void BM_CreateIndex(benchmark::State& state) {
  Data& d = Files();
  const bool withProgress = state.range(0) != 0;
  double base = 0, op = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(PlainRead(d.dat));
    auto t1 = Clock::now();
    std::string err;
    CountingProgress p;
    p.max = static_cast<long>(d.datSize / 5000);
    modVornex::CreateIndex(d.dat, d.ndx, err, withProgress ? &p : nullptr);
    auto t2 = Clock::now();
    base += Seconds(t1 - t0);
    op += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
    if (withProgress) state.counters["repaints"] = static_cast<double>(p.repaints);
  }
  state.counters["ratio"] = base / op;
  state.counters["MB"] = static_cast<double>(d.datSize) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.datSize));
}
BENCHMARK(BM_CreateIndex)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CheckDatFile(benchmark::State& state) {
  Data& d = Files();
  double base = 0, op = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(PlainRead(d.dat));
    auto t1 = Clock::now();
    std::string err;
    benchmark::DoNotOptimize(OpenFile::CheckDatFile(d.dat, err));
    auto t2 = Clock::now();
    base += Seconds(t1 - t0);
    op += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  state.counters["ratio"] = base / op;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.datSize));
}
BENCHMARK(BM_CheckDatFile)->UseManualTime()->Unit(benchmark::kMillisecond);

// A plain copy of from to a new file to: 1 MiB blocks read and written,
// then synced and closed; the bytes copied.
std::uint64_t PlainCopy(const std::string& from, const std::string& to) {
  static std::vector<char> buf(1 << 20);
  const int in = ::open(from.c_str(), O_RDONLY), out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::uint64_t total = 0;
  ssize_t n;
  while ((n = ::read(in, buf.data(), buf.size())) > 0) {
    if (::write(out, buf.data(), static_cast<std::size_t>(n)) != n) break;
    total += static_cast<std::uint64_t>(n);
  }
  ::fsync(out);
  ::close(out);
  ::close(in);
  return total;
}

void BM_CompressDatFile(benchmark::State& state) {
  Data& d = Files();
  const std::string copy = (d.dir / "compress.dat").string();
  // Each copy replaces the bytes of a file as each compress does (the first
  // one those of an untimed copy), so that both free what they replace.
  PlainCopy(d.dat, copy);
  double base = 0, op = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(PlainCopy(d.dat, copy));
    auto t1 = Clock::now();
    std::string err;
    CountingProgress p;
    modVornex::CompressDatFile(copy, err, &p);
    auto t2 = Clock::now();
    if (!err.empty()) state.SkipWithError(err.c_str());
    base += Seconds(t1 - t0);
    op += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  fs::remove(copy);
  state.counters["ratio"] = base / op;
  state.counters["MB"] = static_cast<double>(d.datSize) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.datSize));
}
BENCHMARK(BM_CompressDatFile)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadIndex(benchmark::State& state) {
  Data& d = Files();
  double base = 0, op = 0;
  for (auto _ : state) {
    modVornex::IndexLines.clear();
    modVornex::IndexLines.shrink_to_fit();
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(PlainRead(d.ndx));
    auto t1 = Clock::now();
    std::string err;
    modVornex::LoadIndex(d.ndx, err);
    auto t2 = Clock::now();
    base += Seconds(t1 - t0);
    op += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  state.counters["ratio"] = base / op;
  state.counters["lines"] = static_cast<double>(modVornex::IndexLines.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.ndxSize));
}
BENCHMARK(BM_LoadIndex)->UseManualTime()->Unit(benchmark::kMillisecond);

// Heap held by the loaded index (lines and PID table) against the .ndx size.
void BM_IndexMemory(benchmark::State& state) {
  Data& d = Files();
  double ratio = 0;
  for (auto _ : state) {
    modVornex::IndexLines.clear();
    modVornex::IndexLines.shrink_to_fit();
    std::string err;
    modVornex::LoadIndex((d.dir / "none.ndx").string(), err);  // nothing loaded
    modVornex::FindPid("AA0000");                               // empty lookup table
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    modVornex::LoadIndex(d.ndx, err);
    modVornex::FindPid(d.pids[0]);
    const std::size_t after = mallinfo2().uordblks;
    ratio = static_cast<double>(after - before) / static_cast<double>(d.ndxSize);
  }
  state.counters["mem_ratio"] = ratio;
  state.counters["ndx_MB"] = static_cast<double>(d.ndxSize) / 1e6;
}
BENCHMARK(BM_IndexMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GetDescription(benchmark::State& state) {
  Data& d = Files();
  std::string err;
  modVornex::LoadIndex(d.ndx, err);
  std::mt19937 rng(7);
  std::vector<std::string> pick;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> extents;
  for (int i = 0; i < 10000; ++i) {
    const std::string& pid = d.pids[rng() % d.pids.size()];
    pick.push_back(pid);
    long at = modVornex::FindPid(pid);
    std::uint64_t off = modVornex::LineOffset(modVornex::IndexLines[at]);
    std::uint64_t next = modVornex::LineOffset(modVornex::IndexLines[at + 1]);
    extents.emplace_back(off, next - off);
  }
  double base = 0, op = 0;
  std::string text, buf;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const auto& [off, len] : extents) {
      int fd = ::open(d.dat.c_str(), O_RDONLY);
      buf.resize(len);
      benchmark::DoNotOptimize(::pread(fd, buf.data(), len, static_cast<off_t>(off - 1)));
      ::close(fd);
    }
    auto t1 = Clock::now();
    for (const std::string& pid : pick) {
      modVornex::GetDescription(d.dat, pid, text, err);
      if (!err.empty()) state.SkipWithError(err.c_str());
    }
    auto t2 = Clock::now();
    base += Seconds(t1 - t0);
    op += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  state.counters["ratio"] = base / op;
  state.counters["marks"] = static_cast<double>(d.pids.size());
}
BENCHMARK(BM_GetDescription)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
