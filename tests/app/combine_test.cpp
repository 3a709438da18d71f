// Joining datasheet files: the line rule and the file operation.
#include "app/combine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/text.h"
#include "core/temp_dir.h"

namespace {

std::string Read(const std::string& path) {
  std::string s;
  EXPECT_TRUE(Text::ReadFileBytes(path, s)) << path;
  return s;
}
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(CombineLines, ByteRules) {
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"", ""},
      {"A\r\nB\r\n", "A\r\nB\r\n"},
      {"A\rB\r", "A\r\nB\r\n"},                 // lone CR ends a line
      {"A\r\nB", "A\r\nB\r\n"},                 // last line without a line end
      {"A\nB\n", "A\nB\n\r\n"},                 // a lone LF stays inside the line
      {"A\n\r\nB", "A\n\r\nB\r\n"},
      {"\r\r\n", "\r\n\r\n"},                   // an empty line, then CR LF
      {"\r\n\r\n", "\r\n\r\n"},
      {"d\xE9j\xE0\x80\r\n", "d\xE9j\xE0\x80\r\n"},  // Windows-1252 bytes kept
      {std::string("a\0b\r", 4), std::string("a\0b\r\n", 5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Combine::JoinedBytes(c.in), c.out) << c.in;
    // Fed one byte at a time (chunk edges anywhere) the result is the same.
    Combine::LineJoiner j;
    std::string out;
    for (char ch : c.in) j.Feed(std::string_view(&ch, 1), out);
    j.Finish(out);
    EXPECT_EQ(out, c.out) << c.in;
    // The same rule as the shared line reader.
    EXPECT_EQ(c.out, Text::JoinLinesCrLf(Text::SplitLines(c.in))) << c.in;
  }
}

class CombineFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { root_ = dir_.Path.string(); }
  std::string P(const std::string& name) const { return root_ + "/" + name; }
  std::size_t Entries() const {
    std::size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(root_)) ++n;
    return n;
  }
  testsupport::TempDir dir_;
  std::string root_;
};

TEST_F(CombineFilesTest, SourcesInListOrderIntoANewFile) {
  // Datasheet files: a start line first; a lone CR and a last line without a
  // line end among them.
  Write(P("b.dat"), "1      B1\r\nB2");
  Write(P("a.dat"), "1      A1\r\nA2\rA3\r\n");
  std::string err;
  ASSERT_TRUE(Combine::CombineFiles({P("b.dat"), P("a.dat"), P("b.dat")}, P("out.dat"), err)) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(Read(P("out.dat")), "1      B1\r\nB2\r\n1      A1\r\nA2\r\nA3\r\n1      B1\r\nB2\r\n");
  EXPECT_EQ(Entries(), 3u);  // no work file left
}

TEST_F(CombineFilesTest, TargetAmongTheSourcesKeepsItsOldContentInItsPlace) {
  Write(P("a.dat"), "1      A\r\n");
  Write(P("t.dat"), "1      T\r\n");
  std::string err;
  ASSERT_TRUE(Combine::CombineFiles({P("a.dat"), P("t.dat")}, P("t.dat"), err)) << err;
  EXPECT_EQ(Read(P("t.dat")), "1      A\r\n1      T\r\n");
}

TEST_F(CombineFilesTest, NoSourcesGiveAnEmptyFile) {
  Write(P("t.dat"), "OLD\r\n");
  std::string err;
  ASSERT_TRUE(Combine::CombineFiles({}, P("t.dat"), err)) << err;
  EXPECT_EQ(Read(P("t.dat")), "");
}

TEST_F(CombineFilesTest, FailureLeavesTheTargetUntouched) {
  Write(P("a.dat"), "1      A\r\n");
  Write(P("t.dat"), "OLD\r\n");
  std::filesystem::create_directory(P("folder.dat"));
  struct Case { std::vector<std::string> sources; };
  const Case cases[] = {
      {{P("a.dat"), P("missing.dat")}},  // a source that does not exist
      {{P("a.dat"), P("folder.dat")}},   // a source that cannot be read
  };
  for (const Case& c : cases) {
    std::string err;
    int errNo = 0;
    EXPECT_FALSE(Combine::CombineFiles(c.sources, P("t.dat"), err, &errNo));
    EXPECT_NE(err, "");
    EXPECT_NE(errNo, 0);
    EXPECT_EQ(Read(P("t.dat")), "OLD\r\n");
    EXPECT_EQ(Entries(), 3u);
  }
  // A target in a folder that does not exist.
  std::string err;
  EXPECT_FALSE(Combine::CombineFiles({P("a.dat")}, P("nowhere/t.dat"), err));
  EXPECT_NE(err, "");
  // A read-only target (owner-write bit clear) is not replaced.
  std::filesystem::permissions(P("t.dat"), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  int errNo = 0;
  EXPECT_FALSE(Combine::CombineFiles({P("a.dat")}, P("t.dat"), err, &errNo));
  EXPECT_NE(err.find("read-only"), std::string::npos) << err;
  EXPECT_NE(errNo, 0);
  EXPECT_EQ(Read(P("t.dat")), "OLD\r\n");
  EXPECT_EQ(Entries(), 3u);
}

// The combined file keeps the permission bits of the file it replaces, and a
// work file left by a crashed run is replaced, never left beside the target.
TEST_F(CombineFilesTest, TargetKeepsItsPermissionsAndNoWorkFileStays) {
  namespace fs = std::filesystem;
  Write(P("a.dat"), "1      A\r\n");
  Write(P("t.dat"), "OLD\r\n");
  fs::permissions(P("t.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Write(P(".t.dat.kn-work"), "left by a crashed run");
  std::string err;
  ASSERT_TRUE(Combine::CombineFiles({P("a.dat")}, P("t.dat"), err)) << err;
  EXPECT_EQ(Read(P("t.dat")), "1      A\r\n");
  EXPECT_EQ(fs::status(P("t.dat")).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), 2u);
}

TEST_F(CombineFilesTest, ALinkedTargetReplacesTheFileItNames) {
  std::filesystem::create_directory(P("real"));
  Write(P("real/t.dat"), "OLD\r\n");
  Write(P("a.dat"), "1      A");
  std::filesystem::create_symlink(P("real/t.dat"), P("link.dat"));
  std::string err;
  ASSERT_TRUE(Combine::CombineFiles({P("a.dat")}, P("link.dat"), err)) << err;
  EXPECT_TRUE(std::filesystem::is_symlink(P("link.dat")));
  EXPECT_EQ(Read(P("real/t.dat")), "1      A\r\n");
}

}  // namespace
