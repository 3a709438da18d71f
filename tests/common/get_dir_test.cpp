// Path functions that work on the text alone.
#include "common/get_dir.h"

#include <gtest/gtest.h>

#include <string>

TEST(GetDir, PathFunctions) {
  struct Case {
    std::string path, dir, stripped, base;
  };
  // A base name needs both a separator and a full stop after it: md.dat and /data/md each expect
  // an empty one, while /data/md.old.dat expects md.old, cut at the last full stop. Both kinds of
  // slash count, so /data\mixed/md.dat gives /data\mixed/ as its folder.
  const Case cases[] = {
      {"/data/md.dat", "/data/", "/data/md", "md"},
      {"c:\\data\\md.dat", "c:\\data\\", "c:\\data\\md", "md"},
      {"/data\\mixed/md.dat", "/data\\mixed/", "/data\\mixed/md", "md"},
      {"md.dat", "", "md", ""},
      {"/data/md", "/data/", "/data/md", ""},
      {"/data/md.old.dat", "/data/", "/data/md.old", "md.old"},
      {"/my.data/md", "/my.data/", "/my.data/md", ""},  // a full stop in a folder is no extension
      {"/data/.dat", "/data/", "/data/", ""},
      {"/data/", "/data/", "/data/", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetDir::GetDirName(c.path), c.dir);
    EXPECT_EQ(GetDir::StripExtension(c.path), c.stripped);
    EXPECT_EQ(GetDir::GetBaseName(c.path), c.base);
  }
}
