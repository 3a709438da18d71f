// The durable writer of the user's files, tested the way SQLite tests its
// journal: each system call the writer makes (create, write, sync, close,
// rename) is made to fail in turn, and the target must then be as it was,
// byte for byte, with its permissions, no work file left, and the failure
// reported; when nothing fails, the target holds the whole new content.
#include "common/user_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/text.h"
#include "core/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using UserFile::Op;

mode_t Mode(const std::string& path) {
  struct stat st{};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

std::size_t Entries(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

// Fails the nth call of op (1-based) with err; every other call runs.
struct Fault {
  Fault(Op op, int nth, int err) {
    UserFile::SetFaultHook([op, nth, err, seen = 0](Op o) mutable {
      if (o != op) return 0;
      return ++seen == nth ? err : 0;
    });
  }
  ~Fault() { UserFile::SetFaultHook(nullptr); }
};

// A new content of several megabytes, written in pieces, so that the writer
// flushes its buffer more than once.
std::string Big() {
  std::string s;
  for (int i = 0; s.size() < 3'500'000; ++i) s += " AB1234  LINE " + std::to_string(i) + " OF A DATASHEET\r\n";
  return s;
}

bool Stream(const std::string& target, const std::string& bytes, std::string& err, int& errNo) {
  UserFile::Writer w;
  bool ok = w.Open(target, err);
  for (std::size_t at = 0; ok && at < bytes.size(); at += 65536) ok = w.Write(std::string_view(bytes).substr(at, 65536), err);
  ok = ok && w.Commit(err);
  errNo = w.ErrorNumber();
  return ok;
}

TEST(UserFile, EachFailingCallLeavesTheTargetAsItWas) {
  testsupport::TempDir dir;
  const std::string target = dir.Write("md.dat", "the surveyor's datasheets\r\n");
  ::chmod(target.c_str(), 0640);
  const std::string big = Big();
  struct Case {
    Op op;
    int nth;
    int err;
    const char* what;
  } cases[] = {
      {Op::Open, 1, EACCES, "the work file cannot be created"},
      {Op::Write, 1, ENOSPC, "the first write: disk full"},
      {Op::Write, 3, EIO, "a later write: I/O error"},
      {Op::Sync, 1, EIO, "the sync"},
      {Op::Close, 1, EDQUOT, "the close (a quota reached on a network file system)"},
      {Op::Rename, 1, EXDEV, "the rename"},
  };
  for (const Case& c : cases) {
    std::string err;
    int errNo = 0;
    {
      Fault f(c.op, c.nth, c.err);
      EXPECT_FALSE(Stream(target, big, err, errNo)) << c.what;
    }
    EXPECT_EQ(testsupport::ReadBytes(target), "the surveyor's datasheets\r\n") << c.what;
    EXPECT_EQ(Mode(target), 0640u) << c.what;
    EXPECT_EQ(Entries(dir.Path), 1u) << c.what;  // no work file left
    EXPECT_EQ(errNo, c.err) << c.what;
    EXPECT_NE(err.find(target), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(std::strerror(c.err)), std::string::npos) << c.what << ": " << err;
  }
  // Nothing failing: the whole new content, the permissions kept.
  std::string err;
  int errNo = 0;
  ASSERT_TRUE(Stream(target, big, err, errNo)) << err;
  EXPECT_EQ(testsupport::ReadBytes(target), big);
  EXPECT_EQ(Mode(target), 0640u);
  EXPECT_EQ(Entries(dir.Path), 1u);
}

TEST(UserFile, WholeTextsNewFilesAndFilesThatNeedNoSync) {
  testsupport::TempDir dir;
  const std::string target = dir.File("new.ndx");
  std::string err;
  ASSERT_TRUE(UserFile::WriteWhole(target, "first\r\n", err, /*sync=*/false)) << err;
  ASSERT_TRUE(UserFile::WriteWhole(target, "second\r\n", err)) << err;
  EXPECT_EQ(testsupport::ReadBytes(target), "second\r\n");
  {
    // Without syncs the writer makes no sync call at all.
    Fault f(Op::Sync, 1, EIO);
    EXPECT_TRUE(UserFile::WriteWhole(target, "third\r\n", err, /*sync=*/false)) << err;
  }
  EXPECT_EQ(testsupport::ReadBytes(target), "third\r\n");
  // A folder that does not exist: nothing is written, and errno tells why.
  const std::string missing = dir.File("no-such-folder/g.dat");
  errno = 0;
  EXPECT_FALSE(UserFile::WriteWhole(missing, "x", err));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_NE(err.find(missing), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(UserFile::WorkPathFor(missing)));
}

TEST(UserFile, ALeftoverOfACrashedRunIsReplacedAndAReadOnlyFileRefused) {
  testsupport::TempDir dir;
  const std::string target = dir.Write("md.dat", "old\r\n");
  const std::string work = UserFile::WorkPathFor(target);
  EXPECT_EQ(work, dir.File(".md.dat.kn-work"));
  dir.Write(".md.dat.kn-work", "half written by a run that crashed");
  std::string err;
  ASSERT_TRUE(UserFile::WriteWhole(target, "new\r\n", err)) << err;
  EXPECT_EQ(testsupport::ReadBytes(target), "new\r\n");
  EXPECT_FALSE(fs::exists(work));

  ::chmod(target.c_str(), 0444);
  EXPECT_TRUE(UserFile::IsReadOnly(target));
  EXPECT_FALSE(UserFile::IsReadOnly(dir.File("none.dat")));
  EXPECT_FALSE(UserFile::WriteWhole(target, "lost\r\n", err));
  EXPECT_NE(err.find("read-only"), std::string::npos) << err;
  EXPECT_EQ(testsupport::ReadBytes(target), "new\r\n");
  EXPECT_FALSE(fs::exists(work));
}

// A target that is a symbolic link: the file it names is replaced, in its own
// folder, and the link stays a link. A failure leaves both as they were.
TEST(UserFile, ALinkedTargetIsReplacedThroughTheLink) {
  testsupport::TempDir dir;
  const std::string real = dir.Write("jobs/real.dat", "old\r\n");
  ::chmod(real.c_str(), 0600);
  fs::create_directories(dir.Path / "desk");
  const std::string link = dir.File("desk/md.dat");
  fs::create_symlink("../jobs/real.dat", link);
  EXPECT_EQ(UserFile::ResolveTarget(link), real);
  std::string err;
  {
    Fault f(Op::Rename, 1, EIO);
    EXPECT_FALSE(UserFile::WriteWhole(link, "lost\r\n", err));
  }
  EXPECT_EQ(testsupport::ReadBytes(real), "old\r\n");
  EXPECT_EQ(Entries(dir.Path / "jobs"), 1u);
  ASSERT_TRUE(UserFile::WriteWhole(link, "new\r\n", err)) << err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(testsupport::ReadBytes(real), "new\r\n");
  EXPECT_EQ(Mode(real), 0600u);
  EXPECT_EQ(Entries(dir.Path / "jobs"), 1u);
  EXPECT_EQ(Entries(dir.Path / "desk"), 1u);
}

// A work file that another library writes by its path (a PDF job).
TEST(UserFile, AWorkFileWrittenByAnotherLibraryIsCommittedOrRemoved) {
  testsupport::TempDir dir;
  const std::string target = dir.Write("out.pdf", "old pdf");
  ::chmod(target.c_str(), 0604);
  for (const bool commit : {false, true}) {
    UserFile::Writer w;
    std::string err;
    ASSERT_TRUE(w.Open(target, err)) << err;
    w.ReleaseHandle();
    dir.Write(".out.pdf.kn-work", "new pdf");
    if (commit) {
      ASSERT_TRUE(w.Commit(err)) << err;
    } else {
      w.Abandon();
    }
    EXPECT_EQ(testsupport::ReadBytes(target), commit ? "new pdf" : "old pdf");
    EXPECT_EQ(Mode(target), 0604u);
    EXPECT_EQ(Entries(dir.Path), 1u);
  }
}

}  // namespace

#include <sys/stat.h>
#include <unistd.h>

#include "core/as_user.h"
#include "core/temp_dir.h"

namespace {

// A file of the user's whose group is one the user is no member of: the
// rewrite cannot give the new file that group, so it has the user's own, and
// the change is listed for the window layer to tell the user. A group the
// user may set is kept without a word.
TEST(UserFileGroup, AGroupThatCannotBeKeptIsListed) {
  testsupport::TempDir dir;
  const std::string own = dir.File("own.dat"), rootGroup = dir.File("rootgroup.dat");
  for (const std::string& f : {own, rootGroup}) {
    dir.Write(f.substr(f.rfind('/') + 1), "old\r\n");
    ::chmod(f.c_str(), 0664);
  }
  if (::geteuid() != 0) GTEST_SKIP() << "not running as root";
  ASSERT_EQ(::chown(dir.Path.c_str(), testsupport::kNobodyUid, testsupport::kNobodyGid), 0);
  ASSERT_EQ(::chown(own.c_str(), testsupport::kNobodyUid, testsupport::kNobodyGid), 0);
  ASSERT_EQ(::chown(rootGroup.c_str(), testsupport::kNobodyUid, 0), 0);
  std::string seen;
  const bool ran = testsupport::RunAsUser(testsupport::kNobodyUid, testsupport::kNobodyGid, [&] {
    std::string out, err;
    UserFile::TakeGroupChanges();
    for (const std::string& f : {own, rootGroup}) {
      UserFile::Writer w;
      const bool ok = w.Open(f, err) && w.Write("new\r\n", err) && w.Commit(err);
      out += (ok ? "ok " : "failed " + err + " ") + std::string(w.GroupChanged() ? "changed" : "kept") + "\x1f";
    }
    for (const UserFile::GroupChange& c : UserFile::TakeGroupChanges()) out += UserFile::GroupChangeText(c) + "\x1f";
    return out;
  }, seen);
  if (!ran) GTEST_SKIP() << seen;
  EXPECT_EQ(seen, "ok kept\x1fok changed\x1f" + UserFile::GroupChangeText({rootGroup, 0, testsupport::kNobodyGid}) +
                      "\x1f");
  EXPECT_NE(UserFile::GroupChangeText({rootGroup, 0, testsupport::kNobodyGid}).find(rootGroup), std::string::npos);
  struct stat st{};
  ASSERT_EQ(::stat(rootGroup.c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, testsupport::kNobodyGid);
  EXPECT_EQ(testsupport::ReadBytes(rootGroup), "new\r\n");
  ::chown(dir.Path.c_str(), 0, 0);
}

}  // namespace

namespace {

// Root rewriting a file of another user's (a surveyor's file fixed by an
// administrator) gives the new file back to that user, with its group.
TEST(UserFileGroup, RootKeepsTheOwnerOfAnotherUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "not running as root";
  testsupport::TempDir dir;
  const std::string f = dir.Write("theirs.dat", "old\r\n");
  ASSERT_EQ(::chown(f.c_str(), testsupport::kNobodyUid, testsupport::kNobodyGid), 0);
  std::string err;
  ASSERT_TRUE(UserFile::WriteWhole(f, "new\r\n", err)) << err;
  struct stat st{};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, testsupport::kNobodyUid);
  EXPECT_EQ(st.st_gid, testsupport::kNobodyGid);
  EXPECT_TRUE(UserFile::TakeGroupChanges().empty());
}

}  // namespace
