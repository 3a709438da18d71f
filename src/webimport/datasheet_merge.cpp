#include "webimport/datasheet_merge.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <unistd.h>

#include "common/cr_scan.h"
#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/datasheet_store.h"

namespace WebImport {

ReplaceOptions ReplaceOptions::ByCounty() {
  ReplaceOptions o;
  o.minReplyLength = 3000;
  o.noDataTitle = "Get Data From Internet";
  o.appendingText = "Adding new data...";
  return o;
}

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
  if (line.size() < 25 || line[0] != ' ' || line.substr(7, 5) != "  PID") return {};
  return Text::Trim(line.substr(24, 6));
}

// Lines written as the store's compress writes them: a line ends at a CR or a
// CR LF pair (a lone LF stays inside it); line feeds and trailing blanks are
// removed, a line left empty is dropped, every other line ends with CR LF.
class CompressedLines {
 public:
  explicit CompressedLines(UserFile::Writer& out) : out_(out) { buf_.reserve(kFlushAt + 4096); }

  // Bytes of the text, in order.
  bool Feed(const char* d, std::size_t n, std::string& err) {
    std::size_t i = 0;
    if (skipLf_ && n > 0) {
      skipLf_ = false;
      if (d[0] == '\n') i = 1;
    }
    std::size_t start = i;
    bool ok = true;
    Text::ForEachCr(d, i, n, [&](std::size_t cr) {
      if (!ok || cr < start) return;
      if (carry_.empty()) {
        Line(d + start, cr - start);
      } else {
        carry_.append(d + start, cr - start);
        Line(carry_.data(), carry_.size());
        carry_.clear();
      }
      start = cr + 1;
      if (start < n) {
        if (d[start] == '\n') ++start;
      } else {
        skipLf_ = true;
      }
      if (buf_.size() >= kFlushAt) ok = Flush(err);
    });
    if (!ok) return false;
    carry_.append(d + start, n - start);
    return true;
  }
  // The end of a text: an unfinished last line is a line.
  void EndText() {
    if (!carry_.empty()) Line(carry_.data(), carry_.size());
    carry_.clear();
    skipLf_ = false;
  }
  bool Flush(std::string& err) {
    if (!out_.Write(buf_, err)) return false;
    buf_.clear();
    return true;
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;
  void Line(const char* p, std::size_t n) {
    const std::size_t mark = buf_.size();
    if (std::memchr(p, '\n', n)) {
      for (std::size_t k = 0; k < n; ++k)
        if (p[k] != '\n') buf_ += p[k];
    } else {
      buf_.append(p, n);
    }
    std::size_t end = buf_.size();
    while (end > mark && buf_[end - 1] == ' ') --end;
    buf_.resize(end);
    if (end > mark) buf_ += "\r\n";
  }
  UserFile::Writer& out_;
  std::string buf_, carry_;
  bool skipLf_ = false;
};

// The byte range [begin, end) (0-based) of an old datasheet left out.
struct Extent {
  std::uint64_t begin = 0, end = 0;
  bool operator<(const Extent& o) const { return begin < o.begin; }
};

// Streams the datasheet file into lines, leaving out the extents (sorted, not
// overlapping).
bool CopyOldFile(const std::string& datFile, const std::vector<Extent>& skip, CompressedLines& lines,
                 std::string& err) {
  const int fd = ::open(datFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT && skip.empty()) return true;  // named, not yet created
    err = kDatWrite + "\r\n" + datFile + ": " + std::strerror(errno);
    return false;
  }
  std::vector<char> buf(1 << 20);
  std::uint64_t at = 0;
  std::size_t next = 0;  // the first extent not yet passed
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = kDatWrite + "\r\n" + datFile + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    const std::uint64_t end = at + static_cast<std::uint64_t>(n);
    std::uint64_t from = at;
    while (from < end) {
      while (next < skip.size() && skip[next].end <= from) ++next;
      std::uint64_t to = end;
      if (next < skip.size()) {
        if (skip[next].begin <= from) {
          from = std::min(end, skip[next].end);
          continue;
        }
        to = std::min(end, skip[next].begin);
      }
      if (!lines.Feed(buf.data() + (from - at), static_cast<std::size_t>(to - from), err)) {
        ::close(fd);
        return false;
      }
      from = to;
    }
    at = end;
  }
  ::close(fd);
  lines.EndText();
  return true;
}

}  // namespace

std::vector<std::string_view> SplitReplyLines(std::string_view reply) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = reply.find('\n', start);
    std::string_view line = reply.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) return lines;
    start = lf + 1;
  }
}

