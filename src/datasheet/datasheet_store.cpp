#include "datasheet/datasheet_store.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/cr_scan.h"
#include "common/file_pieces.h"
#include "common/parallel.h"
#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/open_file.h"

namespace modVornex {

namespace {

std::string SysError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  bool Close() {
    int f = fd;
    fd = -1;
    return f < 0 || ::close(f) == 0;
  }
};

// The extent of a PID's datasheet as the index gives it.
struct Extent {
  long line = -1;          // position in IndexLines
  long long offset = 0;    // 1-based
  long long length = 0;    // next offset minus offset
};

// The extent of the index line at position i.
void ExtentAt(std::size_t i, Extent& e) {
  e.line = static_cast<long>(i);
  e.offset = static_cast<long long>(LineOffset(IndexLines[i]));
  long long next = i + 1 < IndexLines.size() ? static_cast<long long>(LineOffset(IndexLines[i + 1])) : 0;
  e.length = next - e.offset;
  // The end line records the file's length, the position of its last byte: the
  // last datasheet runs through that byte (its final line feed), so that its
  // text ends with CR LF as every other datasheet's does.
  if (next > 0 && !IsMarkLine(IndexLines[i + 1])) ++e.length;
}

bool LookUp(const std::string& pid, Extent& e) {
  const long line = FindPid(pid);
  if (line < 0) return false;
  ExtentAt(static_cast<std::size_t>(line), e);
  return true;
}

bool ReadAt(int fd, char* out, std::size_t n, off_t at) {
  while (n > 0) {
    ssize_t r = ::pread(fd, out, n, at);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      if (r == 0) errno = EIO;
      return false;
    }
    out += r;
    n -= static_cast<std::size_t>(r);
    at += r;
  }
  return true;
}

// Whether text (the bytes of an extent) is the extent the index build gives
// the PID: it begins with a start line, its first datasheet (up to the next
// start line) has the PID by the index build's own rule (the value of its last
// PID line, PidLineValue), and any further datasheet inside it has no PID line
// (the build gives such a datasheet no index line of its own, so its bytes
// belong to the one before it). A further datasheet with a PID line means the
// extent runs into another mark's datasheet.
bool ExtentCarries(std::string_view text, const std::string& pid) {
  if (text.size() < 7 || text.compare(0, 7, "1      ") != 0) return false;
  const std::string want = Text::Trim(pid);
  std::string_view own;  // the first datasheet's PID so far
  bool inner = false;
  std::size_t at = 0;
  for (;;) {
    const char* p = static_cast<const char*>(std::memchr(text.data() + at, '\r', text.size() - at));
    if (!p) return inner || Text::Trim(own) == want;
    at = static_cast<std::size_t>(p - text.data()) + 1;
    if (at < text.size() && text[at] == '\n') ++at;
    std::string_view line = text.substr(at);
    line = line.substr(0, std::min(line.find('\r'), line.size()));
    if (line.size() >= 7 && line.compare(0, 7, "1      ") == 0) {
      if (!inner && Text::Trim(own) != want) return false;  // the PID's own datasheet ended without it
      inner = true;
    } else if (const std::string_view v = PidLineValue(line); !v.empty()) {
      if (inner) return false;
      own = v;
    }
  }
}

