#pragma once
// Helpers of the export tests: a temporary folder, the shipped support files
// and the GRS 80 ellipsoid, description records filled field by field, and
// datasheets of marks at chosen positions.
#include <filesystem>
#include <fstream>
#include <string>

#include "common/config.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "core/fixture_path.h"
#include "datasheet/datasheet_parser.h"
#include "datasheet/desc_record.h"
#include "../datasheet/parser_test_util.h"

namespace exporttest {

using parsertest::TempDir;
// A file's path in a temporary folder.
inline std::string In(const TempDir& dir, const std::string& name) { return (dir.Path / name).string(); }

// The shipped support files and the ellipsoid of the shipped configuration.
inline void UseShippedSupport() {
  Config::SupportPath = testsupport::SupportPath();
  Config::EllipsoidA = 6378137.0;
  Config::EllipsoidE2 = 0.00669438002290;
  Config::EllipsoidEp2 = Config::EllipsoidE2 / (1 - Config::EllipsoidE2);
  WriteDesc::ContributorTable.clear();
  WriteDesc::ContributorTableLoaded = false;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

inline std::string ReadAll(const std::string& path) {
  std::string bytes;
  Text::ReadFileBytes(path, bytes);
  return bytes;
}

// A cleared record (all fields blank).
inline WriteDesc::DescRecord BlankRecord() {
  WriteDesc::DescRecord r;
  WriteDesc::ClearDescRecord(r);
  return r;
}

// A mark of the generator with every field fixed (no random content), at the
// given position, for exact expected lines.
inline testsupport::DatasheetFields FixedMark(const std::string& pid, const std::string& designation,
                                       const std::string& lat = "39 04 53.12345",
                                       const std::string& lon = "077 09 12.34567") {
  testsupport::DatasheetFields m;
  m.Pid = pid;
  m.Designation = designation;
  m.Latitude = lat;
  m.Longitude = lon;
  return m;
}

}  // namespace exporttest
