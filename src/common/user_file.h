#pragma once
// The one writer of the user's files: every rewrite of a datasheet file, an
// index, an editor text, a PDF, a report or an export output goes through it.
//
// A rewrite never leaves the target half written. The new bytes go to a work
// file of a fixed name beside the target (".<name>.kn-work" in the target's
// folder, so a crashed run's leftover is replaced by the next run, and no file
// dialog filtering on the target's extension offers it). Every write and the
// close are checked; the work file is synced to disk, given the target's
// permission bits (and its group where this user may set it), and renamed over
// the target in one step; then the folder is synced so the rename survives a
// crash. Run as root, the new file also keeps the target's owner. A target that is a symbolic link is followed: the file it names is
// replaced and the link stays. On any failure the work file is removed, the
// target is byte-identical to what it was, and the error text names the file
// and the system's error text.
//
// Files that can be derived again (the index) may skip both syncs.
//
// Standard library and POSIX only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace UserFile {

// "Read-only" for the program: this user may not write the file (the system's
// access test), or its owner-write bit is clear. Root passes the access test on
// every file, so the owner bit keeps the sense the user sees in a file manager.
// A file that does not exist is not read-only.
bool IsReadOnly(const std::string& path);

// The path a rewrite replaces: a symbolic link resolved to the file it names
// (relative links against the link's folder); any other path unchanged.
std::string ResolveTarget(const std::string& path);

// The work file beside a (resolved) target: "<folder>/.<name>.kn-work".
std::string WorkPathFor(const std::string& target);

// A streaming rewrite of one file. Open, Write as often as needed, Commit.
// Destroying a writer that was not committed removes its work file.
class Writer {
 public:
  Writer() = default;
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Creates the work file beside target (resolved as ResolveTarget does).
  // sync: force the file and its folder to disk at Commit.
  bool Open(const std::string& target, std::string& err, bool sync = true);
  // Appends bytes (buffered; large writes go straight through).
  bool Write(std::string_view bytes, std::string& err);
  // Writes out what is buffered, so that a caller can tell a failure of its
  // writing stage from one of Commit's.
  bool Flush(std::string& err);
  // Flushes, syncs, closes, copies the target's permissions and group, renames
  // the work file over the target and syncs the folder.
  bool Commit(std::string& err);
  // Everything of Commit but the rename: the work file is complete, synced and
  // closed, the target untouched. A later Commit only renames (and syncs the
  // folder), so several files can all be readied before any one is replaced.
  bool Prepare(std::string& err);
  // Removes the work file; the target stays as it was.
  void Abandon();
  // From now on the work file is never removed: a Commit whose rename fails
  // leaves it complete in place, for the caller to name, and so do Abandon
  // and the destructor. For a caller that moves the target away between
  // Prepare and Commit (the copy kept in the trash before a web update).
  void KeepWorkFile() { keepWork_ = true; }

  // For a work file that another library writes by its path (a PDF job): the
  // writer closes its handle after Open, the library writes WorkPath(), and
  // Commit checks, syncs and renames it as it would its own bytes.
  void ReleaseHandle();

  const std::string& WorkPath() const { return work_; }
  const std::string& TargetPath() const { return target_; }
  // After Commit: the target existed with a group that this user could not give
  // the new file (it now has the user's own group); also listed for
  // TakeGroupChanges.
  bool GroupChanged() const { return groupChanged_; }
  // The system's error number of the last failure (0 if none).
  int ErrorNumber() const { return errNo_; }

 private:
  bool Fail(const std::string& what, int errNo, std::string& err);
  // Writes bytes to the work file, every byte (the fault hook asked first).
  bool WriteOut(const char* p, std::size_t n, std::string& err);
  int fd_ = -1;
  bool keepWork_ = false;
  bool sync_ = true;
  bool open_ = false;
  bool prepared_ = false;
  bool groupChanged_ = false;
  unsigned oldGid_ = 0, newGid_ = 0;
  int errNo_ = 0;
  std::string target_, work_, buf_;
};

// Rewrites that could not keep the group of the file they replaced (the file
// had a group that this user is no member of, so the new file has the user's
// own group), in the order they were committed; files written without syncs
// (derived again when needed, like the index) are left out. The window layer takes them
// after a command and tells the user; taking them empties the list.
struct GroupChange {
  std::string target;
  unsigned oldGid = 0, newGid = 0;
};
std::vector<GroupChange> TakeGroupChanges();
// What the user is told of one: the file, the group it had and the one it has.
std::string GroupChangeText(const GroupChange& change);

// The whole new content of target in one call. On failure errno holds the
// system's error number (as ErrorNumber() would).
bool WriteWhole(const std::string& target, std::string_view bytes, std::string& err, bool sync = true);

// Test hook: every system call of the writer asks the hook first; a non-zero
// answer is taken as that call failing with that error number. nullptr (the
// default) lets every call run.
enum class Op { Open, Write, Sync, Close, Rename };
void SetFaultHook(std::function<int(Op)> hook);

}  // namespace UserFile
