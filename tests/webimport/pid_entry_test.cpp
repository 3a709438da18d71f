// The list of PIDs typed for By PID.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webimport/pid_entry.h"

using namespace WebImport;

namespace {

// Checks how typed text turns into either a list of PIDs or one error text, never both. The helper
// writes n different PIDs from AB0001 up, one to a CR LF line, with a chosen ending after the
// last, so that the limit can be tried with and without a final line break.
std::string Pids(int n, const std::string& end = "\r\n") {
  std::string t;
  for (int i = 1; i <= n; ++i) {
    char pid[16];
    std::snprintf(pid, sizeof pid, "AB%04d", i);
    t += pid + (i < n ? std::string("\r\n") : end);
  }
  return t;
}

}  // namespace

TEST(PidEntry, TrimsUpperCasesSkipsEmptyLinesAndRepeatsAndStopsAtALineThatIsNoPid) {
  struct Case {
    std::string entry;
    std::vector<std::string> pids;
    std::string err;
  } cases[] = {
      {"AB1234\r\n cd5678\r\n\r\n", {"AB1234", "CD5678"}, ""},
      {"AB1234", {"AB1234"}, ""},
      {"  ab1234  \r\nAB1234\r\n   \r\nEF9012", {"AB1234", "EF9012"}, ""},
      {"", {}, ""},
      {"\r\n  \r\n", {}, ""},
      {"AB12X4", {}, "Line 1 is not a PID: AB12X4"},
      {"AB1234\r\n\r\n ab1234x\r\nCD5678", {}, "Line 3 is not a PID: AB1234X"},
      {"AB1234\r\n\tCD5678", {}, "Line 2 is not a PID: \tCD5678"},
      {"AB1234 CD5678", {}, "Line 1 is not a PID: AB1234 CD5678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const PidList list = ReadPidList(c.entry);
    EXPECT_EQ(list.pids, c.pids);
    EXPECT_EQ(list.err, c.err);
  }
}

TEST(PidEntry, TheLimitCountsPidsNotLines) {
  EXPECT_EQ(ReadPidList(Pids(1000)).pids.size(), 1000u);  // a final line break adds none
  EXPECT_EQ(ReadPidList(Pids(1000) + "\r\n\r\nAB0001\r\n").pids.size(), 1000u);  // nor do repeats
  // AB1001 is itself well formed, so only the count is at fault; the list comes back empty, not
  // cut to 1000.
  const PidList tooMany = ReadPidList(Pids(1001, ""));
  EXPECT_TRUE(tooMany.pids.empty());
  EXPECT_EQ(tooMany.err, "Too many PIDs!");
}
