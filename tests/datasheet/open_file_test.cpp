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

#include <random>

#include "common/text.h"
#include "core/datasheet_gen.h"
#include "core/temp_dir.h"
#include "datasheet/datasheet_store.h"

namespace {

using testsupport::Replaced;

// Bytes that the index build and compressing would take for a datasheet file
// without a word, and what the check says of each. The rewrites refuse every
// file the check refuses, and leave it byte for byte as it was.
TEST(DatFileCheck, FilesThatAreNoDatasheetFilesAreRefusedAndLeftAlone) {
  using OpenFile::DatFileKind;
  testsupport::DatasheetGen gen(5);
  const std::string two = gen.Next() + gen.Next();
  const std::string lfOnly = Replaced(two, "\r\n", "\n"), crOnly = Replaced(two, "\r\n", "\r");
  const std::string noise = testsupport::RandomBytes(2 << 20, 7);
  // The opening of a PNG file: its signature holds CR LF and a lone LF.
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20) + noise.substr(0, 4000);
  // The first line end, 1-based, as the message gives it.
  const std::string firstEnd = "the first at byte " + std::to_string(two.find("\r\n") + 1) + ")";
  // A line feed here and there inside the text is stray: compressing removes it.
  std::string strayInText = two;
  strayInText.insert(strayInText.find("DESIGNATION"), "\n");
  // Half the file in LF line ends (a file of another system appended) is not.
  const std::string halfLf = two + Replaced(two, "\r\n", "\n");
  struct Case {
    const char* what;
    std::string bytes;
    DatFileKind want;
    std::string says;
  } cases[] = {
      {"a real datasheet file", two, DatFileKind::Datasheets, ""},
      {"an empty file (File > New)", "", DatFileKind::Empty, ""},
      {"a stray LF on a line of its own (a blanked last datasheet)", two + "\n", DatFileKind::Datasheets, ""},
      {"CR CR LF line ends (converted twice)", Replaced(two, "\r\n", "\r\r\n"),
       DatFileKind::Datasheets, ""},
      {"a PNG picture", png, DatFileKind::NoDatasheet, "No datasheet was found in "},
      {"2 MB of random bytes", noise, DatFileKind::NoDatasheet, "No datasheet was found in "},
      {"a text file", "Meeting notes\r\nBring the level.\r\n", DatFileKind::NoDatasheet, "No datasheet was found in "},
      {"one byte", "1", DatFileKind::NoDatasheet, "No datasheet was found in "},
      {"lines ending in LF alone", lfOnly, DatFileKind::NotCrLf, " end in LF alone ("},
      {"lines ending in CR alone", crOnly, DatFileKind::NotCrLf, " end in CR alone ("},
      {"one stray LF inside a line of text", strayInText, DatFileKind::Datasheets, ""},
      {"half the lines ending in LF alone", halfLf, DatFileKind::NotCrLf, " end in LF alone ("},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    const std::string dat = dir.Write("job.dat", c.bytes);
    std::string err;
    EXPECT_EQ(OpenFile::CheckDatFile(dat, err), c.want) << c.what;
    const bool usable = c.want == DatFileKind::Datasheets || c.want == DatFileKind::Empty;
    EXPECT_EQ(OpenFile::IsOtherFile(dat, err), !usable) << c.what;
    EXPECT_EQ(OpenFile::IsDatasheetFile(dat, err), usable) << c.what;
    if (usable) {
      EXPECT_EQ(err, "") << c.what;
      continue;
    }
    EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(dat), std::string::npos) << c.what << ": the message names the file";
    if (c.want == DatFileKind::NotCrLf) {
      EXPECT_NE(err.find("end their lines with CR LF"), std::string::npos) << err;
      if (c.bytes != halfLf) {
        EXPECT_NE(err.find(firstEnd), std::string::npos) << err;
      }
    }

    // Compress and Delete Descriptions refuse it with the same text.
    std::string compressErr, deleteErr;
    modVornex::CompressDatFile(dat, compressErr);
    EXPECT_EQ(compressErr, err) << c.what;
    modVornex::RemoveDescriptions(dat, {}, deleteErr);
    EXPECT_EQ(deleteErr, err) << c.what;
    EXPECT_EQ(testsupport::ReadBytes(dat), c.bytes) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir.File(".job.dat.kn-work"))) << c.what;
  }
  testsupport::TempDir dir;
  std::string err;
  EXPECT_EQ(OpenFile::CheckDatFile(dir.File("gone.dat"), err), DatFileKind::Unreadable);
  EXPECT_NE(err.find("gone.dat"), std::string::npos);
}

}  // namespace
