#include "app/ui/maintenance.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "common/text.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"

namespace Maintenance {

std::vector<std::string> DeletePickRows(const std::vector<std::string>& indexLines) {
  std::vector<std::string> rows;
  for (const std::string& line : indexLines)
    if (modVornex::IsMarkLine(line)) rows.push_back(modVornex::PickListItem(line));
  return rows;
}

std::string PidOfRow(const std::string& row) { return Text::Trim(Text::Right(row, 6)); }

long RebuildBarMax(long long fileLength) { return static_cast<long>(fileLength / 5000); }

bool IndexMatchesFile(const std::string& datFile, const std::vector<std::string>& pids,
                      std::string& ErrMsg) {
  ErrMsg.clear();
  std::error_code ec;
  const auto size = std::filesystem::file_size(datFile, ec);
  if (ec) {
    ErrMsg = modVornex::kDatFileMissing;
    return false;
  }
  // The end line is the last element that is not empty (a loaded index ends
  // with an empty element).
  const std::vector<std::string>& lines = modVornex::IndexLines;
  std::size_t k = lines.size();
  while (k > 0 && lines[k - 1].empty()) --k;
  if (k == 0 || modVornex::IsMarkLine(lines[k - 1]) || modVornex::LineOffset(lines[k - 1]) != size) {
    ErrMsg = modVornex::kIndexMismatch;
    return false;
  }
  // Each datasheet to be blanked must stand where the index says it does.
  for (const std::string& pid : pids) {
    std::string text, err;
    modVornex::GetDescription(datFile, pid, text, err);
    if (!err.empty()) {
      ErrMsg = err;
      return false;
    }
  }
  return true;
}

void BlankSelected(const std::string& datFile, const std::vector<std::string>& rows,
                   const std::vector<bool>& selected, const std::function<void(int)>& onBlanked,
                   int& count, std::string& ErrMsg) {
  ErrMsg.clear();
  auto chosen = [&](std::size_t i) { return i < selected.size() && selected[i]; };
  bool any = false;
  for (std::size_t i = 0; i < rows.size() && !any; ++i) any = chosen(i);
  if (!any) return;

  struct stat st{};
  if (::stat(datFile.c_str(), &st) != 0) {
    ErrMsg = modVornex::kDatFileMissing;
    return;
  }
  if (!(st.st_mode & S_IWUSR)) {
    ErrMsg = "The datasheet file " + datFile + " is read-only.";
    return;
  }
  // Several datasheets are blanked one by one: they are blanked in a copy, so
  // that a failure half way leaves the user's file whole. The copy has the
  // same bytes, so the offsets of the index hold for it. Through a symbolic
  // link the copy replaces the file it names (the link stays a link).
  std::error_code ec;
  std::string target = datFile;
  if (std::filesystem::is_symlink(datFile, ec)) {
    const std::filesystem::path real = std::filesystem::canonical(datFile, ec);
    if (!ec) target = real.string();
  }
  const std::string work = target + kDeleteWorkSuffix;
  std::filesystem::remove(work, ec);
  std::filesystem::copy_file(target, work, ec);
  if (ec) {
    ErrMsg = "Unable to copy " + datFile + ": " + ec.message();
    std::filesystem::remove(work, ec);
    return;
  }
  ::chmod(work.c_str(), st.st_mode & 07777);
  auto fail = [&](const std::string& why) {
    ErrMsg = why;
    std::error_code ignored;
    std::filesystem::remove(work, ignored);
  };

  std::set<std::string> blanked;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!chosen(i)) continue;
    ++count;
    const std::string pid = PidOfRow(rows[i]);
    if (blanked.insert(pid).second) {
      std::string err;
      modVornex::BlankDescription(work, pid, err);
      if (!err.empty()) return fail(err);
    }
    if (onBlanked) onBlanked(static_cast<int>(i));
  }

  const int fd = ::open(work.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  const int syncErr = errno;
  if (fd >= 0) ::close(fd);
  if (!synced) return fail("Unable to write " + work + ": " + std::strerror(syncErr));
  if (std::rename(work.c_str(), target.c_str()) != 0)
    return fail("Unable to write to " + datFile + ": " + std::strerror(errno));
}

std::string DeletedMessage(int count) { return " " + std::to_string(count) + " description(s) deleted!"; }

}  // namespace Maintenance
