/*
 * Merges a web reply of datasheets into a datasheet file: old datasheets of the marks it brings go
 * out, the new texts go to the end, and the index is rebuilt. MergeReply runs the steps, using
 * ReadReply to split the reply and collect its PIDs. The split lines are views into the reply,
 * which must outlive them. ReplaceOptions sets the texts and display for each kind of import, and
 * FinalReport words the closing message from the same options.
 */
#include "webimport/datasheet_merge.h"

#include <algorithm>
#include <set>

#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/datasheet_store.h"

namespace WebImport {

// MergeReply does not test minReplyLength; a caller that wants the limit has to apply it before
// the merge.
ReplaceOptions ReplaceOptions::ByCounty() {
  ReplaceOptions o;
  o.minReplyLength = 3000;
  o.noDataTitle = "Get Data From Internet";
  o.appendingText = "Adding new data...";
  return o;
}

// Starts from ByCounty, so a change there, such as to the reply length, applies here too.
ReplaceOptions ReplaceOptions::ByRadius() {
  ReplaceOptions o = ByCounty();
  o.failureTitle = "Import from Internet by Lat, Lon, Radius";
  o.failureCritical = true;
  return o;
}

ReplaceOptions ReplaceOptions::ByProject() {
  ReplaceOptions o;
  o.noDataTitle = "Import from Internet by Project";
  o.failureTitle = "Import from Internet by Project";
  o.failureCritical = true;
  o.appendingText = "Adding new data...";
  o.display = Display::Unchanged;
  o.report = Report::ProjectCounts;
  return o;
}

// With blankingShown off and the display hidden, MergeReply skips the progress of the checking
// step and hides the view before the rewrite, without showing it again.
ReplaceOptions ReplaceOptions::ByPidList() {
  ReplaceOptions o;
  o.noDataTitle = "Get Data From Internet";
  o.blankingShown = false;
  o.appendingText = "Adding new data...";
  o.display = Display::Hidden;
  o.report = Report::Done;
  return o;
}

ReplaceOptions ReplaceOptions::CorsByState() {
  ReplaceOptions o = ByPidList();
  o.appendingText = "Adding CORS stations...";
  return o;
}

// ---------------------------------------------------------------------------

namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

bool IsStartLine(std::string_view line) { return StartsWith(line, "1      "); }

// The PID of a " PID" line as the mark index reads it (kind column 8 blank,
// "PID" in columns 10-12, the value in columns 25-30); empty for other lines.
std::string PidLineValue(std::string_view line) {
  // The length test comes first because substr throws when its start lies past the end. A line cut
  // short after column 25 still gives the part of the PID it holds.
  if (line.size() < 25 || line[0] != ' ' || line.substr(7, 5) != "  PID") return {};
  return Text::Trim(line.substr(24, 6));
}

}  // namespace

std::vector<std::string_view> SplitReplyLines(std::string_view reply) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = reply.find('\n', start);
    std::string_view line = reply.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    // Only a CR directly before an LF is removed. The piece after the last LF is kept even when
    // empty, so "a\r\n" gives "a" and "", and the result has at least one line.
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) return lines;
    start = lf + 1;
  }
}

bool DropReplyLine(std::string_view line) {
  if (line.find_first_not_of(' ') == std::string_view::npos) return true;
  // Prefixes are compared from column 1 and by exact case. The last one drops lines with two
  // leading blanks, while a line such as " AB1234" has only one and stays.
  static constexpr std::string_view kDropped[] = {"<", "DATABASE", " Elapsed", " ***", " -", " >", "\t", "  "};
  for (std::string_view p : kDropped)
    if (StartsWith(line, p)) return true;
  return false;
}

ReplyDatasheets ReadReply(std::string_view reply) {
  ReplyDatasheets r;
  r.lines = SplitReplyLines(reply);
  // The line count stands for "no start line found" and makes the PID loop below run zero times.
  r.first = r.lines.size();
  for (std::size_t i = 0; i < r.lines.size(); ++i)
    if (IsStartLine(r.lines[i])) {
      r.first = i;
      break;
    }
  std::set<std::string> seen;
  bool open = false;  // inside a datasheet whose PID line has not come yet
  for (std::size_t i = r.first; i < r.lines.size(); ++i) {
    // Lines that will not be written cannot open a datasheet or supply a PID, so the PIDs match
    // what MergeReply appends.
    if (!r.Written(i)) continue;
    if (IsStartLine(r.lines[i])) {
      open = true;
      continue;
    }
    if (!open) continue;
    std::string pid = PidLineValue(r.lines[i]);
    if (pid.empty()) continue;
    // Only the first PID line after a start line counts; later ones are ignored until the next
    // start line.
    open = false;
    if (seen.insert(pid).second) r.pids.push_back(std::move(pid));
  }
  return r;
}

