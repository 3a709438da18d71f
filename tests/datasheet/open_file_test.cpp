// The open datasheet file's vocabulary: companion names and the recent-file list.
#include "datasheet/open_file.h"

#include <gtest/gtest.h>

#include <algorithm>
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
