#pragma once
// The rules of the maintenance commands of the datasheet file (reindex,
// compress, delete descriptions): the rows of the deletion picker, the check
// that the index in memory still describes the file, the deletion run and the
// closing texts. Standard library only; the commands' windows call these.
#include <functional>
#include <string>
#include <vector>

#include "datasheet/mark_index.h"

namespace Maintenance {

// One picker row (modVornex::PickListItem) per mark line of the index, in
// index order (the picker sorts).
std::vector<std::string> DeletePickRows(const std::vector<std::string>& indexLines);

// Length bar maximum of the rebuild step: the file's length integer-divided by 5000.
long RebuildBarMax(long long fileLength);

// True when the index in memory (modVornex::IndexLines) describes the datasheet
// file as it is now, so that deleting the given PIDs is safe: the index is
// current (OpenFile::CheckIndex), and each PID's datasheet passes the store's
// offset check. Nothing is written. ErrMsg tells why not.
bool IndexMatchesFile(const std::string& datFile, const std::vector<std::string>& pids, std::string& ErrMsg);

// Deletes the datasheets of the chosen PIDs (in picker order; a PID chosen
// twice, as a datasheet file may hold two datasheets of one PID and the index
// finds the first, is deleted once) and compresses the file, in one rewrite
// (modVornex::RemoveDescriptions). onChecked(k) is called once pids[k] is
// known to be deletable; count is the number of PIDs chosen. On an error
// (ErrMsg) the datasheet file is as it was: no description was deleted. The
// caller rebuilds the index on success.
void DeleteDescriptions(const std::string& datFile, const std::vector<std::string>& pids,
                        const std::function<void(std::size_t)>& onChecked, int& count, std::string& ErrMsg,
                        modVornex::Progress* progress = nullptr);

// The closing message of a deletion run: " 3 description(s) deleted!".
std::string DeletedMessage(int count);

}  // namespace Maintenance
