#pragma once
// Helpers of the plot core tests: a temporary folder, index lines of marks at
// given positions, and the GRS 80 ellipsoid.
#include <gtest/gtest.h>

#include <string>

#include "common/config.h"
#include "common/text.h"
#include "datasheet/mark_index.h"
#include "../datasheet/parser_test_util.h"

namespace plottest {

// A fresh temporary folder (removed at the end of the scope) with its files
// named, written and read back by name.
struct TempDir : parsertest::TempDir {
  std::string File(const std::string& name) const { return (Path / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    parsertest::WriteFile(Path / name, bytes);
    return File(name);
  }
  std::string Read(const std::string& name) const {
    std::string s;
    Text::ReadFileBytes(File(name), s);
    return s;
  }
};

inline void UseGrs80() {
  Config::EllipsoidA = 6378137.0;
  Config::EllipsoidE2 = 0.00669438002290;
  Config::EllipsoidEp2 = Config::EllipsoidE2 / (1.0 - Config::EllipsoidE2);
}

// An index line; lat "DD MM SS.SSSSS", lon "DDD MM SS.SSSSS" (blank: none).
inline std::string IndexLine(const std::string& pid, const std::string& lat, const std::string& lon,
                             const std::string& designation, char h = ' ', char v = ' ', char stability = ' ') {
  modVornex::MarkIndexLine m;
  m.Pid = pid;
  m.HOrder = h;
  m.VOrder = v;
  m.Latitude = lat;
  m.Longitude = lon;
  m.Designation = designation;
  m.County = "MONTGOMERY";
  m.Stability = stability;
  m.Offset = 1;
  return m.Compose();
}

}  // namespace plottest
