// The open datasheet file's vocabulary: companion names and the recent-file list.
#include "datasheet/open_file.h"

#include "datasheet/mark_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(OpenFileNames, CompanionsBesideTheFileAndTheIndexInTheProgramFolder) {
  const OpenFile::Companions c = OpenFile::CompanionsOf("/jobs/md.2024/county.dat", "/opt/kormanet");
  EXPECT_EQ(c.HclFile, "/jobs/md.2024/county.hcl");
  EXPECT_EQ(c.VclFile, "/jobs/md.2024/county.vcl");
  EXPECT_EQ(c.MsfFile, "/jobs/md.2024/county.msf");
  EXPECT_EQ(c.ErrFile, "/jobs/md.2024/county.err");
  EXPECT_EQ(c.SA6File, "/jobs/md.2024/county_SA6.txt");
  EXPECT_EQ(c.IndexFile, "/opt/kormanet/county.ndx");
  // One separator between the program folder and the name; the same base name
  // in another folder shares the index.
  EXPECT_EQ(OpenFile::IndexFileOf("/other/county.dat", "/opt/kormanet/"), "/opt/kormanet/county.ndx");
  EXPECT_EQ(OpenFile::IndexFileOf("/a/Md.Old.DAT", "/p"), "/p/Md.Old.ndx");
}

TEST(OpenFileNames, RecentFilesMostRecentFirstWithoutRepeatsAtMostEight) {
  std::vector<std::string> list;
  for (int i = 1; i <= 9; ++i) OpenFile::AddRecent(list, "/d/f" + std::to_string(i) + ".dat");
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list.front(), "/d/f9.dat");
  EXPECT_EQ(list.back(), "/d/f2.dat");  // the oldest fell out
  // A path that is there already, in another case, moves to the front once.
  OpenFile::AddRecent(list, "/D/F5.DAT");
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list.front(), "/D/F5.DAT");
  EXPECT_EQ(std::count(list.begin(), list.end(), "/d/f5.dat"), 0);
  EXPECT_EQ(list.back(), "/d/f2.dat");
  EXPECT_EQ(OpenFile::RecentKey(1), "Name1");
  EXPECT_EQ(OpenFile::RecentKey(8), "Name8");
  EXPECT_EQ(OpenFile::RecentCaption(3, "/jobs/R&D/a.dat"), "&3 /jobs/R&&D/a.dat");
}

}  // namespace

namespace {

// The one rule that says whether an index describes its datasheet file.
TEST(IndexIsCurrent, EndLineLengthAndAge) {
  using OpenFile::IndexCheck;
  const std::string mark = std::string("AB1234") + std::string(128, ' ') + "000000001 |";
  const std::string end = modVornex::IndexEndLine(5000);
  OpenFile::FileState dat;
  dat.exists = true;
  dat.length = 5000;
  dat.modified = 2'000'000'000'000'000'000LL;
  const std::int64_t older = dat.modified - 1, same = dat.modified, newer = dat.modified + 1'000'000'000LL;
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::int64_t indexTime;
    IndexCheck want;
  } cases[] = {
      {"no lines at all", {}, newer, IndexCheck::NoEndLine},
      {"no end line: a mark line last", {mark}, newer, IndexCheck::NoEndLine},
      {"no end line: a mark line, then the empty text", {mark, ""}, newer, IndexCheck::NoEndLine},
      {"a short end line", {mark, end.substr(0, 140), ""}, newer, IndexCheck::NoEndLine},
      {"an end line whose number is not nine digits", {mark, std::string(134, ' ') + "00000 500 |", ""}, newer,
       IndexCheck::NoEndLine},
      {"wrong length", {mark, modVornex::IndexEndLine(4999), ""}, newer, IndexCheck::OtherLength},
      {"right length but older than the file", {mark, end, ""}, older, IndexCheck::OlderThanFile},
      {"right length and as old as the file", {mark, end, ""}, same, IndexCheck::Current},
      {"right length and newer", {mark, end, ""}, newer, IndexCheck::Current},
      {"right length, built in memory (end line last)", {mark, end}, newer, IndexCheck::Current},
      {"right length, time unknown", {mark, end, ""}, 0, IndexCheck::Current},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenFile::CheckIndex(c.lines, c.indexTime, dat), c.want) << c.what;
    EXPECT_EQ(OpenFile::IndexIsCurrent(c.lines, c.indexTime, dat), c.want == IndexCheck::Current) << c.what;
  }
  OpenFile::FileState gone;
  EXPECT_EQ(OpenFile::CheckIndex({mark, modVornex::IndexEndLine(0), ""}, newer, gone), IndexCheck::OtherLength);
}

}  // namespace
