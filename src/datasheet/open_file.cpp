// The open datasheet file's vocabulary (see open_file.h).
#include "datasheet/open_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/cr_scan.h"
#include "common/file_pieces.h"
#include "common/get_dir.h"
#include "common/parallel.h"
#include "common/text.h"
#include "datasheet/mark_index.h"

namespace OpenFile {

std::string IndexFileOf(const std::string& datFile, const std::string& programFolder) {
  std::string folder = programFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + GetDir::GetBaseName(datFile) + ".ndx";
}

Companions CompanionsOf(const std::string& datFile, const std::string& programFolder) {
  const std::string base = GetDir::StripExtension(datFile);
  Companions c;
  c.HclFile = base + ".hcl";
  c.VclFile = base + ".vcl";
  c.MsfFile = base + ".msf";
  c.ErrFile = base + ".err";
  c.SA6File = base + "_SA6.txt";
  c.IndexFile = IndexFileOf(datFile, programFolder);
  return c;
}

std::string RecentKey(int n) { return "Name" + std::to_string(n); }

void AddRecent(std::vector<std::string>& list, const std::string& path) {
  const std::string key = Text::UCase(path);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (Text::UCase(*it) == key) {
      list.erase(it);
      break;
    }
  list.insert(list.begin(), path);
  if (list.size() > static_cast<std::size_t>(kRecentMax)) list.resize(kRecentMax);
}

std::string RecentCaption(int n, const std::string& path) {
  std::string s = "&" + std::to_string(n) + " ";
  for (char c : path) {
    if (c == '&') s += '&';
    s += c;
  }
  return s;
}

FileState StateOf(const std::string& path) {
  FileState f;
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return f;
  f.exists = true;
  f.length = static_cast<std::uint64_t>(st.st_size);
  f.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return f;
}

IndexCheck CheckIndex(const std::vector<std::string>& lines, std::int64_t indexTime, const FileState& dat) {
  const long long recorded = modVornex::RecordedLength(lines);
  if (recorded < 0) return IndexCheck::NoEndLine;
  if (!dat.exists || static_cast<std::uint64_t>(recorded) != dat.length) return IndexCheck::OtherLength;
  if (indexTime != 0 && indexTime < dat.modified) return IndexCheck::OlderThanFile;
  return IndexCheck::Current;
}

namespace {

// The line-end and start-line scan of CheckDatFile over a stream of bytes.
// Line ends are found 64 bytes at a time, and the bytes between them are looked
// at only as far as their first text, so the scan runs near the speed of reading.
class DatFileScan {
 public:
  // A scan from position start of the file: its first byte, or the byte after
  // a CR LF.
  explicit DatFileScan(std::uint64_t start = 0) : pos_(start), begin_(start) {}

  void Feed(const char* d, std::size_t n) {
    std::size_t i = 0;
    if (n > 0 && afterCr_) {
      afterCr_ = false;
      if (d[0] == '\n') i = 1;  // the LF of a CR LF pair
      AfterCr(d[0]);
    }
    Text::ForEachCrOrLfUntil(d, i, n, [&](std::size_t end) {
      if (end < i) return true;  // the LF of a CR LF pair, taken with its CR
      Bytes(d + i, end - i);
      i = end + 1;
      if (d[end] == '\r') {
        crText_ = text_;
        crAt_ = pos_ + end;
        text_ = false;
        headLen_ = 0;  // a line as the index build reads it begins after a CR
        if (i == n) {
          afterCr_ = true;
        } else {
          AfterCr(d[i]);
          if (d[i] == '\n') ++i;
        }
      } else {
        // A LF alone stays inside the line the index build reads; after text
        // it ends a line of text in LF alone.
        if (text_) Lone(pos_ + end, false);
        text_ = false;
        Head('\n');
      }
      return true;
    });
    if (i < n) Bytes(d + i, n - i);
    pos_ += n;
  }
  // Bytes scanned.
  std::uint64_t Size() const { return pos_ - begin_; }
  bool StartFound() const { return startFound_; }
  // Lines of text that end in CR LF, and in LF or CR alone.
  std::uint64_t CrLfLines() const { return crLf_; }
  std::uint64_t LoneLfLines() const { return loneLf_; }
  std::uint64_t LoneCrLines() const { return loneCr_; }
  // 0-based position of the first lone line end of a line of text.
  std::uint64_t FirstLone() const { return firstLone_; }

