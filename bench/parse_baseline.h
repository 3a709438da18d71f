#pragma once
// The parse of every datasheet of a file the way the export makes it: read the
// file, split it at CR LF, index its datasheets, then clear and parse each one.
// The parser benchmark measures it against the index build; the export
// benchmark uses it as its baseline.
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "datasheet/datasheet_parser.h"
#include "datasheet/desc_record.h"
#include "file_read_baseline.h"

namespace benchfiles {

// A temporary folder of the benchmark's own, removed with everything in it.
struct BenchFolder {
  std::filesystem::path Dir;
  explicit BenchFolder(const std::string& tag) {
    std::random_device rd;
    Dir = std::filesystem::temp_directory_path() / (tag + "_" + std::to_string(rd()));
    std::filesystem::create_directories(Dir);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  std::string File(const std::string& name) const { return (Dir / name).string(); }
};

struct ParseTimes {
  double read = 0, split = 0, index = 0, sheets = 0;  // seconds of each stage
  double total() const { return read + split + index + sheets; }
  long count = 0;  // datasheets parsed
  std::string err; // the last parse error (empty when every datasheet parsed)
};

inline void IndexLines(const std::vector<std::string>& l, std::vector<long>& s, std::vector<std::string>& p, long& n) {
  WriteDesc::IndexDatasheets(l, s, p, n);
}
inline void IndexLines(const std::vector<std::string_view>& l, std::vector<long>& s, std::vector<std::string>& p,
                       long& n) {
  WriteDesc::IndexDatasheetViews(l, s, p, n);
}
inline void ParseLines(const std::string& pid, const std::vector<std::string>& l, long start, std::string& err) {
  WriteDesc::ParseDatasheet(pid, l, start, true, true, true, err);
}
inline void ParseLines(const std::string& pid, const std::vector<std::string_view>& l, long start, std::string& err) {
  WriteDesc::ParseDatasheetViews(pid, l, start, true, true, true, err);
}

// Lines as views of the file's text (Text::SplitCrLfViews) or as texts of their
// own (Text::SplitCrLf); the parse is the same.
template <class Lines, Lines (*Split)(std::string_view)>
ParseTimes ParseFile(const std::string& datFile) {
  ParseTimes t;
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  std::string text;
  Text::ReadFileBytes(datFile, text);
  const auto t1 = Clock::now();
  Lines lines = Split(text);
  const auto t2 = Clock::now();
  std::vector<long> starts;
  std::vector<std::string> pids;
  IndexLines(lines, starts, pids, t.count);
  const auto t3 = Clock::now();
  for (long k = 1; k <= t.count; ++k) {
    WriteDesc::ClearDescRecord();
    ParseLines(pids[static_cast<std::size_t>(k)], lines, starts[static_cast<std::size_t>(k)], t.err);
    benchmark::DoNotOptimize(WriteDesc::CurDesc);
  }
  const auto t4 = Clock::now();
  t.read = Seconds(t1 - t0);
  t.split = Seconds(t2 - t1);
  t.index = Seconds(t3 - t2);
  t.sheets = Seconds(t4 - t3);
  return t;
}

inline ParseTimes ParseFileViews(const std::string& datFile) {
  return ParseFile<std::vector<std::string_view>, Text::SplitCrLfViews>(datFile);
}

}  // namespace benchfiles
