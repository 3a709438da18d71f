#pragma once
// Helpers of the parser tests: datasheet lines built by columns, a temporary
// support folder, the support path pointed at the shipped files.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/config.h"
#include "common/text.h"
#include "core/fixture_path.h"
#include "core/temp_dir.h"
#include "datasheet/datasheet_parser.h"

namespace parsertest {

// " " + pid + kind (column 8), then each text placed at its 1-based column.
inline std::string Line(const std::string& pid, char kind,
                        std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string s = " " + pid + kind;
  for (const auto& [col, text] : pieces) {
    std::size_t at = static_cast<std::size_t>(col - 1);
    if (s.size() < at + text.size()) s.resize(at + text.size(), ' ');
    s.replace(at, text.size(), text);
  }
  return s;
}

// Splits a text at every CR LF, as the callers of the parser do.
inline std::vector<std::string> SplitCrLf(const std::string& s) { return Text::SplitCrLf(s); }

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

using testsupport::TempDir;

// Points the support folder at the shipped support files and forgets the loaded
// contributor table, so each test reads the files it means.
inline void UseShippedSupport() {
  Config::SupportPath = testsupport::SupportPath();
  WriteDesc::ContributorTable.clear();
  WriteDesc::ContributorTableLoaded = false;
}
inline void UseSupportFolder(const std::string& folder) {
  Config::SupportPath = folder;
  WriteDesc::ContributorTable.clear();
  WriteDesc::ContributorTableLoaded = false;
}

// Parses lines of one PID (all switches on) into a cleared CurDesc; returns ErrMsg.
inline std::string ParseAll(const std::vector<std::string>& lines, const std::string& pid = "KX1234",
                            long start = 0) {
  WriteDesc::ClearDescRecord();
  std::string err;
  WriteDesc::ParseDatasheet(pid, lines, start, true, true, true, err);
  return err;
}

}  // namespace parsertest