// Opens the datasheet file and checks the extent of the PID against it. On
// success the extent's bytes are in text and fd is open (flags as given).
bool OpenChecked(const std::string& datFile, const std::string& pid, int flags, const Extent& e, Fd& fd,
                 std::string& text, std::string& err) {
  fd.fd = ::open(datFile.c_str(), flags | O_CLOEXEC);
  if (fd.fd < 0) {
    err = errno == ENOENT ? kDatFileMissing : SysError("Unable to open " + datFile);
    return false;
  }
  struct stat st{};
  if (::fstat(fd.fd, &st) != 0) {
    err = SysError("Unable to read " + datFile);
    return false;
  }
  const long long size = static_cast<long long>(st.st_size);
  OpenFile::FileState state;
  state.exists = true;
  state.length = static_cast<std::uint64_t>(st.st_size);
  state.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  if (e.offset < 1 || e.offset - 1 + e.length > size || !OpenFile::IndexIsCurrent(IndexLines, IndexLinesTime, state)) {
    err = kIndexMismatch;
    return false;
  }
  // The extent, with the byte before it (the offset must begin a line) and,
  // unless it is the last datasheet, the first 7 bytes after it (the next
  // datasheet's start line, so that the extent ends where that datasheet begins).
  const std::size_t lead = e.offset > 1 ? 1 : 0;
  const std::size_t i = static_cast<std::size_t>(e.line);
  const bool last = i + 1 >= IndexLines.size() || !IsMarkLine(IndexLines[i + 1]);
  const std::size_t tail = last ? 0 : 7;
  const std::size_t len = static_cast<std::size_t>(e.length);
  if (e.offset - 1 + e.length + static_cast<long long>(tail) > size) {
    err = kIndexMismatch;
    return false;
  }
  text.resize(lead + len + tail);
  if (!ReadAt(fd.fd, text.data(), text.size(), static_cast<off_t>(e.offset - 1 - static_cast<long long>(lead)))) {
    err = SysError("Unable to read " + datFile);
    text.clear();
    return false;
  }
  const bool beginsLine = !lead || text[0] == '\n' || text[0] == '\r';
  const bool endsAtNext = !tail || ((text[lead + len - 1] == '\n' || text[lead + len - 1] == '\r') &&
                                    text.compare(lead + len, 7, "1      ") == 0);
  if (!beginsLine || !endsAtNext) {
    err = kIndexMismatch;
    text.clear();
    return false;
  }
  text.erase(lead + len);
  text.erase(0, lead);
  if (!ExtentCarries(text, pid)) {
    err = kIndexMismatch;
    text.clear();
    return false;
  }
  return true;
}

}  // namespace

bool IndexFitsFile(const std::string& datFile) {
  if (!OpenFile::IndexIsCurrent(IndexLines, IndexLinesTime, OpenFile::StateOf(datFile))) return false;
  std::vector<std::size_t> marks;
  for (std::size_t i = 0; i < IndexLines.size(); ++i)
    if (IsMarkLine(IndexLines[i])) marks.push_back(i);
  if (marks.empty()) return true;
  for (const std::size_t i : {marks.front(), marks[marks.size() / 2], marks.back()}) {
    Extent e;
    ExtentAt(i, e);
    Fd fd(-1);
    std::string text, err;
    if (e.length < 1 || !OpenChecked(datFile, LinePid(IndexLines[i]), O_RDONLY, e, fd, text, err)) return false;
  }
  return true;
}

void GetDescription(const std::string& datFile, const std::string& pid, std::string& descText, std::string& errMsg) {
  errMsg.clear();
  Extent e;
  if (!LookUp(pid, e)) {
    descText.clear();
    errMsg = kPidNotFound;
    return;
  }
  if (e.offset >= 1 && e.length < 1) {
    descText.clear();
    errMsg = kInvalidLength;
    return;
  }
  Fd fd(-1);
  std::string text;
  if (!OpenChecked(datFile, pid, O_RDONLY, e, fd, text, errMsg)) {
    descText.clear();
    return;
  }
  descText = std::move(text);
}

namespace {

// Copies bytes [from, to) of fd into w; false with err set on a read or write failure.
bool CopyRange(int fd, off_t from, off_t to, UserFile::Writer& w, const std::string& datFile, std::string& err) {
  std::vector<char> buf(1 << 20);
  while (from < to) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(to - from, static_cast<off_t>(buf.size())));
    const ssize_t r = ::pread(fd, buf.data(), want, from);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      if (r == 0) errno = EIO;
      err = SysError("Unable to read " + datFile);
      return false;
    }
    if (!w.Write(std::string_view(buf.data(), static_cast<std::size_t>(r)), err)) return false;
    from += r;
  }
  return true;
}

std::int64_t ModifiedNow(const std::string& path) { return OpenFile::StateOf(path).modified; }

}  // namespace

