#pragma once
// The copy of the datasheet file that the update by latitude, longitude and
// radius leaves in the desktop trash before it changes the file, so that the
// user can go back to the file as it was.
//
// The file's bytes go to a work copy beside it (through the one durable
// writer, so the copy is complete, synced and has the file's permissions
// before anything else happens); then the file itself is moved to the trash,
// where it keeps its name and its place for a restore; then the work copy is
// renamed to the file's path and given the file's modification time back.
// The file is then unchanged in content and time (its index stays current)
// and the trash holds its state before the update.
//
//   - a file that does not exist yet (or none named) is not copied;
//   - a read-only file is left alone: the merge refuses it afterwards;
//   - a copy that cannot be made leaves everything as it was;
//   - a trash that refuses the file: the copy is removed, nothing changed;
//   - a copy that cannot be put back once the file is in the trash stays where
//     it is, and its path is told; the update must not go on then.
//
// Standard library only; the trash is reached through Trash.
#include <string>

namespace WebImport {

class Trash {
 public:
  virtual ~Trash() = default;
  // Moves the file at path to the desktop trash; false when it did not.
  virtual bool MoveToTrash(const std::string& path) = 0;
};

struct TrashCopy {
  enum class Outcome {
    NoFile,       // nothing to copy: the file does not exist yet
    ReadOnly,     // not copied: the file is read-only
    InTrash,      // the trash holds the old file; the file is in place as it was
    Refused,      // the trash did not take the file; nothing changed
    Failed,       // err: the copy could not be made; nothing changed
    NotRestored,  // err: the file is in the trash and its content in workCopy only
  };
  Outcome outcome = Outcome::Failed;
  std::string err;
  std::string workCopy;
};

TrashCopy PutCopyInTrash(const std::string& datFile, Trash& trash);

// The question after Refused (Yes goes on without a backup).
inline const std::string kTrashRefused =
    "The old datasheet file could not be put in the trash.\r\nUpdate it without a backup?";
// The message of NotRestored.
std::string NotRestoredMessage(const TrashCopy& copy);

}  // namespace WebImport
