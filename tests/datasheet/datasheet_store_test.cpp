// Reading, blanking and finding datasheets through the index, and compressing
// the datasheet file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cerrno>
#include <functional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/text.h"
#include "common/user_file.h"
#include "core/datasheet_gen.h"
#include "datasheet/datasheet_store.h"
#include "progress_recorder.h"

namespace fs = std::filesystem;
using namespace modVornex;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kn_store_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    dat_ = (dir_ / "md.dat").string();
    ndx_ = (dir_ / "md.ndx").string();
    IndexLines.clear();
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::string Read(const std::string& path) {
    std::string s;
    Text::ReadFileBytes(path, s);
    return s;
  }
  // Three generated datasheets; their texts in texts_.
  void ThreeSheets() {
    testsupport::DatasheetGen gen(11);
    std::string all;
    for (int i = 0; i < 3; ++i) {
      testsupport::DatasheetFields m;
      texts_.push_back(gen.Next(&m));
      pids_.push_back(m.Pid);
      all += texts_.back();
    }
    Write(dat_, all);
    Index();
  }
  void Index() {
    std::string err;
    ASSERT_TRUE(CreateIndex(dat_, ndx_, err)) << err;
  }

  fs::path dir_;
  std::string dat_, ndx_;
  std::vector<std::string> texts_, pids_;
};

TEST_F(StoreTest, ReadsFirstMiddleAndLastDatasheet) {
  ThreeSheets();
  for (int i = 0; i < 3; ++i) {
    std::string text = "old", err = "old";
    GetDescription(dat_, pids_[i], text, err);
    EXPECT_EQ(err, "");
    // The last datasheet too ends with its CR LF.
    EXPECT_EQ(text, texts_[i]) << i;
  }
}

TEST_F(StoreTest, PidsNotInTheIndex) {
  Write(dat_, testsupport::SizedDatasheet("AB1234", 100) + testsupport::SizedDatasheet("CD5678", 100));
  Index();
  const std::string before = Read(dat_);
  for (const char* pid : {"ZZ9999", "AB12", "AB123", "", "      ", "ab1234"}) {
    std::string text = "keep", err;
    GetDescription(dat_, pid, text, err);
    EXPECT_EQ(err, kPidNotFound) << pid;
    EXPECT_EQ(text, "");
    BlankDescription(dat_, pid, err);
    EXPECT_EQ(err, kPidNotFound) << pid;
    std::string h = "x", v = "x";
    GetOrders(pid, h, v, err);
    EXPECT_EQ(err, kPidNotFoundOrders) << pid;
    EXPECT_EQ(h, " ");
    EXPECT_EQ(v, " ");
  }
  EXPECT_EQ(Read(dat_), before);
}

TEST_F(StoreTest, OrdersComeFromTheIndex) {
  testsupport::DatasheetFields m;
  m.Pid = "AB1234";
  m.HorzOrder = "SECOND";
  m.VertOrder = "THIRD";
  Write(dat_, testsupport::DatasheetText(m));
  Index();
  std::string h, v, err = "x";
  GetOrders("AB1234", h, v, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(h, "2");
  EXPECT_EQ(v, "3");
}

TEST_F(StoreTest, BlankingKeepsTheFileLengthAndEveryOtherOffset) {
  ThreeSheets();
  const std::string before = Read(dat_);
  std::string err = "x";
  BlankDescription(dat_, pids_[1], err);
  EXPECT_EQ(err, "");
  std::string after = Read(dat_);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after, texts_[0] + std::string(texts_[1].size() - 2, ' ') + "\r\n" + texts_[2]);
  std::string text;
  GetDescription(dat_, pids_[2], text, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(text, texts_[2]);
  // The index still lists the blanked datasheet, whose text no longer carries it.
  GetDescription(dat_, pids_[1], text, err);
  EXPECT_EQ(err, kIndexMismatch);

  // The last one, through the file's final line feed: blanks and CR LF.
  BlankDescription(dat_, pids_[2], err);
  EXPECT_EQ(err, "");
  after = Read(dat_);
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(texts_[0].size() + texts_[1].size()), std::string(texts_[2].size() - 2, ' ') + "\r\n");
}