void BlankDescription(const std::string& datFile, const std::string& pid, std::string& errMsg) {
  errMsg.clear();
  Extent e;
  if (!LookUp(pid, e)) {
    errMsg = kPidNotFound;
    return;
  }
  if (e.offset >= 1 && e.length <= 2) return;  // nothing to write
  if (UserFile::IsReadOnly(datFile)) {
    errMsg = "The datasheet file " + datFile + " is read-only.";
    return;
  }
  Fd fd(-1);
  std::string text;
  if (!OpenChecked(datFile, pid, O_RDONLY, e, fd, text, errMsg)) return;
  // The file is rewritten with the datasheet's bytes turned into one line of
  // blanks: it keeps its length, and every offset stays valid.
  struct stat st{};
  if (::fstat(fd.fd, &st) != 0) {
    errMsg = SysError("Unable to read " + datFile);
    return;
  }
  const off_t at = static_cast<off_t>(e.offset - 1);
  std::string blanks(static_cast<std::size_t>(e.length - 2), ' ');
  blanks += "\r\n";
  UserFile::Writer w;
  if (!w.Open(datFile, errMsg) || !CopyRange(fd.fd, 0, at, w, datFile, errMsg) || !w.Write(blanks, errMsg) ||
      !CopyRange(fd.fd, at + static_cast<off_t>(blanks.size()), st.st_size, w, datFile, errMsg) || !w.Commit(errMsg))
    return;
  // The index still describes the file's offsets: it stays current for the
  // further blanks and reads of this change. The index file on disk is now
  // older than the datasheet file, so the next opening rebuilds it.
  if (IndexLinesTime != 0) IndexLinesTime = ModifiedNow(w.TargetPath());
}

void GetOrders(const std::string& pid, std::string& hOrder, std::string& vOrder, std::string& errMsg) {
  hOrder = " ";
  vOrder = " ";
  long i = FindPid(pid);
  if (i < 0) {
    errMsg = kPidNotFoundOrders;
    return;
  }
  const std::string& line = IndexLines[static_cast<std::size_t>(i)];
  hOrder = Text::Mid(line, Col::HOrder, 1);
  vOrder = Text::Mid(line, Col::VOrder, 1);
  if (hOrder.empty()) hOrder = " ";
  if (vOrder.empty()) vOrder = " ";
  errMsg.clear();
}

// ---------------------------------------------------------------------------
// Compressing, with or without datasheets taken out.

namespace {

// The line rules of compressing over a stream of the file's bytes: lines end at
// CR or CR LF (a lone LF stays inside the line read and is then removed); a
// line that is empty without its blanks is dropped, any other is written
// without its trailing blanks and ended by CR LF. After a CR LF nothing is
// pending: a compressor that begins there writes what one that read all the
// bytes before it writes from there on.
class Compressor {
 public:
  // The compressed bytes are appended to out; onLine(count) is called after
  // every line read (count from count0 + 1), when given.
  explicit Compressor(std::string& out, std::function<void(long long)> onLine = {}, long long count0 = 0)
      : out_(out), onLine_(std::move(onLine)), count_(count0) {}

  // The next bytes of the stream. Most lines pass unchanged (text up to a CR
  // LF, no LF inside, no trailing blank): a run of them is copied as it
  // stands, in one piece, so that the rewrite costs little more than a copy.
  // Which bytes a call holds changes nothing of what is written.
  void Feed(const char* d, std::size_t n) {
    std::size_t i = 0;
    if (n > 0 && skipLf_) {
      skipLf_ = false;
      if (d[0] == '\n') i = 1;
    }
    std::size_t start = i;  // the current line's first byte
    std::size_t run = i;    // unchanged lines [run, start) not yet copied
    bool lf = false;        // the current line holds a LF
    Text::ForEachCrOrLfUntil(d, i, n, [&](std::size_t at) {
      if (d[at] == '\n') {
        if (at >= start) lf = true;  // not the LF of the CR LF before start
        return true;
      }
      std::size_t next = at + 1;
      const bool crLf = next < n && d[next] == '\n';
      if (crLf) ++next;
      else if (next == n) skipLf_ = true;  // the LF may come with the next bytes
      if (carry_.empty() && crLf && !lf && at > start && d[at - 1] != ' ') {
        ++count_;
        if (onLine_) onLine_(count_);
      } else {
        out_.append(d + run, start - run);
        if (carry_.empty()) {
          Line(d + start, at - start);
        } else {
          carry_.append(d + start, at - start);
          Line(carry_.data(), carry_.size());
          carry_.clear();
        }
        run = next;
      }
      lf = false;
      start = next;
      return true;
    });
    out_.append(d + run, start - run);
    carry_.append(d + start, n - start);
  }
  // End of the stream: a last line without a line end. A stream fed after it
  // starts on a line of its own.
  void Finish() {
    if (!carry_.empty()) Line(carry_.data(), carry_.size());
    carry_.clear();
    skipLf_ = false;
  }
  // Lines read, counted from count0.
  long long Lines() const { return count_; }

