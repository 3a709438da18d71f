// The copy of the datasheet file put in the trash before an update by
// latitude, longitude and radius, against a trash folder of the test's own
// (the desktop trash itself is tried by the window test of the command).
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>

#include "common/user_file.h"
#include "core/temp_dir.h"
#include "webimport/trash_copy.h"

using namespace WebImport;
using testsupport::ReadBytes;
namespace fs = std::filesystem;

namespace {

// Checks that PutCopyInTrash leaves the old contents both in the trash and at the file's own path.
// The order of steps shows in the outcomes: a work copy is written first, then the file itself is
// handed to the trash, then the work copy is renamed into its place. A failure before the
// hand-over therefore leaves the trash unasked, and one after it leaves the work copy as the file
// to recover from. The tests steer this with a trash that can refuse and with the fault hook of
// UserFile.
const std::string kOld = "1      old datasheet\r\n AB0001  PID         -  AB0001\r\n";

// Moves files into a folder, or refuses.
struct FolderTrash : Trash {
  fs::path folder;
  bool refuse = false;
  // Takes the file and still returns false, so a caller that goes by the answer alone would leave
  // nothing at the old path.
  bool moveAndSayNo = false;
  std::vector<std::string> asked;
  bool MoveToTrash(const std::string& path) override {
    asked.push_back(path);
    if (refuse) return false;
    fs::create_directories(folder);
    fs::rename(path, folder / fs::path(path).filename());
    return !moveAndSayNo;
  }
};

struct Files {
  testsupport::TempDir dir;
  FolderTrash trash;
  std::string dat;
  // The trash lies in the same temporary directory as the file, so a plain rename can move it
  // there. The folder is made only when the first file arrives.
  Files() {
    trash.folder = dir.Path / "trash";
    dat = dir.Write("jobs/md.dat", kOld);
  }
  // The hook is set through a static call and would outlive the test; clearing it here also covers
  // a test that an ASSERT ends early.
  ~Files() { UserFile::SetFaultHook(nullptr); }
  std::string Trashed() const { return ReadBytes((trash.folder / "md.dat").string()); }
  bool WorkFileLeft() const { return fs::exists(UserFile::WorkPathFor(dat)); }
};

}  // namespace

TEST(TrashCopy, TheTrashHoldsTheOldFileAndTheFileStaysAsItWas) {
  Files f;
  ::chmod(f.dat.c_str(), 0640);
  // Thirty hours back, so that a copy stamped with the time of the test could not match by chance.
  const auto modified = fs::last_write_time(f.dat) - std::chrono::hours(30);
  fs::last_write_time(f.dat, modified);
  const TrashCopy r = PutCopyInTrash(f.dat, f.trash);
  EXPECT_EQ(r.outcome, TrashCopy::Outcome::InTrash);
  EXPECT_EQ(f.trash.asked, std::vector<std::string>{f.dat});
  EXPECT_EQ(f.Trashed(), kOld);
  EXPECT_EQ(ReadBytes(f.dat), kOld);
  EXPECT_EQ(fs::status(f.dat).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write |
                                                                  fs::perms::group_read);
  EXPECT_EQ(fs::last_write_time(f.dat), modified);
  EXPECT_FALSE(f.WorkFileLeft());

  // A file of several pieces arrives whole.
  Files big;
  std::string bytes;
  // Grows to at least 2,621,440 bytes (5 MiB halved). The running number makes the repeats differ,
  // so pieces lost or swapped would show in the comparison.
  for (int i = 0; bytes.size() < (5u << 20) / 2; ++i) bytes += kOld + std::to_string(i) + "\r\n";
  big.dir.Write("jobs/md.dat", bytes);
  EXPECT_EQ(PutCopyInTrash(big.dat, big.trash).outcome, TrashCopy::Outcome::InTrash);
  EXPECT_EQ(big.Trashed(), bytes);
  EXPECT_EQ(ReadBytes(big.dat), bytes);

  // A trash that says no after it took the file: the copy is put in place.
  Files g;
  g.trash.moveAndSayNo = true;
  EXPECT_EQ(PutCopyInTrash(g.dat, g.trash).outcome, TrashCopy::Outcome::InTrash);
  EXPECT_EQ(g.Trashed(), kOld);
  EXPECT_EQ(ReadBytes(g.dat), kOld);
}

