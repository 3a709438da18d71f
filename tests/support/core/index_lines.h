#pragma once
// Mark index lines for the view tests, composed column by column.
#include <initializer_list>
#include <string>
#include <utility>

namespace viewtest {

// A 145-character mark line: PID in 1-6, designation in 43-72, county in
// 74-96, offset 1 in 135-143, " |" at the end, and the given texts placed at
// their 1-based columns.
inline std::string MarkLine(const std::string& pid, const std::string& designation,
                            const std::string& county,
                            std::initializer_list<std::pair<int, std::string>> cols = {}) {
  std::string l(145, ' ');
  auto put = [&l](int col, const std::string& s) {
    for (std::size_t i = 0; i < s.size() && col - 1 + i < l.size(); ++i) l[col - 1 + i] = s[i];
  };
  put(1, pid);
  put(43, designation.substr(0, 30));
  put(74, county.substr(0, 23));
  put(135, "000000001");
  put(144, " |");
  for (const auto& [c, s] : cols) put(c, s);
  return l;
}

// The end line of an index: 134 blanks, the length, " |".
inline std::string EndLine(const std::string& nine = "000001234") {
  return std::string(134, ' ') + nine + " |";
}

}  // namespace viewtest
