// The one writer of the user's files (see user_file.h).
#include "common/user_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace UserFile {
namespace {

std::function<int(Op)>& Hook() {
  static std::function<int(Op)> hook;
  return hook;
}

// The error number the hook injects for op, 0 to run the call.
int Injected(Op op) {
  const auto& h = Hook();
  return h ? h(op) : 0;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::size_t kBufferSize = 1 << 20;

std::vector<GroupChange>& GroupChanges() {
  static std::vector<GroupChange> changes;
  return changes;
}

std::string GroupName(unsigned gid) {
  if (const struct group* g = ::getgrgid(static_cast<gid_t>(gid))) return g->gr_name;
  return std::to_string(gid);
}

}  // namespace

std::vector<GroupChange> TakeGroupChanges() {
  std::vector<GroupChange> taken;
  taken.swap(GroupChanges());
  return taken;
}

std::string GroupChangeText(const GroupChange& c) {
  return "The group of " + c.target + " was " + GroupName(c.oldGid) + "; the rewritten file has the group " +
         GroupName(c.newGid) + ", because this user may not give a file the group " + GroupName(c.oldGid) + ".";
}

bool IsReadOnly(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return false;
  if (!(st.st_mode & S_IWUSR)) return true;
  return ::access(path.c_str(), W_OK) != 0;
}

std::string ResolveTarget(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path p(path);
  std::error_code ec;
  for (int depth = 0; depth < 40; ++depth) {
    if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) break;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p.lexically_normal().string();
}

std::string WorkPathFor(const std::string& target) {
  const std::string folder = FolderOf(target);
  return (folder == "/" ? std::string("/") : folder + "/") + "." + NameOf(target) + ".kn-work";
}

Writer::~Writer() { Abandon(); }

bool Writer::Fail(const std::string& what, int errNo, std::string& err) {
  errNo_ = errNo;
  err = what + ": " + std::strerror(errNo);
  Abandon();
  return false;
}

bool Writer::Open(const std::string& target, std::string& err, bool sync) {
  Abandon();
  keepWork_ = false;
  err.clear();
  errNo_ = 0;
  groupChanged_ = false;
  sync_ = sync;
  prepared_ = false;
  target_ = ResolveTarget(target);
  work_ = WorkPathFor(target_);
  if (IsReadOnly(target_)) {
    errNo_ = EACCES;
    err = target_ + " is read-only.";
    return false;
  }
  open_ = true;
  // A leftover of a crashed run is replaced; O_EXCL with O_NOFOLLOW never
  // writes through a link planted in its place.
  ::unlink(work_.c_str());
  int injected = Injected(Op::Open);
  fd_ = injected ? -1 : ::open(work_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    const int e = injected ? injected : errno;
    open_ = false;
    errNo_ = e;
    // The work copy lies beside the file: a folder this user may not write to
    // is the usual cause, and the user is told so in those words.
    if (e == EACCES || e == EPERM || e == EROFS)
      err = "Unable to create a work file to rewrite " + target_ + ": the folder " + FolderOf(target_) +
            " is not writable (" + std::strerror(e) + ").";
    else
      err = "Unable to create a work file beside " + target_ + ": " + std::strerror(e);
    return false;
  }
  buf_.clear();
  buf_.reserve(kBufferSize);
  return true;
}

bool Writer::WriteOut(const char* p, std::size_t left, std::string& err) {
  while (left > 0) {
    const int injected = Injected(Op::Write);
    const ssize_t w = injected ? -1 : ::write(fd_, p, left);
    if (w < 0) {
      const int e = injected ? injected : errno;
      if (e == EINTR) continue;
      return Fail("Unable to write " + target_, e, err);
    }
    p += w;
    left -= static_cast<std::size_t>(w);
  }
  return true;
}

bool Writer::Flush(std::string& err) {
  if (!open_ || fd_ < 0) {
    err = "Unable to write " + target_ + ": the work file is not open.";
    return false;
  }
  if (!WriteOut(buf_.data(), buf_.size(), err)) return false;
  buf_.clear();
  return true;
}

bool Writer::Write(std::string_view bytes, std::string& err) {
  if (!open_ || fd_ < 0) {
    err = "Unable to write " + target_ + ": the work file is not open.";
    return false;
  }
  if (buf_.size() + bytes.size() > kBufferSize) {
    if (!Flush(err)) return false;
    // A block as large as the buffer is written from where it stands.
    if (bytes.size() >= kBufferSize) return WriteOut(bytes.data(), bytes.size(), err);
  }
  buf_.append(bytes.data(), bytes.size());
  return true;
}

void Writer::ReleaseHandle() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool Writer::Prepare(std::string& err) {
  err.clear();
  if (!open_) {
    err = "Unable to write " + target_ + ": the work file is not open.";
    return false;
  }
  if (prepared_) return true;
  if (fd_ >= 0) {
    if (!Flush(err)) return false;
  } else {
    // Written by another library: open it again to sync it and set its mode.
    fd_ = ::open(work_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) return Fail("Unable to write " + target_, errno, err);
  }
  struct stat st{};
  if (::stat(target_.c_str(), &st) == 0) {
    if (::fchmod(fd_, st.st_mode & 07777) != 0) return Fail("Unable to write " + target_, errno, err);
    struct stat mine{};
    // Root rewriting another user's file gives it back to its owner; any other
    // user may not give a file away, and a file such a user could rewrite is
    // theirs to have.
    if (::fstat(fd_, &mine) == 0 && mine.st_uid != st.st_uid && ::geteuid() == 0)
      (void)::fchown(fd_, st.st_uid, static_cast<gid_t>(-1));
    if (::fstat(fd_, &mine) == 0 && mine.st_gid != st.st_gid && ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid) != 0) {
      groupChanged_ = true;
      oldGid_ = st.st_gid;
      newGid_ = mine.st_gid;
    }
  }
  if (sync_) {
    const int injected = Injected(Op::Sync);
    if (injected || ::fsync(fd_) != 0) return Fail("Unable to write " + target_, injected ? injected : errno, err);
  }
  const int fd = fd_;
  fd_ = -1;
  {
    const int injected = Injected(Op::Close);
    const int rc = ::close(fd);
    if (injected || rc != 0) return Fail("Unable to write " + target_, injected ? injected : errno, err);
  }
  prepared_ = true;
  return true;
}

bool Writer::Commit(std::string& err) {
  if (!Prepare(err)) return false;
  {
    const int injected = Injected(Op::Rename);
    if (injected || std::rename(work_.c_str(), target_.c_str()) != 0)
      return Fail("Unable to replace " + target_, injected ? injected : errno, err);
  }
  open_ = false;
  prepared_ = false;
  // A file that can be derived again (written without syncs: the index) is
  // not the user's concern.
  if (groupChanged_ && sync_) GroupChanges().push_back({target_, oldGid_, newGid_});
  if (sync_) {
    // The rename itself reaches the disk with the folder; a folder that cannot
    // be synced (some file systems refuse) still holds the complete new file.
    const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return true;
}

void Writer::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (open_ && !keepWork_) ::unlink(work_.c_str());
  open_ = false;
  prepared_ = false;
  buf_.clear();
}

bool WriteWhole(const std::string& target, std::string_view bytes, std::string& err, bool sync) {
  Writer w;
  if (w.Open(target, err, sync) && w.Write(bytes, err) && w.Commit(err)) return true;
  errno = w.ErrorNumber();
  return false;
}

void SetFaultHook(std::function<int(Op)> hook) { Hook() = std::move(hook); }

}  // namespace UserFile