TEST_F(StoreTest, AnIndexThatDoesNotMatchTheFileReadsAndWritesNothing) {
  ThreeSheets();
  const std::vector<std::string> good = IndexLines;
  auto withOffset = [&](std::size_t line, const std::string& nine) {
    IndexLines = good;
    IndexLines[line].replace(134, 9, nine);
  };
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::string err;
  } cases[] = {
      {"offset 0", [&] { withOffset(1, "000000000"); }, kIndexMismatch},
      {"offset off a start line", [&] { withOffset(1, Text::PadLeft(std::to_string(LineOffset(good[1]) + 1), 9)); },
       kIndexMismatch},
      {"offset of another datasheet", [&] { withOffset(1, good[0].substr(134, 9)); }, kIndexMismatch},
      {"extent past the file's end", [&] { withOffset(3, "099999999"); }, kIndexMismatch},
      {"stale end line", [&] {
         IndexLines = good;
         IndexLines[3] = IndexEndLine(LineOffset(good[3]) - 1);
       }, kIndexMismatch},
      {"no end line after the mark", [&] { IndexLines = {good[0], good[1]}; }, kInvalidLength},
      // The extent must end where the next datasheet begins.
      {"next offset inside the next datasheet",
       [&] { withOffset(2, Text::PadLeft(std::to_string(LineOffset(good[2]) + 1), 9)); }, kIndexMismatch},
      {"next offset short of the next datasheet",
       [&] { withOffset(2, Text::PadLeft(std::to_string(LineOffset(good[2]) - 2), 9)); }, kIndexMismatch},
      {"extent over another mark's datasheet", [&] { IndexLines = {good[0], good[1], good[3]}; }, kIndexMismatch},
  };
  const std::string before = Read(dat_);
  for (const Case& c : cases) {
    c.spoil();
    IndexLinesChanged();
    const std::string& pid = pids_[1];
    std::string text = "old", err;
    GetDescription(dat_, pid, text, err);
    EXPECT_EQ(err, c.err) << c.name;
    EXPECT_EQ(text, "") << c.name;
    BlankDescription(dat_, pid, err);
    if (c.err == kIndexMismatch) {
      EXPECT_EQ(err, kIndexMismatch) << c.name;
    }
    EXPECT_EQ(Read(dat_), before) << c.name;
  }
  // A file that was changed after indexing.
  IndexLines = good;
  IndexLinesChanged();
  Write(dat_, "1      extra\r\n" + before);
  std::string text, err;
  GetDescription(dat_, pids_[0], text, err);
  EXPECT_EQ(err, kIndexMismatch);
  EXPECT_NE(err.find("reindex"), std::string::npos);

  fs::remove(dat_);
  GetDescription(dat_, pids_[0], text, err);
  EXPECT_EQ(err, kDatFileMissing);
  EXPECT_EQ(text, "");
}