 private:
  void Line(const char* p, std::size_t n) {
    const char* line = p;
    if (std::memchr(p, '\n', n)) {
      scratch_.assign(p, n);
      std::erase(scratch_, '\n');
      line = scratch_.data();
      n = scratch_.size();
    }
    ++count_;
    if (onLine_) onLine_(count_);
    while (n > 0 && line[n - 1] == ' ') --n;
    if (n == 0) return;
    out_.append(line, n);
    out_ += "\r\n";
  }

  std::string& out_;
  std::function<void(long long)> onLine_;
  std::string carry_, scratch_;
  bool skipLf_ = false;
  long long count_ = 0;
};

// A byte range [from, to) of the file (0-based) to leave out.
struct Cut {
  std::uint64_t from = 0, to = 0;
};

// Where a rewrite failed: the stage text and the failure.
struct Failure {
  std::string stage, why;
};

// Reads bytes [from, to) of the file (to: kNone for its end) in blocks of
// 1 MiB and feeds what lies outside the cuts (sorted, not overlapping) to c,
// calling drained() after each block (false stops the reading). 0; the system's
// error number of a failed read; -1 when drained stopped it.
constexpr std::size_t kCompressBlock = 1 << 20;
int FeedRange(int fd, std::uint64_t from, std::uint64_t to, const std::vector<Cut>& cuts, Compressor& c,
              const std::function<bool()>& drained = {}) {
  std::vector<char> buf(kCompressBlock);
  std::size_t next = 0;  // the first cut that does not end before pos
  for (std::uint64_t pos = from; pos < to;) {
    std::size_t n = 0;
    if (!FilePieces::ReadAt(fd, buf.data(), static_cast<std::size_t>(std::min<std::uint64_t>(kCompressBlock, to - pos)),
                            pos, n))
      return errno;
    if (n == 0) break;
    const std::uint64_t end = pos + n;
    // The parts of this block outside the cuts, in order.
    for (std::uint64_t at = pos; at < end;) {
      while (next < cuts.size() && cuts[next].to <= at) ++next;
      if (next < cuts.size() && cuts[next].from <= at) {
        at = std::min(end, cuts[next].to);
        continue;
      }
      const std::uint64_t upto = next < cuts.size() ? std::min(end, cuts[next].from) : end;
      c.Feed(buf.data() + (at - pos), static_cast<std::size_t>(upto - at));
      at = upto;
    }
    pos = end;
    if (drained && !drained()) return -1;
  }
  return 0;
}

unsigned g_compressPieces = 0;  // SetCompressPieces

// Copies datFile, less the cuts (sorted, not overlapping), and then appended,
// through the line rules into its work file and replaces it. With mayBeMissing
// a file that does not exist is taken as empty (and created). False with f set
// on failure; the file is then as it was and the work file gone.
// A file of a few MB or more is compressed in pieces of 4 MiB that begin after
// a CR LF (and not where a cut takes out one of its two bytes), on threads of
// their own; the calling thread writes their outputs in file order and moves
// the bar.
bool CompressWithout(const std::string& datFile, const std::vector<Cut>& cuts, Progress* progress, Failure& f,
                     std::string_view appended = {}, bool mayBeMissing = false) {
  bool shown = false;
  auto failed = [&](const std::string& stage, const std::string& why) {
    if (progress) progress->Hide();
    f = {stage, why};
    return false;
  };
  auto readFailed = [&](int errNo) {
    errno = errNo;
    return failed(kCompressRead, SysError(datFile));
  };

  Fd in(::open(datFile.c_str(), O_RDONLY | O_CLOEXEC));
  const bool missing = in.fd < 0 && errno == ENOENT && mayBeMissing && cuts.empty();
  if (in.fd < 0 && !missing) return failed(kCompressOpenRead, SysError(datFile));
  struct stat st{};
  if (!missing && ::fstat(in.fd, &st) != 0) return failed(kCompressOpenRead, SysError(datFile));
  if (UserFile::IsReadOnly(datFile)) return failed(kCompressReplace, datFile + " is read-only.");

  UserFile::Writer w;
  std::string err;
  if (!w.Open(datFile, err)) return failed(kCompressOpenWrite, err);

  // The bar rises by one per 100 lines read while below its maximum, and is
  // repainted in steps of about 1%.
  const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  long max = 0, value = 0, step = 1, reported = 0;
  if (progress && size > 8000) {
    max = static_cast<long>(size / 8000);
    progress->Show("Compress VORNEX file", "Compressing File", "Please wait...", max);
    step = std::max<long>(1, max / 100);
    shown = true;
  }
  auto bar = [&](long long lines) {
    if (!shown || value >= max) return;
    const long v = static_cast<long>(std::min<long long>(max, lines / 100));
    if (v == value) return;
    value = v;
    if (value >= reported + step || value == max) {
      progress->SetValue(value);
      reported = value;
    }
  };

  std::string out;
  long long lines = 0;
  const unsigned pieces = missing ? 1 : g_compressPieces ? g_compressPieces : FilePieces::Count(size, 4u << 20);
  if (pieces == 1) {
    Compressor c(out, bar);
    bool writable = true;
    const int r = missing ? 0 : FeedRange(in.fd, 0, FilePieces::kNone, cuts, c, [&] {
      writable = w.Write(out, err);
      out.clear();
      return writable;
    });
    if (!writable) return failed(kCompressOpenWrite, err);
    if (r != 0) return readFailed(r);
    c.Finish();
    lines = c.Lines();
  } else {
    std::vector<std::uint64_t> starts;
    int errNo = 0;
    if (!FilePieces::CrLfStarts(in.fd, size, pieces, starts, errNo)) return readFailed(errNo);
    for (std::uint64_t& s : starts)
      for (const Cut& cut : cuts)
        if (s != 0 && s != FilePieces::kNone && cut.from < s && cut.to > s - 2) s = FilePieces::kNone;
    struct Piece {
      std::string out;
      int errNo = 0;
    };
    std::vector<Piece> parts(pieces);
    std::atomic<long long> read{0};
    bool writable = true;
    int readErr = 0;
    const unsigned threads = std::min(pieces, Parallel::DefaultThreads());
    Parallel::ForEachInOrder(
        pieces, threads, 2 * threads,
        [&](std::size_t k) {
          if (starts[k] == FilePieces::kNone) return;
          const std::uint64_t end = FilePieces::EndOf(starts, k);
          Piece part;
          part.out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(end, size) - starts[k]));
          Compressor c(part.out);
          long long counted = 0;
          auto count = [&] {
            read.fetch_add(c.Lines() - counted, std::memory_order_relaxed);
            counted = c.Lines();
            return true;
          };
          part.errNo = FeedRange(in.fd, starts[k], end, cuts, c, count);
          if (end == FilePieces::kNone) c.Finish();  // the last line, without a line end
          count();
          parts[k] = std::move(part);
        },
        [&](std::size_t k) {
          Piece& part = parts[k];
          readErr = part.errNo;
          if (readErr) return false;
          writable = w.Write(part.out, err);
          std::string().swap(part.out);
          return writable;
        },
        [&] { bar(read.load(std::memory_order_relaxed)); });
    if (readErr) return readFailed(readErr);
    if (!writable) return failed(kCompressOpenWrite, err);
    lines = read.load();
    bar(lines);
  }
  if (!appended.empty()) {
    Compressor c(out, bar, lines);
    c.Feed(appended.data(), appended.size());
    c.Finish();
  }
  if (!w.Write(out, err) || !w.Flush(err)) return failed(kCompressOpenWrite, err);
  in.Close();
  if (progress) progress->Hide();
  if (!w.Commit(err)) return failed(kCompressReplace, err);
  return true;
}

}  // namespace

