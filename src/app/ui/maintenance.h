#pragma once
// Core of the maintenance commands of the datasheet file (reindex, compress,
// delete descriptions): the rows of the deletion picker, the PIDs of the
// chosen rows, the check that the index in memory still describes the file,
// the blanking run and the closing texts. No windows.
#include <functional>
#include <string>
#include <vector>

namespace Maintenance {

// One picker row (frmSelectPoints::PickListItem) per mark line of the index,
// in index order (the picker sorts).
std::vector<std::string> DeletePickRows(const std::vector<std::string>& indexLines);

// The PID of a picker row: its last 6 characters without surrounding blanks.
std::string PidOfRow(const std::string& row);

// Length bar maximum of the rebuild step: the file's length integer-divided by 5000.
long RebuildBarMax(long long fileLength);

// True when the index in memory (modVornex::IndexLines) describes the datasheet
// file as it is now, so that blanking the given PIDs is safe: the end line's
// recorded length equals the file's length, and each PID's datasheet passes the
// store's offset check. Nothing is written. ErrMsg tells why not.
bool IndexMatchesFile(const std::string& datFile, const std::vector<std::string>& pids,
                      std::string& ErrMsg);

// Blanks the datasheets of the selected rows (rows[i] chosen when
// selected[i]), in row order. onBlanked(i) is called after row i was blanked.
// count is the number of rows processed. A PID chosen twice (a datasheet file
// may hold two datasheets of one PID, and the index finds the first) is
// blanked once.
// The blanks go into a copy beside the datasheet file (its path followed by
// kDeleteWorkSuffix), which replaces the file in one rename when every chosen
// datasheet was blanked. On the first error (ErrMsg) the copy is removed and
// the datasheet file is as it was: no description was deleted.
inline const std::string kDeleteWorkSuffix = ".kn-delete";
void BlankSelected(const std::string& datFile, const std::vector<std::string>& rows,
                   const std::vector<bool>& selected, const std::function<void(int)>& onBlanked,
                   int& count, std::string& ErrMsg);

// The closing message of a deletion run: " 3 description(s) deleted!".
std::string DeletedMessage(int count);

}  // namespace Maintenance
