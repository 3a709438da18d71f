// Throughput of the number pattern engine and the angle parser, each measured
// against the standard conversion of the same values in the same run:
//   FormatPadded with a listing pattern  vs  std::to_chars (fixed, same decimals)
//   DmsStrToRad of angle texts           vs  std::from_chars of the same angles in decimal degrees
// The counter "ratio" is (our time) / (standard time). KN_BENCH_QUICK=1 uses
// fewer values so the CTest run stays short.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "geodesy/calcs.h"

namespace {

std::size_t Count() { return std::getenv("KN_BENCH_QUICK") ? 20000 : 1000000; }

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Values as they appear in the listings: coordinates and heights in metres.
const std::vector<double>& Values() {
  static const std::vector<double> v = [] {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> coord(-2000000.0, 9000000.0);
    std::vector<double> out(Count());
    for (auto& x : out) x = coord(rng);
    return out;
  }();
  return v;
}

struct AngleData {
  std::vector<std::string> dms;      // the angles as degrees-minutes-seconds texts
  std::vector<std::string> decimal;  // the same angles as decimal degrees
};

const AngleData& Angles() {
  static const AngleData a = [] {
    std::mt19937_64 rng(777);
    std::uniform_real_distribution<double> deg(-180.0, 359.0);
    AngleData out;
    out.dms.reserve(Count());
    out.decimal.reserve(Count());
    for (std::size_t i = 0; i < Count(); ++i) {
      double d = deg(rng);
      std::string text;
      // Blank, dash and packed forms, five decimals of the seconds.
      Calcs::RadToDmsStr(Calcs::DegToRad(d), text, 2 + static_cast<int>(i % 3), 5, false, false);
      out.dms.push_back(text);
      char buf[40];
      auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 9);
      out.decimal.emplace_back(buf, r.ptr);
    }
    return out;
  }();
  return a;
}

void BM_FormatPadded(benchmark::State& state) {
  const auto& values = Values();
  const char* pattern = "#######0.000 ";
  double ours = 0, base = 0;
  for (auto _ : state) {
    std::size_t sum = 0;
    auto t0 = Clock::now();
    for (double v : values) {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
      sum += static_cast<std::size_t>(r.ptr - buf);
    }
    auto t1 = Clock::now();
    for (double v : values) sum += Calcs::FormatPadded(v, pattern).size();
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(sum);
    base += Seconds(t0, t1);
    ours += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
  state.counters["ratio"] = ours / base;
}

void BM_DmsStrToRad(benchmark::State& state) {
  const auto& a = Angles();
  double ours = 0, base = 0;
  std::string err;
  for (auto _ : state) {
    double sum = 0;
    auto t0 = Clock::now();
    for (const auto& s : a.decimal) {
      double d = 0;
      std::from_chars(s.data(), s.data() + s.size(), d);
      sum += d;
    }
    auto t1 = Clock::now();
    for (const auto& s : a.dms) {
      double r = 0;
      Calcs::DmsStrToRad(s, r, err);
      sum += r;
    }
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(sum);
    base += Seconds(t0, t1);
    ours += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * a.dms.size()));
  state.counters["ratio"] = ours / base;
}

BENCHMARK(BM_FormatPadded)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DmsStrToRad)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
