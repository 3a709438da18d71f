#include "app/maintenance.h"

#include <filesystem>
#include <system_error>

#include "app/frm_select_points.h"
#include "common/text.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"

namespace Maintenance {

std::vector<std::string> DeletePickRows(const std::vector<std::string>& indexLines) {
  std::vector<std::string> rows;
  for (const std::string& line : indexLines)
    if (modVornex::IsMarkLine(line)) rows.push_back(frmSelectPoints::PickListItem(line));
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
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i >= selected.size() || !selected[i]) continue;
    ++count;
    modVornex::BlankDescription(datFile, PidOfRow(rows[i]), ErrMsg);
    if (!ErrMsg.empty()) return;
    if (onBlanked) onBlanked(static_cast<int>(i));
  }
}

std::string DeletedMessage(int count) { return " " + std::to_string(count) + " description(s) deleted!"; }

}  // namespace Maintenance
