#include "datasheet/datasheet_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "common/text.h"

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

bool LookUp(const std::string& pid, Extent& e) {
  e.line = FindPid(pid);
  if (e.line < 0) return false;
  const std::size_t i = static_cast<std::size_t>(e.line);
  e.offset = static_cast<long long>(LineOffset(IndexLines[i]));
  long long next = i + 1 < IndexLines.size() ? static_cast<long long>(LineOffset(IndexLines[i + 1])) : 0;
  e.length = next - e.offset;
  return true;
}

// The file length recorded by the index's end line; -1 when it has none.
long long RecordedLength() {
  for (auto it = IndexLines.rbegin(); it != IndexLines.rend(); ++it) {
    if (it->empty()) continue;
    if (IsMarkLine(*it)) return -1;
    return static_cast<long long>(LineOffset(*it));
  }
  return -1;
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
// start line) holds a body line of the PID in columns 2-7, and any further
// datasheet inside it has no PID line (the build gives such a datasheet no index
// line of its own, so its bytes belong to the one before it). A further
// datasheet with a PID line means the extent runs into another mark's datasheet.
bool ExtentCarries(std::string_view text, const std::string& pid) {
  if (text.size() < 7 || text.compare(0, 7, "1      ") != 0) return false;
  const std::string key = " " + Text::PadRight(Text::Trim(pid), 6);
  bool found = false, inner = false;
  std::size_t at = 0;
  for (;;) {
    const char* p = static_cast<const char*>(std::memchr(text.data() + at, '\r', text.size() - at));
    if (!p) return found;
    at = static_cast<std::size_t>(p - text.data()) + 1;
    if (at < text.size() && text[at] == '\n') ++at;
    std::string_view line = text.substr(at);
    line = line.substr(0, std::min(line.find('\r'), line.size()));
    if (line.size() >= 7 && line.compare(0, 7, "1      ") == 0) {
      if (!found) return false;  // the PID's own datasheet ended without it
      inner = true;
    } else if (!inner) {
      if (line.compare(0, key.size(), key) == 0) found = true;
    } else if (line.size() > 24 && line[0] == ' ' && line.compare(7, 5, "  PID") == 0 &&
               !Text::Trim(line.substr(24, 6)).empty()) {
      return false;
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
  if (e.offset < 1 || e.offset - 1 + e.length > size || RecordedLength() != size) {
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

void BlankDescription(const std::string& datFile, const std::string& pid, std::string& errMsg) {
  errMsg.clear();
  Extent e;
  if (!LookUp(pid, e)) {
    errMsg = kPidNotFound;
    return;
  }
  if (e.offset >= 1 && e.length <= 2) return;  // nothing to write
  struct stat st{};
  if (::stat(datFile.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) {
    errMsg = "The datasheet file " + datFile + " is read-only.";
    return;
  }
  Fd fd(-1);
  std::string text;
  if (!OpenChecked(datFile, pid, O_RDWR, e, fd, text, errMsg)) return;
  std::string blanks(static_cast<std::size_t>(e.length - 2), ' ');
  blanks += "\r\n";
  const char* p = blanks.data();
  std::size_t left = blanks.size();
  off_t at = static_cast<off_t>(e.offset - 1);
  while (left > 0) {
    ssize_t w = ::pwrite(fd.fd, p, left, at);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      errMsg = SysError("Unable to write " + datFile);
      return;
    }
    p += w;
    left -= static_cast<std::size_t>(w);
    at += w;
  }
  if (!fd.Close()) errMsg = SysError("Unable to write " + datFile);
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

namespace {
// Buffered writer over a descriptor.
class Writer {
 public:
  explicit Writer(int fd) : fd_(fd) { buf_.reserve(kSize + 4096); }
  bool Line(const char* p, std::size_t n) {
    buf_.append(p, n);
    buf_ += "\r\n";
    return buf_.size() < kSize || Flush();
  }
  bool Flush() {
    const char* p = buf_.data();
    std::size_t left = buf_.size();
    while (left > 0) {
      ssize_t w = ::write(fd_, p, left);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = EIO;
        return false;
      }
      p += w;
      left -= static_cast<std::size_t>(w);
    }
    buf_.clear();
    return true;
  }

 private:
  static constexpr std::size_t kSize = 1 << 20;
  int fd_;
  std::string buf_;
};

// One line of the file: LFs removed; dropped when blank; else without its
// trailing blanks.
bool CompressLine(Writer& w, std::string& scratch, const char* p, std::size_t n) {
  const char* line = p;
  if (std::memchr(p, '\n', n)) {
    scratch.assign(p, n);
    scratch.erase(std::remove(scratch.begin(), scratch.end(), '\n'), scratch.end());
    line = scratch.data();
    n = scratch.size();
  }
  while (n > 0 && line[n - 1] == ' ') --n;
  if (n == 0) return true;
  return w.Line(line, n);
}
}  // namespace

void CompressDatFile(const std::string& datFile, std::string& errMsg, Progress* progress) {
  // The copy replaces the file itself: through a symbolic link, the file it
  // names (the link stays a link).
  std::string target = datFile;
  if (char* real = ::realpath(datFile.c_str(), nullptr)) {
    struct stat lst{};
    if (::lstat(datFile.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) target = real;
    std::free(real);
  }
  const std::string work = target + kCompressWorkSuffix;
  bool shown = false, created = false;
  int in = -1, out = -1;
  // Closes both files, removes the work file, hides the dialog and shows the
  // stage text with the failure; the stage text stays in errMsg.
  auto fail = [&](const std::string& why) {
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    if (created) ::unlink(work.c_str());
    if (progress) {
      progress->Hide();
      progress->Message(errMsg + "\r\n" + why, "Kormanet", false);
    }
  };

  errMsg = kCompressOpenRead;
  in = ::open(datFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    fail(SysError(datFile));
    return;
  }
  struct stat st{};
  if (::fstat(in, &st) != 0) {
    fail(SysError(datFile));
    return;
  }

  errMsg = kCompressOpenWrite;
  out = ::open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    fail(SysError(work));
    return;
  }
  created = true;

  const long long size = static_cast<long long>(st.st_size);
  long max = 0, value = 0, step = 1, reported = 0;
  if (progress && size > 8000) {
    max = static_cast<long>(size / 8000);
    progress->Show("Compress VORNEX file", "Compressing File", "Please wait...", max);
    step = std::max<long>(1, max / 100);
    shown = true;
  }

  // Lines end at CR or CR LF; a lone LF stays inside the line read.
  Writer w(out);
  std::string scratch, carry;
  constexpr std::size_t kChunk = 1 << 20;
  std::vector<char> buf(kChunk);
  bool skipLf = false;
  long long count = 0;
  auto counted = [&]() {
    ++count;
    if (shown && count % 100 == 0 && value < max) {
      value = std::min<long>(max, static_cast<long>(count / 100));
      if (value >= reported + step || value == max) {
        progress->SetValue(value);
        reported = value;
      }
    }
  };
  for (;;) {
    ssize_t n = ::read(in, buf.data(), kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fail(SysError(datFile));
      return;
    }
    if (n == 0) break;
    const char* d = buf.data();
    const std::size_t end = static_cast<std::size_t>(n);
    std::size_t i = 0;
    if (skipLf) {
      skipLf = false;
      if (d[0] == '\n') i = 1;
    }
    std::size_t start = i;
    while (i < end) {
      const void* cr = std::memchr(d + i, '\r', end - i);
      if (!cr) break;
      std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - d);
      bool ok;
      if (carry.empty()) {
        ok = CompressLine(w, scratch, d + start, at - start);
      } else {
        carry.append(d + start, at - start);
        ok = CompressLine(w, scratch, carry.data(), carry.size());
        carry.clear();
      }
      if (!ok) {
        fail(SysError(work));
        return;
      }
      counted();
      i = at + 1;
      if (i < end) {
        if (d[i] == '\n') ++i;
      } else {
        skipLf = true;
      }
      start = i;
    }
    carry.append(d + start, end - start);
  }
  if (!carry.empty()) {
    if (!CompressLine(w, scratch, carry.data(), carry.size())) {
      fail(SysError(work));
      return;
    }
    counted();
  }
  if (!w.Flush() || ::fsync(out) != 0) {
    fail(SysError(work));
    return;
  }
  int o = out;
  out = -1;
  if (::close(o) != 0) {
    fail(SysError(work));
    return;
  }
  ::close(in);
  in = -1;
  if (progress) progress->Hide();

  errMsg = kCompressReplace;
  if (!(st.st_mode & S_IWUSR)) {
    fail(datFile + " is read-only.");
    return;
  }
  ::chmod(work.c_str(), st.st_mode & 07777);
  if (std::rename(work.c_str(), target.c_str()) != 0) {
    fail(SysError(datFile));
    return;
  }
  errMsg.clear();
}

}  // namespace modVornex
