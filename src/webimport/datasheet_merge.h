#pragma once
// The end of every web update: the datasheets of a download replace their old
// copies in the open datasheet file.
//
// The reply of the datasheet service is the agency's datasheet texts wrapped
// in page text: HTML tags, a "DATABASE" line, " Elapsed" times, " ***" and
// " -" rules, " >" prompts, indented and blank lines. The reply is split at LF
// (the CR of a CR LF removed) and a line is dropped by the filter
// (DropReplyLine) when, in exact case,
//
//   it is empty once leading and trailing spaces are removed (tabs stay)
//   it starts with "<", "DATABASE", " Elapsed", " ***", " -", " >", a tab, or
//   two spaces
//
// Lines before the reply's first start line ("1" and six blanks) are not
// written either: they would join the last datasheet of the file.
//
// MergeReply then
//   1. checks the old datasheet of every PID whose datasheet the filtered reply
//      holds against the file (the store's offset checks); a requested PID
//      without a datasheet in the reply keeps its old one;
//   2. gathers the reply's lines that pass;
//   3. rewrites the datasheet file once (modVornex::ReplaceDescriptions): those
//      old datasheets left out, the new lines appended, everything compressed,
//      in a work copy that replaces the file only when complete; byte for byte
//      what blanking, appending and compressing would give;
//   4. rebuilds the index (modVornex::CreateIndex: the .ndx and IndexLines).
// A failure in steps 1 to 3 leaves the datasheet file byte-identical and the
// index as it was.
//
// ReplaceOptions holds what the five update commands do differently: texts,
// titles, the minimum reply length, the progress shown and the final report.
//
// Standard library only; the progress dialog is reached through MergeView.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "datasheet/mark_index.h"

namespace WebImport {

struct ReplaceOptions {
  // What the progress dialog shows while the new file is written and indexed.
  enum class Display {
    PhaseTexts,  // "Compressing file...", then "Creating new index..." with the bar
    Unchanged,   // the dialog is left as it is
    Hidden,      // the dialog is hidden
  };
  enum class Report {
    Counts,         // "N Descriptions were updated." (with the skipped count when any)
    ProjectCounts,  // "Done!", or the skipped and updated counts under "Update By Project"
    Done,           // "Done!"
  };
  std::size_t minReplyLength = 0;   // 0: no minimum
  std::string noDataTitle;          // title of "No data returned!"
  std::string failureTitle;         // empty: the program's title
  bool failureCritical = false;     // the critical icon on failure messages
  bool blankingShown = true;        // "Deleting old data..." with the bar
  std::string appendingText;
  Display display = Display::PhaseTexts;
  Report report = Report::Counts;

  // The rows of the five commands.
  static ReplaceOptions ByCounty();
  static ReplaceOptions ByRadius();
  static ReplaceOptions ByProject();
  static ReplaceOptions ByPidList();
  static ReplaceOptions CorsByState();
};

inline const std::string kNoDataReturned = "No data returned!";
inline const std::string kInsufficientData = "Insufficient data received";
inline const std::string kNoVornexFile = "No vornex file specified!";
inline const std::string kDatOpenWrite = "Unable to open .dat file for writing.";
inline const std::string kRetrieving = "Retrieving data ...";
inline const std::string kDeletingOld = "Deleting old data...";
inline const std::string kCompressing = "Compressing file...";
inline const std::string kCreatingIndex = "Creating new index...";

// The reply split at LF, each line without the CR of its CR LF.
std::vector<std::string_view> SplitReplyLines(std::string_view reply);
// True when the filter drops the line (a line of SplitReplyLines).
bool DropReplyLine(std::string_view line);

// What MergeReply takes from a reply.
struct ReplyDatasheets {
  std::vector<std::string_view> lines;  // SplitReplyLines of the reply
  std::size_t first = 0;                // index of the first start line (lines.size() when none)
  // The PIDs of the datasheets among the written lines, as the mark index reads
  // them (the value of the " PID" line), in reply order, each once.
  std::vector<std::string> pids;
  // Whether line i is written: at or after the first start line and not dropped.
  bool Written(std::size_t i) const { return i >= first && i < lines.size() && !DropReplyLine(lines[i]); }
};
// The views point into reply, which must outlive the result.
ReplyDatasheets ReadReply(std::string_view reply);

// The progress dialog as the merge drives it.
class MergeView {
 public:
  virtual ~MergeView() = default;
  // Sets the bar's value, and its maximum when maximum >= 0.
  virtual void SetBar(long maximum, long value) = 0;
  virtual long BarValue() = 0;
  virtual long BarMaximum() = 0;
  virtual void ShowBar(bool visible) = 0;
  virtual void SetLines(const std::string& mainLine, const std::string& infoLine) = 0;
  // Shows the dialog without waiting (it is not modal).
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Repaints the dialog.
  virtual void Refresh() = 0;
  // Lets waiting window events (no user input) run.
  virtual void DoEvents() = 0;
  // The store's progress and messages (the compress, the index build).
  virtual modVornex::Progress* Store() = 0;
};

// A progress dialog that shows nothing (benchmarks, the fuzz target, callers
// without a window); it keeps the bar's numbers.
class SilentMergeView : public MergeView {
 public:
  void SetBar(long maximum, long value) override {
    if (maximum >= 0) max_ = maximum;
    value_ = value;
  }
  long BarValue() override { return value_; }
  long BarMaximum() override { return max_; }
  void ShowBar(bool) override {}
  void SetLines(const std::string&, const std::string&) override {}
  void Show() override {}
  void Hide() override {}
  void Refresh() override {}
  void DoEvents() override {}
  modVornex::Progress* Store() override { return nullptr; }

 private:
  long max_ = 0, value_ = 0;
};

struct MergeResult {
  enum class Outcome {
    Merged,       // the file holds the new datasheets and the index is rebuilt
    NoData,       // the reply holds no datasheet: nothing was touched
    Failed,       // err: nothing was changed
    IndexFailed,  // err: the file was updated but its index could not be rebuilt
  };
  Outcome outcome = Outcome::Failed;
  std::string err;
  long missing = 0;  // requested PIDs (each counted once) without a datasheet in the reply
};

// Steps 1-5 above for the open datasheet file datFile (an empty path:
// kNoVornexFile; a read-only file: kDatOpenWrite) and its index indexFile.
// pids: the requested PIDs (entries may be blank). datFile need not exist yet:
// a file named but not yet created is created with the reply's datasheets.
MergeResult MergeReply(const std::string& datFile, const std::string& indexFile, std::string_view reply,
                       const std::vector<std::string>& pids, const ReplaceOptions& options, MergeView& view);

// The final report and its title (empty: the program's title). count: the
// number of PIDs requested; skipped: the stations the selection refused;
// missing: requested PIDs that got no datasheet, told on a last line.
std::string FinalReport(const ReplaceOptions& options, long count, long skipped, long missing, std::string& title);

}  // namespace WebImport
