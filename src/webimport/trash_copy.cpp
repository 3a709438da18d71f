#include "webimport/trash_copy.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "common/user_file.h"

namespace WebImport {

TrashCopy PutCopyInTrash(const std::string& datFile, Trash& trash) {
  TrashCopy r;
  std::error_code ec;
  if (datFile.empty() || !std::filesystem::exists(datFile, ec)) {
    r.outcome = TrashCopy::Outcome::NoFile;
    return r;
  }
  if (UserFile::IsReadOnly(datFile)) {
    r.outcome = TrashCopy::Outcome::ReadOnly;
    return r;
  }
  auto failed = [&r](std::string err) {
    r.outcome = TrashCopy::Outcome::Failed;
    r.err = std::move(err);
    return r;
  };
  // The writer follows a symbolic link: the file it names is the one copied,
  // trashed and put back, and the link stays. The copy goes in pieces, so a
  // large file is never held whole.
  UserFile::Writer copy;
  std::string err;
  if (!copy.Open(datFile, err)) return failed(err);
  std::ifstream in(copy.TargetPath(), std::ios::binary);
  std::string piece(1 << 20, '\0');
  while (in) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    if (in.gcount() > 0 && !copy.Write(std::string_view(piece.data(), static_cast<std::size_t>(in.gcount())), err))
      return failed(err);
  }
  if (in.bad() || !in.eof()) return failed("Unable to read " + datFile + ".");
  if (!copy.Prepare(err)) return failed(err);
  r.workCopy = copy.WorkPath();
  const auto modified = std::filesystem::last_write_time(copy.TargetPath(), ec);
  const bool timeKnown = !ec;
  // A trash that says no but took the file all the same is taken at its deed:
  // the copy is then the file's only content in place.
  if (!trash.MoveToTrash(copy.TargetPath()) && std::filesystem::exists(copy.TargetPath(), ec)) {
    copy.Abandon();
    r.outcome = TrashCopy::Outcome::Refused;
    return r;
  }
  // From here the copy is the only one in place: it is never removed.
  copy.KeepWorkFile();
  if (!copy.Commit(err)) {
    r.outcome = TrashCopy::Outcome::NotRestored;
    r.err = err;
    return r;
  }
  // The file is the same as before, and so is its time: the index made of
  // it stays current.
  if (timeKnown) std::filesystem::last_write_time(copy.TargetPath(), modified, ec);
  r.outcome = TrashCopy::Outcome::InTrash;
  return r;
}

std::string NotRestoredMessage(const TrashCopy& copy) {
  return "The old datasheet file is in the trash, but its copy could not be put in its place:\r\n" + copy.err +
         "\r\nThe file as it was is kept in " + copy.workCopy + " and in the trash; nothing was updated.";
}

}  // namespace WebImport