 private:
  void Head(char c) {
    if (headLen_ >= 7) return;
    head_[headLen_++] = c;
    if (headLen_ == 7 && std::memcmp(head_, "1      ", 7) == 0) startFound_ = true;
  }
  // Bytes between line ends.
  void Bytes(const char* p, std::size_t n) {
    for (std::size_t k = 0; headLen_ < 7 && k < n; ++k) Head(p[k]);
    for (std::size_t k = 0; !text_ && k < n; ++k) text_ = p[k] != ' ';
  }
  // The byte after a CR: LF (or a second CR, an empty line after it, as in a
  // file converted twice) makes a CR LF line end; text after it, a CR alone.
  void AfterCr(char next) {
    if (!crText_) return;
    if (next == '\n' || next == '\r') ++crLf_;
    else Lone(crAt_, true);
  }
  void Lone(std::uint64_t at, bool cr) {
    if (loneLf_ + loneCr_ == 0) firstLone_ = at;
    ++(cr ? loneCr_ : loneLf_);
  }

  std::uint64_t pos_ = 0, begin_ = 0, crAt_ = 0, crLf_ = 0, loneLf_ = 0, loneCr_ = 0, firstLone_ = 0;
  bool afterCr_ = false, crText_ = false, text_ = false, startFound_ = false;
  char head_[7] = {};
  int headLen_ = 0;
};

}  // namespace

namespace {

constexpr std::size_t kBlock = 1 << 18;
using FilePieces::kNone;

// Feeds bytes [from, to) of the file (to: kNone for its end) to scan.
bool ScanRange(int fd, std::uint64_t from, std::uint64_t to, DatFileScan& scan) {
  std::vector<char> buf(kBlock);
  for (std::uint64_t at = from; at < to;) {
    std::size_t n = 0;
    if (!FilePieces::ReadAt(fd, buf.data(), static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, to - at)), at, n))
      return false;
    if (n == 0) break;
    scan.Feed(buf.data(), n);
    at += n;
  }
  return true;
}

}  // namespace

DatFileKind CheckDatFile(const std::string& path, std::string& errMsg) { return CheckDatFile(path, errMsg, 0); }

DatFileKind CheckDatFile(const std::string& path, std::string& errMsg, unsigned pieces) {
  errMsg.clear();
  struct File {
    int fd;
    ~File() {
      if (fd >= 0) ::close(fd);
    }
  } in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) {
    errMsg = "Unable to open " + path + ": " + std::strerror(errno);
    return DatFileKind::Unreadable;
  }
  struct stat st{};
  const std::uint64_t size = ::fstat(in.fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  if (pieces == 0) pieces = FilePieces::Count(size);

  // The file in pieces that begin after a CR LF, each scanned on its own and
  // taken by the threads in file order; the counts add up to those of one
  // scan of the whole file.
  std::vector<std::uint64_t> starts{0};
  std::vector<int> errNos(pieces, 0);
  std::vector<DatFileScan> scans(pieces);
  if (pieces == 1) {
    if (!ScanRange(in.fd, 0, kNone, scans[0])) errNos[0] = errno;
  } else if (FilePieces::CrLfStarts(in.fd, size, pieces, starts, errNos[0])) {
    Parallel::ForEachInOrder(
        pieces, std::min(pieces, Parallel::DefaultThreads()), pieces,
        [&](std::size_t k) {
          if (starts[k] == kNone) return;
          // Scanned in a scan of the thread's own (the pieces' results lie
          // side by side), then handed over.
          DatFileScan scan(starts[k]);
          if (!ScanRange(in.fd, starts[k], FilePieces::EndOf(starts, k), scan)) errNos[k] = errno;
          scans[k] = scan;
        },
        [&](std::size_t k) { return errNos[k] == 0; });
  }
  for (int e : errNos)
    if (e) {
      errMsg = "Unable to read " + path + ": " + std::strerror(e);
      return DatFileKind::Unreadable;
    }

  std::uint64_t bytes = 0, crLf = 0, loneLf = 0, loneCr = 0, firstLone = 0;
  bool startFound = false;
  for (const DatFileScan& scan : scans) {
    bytes += scan.Size();
    startFound = startFound || scan.StartFound();
    if (loneLf + loneCr == 0) firstLone = scan.FirstLone();
    crLf += scan.CrLfLines();
    loneLf += scan.LoneLfLines();
    loneCr += scan.LoneCrLines();
  }
  if (bytes == 0) return DatFileKind::Empty;
  if (!startFound) {
    errMsg = "No datasheet was found in " + path + ": it is not a datasheet file.";
    return DatFileKind::NoDatasheet;
  }
  // A line feed here and there inside the text is stray (compressing removes
  // it); a file whose lines of text end in LF or CR alone at least as often as
  // in CR LF is no datasheet file.
  const std::uint64_t lone = loneLf + loneCr;
  if (lone > 0 && lone >= crLf) {
    const bool cr = loneCr > loneLf;
    errMsg = "The lines of " + path + " end in " + (cr ? "CR" : "LF") + " alone (" + std::to_string(lone) + " of " +
             std::to_string(lone + crLf) + " lines, the first at byte " + std::to_string(firstLone + 1) +
             "), but datasheet files end their lines with CR LF: it is not taken for a datasheet file.";
    return DatFileKind::NotCrLf;
  }
  return DatFileKind::Datasheets;
}

}  // namespace OpenFile
