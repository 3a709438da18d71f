// The export on worker threads writes what the one-thread run writes: for a
// table of thread counts, every output (both listings, the MicroStation
// script, the Street Atlas file and the SQLite database with every column)
// byte for byte, the station errors in the same order with the same texts, the
// current record, and the same failure when a support file is missing. The
// marks cross many chunks, with odd ones first, last and between: no
// position, a position that does not parse, a foreign line, a last line
// without CR LF, adjusted and scaled positions mixed across the chunk
// boundaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../export_test_util.h"
#include "export/export_engine.h"
#include "export/ui/sqlite_point_data.h"

namespace {

namespace fs = std::filesystem;
using exporttest::ReadAll;
using exporttest::WriteBytes;
using testsupport::DatasheetFields;
using testsupport::DatasheetText;

// firstPid, lastPid: the PIDs of the first and the last mark.
std::string OddText(std::string* firstPid = nullptr, std::string* lastPid = nullptr) {
  testsupport::DatasheetGen gen(2031);
  std::string text;
  DatasheetFields first = gen.RandomMark();
  first.Latitude.clear();  // the first mark has no position line
  if (firstPid) *firstPid = first.Pid;
  text += DatasheetText(first);
  for (int i = 1; i < 300; ++i) {
    DatasheetFields m = gen.RandomMark();
    if (i % 7 == 0) m.PositionSource = "SCALED";
    if (i % 11 == 0) m.PositionSource = "ADJUSTED";
    if (i == 64 || i == 65) m.PositionSource = "SCALED";  // at a chunk boundary
    if (i == 100) m.Latitude = "3X 04 53.12345";            // does not parse
    if (i == 150) m.Longitude.clear();
    if (i == 200) m.ForeignLine = true;
    text += DatasheetText(m);
  }
  DatasheetFields last = gen.RandomMark();
  last.Longitude = "077 0X 12.3";
  if (lastPid) *lastPid = last.Pid;
  std::string end = DatasheetText(last);
  while (end.ends_with("\r\n")) end.resize(end.size() - 2);  // the last line without CR LF
  return text + end;
}

Export::Options EveryOutput() {
  Export::Options o;
  o.chkHoriz = o.chkVert = o.chkDB = o.chkStreetAtlas = o.chkMicrostation = true;
  o.chkNRMarks = o.chkLandmarks = true;
  o.optFeet = true;
  o.Columns.CheckAll();
  o.Columns.cboUTMZone = "18";
  return o;
}

struct Outcome {
  std::string Err;
  Export::RunReport Report;
  std::map<std::string, std::string> Files;  // output file name -> bytes
  std::string Current;                       // the current record after the run
};

Outcome RunWith(unsigned threads, const std::string& text, const exporttest::TempDir& dir) {
  const fs::path folder = dir.Path / ("t" + std::to_string(threads));
  fs::create_directories(folder);
  // Photo and sketch files for a few marks.
  for (const char* name : {"aa0003ph.jpg", "aa0100sk.jpg", "aa0299ph.jpg"}) WriteBytes((folder / name).string(), "");
  Export::RunEnvironment env;
  env.DatFile = (folder / "marks.dat").string();
  env.Database = ExportUi::SqlitePointDataStore();
  env.Threads = threads;
  Outcome o;
  WriteDesc::ClearDescRecord();
  Export::ExportFiles(text, (folder / "out.txt").string(), o.Err, EveryOutput(), env, o.Report);
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with("out")) o.Files[e.path().filename().string()] = ReadAll(e.path().string());
  o.Current = WriteDesc::CurDesc.Text();
  return o;
}

class ExportThreads : public ::testing::Test {
 protected:
  void SetUp() override { exporttest::UseShippedSupport(); }
  exporttest::TempDir dir_;
};

TEST_F(ExportThreads, EveryOutputIsTheOneThreadRunsForAnyThreadCount) {
  std::string firstPid, lastPid;
  const std::string text = OddText(&firstPid, &lastPid);
  const Outcome one = RunWith(1, text, dir_);
  ASSERT_EQ(one.Err, "");
  ASSERT_EQ(one.Report.Stations, 301);
  ASSERT_EQ(one.Files.size(), 5u);
  for (const auto& [name, bytes] : one.Files) EXPECT_GT(bytes.size(), 0u) << name;
  // The odd marks are reported, first to last.
  ASSERT_GE(one.Report.StationErrors.size(), 4u);
  EXPECT_TRUE(one.Report.StationErrors.front().starts_with(firstPid + ": "));
  EXPECT_TRUE(one.Report.StationErrors.back().starts_with(lastPid + ": "));
  for (unsigned threads : {2u, 3u, 7u, 16u}) {
    const Outcome many = RunWith(threads, text, dir_);
    EXPECT_EQ(many.Err, one.Err) << threads;
    EXPECT_EQ(many.Report.Stations, one.Report.Stations) << threads;
    EXPECT_EQ(many.Report.StationErrors, one.Report.StationErrors) << threads;
    EXPECT_EQ(many.Report.Written, one.Report.Written) << threads;
    ASSERT_EQ(many.Files.size(), one.Files.size()) << threads;
    for (const auto& [name, bytes] : one.Files) EXPECT_TRUE(many.Files.at(name) == bytes) << name << " " << threads;
    EXPECT_EQ(many.Current, one.Current) << threads;
  }
}

// A support file the parser needs ends every run at the same station with the
// same text, and no output is written.
TEST_F(ExportThreads, AMissingSupportFileFailsTheSameWay) {
  exporttest::TempDir support;
  support.CopySupportFiles();
  fs::remove(support.File("Monument_Category.dat"));
  parsertest::UseSupportFolder(support.Str());
  const std::string text = OddText();
  const Outcome one = RunWith(1, text, dir_);
  ASSERT_TRUE(one.Err.ends_with("No export file was changed.")) << one.Err;
  EXPECT_TRUE(one.Files.empty());
  for (unsigned threads : {2u, 7u, 16u}) {
    const Outcome many = RunWith(threads, text, dir_);
    EXPECT_EQ(many.Err, one.Err) << threads;
    EXPECT_EQ(many.Report.StationErrors, one.Report.StationErrors) << threads;
    EXPECT_TRUE(many.Files.empty()) << threads;
  }
}

}  // namespace