bool DropReplyLine(std::string_view line) {
  if (line.find_first_not_of(' ') == std::string_view::npos) return true;
  static constexpr std::string_view kDropped[] = {"<", "DATABASE", " Elapsed", " ***", " -", " >", "\t", "  "};
  for (std::string_view p : kDropped)
    if (StartsWith(line, p)) return true;
  return false;
}

ReplyDatasheets ReadReply(std::string_view reply) {
  ReplyDatasheets r;
  r.lines = SplitReplyLines(reply);
  r.first = r.lines.size();
  for (std::size_t i = 0; i < r.lines.size(); ++i)
    if (IsStartLine(r.lines[i])) {
      r.first = i;
      break;
    }
  std::set<std::string> seen;
  bool open = false;  // inside a datasheet whose PID line has not come yet
  for (std::size_t i = r.first; i < r.lines.size(); ++i) {
    if (!r.Written(i)) continue;
    if (IsStartLine(r.lines[i])) {
      open = true;
      continue;
    }
    if (!open) continue;
    std::string pid = PidLineValue(r.lines[i]);
    if (pid.empty()) continue;
    open = false;
    if (seen.insert(pid).second) r.pids.push_back(std::move(pid));
  }
  return r;
}

MergeResult MergeReply(const std::string& datFile, const std::string& indexFile, std::string_view reply,
                       const std::vector<std::string>& pids, const ReplaceOptions& options, MergeView& view) {
  MergeResult r;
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
  for (const std::string& pid : requested) r.missing += inReply.count(pid) ? 0 : 1;

  // 1. The old datasheets of the PIDs the reply brings (the requested ones in
  // list order, then any other the reply holds), each checked against the file.
  if (options.blankingShown) {
    view.SetBar(-1, 1);
    view.SetLines(kDeletingOld, "");
    view.Refresh();
  }
  std::vector<Extent> skip;
  std::set<std::string> done;
  std::string err;
  auto leaveOut = [&](const std::string& pid) {
    if (!inReply.count(pid) || !done.insert(pid).second) return true;
    const long at = modVornex::FindPid(pid);
    if (at < 0) return true;  // new to the file
    std::string text;
    modVornex::GetDescription(datFile, pid, text, err);
    if (!err.empty()) return false;
    const std::uint64_t begin = modVornex::LineOffset(modVornex::IndexLines[static_cast<std::size_t>(at)]) - 1;
    skip.push_back({begin, begin + text.size()});
    return true;
  };
  for (std::size_t i = 1; i <= pids.size(); ++i) {
    const std::string pid = Text::Trim(pids[i - 1]);
    if (!pid.empty() && !leaveOut(pid)) return fail(err);
    if (options.blankingShown && i % 50 == 0) {
      view.SetBar(-1, static_cast<long>(i));
      view.Refresh();
      view.DoEvents();
    }
  }
  for (const std::string& pid : sheets.pids)
    if (!leaveOut(pid)) return fail(err);
  std::sort(skip.begin(), skip.end());

  UserFile::Writer copy;
  if (!copy.Open(datFile, err)) return fail(kDatOpenWrite + "\r\n" + err);
  CompressedLines lines(copy);
  if (!CopyOldFile(copy.TargetPath(), skip, lines, err)) return fail(err);

  // 2. The new texts.
  const long lastIndex = static_cast<long>(sheets.lines.size()) - 1;
  if (lastIndex > 100) {
    view.SetBar(lastIndex / 100, 1);
    view.SetLines(options.appendingText, "");
    view.Refresh();
  }
  for (std::size_t i = 0; i < sheets.lines.size(); ++i) {
    if (sheets.Written(i)) {
      const std::string_view line = sheets.lines[i];
      if (!lines.Feed(line.data(), line.size(), err) || !lines.Feed("\r\n", 2, err))
        return fail(kDatWrite + "\r\n" + err);
    }
    if (i % 100 == 0 && view.BarMaximum() > view.BarValue()) {
      view.SetBar(-1, view.BarValue() + 1);
      view.Refresh();
    }
  }
  lines.EndText();
  if (!lines.Flush(err)) return fail(kDatWrite + "\r\n" + err);

  // 3, 4. The complete copy goes to disk and replaces the datasheet file.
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
  if (!copy.Commit(err)) return fail(kDatWrite + "\r\n" + err);

  // 5. The index of the new file.
  if (options.display == ReplaceOptions::Display::PhaseTexts) {
    view.ShowBar(true);
    view.SetBar(lastIndex, 1);
    view.SetLines(kCreatingIndex, "");
    view.Show();
  }
  if (!modVornex::CreateIndex(datFile, indexFile, err, view.Store())) {
    r.outcome = MergeResult::Outcome::IndexFailed;
    r.err = err;
    return r;
  }
  r.outcome = MergeResult::Outcome::Merged;
  return r;
}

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
