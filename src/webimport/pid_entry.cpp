/*
 * Turns the typed text into unique PIDs in typing order, or into one error text and no PIDs.
 */
#include "webimport/pid_entry.h"

#include <set>

#include "common/text.h"
#include "datasheet/datasheet_parser.h"
#include "webimport/station_list.h"

namespace WebImport {

PidList ReadPidList(std::string_view entry) {
  PidList list;
  std::set<std::string> seen;
  long n = 0;
  for (std::string_view raw : Text::SplitCrLfViews(entry)) {
    ++n;
    const std::string line = Text::UCase(Text::Trim(raw));
    if (line.empty()) continue;
    if (!WriteDesc::IsValidPid(line)) {
      list.pids.clear();
      list.err = "Line " + std::to_string(n) + " is not a PID: " + line;
      return list;
    }
    if (seen.insert(line).second) list.pids.push_back(line);
  }
  // Counted after repeats are dropped: 1001 lines in which one PID stands twice leave 1000 PIDs
  // and pass.
  if (static_cast<long>(list.pids.size()) > kMaxStations) {
    list.pids.clear();
    list.err = kTooManyPids;
  }
  return list;
}

}  // namespace WebImport
