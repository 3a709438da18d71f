#pragma once
// Helpers of the export tests: a temporary folder, the shipped support files
// and the GRS 80 ellipsoid, description records filled field by field, and
// datasheets of marks at chosen positions.
#include <filesystem>
#include <random>
#include <string>

#include "common/config.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "core/fixture_path.h"
#include "datasheet/datasheet_parser.h"
#include "datasheet/desc_record.h"

namespace exporttest {

// A fresh temporary folder, removed at the end of the scope.
struct TempDir {
  std::filesystem::path Path;
  TempDir() {
    std::random_device rd;
    Path = std::filesystem::temp_directory_path() / ("kn_export_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(Path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(Path, ec);
  }
  std::string File(const std::string& name) const { return (Path / name).string(); }
};

// The shipped support files and the ellipsoid of the shipped configuration.
inline void UseShippedSupport() {
  Config::SupportPath = testsupport::SupportPath();
  Config::EllipsoidA = 6378137.0;
  Config::EllipsoidE2 = 0.00669438002290;
  Config::EllipsoidEp2 = Config::EllipsoidE2 / (1 - Config::EllipsoidE2);
  WriteDesc::ContributorTable.clear();
  WriteDesc::ContributorTableLoaded = false;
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
inline testsupport::MarkSpec FixedMark(const std::string& pid, const std::string& designation,
                                       const std::string& lat = "39 04 53.12345",
                                       const std::string& lon = "077 09 12.34567") {
  testsupport::MarkSpec m;
  m.Pid = pid;
  m.Designation = designation;
  m.Latitude = lat;
  m.Longitude = lon;
  return m;
}

}  // namespace exporttest