// A file that is no datasheet file (a picture, a text, lines ending in LF
// alone) would be ruined by the line rules: every rewrite refuses it as it is.
// A file that cannot be read fails at the rewrite's own reading step.
bool RefusedAsNoDatasheetFile(const std::string& datFile, Failure& f) {
  std::string why;
  if (!OpenFile::IsOtherFile(datFile, why)) return false;
  f = {why, {}};
  return true;
}

std::string FailureText(const Failure& f) { return f.why.empty() ? f.stage : f.stage + "\r\n" + f.why; }

void SetCompressPieces(unsigned pieces) { g_compressPieces = pieces; }

void CompressDatFile(const std::string& datFile, std::string& errMsg, Progress* progress) {
  errMsg.clear();
  Failure f;
  if (!RefusedAsNoDatasheetFile(datFile, f) && CompressWithout(datFile, {}, progress, f)) return;
  errMsg = f.stage;
  if (progress) {
    progress->Hide();
    progress->Message(FailureText(f), "Kormanet", false);
  }
}

namespace {
// The checked extents of the datasheets of pids, sorted and joined (a PID
// given twice is taken once). A PID the index does not list is kPidNotFound,
// or passed over when newOnesAllowed.
bool CheckedCuts(const std::string& datFile, const std::vector<std::string>& pids, bool newOnesAllowed,
                 std::vector<Cut>& joined, std::string& errMsg, const std::function<void(std::size_t)>& onChecked) {
  std::vector<Cut> cuts;
  std::vector<std::string> seen;
  for (std::size_t k = 0; k < pids.size(); ++k) {
    const std::string pid = Text::Trim(pids[k]);
    if (std::find(seen.begin(), seen.end(), pid) == seen.end()) {
      seen.push_back(pid);
      Extent e;
      if (!LookUp(pid, e)) {
        if (!newOnesAllowed) {
          errMsg = kPidNotFound;
          return false;
        }
        if (onChecked) onChecked(k);
        continue;
      }
      Fd fd(-1);
      std::string text;
      if (e.offset >= 1 && e.length < 1) {
        errMsg = kInvalidLength;
        return false;
      }
      if (!OpenChecked(datFile, pid, O_RDONLY, e, fd, text, errMsg)) return false;
      cuts.push_back({static_cast<std::uint64_t>(e.offset - 1), static_cast<std::uint64_t>(e.offset - 1 + e.length)});
    }
    if (onChecked) onChecked(k);
  }
  std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.from < b.from; });
  // Checked extents end where the next datasheet begins, so they never
  // overlap; joining touching ones keeps the copy loop simple all the same.
  for (const Cut& c : cuts) {
    if (!joined.empty() && c.from <= joined.back().to)
      joined.back().to = std::max(joined.back().to, c.to);
    else
      joined.push_back(c);
  }
  return true;
}
}  // namespace

void RemoveDescriptions(const std::string& datFile, const std::vector<std::string>& pids, std::string& errMsg,
                        Progress* progress, const std::function<void(std::size_t)>& onChecked) {
  errMsg.clear();
  Failure f;
  if (RefusedAsNoDatasheetFile(datFile, f)) {
    errMsg = FailureText(f);
    return;
  }
  std::vector<Cut> cuts;
  if (!CheckedCuts(datFile, pids, false, cuts, errMsg, onChecked)) return;
  if (!CompressWithout(datFile, cuts, progress, f)) errMsg = FailureText(f);
}

void ReplaceDescriptions(const std::string& datFile, const std::vector<std::string>& pids, std::string_view appended,
                         std::string& errMsg, Progress* progress, const std::function<void(std::size_t)>& onChecked) {
  errMsg.clear();
  Failure f;
  if (RefusedAsNoDatasheetFile(datFile, f)) {
    errMsg = FailureText(f);
    return;
  }
  std::vector<Cut> cuts;
  if (!CheckedCuts(datFile, pids, true, cuts, errMsg, onChecked)) return;
  if (!CompressWithout(datFile, cuts, progress, f, appended, true)) errMsg = FailureText(f);
}

}  // namespace modVornex