MergeResult MergeReply(const std::string& datFile, const std::string& indexFile, std::string_view reply,
                       const std::vector<std::string>& pids, const ReplaceOptions& options, MergeView& view) {
  MergeResult r;
  // Returns a copy of r as filled so far, so a failure after the count below still carries
  // missing.
  auto fail = [&r](std::string err) {
    r.outcome = MergeResult::Outcome::Failed;
    r.err = std::move(err);
    return r;
  };
  if (datFile.empty()) return fail(kNoVornexFile);
  if (UserFile::IsReadOnly(datFile)) return fail(kDatOpenWrite);

  const ReplyDatasheets sheets = ReadReply(reply);
  if (sheets.pids.empty()) {
    r.outcome = MergeResult::Outcome::NoData;
    return r;
  }
  const std::set<std::string> inReply(sheets.pids.begin(), sheets.pids.end());
  std::set<std::string> requested;
  for (const std::string& p : pids) {
    const std::string pid = Text::Trim(p);
    if (!pid.empty()) requested.insert(pid);
  }
  // Counts distinct requested PIDs without a datasheet. If A and B were requested and the reply
  // brings A and C, missing is 1, A and C are replaced, and B keeps its old datasheet.
  for (const std::string& pid : requested) r.missing += inReply.count(pid) ? 0 : 1;

  // 1. The old datasheets to leave out: those of the requested PIDs that
  // arrived, in list order, then any other the reply brings.
  std::vector<std::string> replaced;
  for (const std::string& p : pids) {
    const std::string pid = Text::Trim(p);
    if (inReply.count(pid)) replaced.push_back(pid);
  }
  for (const std::string& pid : sheets.pids)
    if (!requested.count(pid)) replaced.push_back(pid);
  if (options.blankingShown) {
    view.SetBar(-1, 1);
    view.SetLines(kDeletingOld, "");
    view.Refresh();
  }
  // Each is checked against the file before anything is written (the rewrite
  // checks them again as it takes them out).
  std::string err;
  for (std::size_t i = 1; i <= replaced.size(); ++i) {
    // A PID that is not in the index is new to the file, so there is no old text to check.
    if (modVornex::FindPid(replaced[i - 1]) >= 0) {
      std::string text;
      modVornex::GetDescription(datFile, replaced[i - 1], text, err);
      if (!err.empty()) return fail(err);
    }
    if (options.blankingShown && i % 50 == 0) {
      view.SetBar(-1, static_cast<long>(i));
      view.Refresh();
      view.DoEvents();
    }
  }

  // 2. The new texts.
  const long lastIndex = static_cast<long>(sheets.lines.size()) - 1;
  if (lastIndex > 100) {
    view.SetBar(lastIndex / 100, 1);
    view.SetLines(options.appendingText, "");
    view.Refresh();
  }
  std::string appended;
  appended.reserve(reply.size());
  for (std::size_t i = 0; i < sheets.lines.size(); ++i) {
    if (sheets.Written(i)) {
      appended.append(sheets.lines[i]);
      // Each kept line is ended by CR LF, even where the reply had a bare LF.
      appended += "\r\n";
    }
    // The bar moves once per 100 lines and stops at its maximum. With lastIndex 250 the maximum is
    // 2, so starting from 1 it takes a single step.
    if (i % 100 == 0 && view.BarMaximum() > view.BarValue()) {
      view.SetBar(-1, view.BarValue() + 1);
      view.Refresh();
    }
  }

  // 3, 4. One rewrite of the file: the old datasheets out (each checked
  // against the file first), the new ones at the end, compressed.
  switch (options.display) {
    case ReplaceOptions::Display::PhaseTexts:
      view.ShowBar(false);
      view.SetLines(kCompressing, "");
      view.Refresh();
      break;
    case ReplaceOptions::Display::Unchanged:
      break;
    case ReplaceOptions::Display::Hidden:
      view.Hide();
      break;
  }
  // Removal and appending happen in one call. From here until CreateIndex succeeds, the index may
  // not describe the file.
  modVornex::ReplaceDescriptions(datFile, replaced, appended, err, view.Store());
  if (!err.empty()) return fail(err);

  // 5. The index of the new file.
  if (options.display == ReplaceOptions::Display::PhaseTexts) {
    view.ShowBar(true);
    view.SetBar(lastIndex, 1);
    view.SetLines(kCreatingIndex, "");
    view.Show();
  }
  if (!modVornex::CreateIndex(datFile, indexFile, err, view.Store())) {
    // Kept apart from Failed because the file already holds the new datasheets at this point; only
    // its index is lacking.
    r.outcome = MergeResult::Outcome::IndexFailed;
    r.err = err;
    return r;
  }
  r.outcome = MergeResult::Outcome::Merged;
  return r;
}

// The title stays empty except for project counts with skipped descriptions. In that style,
// nothing skipped gives plain "Done!" without the count, and the note on missing PIDs follows in
// every style.
std::string FinalReport(const ReplaceOptions& options, long count, long skipped, long missing, std::string& title) {
  title.clear();
  std::string text;
  const std::string because = "additional data was in the original description.";
  switch (options.report) {
    case ReplaceOptions::Report::Counts:
      if (skipped > 0)
        text = std::to_string(skipped) + " Descriptions were not updated because\r\n" + because + "\r\n";
      text += std::to_string(count) + " Descriptions were updated.";
      break;
    case ReplaceOptions::Report::ProjectCounts:
      if (skipped > 0) {
        text = std::to_string(skipped) + " descriptions were not updated because\r\n" + because + "\r\n" +
               std::to_string(count) + " descriptions updated.";
        title = "Update By Project";
      } else {
        text = "Done!";
      }
      break;
    case ReplaceOptions::Report::Done:
      text = "Done!";
      break;
  }
  if (missing > 0) text += "\r\n" + std::to_string(missing) + " PIDs returned no datasheet; nothing changed for them.";
  return text;
}

}  // namespace WebImport
