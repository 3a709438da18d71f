#pragma once
// What the file benchmarks share: their quick mode, and the baseline they are
// measured against, a plain sequential read of the same file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace benchfiles {

// KN_BENCH_QUICK set (and not "0"): small generated data.
inline bool Quick() {
  const char* q = std::getenv("KN_BENCH_QUICK");
  return q && *q && std::string(q) != "0";
}

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A plain sequential read with a 1 MiB buffer; the bytes read.
inline std::uint64_t PlainRead(const std::string& path) {
  static std::vector<char> buf(1 << 20);
  int fd = ::open(path.c_str(), O_RDONLY);
  std::uint64_t total = 0;
  ssize_t n;
  while ((n = ::read(fd, buf.data(), buf.size())) > 0) {
    total += static_cast<std::uint64_t>(n);
    benchmark::DoNotOptimize(buf.data());
  }
  ::close(fd);
  return total;
}

}  // namespace benchfiles
