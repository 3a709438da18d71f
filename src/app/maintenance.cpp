// The rules of the maintenance commands (see maintenance.h).
#include "app/maintenance.h"

#include "datasheet/datasheet_store.h"
#include "datasheet/open_file.h"

namespace Maintenance {

// Rows keep the order of indexLines, but lines that are not mark lines give no row, so a row's
// position can differ from its line's.
std::vector<std::string> DeletePickRows(const std::vector<std::string>& indexLines) {
  std::vector<std::string> rows;
  for (const std::string& line : indexLines)
    if (modVornex::IsMarkLine(line)) rows.push_back(modVornex::PickListItem(line));
  return rows;
}

// Whole-number division: 12,345 bytes give 2, and a file under 5,000 bytes gives 0.
long RebuildBarMax(long long fileLength) { return static_cast<long>(fileLength / 5000); }

// The first failed check ends the run with its text in ErrMsg; with empty pids only the file and
// index checks count.
bool IndexMatchesFile(const std::string& datFile, const std::vector<std::string>& pids, std::string& ErrMsg) {
  ErrMsg.clear();
  const OpenFile::FileState dat = OpenFile::StateOf(datFile);
  if (!dat.exists) {
    ErrMsg = modVornex::kDatFileMissing;
    return false;
  }
  if (!OpenFile::IndexIsCurrent(modVornex::IndexLines, modVornex::IndexLinesTime, dat)) {
    ErrMsg = modVornex::kIndexMismatch;
    return false;
  }
  // Each datasheet to be deleted must stand where the index says it does.
  for (const std::string& pid : pids) {
    // The text read is dropped; only err matters, and it starts empty for each PID.
    std::string text, err;
    modVornex::GetDescription(datFile, pid, text, err);
    if (!err.empty()) {
      ErrMsg = err;
      return false;
    }
  }
  return true;
}

// Tests only that the file exists; comparing it with the index is left to IndexMatchesFile. On
// failure count stays 0.
void DeleteDescriptions(const std::string& datFile, const std::vector<std::string>& pids,
                        const std::function<void(std::size_t)>& onChecked, int& count, std::string& ErrMsg,
                        modVornex::Progress* progress) {
  ErrMsg.clear();
  count = 0;
  if (!OpenFile::StateOf(datFile).exists) {
    ErrMsg = modVornex::kDatFileMissing;
    return;
  }
  modVornex::RemoveDescriptions(datFile, pids, ErrMsg, progress, onChecked);
  // Counts the PIDs asked for, so one listed twice counts twice.
  if (ErrMsg.empty()) count = static_cast<int>(pids.size());
}

std::string DeletedMessage(int count) { return " " + std::to_string(count) + " description(s) deleted!"; }

}  // namespace Maintenance
