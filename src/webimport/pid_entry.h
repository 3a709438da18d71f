#pragma once
// The list of PIDs the user types for By PID: the entry text split at CR LF.
// Each line is trimmed and upper-cased; empty lines are skipped; a PID that
// comes again is requested once. A line that is then no PID (two capital
// letters and four digits) stops the command before anything is requested,
// and so do more than kMaxStations PIDs (a final line break adds none).
//
// Standard library only.
#include <string>
#include <string_view>
#include <vector>

namespace WebImport {

struct PidList {
  std::vector<std::string> pids;
  std::string err;  // empty: the list may be requested
};

inline const std::string kTooManyPids = "Too many PIDs!";
inline const std::string kTooManyPidsTitle = "Get data from internet";

// err: "Line " + n + " is not a PID: " + the line (trimmed and upper-cased; n
// counts every line from 1), or kTooManyPids; no PIDs then. An entry without
// any PID gives no PIDs and no error.
PidList ReadPidList(std::string_view entry);

}  // namespace WebImport