TEST(TrashCopy, ALinkStaysAndTheFileItNamesGoesToTheTrash) {
  Files f;
  const std::string link = f.dir.File("jobs/current.dat");
  // The target is relative and resolves against the link's own folder, jobs.
  fs::create_symlink("md.dat", link);
  EXPECT_EQ(PutCopyInTrash(link, f.trash).outcome, TrashCopy::Outcome::InTrash);
  EXPECT_EQ(f.Trashed(), kOld);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(link), kOld);
}

TEST(TrashCopy, NothingIsCopiedOrChangedWhenItCannotOrNeedNotBe) {
  {
    Files f;
    EXPECT_EQ(PutCopyInTrash(f.dir.File("jobs/new.dat"), f.trash).outcome, TrashCopy::Outcome::NoFile);
    EXPECT_EQ(PutCopyInTrash("", f.trash).outcome, TrashCopy::Outcome::NoFile);
    ::chmod(f.dat.c_str(), 0444);
    EXPECT_EQ(PutCopyInTrash(f.dat, f.trash).outcome, TrashCopy::Outcome::ReadOnly);
    EXPECT_TRUE(f.trash.asked.empty());
  }
  {
    Files f;
    f.trash.refuse = true;
    EXPECT_EQ(PutCopyInTrash(f.dat, f.trash).outcome, TrashCopy::Outcome::Refused);
    EXPECT_EQ(ReadBytes(f.dat), kOld);
    EXPECT_FALSE(f.WorkFileLeft());
  }
  // The copy fails while it is written or synced: the trash is never asked.
  for (UserFile::Op failing : {UserFile::Op::Open, UserFile::Op::Write, UserFile::Op::Sync, UserFile::Op::Close}) {
    Files f;
    // A hook that returns 0 lets the operation go on; an errno value makes it fail with that
    // error.
    UserFile::SetFaultHook([failing](UserFile::Op op) { return op == failing ? ENOSPC : 0; });
    const TrashCopy r = PutCopyInTrash(f.dat, f.trash);
    EXPECT_EQ(r.outcome, TrashCopy::Outcome::Failed);
    EXPECT_NE(r.err.find(f.dat), std::string::npos) << r.err;
    EXPECT_TRUE(f.trash.asked.empty());
    EXPECT_EQ(ReadBytes(f.dat), kOld);
    EXPECT_FALSE(f.WorkFileLeft());
  }
}

TEST(TrashCopy, ACopyThatCannotBePutBackStaysAndIsNamed) {
  Files f;
  // The test trash renames through std::filesystem and not through UserFile, so the move to the
  // trash still works and just the putting back fails.
  UserFile::SetFaultHook([](UserFile::Op op) { return op == UserFile::Op::Rename ? EIO : 0; });
  const TrashCopy r = PutCopyInTrash(f.dat, f.trash);
  UserFile::SetFaultHook(nullptr);
  ASSERT_EQ(r.outcome, TrashCopy::Outcome::NotRestored);
  EXPECT_EQ(r.workCopy, UserFile::WorkPathFor(f.dat));
  EXPECT_EQ(ReadBytes(r.workCopy), kOld);
  EXPECT_EQ(f.Trashed(), kOld);
  EXPECT_FALSE(fs::exists(f.dat));
  const std::string message = NotRestoredMessage(r);
  EXPECT_NE(message.find(r.workCopy), std::string::npos) << message;
  EXPECT_NE(message.find(r.err), std::string::npos) << message;
}