// A datasheet without a PID line gets no index line: its bytes belong to the
// datasheet before it, which reads and blanks with them.
TEST_F(StoreTest, ADatasheetWithoutPidTravelsWithThePreviousOne) {
  const std::string a = testsupport::SizedDatasheet("AB1234", 300);
  const std::string orphan = "1      Orvanthe Geodetic Agency\r\n CD5678  DESIGNATION -  NO PID LINE\r\n";
  const std::string b = testsupport::SizedDatasheet("EF9012", 200);
  Write(dat_, a + orphan + b);
  Index();
  ASSERT_EQ(IndexLines.size(), 3u);
  std::string text, err;
  GetDescription(dat_, "AB1234", text, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(text, a + orphan);
  BlankDescription(dat_, "AB1234", err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(Read(dat_), std::string(a.size() + orphan.size() - 2, ' ') + "\r\n" + b);
}

TEST_F(StoreTest, BlankingAReadOnlyFileFailsAndChangesNothing) {
  ThreeSheets();
  const std::string before = Read(dat_);
  fs::permissions(dat_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string err;
  BlankDescription(dat_, pids_[0], err);
  EXPECT_NE(err.find("read-only"), std::string::npos) << err;
  EXPECT_EQ(Read(dat_), before);
}

TEST_F(StoreTest, CompressDropsBlankLinesAndTrailingBlanks) {
  const std::string input =
      "1      HEADER   \r\n"
      " AB1234  PID         -  AB1234\r\n"
      "\r\n"
      "      \r\n"
      " AB1234' TEXT WITH\nSTRAY LF   \r\n"
      "   leading kept\r"
      "\ttab line\r\n"
      "last line without end   ";
  Write(dat_, input);
  dstest::RecordingProgress p;
  std::string err = "x";
  CompressDatFile(dat_, err, &p);
  EXPECT_EQ(err, "");
  EXPECT_EQ(Read(dat_),
            "1      HEADER\r\n"
            " AB1234  PID         -  AB1234\r\n"
            " AB1234' TEXT WITHSTRAY LF\r\n"
            "   leading kept\r\n"
            "\ttab line\r\n"
            "last line without end\r\n");
  EXPECT_TRUE(p.shown.empty());  // small file: no dialog
  EXPECT_TRUE(p.messages.empty());
  EXPECT_FALSE(fs::exists(UserFile::WorkPathFor(dat_)));
}

// The file is read, and passed on in runs of unchanged lines, in blocks of
// 1 MiB: a block that ends anywhere in lines of every kind gives what the
// line rules give for the whole text at once.
TEST_F(StoreTest, CompressGivesTheSameWhereverABlockEnds) {
  auto compressed = [](const std::string& in) {  // the line rules, byte by byte
    std::string out, line;
    auto end = [&] {
      std::erase(line, '\n');
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) out += line + "\r\n";
      line.clear();
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
      if (in[i] != '\r') {
        line += in[i];
        continue;
      }
      end();
      if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
    }
    end();
    return out;
  };
  const std::string lines = " AB0001  KEPT\r\n AB0001  TRAIL   \r\n\r\n   \r\n AB0001  ST\nRAY\r AB0001  CR\r\r\n" +
                            std::string(" AB0001  LF\n\r\n1      START\r\n");
  for (std::size_t shift = 0; shift <= lines.size(); ++shift) {
    const std::string input = testsupport::SizedDatasheet("AB0001", (1u << 20) - shift) + lines + " AB0001  END  ";
    Write(dat_, input);
    std::string err;
    CompressDatFile(dat_, err);
    ASSERT_EQ(err, "");
    ASSERT_EQ(Read(dat_), compressed(input)) << "the block ends " << shift << " bytes into the lines";
  }
}

// A large file is compressed in pieces that begin after a CR LF, not where a
// datasheet taken out removes one of its bytes: numbers of pieces whose
// boundaries fall on lines of every kind and at the edges of the datasheets
// taken out give the file one piece gives, with and without datasheets taken
// out and texts appended.
TEST_F(StoreTest, CompressInPiecesGivesTheSameFile) {
  testsupport::DatasheetGen gen(31);
  std::string input;
  for (int i = 0; i < 30; ++i) {
    testsupport::DatasheetFields m;
    input += gen.Next(&m);
    pids_.push_back(m.Pid);
    input += std::vector<std::string>{"", " " + m.Pid + "  TRAIL   \r\n\r\n   \r\n", " " + m.Pid + "  ST\nRAY\r\r\n",
                                      " " + m.Pid + "  CR\r"}[i % 4];
  }
  input += " " + pids_.back() + "  LAST   ";
  const std::vector<std::string> out = {pids_[0], pids_[1], pids_[5], pids_[6], pids_[17], pids_[29]};
  const std::string added = gen.Next() + " ADDED   \r\n\r\n";
  struct Run {
    const char* what;
    std::function<void(std::string&)> run;
  } runs[] = {
      {"compress", [&](std::string& err) {
         dstest::RecordingProgress p;
         CompressDatFile(dat_, err, &p);
         EXPECT_EQ(p.value, static_cast<long>(input.size() / 8000));  // one per 100 lines, up to its maximum
         EXPECT_FALSE(p.movedElsewhere);
       }},
      {"remove", [&](std::string& err) { RemoveDescriptions(dat_, out, err); }},
      {"replace", [&](std::string& err) { ReplaceDescriptions(dat_, out, added, err); }},
  };
  for (const Run& r : runs) {
    std::string want;
    for (unsigned pieces : {1u, 2u, 3u, 7u, 16u, 29u, 48u}) {
      Write(dat_, input);
      Index();
      SetCompressPieces(pieces);
      std::string err;
      r.run(err);
      SetCompressPieces(0);
      ASSERT_EQ(err, "") << r.what << ", " << pieces << " pieces";
      if (pieces == 1) want = Read(dat_);
      else ASSERT_EQ(Read(dat_), want) << r.what << ", " << pieces << " pieces";
    }
  }
}

// The compressed file keeps the original's permissions, and a datasheet file
// reached through a symbolic link is compressed where it lies.
TEST_F(StoreTest, CompressKeepsPermissionsAndLinks) {
  const std::string real = (dir_ / "real.dat").string();
  Write(real, "1      HEAD\r\n\r\n AB1234 TEXT  \r\n");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real.dat", dat_);
  std::string err;
  CompressDatFile(dat_, err);
  EXPECT_EQ(err, "");
  EXPECT_TRUE(fs::is_symlink(dat_));
  EXPECT_EQ(Read(real), "1      HEAD\r\n AB1234 TEXT\r\n");
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(fs::exists(UserFile::WorkPathFor(real)));
}

TEST_F(StoreTest, BlankCompressReindexMovesLaterOffsets) {
  ThreeSheets();
  const std::uint64_t third = LineOffset(IndexLines[2]);
  std::string err;
  BlankDescription(dat_, pids_[1], err);
  ASSERT_EQ(err, "");
  CompressDatFile(dat_, err);
  ASSERT_EQ(err, "");
  Index();
  ASSERT_EQ(IndexLines.size(), 3u);
  EXPECT_EQ(IndexLines[1].substr(0, 6), pids_[2]);
  EXPECT_LT(LineOffset(IndexLines[1]), third);
  std::string text;
  GetDescription(dat_, pids_[2], text, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(text.substr(0, 7), "1      ");
}

TEST_F(StoreTest, CompressShowsTheDialogAboveEightThousandBytes) {
  struct Case {
    std::size_t size;
    bool shown;
  } cases[] = {{8000, false}, {8001, true}, {80000, true}};
  for (const Case& c : cases) {
    Write(dat_, testsupport::SizedDatasheet("AB1234", c.size));
    dstest::RecordingProgress p;
    std::string err;
    CompressDatFile(dat_, err, &p);
    EXPECT_EQ(err, "");
    ASSERT_EQ(p.shown.size(), c.shown ? 1u : 0u) << c.size;
    if (c.shown) {
      EXPECT_EQ(p.shown[0].caption, "Compress VORNEX file");
      EXPECT_EQ(p.shown[0].mainLine, "Compressing File");
      EXPECT_EQ(p.shown[0].infoLine, "Please wait...");
      EXPECT_EQ(p.shown[0].maximum, static_cast<long>(c.size / 8000));
      EXPECT_LE(p.value, p.shown[0].maximum);
    }
    EXPECT_GE(p.hides, 1);
  }
}

// Delete Descriptions in one rewrite: what blanking and compressing would give.
TEST_F(StoreTest, RemoveDescriptionsTakesTheDatasheetsOutAndCompressesInOneRewrite) {
  ThreeSheets();
  const std::string before = Read(dat_);
  std::vector<std::size_t> checked;
  std::string err = "x";
  RemoveDescriptions(dat_, {pids_[2], pids_[0], pids_[2]}, err, nullptr, [&](std::size_t k) { checked.push_back(k); });
  EXPECT_EQ(err, "");
  EXPECT_EQ(checked, (std::vector<std::size_t>{0, 1, 2}));  // a PID given twice is taken once
  const std::string removed = Read(dat_);
  EXPECT_EQ(removed.find(" " + pids_[0] + " "), std::string::npos);
  EXPECT_EQ(removed.find(" " + pids_[2] + " "), std::string::npos);
  EXPECT_EQ(removed.rfind("1      ", 0), 0u);
  EXPECT_FALSE(fs::exists(UserFile::WorkPathFor(dat_)));

  // The same as blanking both and compressing.
  Write(dat_, before);
  Index();
  BlankDescription(dat_, pids_[0], err);
  ASSERT_EQ(err, "");
  BlankDescription(dat_, pids_[2], err);
  ASSERT_EQ(err, "");
  CompressDatFile(dat_, err);
  ASSERT_EQ(err, "");
  EXPECT_EQ(Read(dat_), removed);

  // Nothing chosen: the file is compressed.
  Write(dat_, before);
  CompressDatFile(dat_, err);
  const std::string compressed = Read(dat_);
  Write(dat_, before);
  Index();
  RemoveDescriptions(dat_, {}, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(Read(dat_), compressed);
}

// A web update in one rewrite: the arrived marks' old datasheets out, new
// texts appended, all compressed; a PID new to the file is passed over, and a
// file named but not yet created is created.
TEST_F(StoreTest, ReplaceDescriptionsTakesOldDatasheetsOutAndAppendsInOneRewrite) {
  ThreeSheets();
  const std::string before = Read(dat_);
  testsupport::DatasheetGen gen(12);
  const std::string added = gen.Next() + "trailing blanks   \r\n";
  std::string err = "x";
  ReplaceDescriptions(dat_, {pids_[2], "ZZ9999", pids_[0]}, added, err);
  EXPECT_EQ(err, "");
  const std::string replaced = Read(dat_);
  // The same as blanking both, appending and compressing.
  Write(dat_, before);
  Index();
  BlankDescription(dat_, pids_[0], err);
  BlankDescription(dat_, pids_[2], err);
  ASSERT_EQ(err, "");
  std::ofstream(dat_, std::ios::binary | std::ios::app) << added;
  CompressDatFile(dat_, err);
  ASSERT_EQ(err, "");
  EXPECT_EQ(Read(dat_), replaced);

  const std::string fresh = (dir_ / "new.dat").string();
  IndexLines.clear();
  ReplaceDescriptions(fresh, {"AB1234"}, added, err);
  EXPECT_EQ(err, "");
  Write(dat_, added);  // what compressing the new texts alone gives
  CompressDatFile(dat_, err);
  EXPECT_EQ(Read(fresh), Read(dat_));

  // A failing rewrite leaves the file as it was.
  Write(dat_, before);
  Index();
  UserFile::SetFaultHook([](UserFile::Op op) { return op == UserFile::Op::Rename ? EIO : 0; });
  ReplaceDescriptions(dat_, {pids_[1]}, added, err);
  UserFile::SetFaultHook(nullptr);
  EXPECT_EQ(err.rfind(kCompressReplace + "\r\n", 0), 0u) << err;
  EXPECT_EQ(Read(dat_), before);
}

TEST_F(StoreTest, RemoveDescriptionsThatFailsChangesNothing) {
  ThreeSheets();
  const std::string before = Read(dat_);
  struct Case {
    const char* name;
    std::vector<std::string> pids;
    UserFile::Op failing;
    std::string err;  // the start of the error text
  } cases[] = {
      {"a PID not in the index", {pids_[0], "ZZ9999"}, UserFile::Op::Open, kPidNotFound},
      {"the work file cannot be created", {pids_[1]}, UserFile::Op::Open, kCompressOpenWrite + "\r\n"},
      {"a write fails", {pids_[1]}, UserFile::Op::Write, kCompressOpenWrite + "\r\n"},
      {"the sync fails", {pids_[1]}, UserFile::Op::Sync, kCompressReplace + "\r\n"},
      {"the rename fails", {pids_[1]}, UserFile::Op::Rename, kCompressReplace + "\r\n"},
  };
  for (const Case& c : cases) {
    UserFile::SetFaultHook([&c](UserFile::Op op) { return op == c.failing && c.err != kPidNotFound ? EIO : 0; });
    std::string err;
    RemoveDescriptions(dat_, c.pids, err);
    UserFile::SetFaultHook(nullptr);
    EXPECT_EQ(err.rfind(c.err, 0), 0u) << c.name << ": " << err;
    EXPECT_EQ(Read(dat_), before) << c.name;
    EXPECT_FALSE(fs::exists(UserFile::WorkPathFor(dat_))) << c.name;
  }
  // A file changed to the same length after indexing (blanked by another run)
  // is not read through the old index.
  Write(dat_, std::string(texts_[0].size() - 2, ' ') + "\r\n" + texts_[1] + texts_[2]);
  IndexLinesTime -= 60'000'000'000LL;  // the index a minute older than the file
  std::string err;
  RemoveDescriptions(dat_, {pids_[1]}, err);
  EXPECT_EQ(err, kIndexMismatch);
}

// A compress that fails leaves the datasheet file byte-identical and no work file.
TEST_F(StoreTest, FailedCompressLeavesTheOriginal) {
  testsupport::DatasheetGen gen(2);
  gen.WriteFile(dat_, 5);
  const std::string original = Read(dat_) + "\r\n   \r\n";  // something to compress away
  struct Case {
    const char* name;
    std::function<void()> arrange, undo;
    std::string stage;
  } cases[] = {
      {"work file cannot be created",
       [&] {
         // A directory where the work file would go (the folder may be
         // writable for root whatever its mode).
         fs::create_directory(UserFile::WorkPathFor(dat_));
         fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
       },
       [&] {
         fs::permissions(dir_, fs::perms::owner_all);
         fs::remove(UserFile::WorkPathFor(dat_));
       },
       kCompressOpenWrite},
      {"write error",
       [&] {
         ::signal(SIGXFSZ, SIG_IGN);
         rlimit lim{};
         ::getrlimit(RLIMIT_FSIZE, &lim);
         lim.rlim_cur = 4000;  // the copy cannot grow past this
         ::setrlimit(RLIMIT_FSIZE, &lim);
       },
       [&] {
         rlimit lim{};
         ::getrlimit(RLIMIT_FSIZE, &lim);
         lim.rlim_cur = lim.rlim_max;
         ::setrlimit(RLIMIT_FSIZE, &lim);
       },
       kCompressOpenWrite},
      {"read-only datasheet file",
       [&] { fs::permissions(dat_, fs::perms::owner_read | fs::perms::group_read); },
       [&] { fs::permissions(dat_, fs::perms::owner_read | fs::perms::owner_write); }, kCompressReplace},
      {"missing datasheet file", [&] { fs::rename(dat_, dat_ + ".away"); }, [&] { fs::rename(dat_ + ".away", dat_); },
       kCompressOpenRead},
  };
  for (const Case& c : cases) {
    Write(dat_, original);
    c.arrange();
    dstest::RecordingProgress p;
    std::string err;
    CompressDatFile(dat_, err, &p);
    c.undo();
    EXPECT_EQ(err, c.stage) << c.name;
    EXPECT_EQ(Read(dat_), original) << c.name;
    EXPECT_FALSE(fs::exists(UserFile::WorkPathFor(dat_))) << c.name;
    ASSERT_EQ(p.messages.size(), 1u) << c.name;
    EXPECT_EQ(p.messages[0].title, "Kormanet");
    EXPECT_FALSE(p.messages[0].critical);
    EXPECT_EQ(p.messages[0].text.rfind(c.stage + "\r\n", 0), 0u) << p.messages[0].text;
    EXPECT_GT(p.messages[0].text.size(), c.stage.size() + 2);
  }
}

}  // namespace

#include <sys/types.h>

#include "core/as_user.h"
#include "core/temp_dir.h"

namespace {

// A datasheet file of root's, mode 644, in a folder everyone may write to: a
// user without write access to the file may open it, but Compress, Delete
// Descriptions and every other rewrite refuse it as read-only. Without the
// access test the rename would replace root's file with one of the user's.
TEST(ReadOnlyToThisUser, AnotherUsersFileIsNotRewritten) {
  testsupport::TempDir dir;
  fs::permissions(dir.Path, fs::perms::all);
  testsupport::DatasheetGen gen(4);
  std::vector<testsupport::DatasheetFields> marks;
  const std::string dat = dir.File("root.dat");
  marks = gen.WriteFile(dat, 3);
  {
    std::ofstream(dat, std::ios::binary | std::ios::app) << "   \r\n\r\n";  // something to compress away
  }
  fs::permissions(dat, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read);
  std::string err;
  ASSERT_TRUE(CreateIndex(dat, dir.File("root.ndx"), err)) << err;
  const std::string before = testsupport::ReadBytes(dat);

  std::string seen;
  const bool ran = testsupport::RunAsUser(testsupport::kNobodyUid, testsupport::kNobodyGid, [&] {
    // One answer per step, each ended by a unit separator.
    std::string out = UserFile::IsReadOnly(dat) ? "read-only\x1f" : "writable\x1f";
    std::string e;
    dstest::RecordingProgress shown;
    CompressDatFile(dat, e, &shown);
    out += "compress: " + e + (shown.messages.empty() ? "" : " / " + shown.messages[0].text) + "\x1f";
    RemoveDescriptions(dat, {marks[1].Pid}, e);
    out += "delete: " + e + "\x1f";
    BlankDescription(dat, marks[1].Pid, e);
    out += "blank: " + e + "\x1f";
    UserFile::WriteWhole(dat, "edited\r\n", e);
    out += "write: " + e + "\x1f";
    return out;
  }, seen);
  if (!ran) GTEST_SKIP() << seen;
  EXPECT_EQ(seen.rfind("read-only\x1f", 0), 0u) << seen;
  for (const char* step : {"compress: ", "delete: ", "blank: ", "write: "}) {
    const std::size_t at = seen.find(step);
    ASSERT_NE(at, std::string::npos) << step;
    const std::string said = seen.substr(at, seen.find('\x1f', at) - at);
    EXPECT_NE(said.find(dat + " is read-only."), std::string::npos) << said;
  }
  EXPECT_EQ(testsupport::ReadBytes(dat), before);
  struct stat st{};
  ASSERT_EQ(::stat(dat.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_FALSE(fs::exists(UserFile::WorkPathFor(dat)));
}

}  // namespace

namespace {

// A datasheet whose PID line was cut short ("AB12" where its other lines carry
// "AB1234"): the index build takes the PID line's value, and so must the
// offset check, or the datasheet can be neither read nor deleted, even after
// a reindex.
TEST(PidLine, ACutPidLineIsReadAndDeletedByTheIndexedPid) {
  testsupport::TempDir dir;
  testsupport::DatasheetGen gen(8);
  testsupport::DatasheetFields m;
  const std::string before = gen.Next(), after = gen.Next();
  std::string cut = gen.Next(&m);
  const std::string full = "PID         -  " + m.Pid;
  const std::size_t at = cut.find(full);
  ASSERT_NE(at, std::string::npos);
  cut.replace(at, full.size(), "PID         -  " + m.Pid.substr(0, 4));
  const std::string dat = dir.Write("md.dat", before + cut + after);
  std::string err;
  ASSERT_TRUE(CreateIndex(dat, dir.File("md.ndx"), err)) << err;
  const std::string indexed = m.Pid.substr(0, 4);
  ASSERT_GE(FindPid(indexed), 0);
  std::string text;
  GetDescription(dat, indexed, text, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(text, cut);
  RemoveDescriptions(dat, {indexed}, err);
  EXPECT_EQ(err, "");
  // What compressing the other two gives (trailing blanks go).
  const std::string rest = dir.Write("rest.dat", before + after);
  CompressDatFile(rest, err);
  EXPECT_TRUE(testsupport::ReadBytes(dat) == testsupport::ReadBytes(rest));
}

}  // namespace

#include "datasheet/datasheet_parser.h"
#include "parser_test_util.h"

namespace {

// The last datasheet of a file read by PID ends with its CR LF like every
// other: its description text, parsed, ends in the text and not in a stray CR,
// and a text joined after it (the picked marks of a view or an export, in
// picker order) begins on a line of its own.
TEST(LastDatasheet, ReadWithItsLineEndAndParsedWithoutAStrayCr) {
  testsupport::TempDir dir;
  testsupport::DatasheetGen gen(21);
  testsupport::DatasheetFields first, last;
  const std::string a = gen.Next(&first), b = gen.Next(&last);
  const std::string dat = dir.Write("md.dat", a + b);
  std::string err;
  ASSERT_TRUE(CreateIndex(dat, dir.File("md.ndx"), err)) << err;
  std::string lastText, firstText;
  GetDescription(dat, last.Pid, lastText, err);
  ASSERT_EQ(err, "");
  GetDescription(dat, first.Pid, firstText, err);
  ASSERT_EQ(err, "");
  EXPECT_EQ(lastText, b);

  const std::vector<std::string> lines = Text::SplitCrLf(lastText);
  parsertest::UseShippedSupport();
  WriteDesc::ClearDescRecord();
  WriteDesc::ParseDatasheet(last.Pid, lines, 1, true, true, true, err);
  ASSERT_EQ(err, "");
  const std::string desc = WriteDesc::CurDesc.DescText.rtrim();
  ASSERT_FALSE(desc.empty());
  // Paragraphs are kept apart by CR LF; a CR alone is the stray one.
  for (std::size_t at = desc.find('\r'); at != std::string::npos; at = desc.find('\r', at + 1))
    EXPECT_TRUE(at + 1 < desc.size() && desc[at + 1] == '\n') << "a CR alone at " << at << " of " << desc.size();

  std::vector<long> starts;
  std::vector<std::string> pids;
  long count = 0;
  WriteDesc::IndexDatasheets(Text::SplitCrLf(lastText + firstText), starts, pids, count);
  EXPECT_EQ(count, 2);
}

}  // namespace

namespace {

// The user may write the datasheet file but not its folder, where the work
// copy goes: compressing fails with a message that names the folder and says
// it is not writable, and the file stays as it was.
TEST(ReadOnlyToThisUser, AFolderThatCannotBeWrittenIsNamed) {
  testsupport::TempDir dir;
  testsupport::DatasheetGen gen(6);
  const std::string dat = dir.File("mine.dat");
  gen.WriteFile(dat, 2);
  { std::ofstream(dat, std::ios::binary | std::ios::app) << "   \r\n"; }
  const std::string before = testsupport::ReadBytes(dat);
  if (::geteuid() != 0) GTEST_SKIP() << "not running as root";
  ASSERT_EQ(::chown(dat.c_str(), testsupport::kNobodyUid, testsupport::kNobodyGid), 0);
  fs::permissions(dir.Path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  std::string seen;
  const bool ran = testsupport::RunAsUser(testsupport::kNobodyUid, testsupport::kNobodyGid, [&] {
    std::string e;
    dstest::RecordingProgress shown;
    CompressDatFile(dat, e, &shown);
    return e + "\x1f" + (shown.messages.empty() ? std::string() : shown.messages[0].text);
  }, seen);
  if (!ran) GTEST_SKIP() << seen;
  EXPECT_EQ(seen.substr(0, seen.find('\x1f')), kCompressOpenWrite);
  const std::string message = seen.substr(seen.find('\x1f') + 1);
  EXPECT_EQ(message.rfind(kCompressOpenWrite + "\r\n", 0), 0u) << message;
  EXPECT_NE(message.find("the folder " + dir.Path.string() + " is not writable"), std::string::npos) << message;
  EXPECT_EQ(message.find("product directory"), std::string::npos) << message;
  EXPECT_EQ(testsupport::ReadBytes(dat), before);
}

}  // namespace
