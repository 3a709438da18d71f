// Fuzz target: arbitrary bytes as a datasheet text, through the datasheet
// scanner and the parser (as the export uses them) and through the mark index
// build (as opening a datasheet file does). Any crash, hang or sanitizer report
// is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/config.h"
#include "common/text.h"
#include "datasheet/datasheet_parser.h"
#include "datasheet/mark_index.h"

namespace {

struct Work {
  std::string Dir, Dat, Ndx;
  Work() {
    const char* shm = "/dev/shm";
    std::filesystem::path base = std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path();
    Dir = (base / ("kn_fuzz_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(Dir);
    Dat = Dir + "/fuzz.dat";
    Ndx = Dir + "/fuzz.ndx";
    const char* support = std::getenv("KN_SUPPORT_DIR");
    Config::SupportPath = support ? support : KN_SUPPORT_DIR_DEFAULT;
    Config::IniCountry = "US";
  }
  ~Work() {
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Work work;
  std::string text(reinterpret_cast<const char*>(data), size);

  // The export's road: split, find the datasheets, clear and parse each. The
  // first byte chooses the parser's switches for the odd datasheets.
  std::vector<std::string> lines = Text::SplitCrLf(text);
  std::vector<long> starts;
  std::vector<std::string> pids;
  long count = 0;
  WriteDesc::IndexDatasheets(lines, starts, pids, count);
  const unsigned flags = size ? data[0] : 7u;
  // The same road over lines held as views of the text must give the same
  // datasheets and, for each, the same record and error text.
  std::vector<std::string_view> views = Text::SplitCrLfViews(text);
  std::vector<long> vStarts;
  std::vector<std::string> vPids;
  long vCount = 0;
  WriteDesc::IndexDatasheetViews(views, vStarts, vPids, vCount);
  if (views.size() != lines.size() || vCount != count || vStarts != starts || vPids != pids) __builtin_trap();
  static WriteDesc::DescRecord viaViews;
  for (long k = 1; k <= count; ++k) {
    bool odd = k % 2;
    bool pos = odd ? (flags & 1) : true, mark = odd ? (flags & 2) : true, desc = odd ? (flags & 4) : true;
    const std::size_t at = static_cast<std::size_t>(k);
    WriteDesc::ClearDescRecord();
    std::string err;
    WriteDesc::ParseDatasheet(pids[at], lines, starts[at], pos, mark, desc, err);
    if (WriteDesc::CurDesc.EndMark.c[0] != '@') __builtin_trap();
    WriteDesc::ClearDescRecord(viaViews);
    std::string vErr;
    WriteDesc::ParseDatasheetViews(viaViews, pids[at], views, starts[at], pos, mark, desc, vErr);
    if (vErr != err || viaViews.Text() != WriteDesc::CurDesc.Text()) __builtin_trap();
  }
  // A parse from every line of the text, for a PID taken from the input.
  if (!lines.empty() && lines.size() < 400) {
    std::string pid = lines[0].size() >= 7 ? lines[0].substr(1, 6) : "AB1234";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      WriteDesc::ClearDescRecord();
      std::string err;
      WriteDesc::ParseDatasheet(pid, lines, static_cast<long>(i), true, true, true, err);
    }
  }
  WriteDesc::IsValidPid(text.substr(0, 6));
  std::string code, year, init, err;
  WriteDesc::ParseRecoveryHeader(text.substr(0, 200), code, year, init, err);

  // The index build over the same bytes as a datasheet file.
  {
    std::ofstream f(work.Dat, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  std::string ierr;
  modVornex::CreateIndex(work.Dat, work.Ndx, ierr);
  if (ierr.empty()) {
    // Every mark line is 145 characters and the end line records the file's length.
    const auto& il = modVornex::IndexLines;
    if (il.empty() || modVornex::LineOffset(il.back()) != text.size()) __builtin_trap();
  }
  return 0;
}
