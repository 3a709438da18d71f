// The open datasheet file's vocabulary (see open_file.h).
#include "datasheet/open_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/get_dir.h"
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
// Line ends are found with memchr, and the bytes between them are looked at
// only as far as their first text, so the scan runs near the speed of reading.
class DatFileScan {
 public:
  void Feed(const char* d, std::size_t n) {
    std::size_t i = 0;
    if (n > 0 && afterCr_) {
      afterCr_ = false;
      if (d[0] == '\n') i = 1;  // the LF of a CR LF pair
      AfterCr(d[0]);
    }
    const char* cr = Find(d, i, n, '\r');
    const char* lf = Find(d, i, n, '\n');
    for (;;) {
      const char* e = !cr ? lf : !lf ? cr : std::min(cr, lf);
      const std::size_t end = e ? static_cast<std::size_t>(e - d) : n;
      Bytes(d + i, end - i);
      if (!e) break;
      i = end + 1;
      if (*e == '\r') {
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
        cr = Find(d, i, n, '\r');
        if (lf && lf < d + i) lf = Find(d, i, n, '\n');
      } else {
        // A LF alone stays inside the line the index build reads; after text
        // it ends a line of text in LF alone.
        if (text_) Lone(pos_ + end, false);
        text_ = false;
        Head('\n');
        lf = Find(d, i, n, '\n');
      }
    }
    pos_ += n;
  }
  std::uint64_t Size() const { return pos_; }
  bool StartFound() const { return startFound_; }
  // Lines of text that end in CR LF, and in LF or CR alone.
  std::uint64_t CrLfLines() const { return crLf_; }
  std::uint64_t LoneLfLines() const { return loneLf_; }
  std::uint64_t LoneCrLines() const { return loneCr_; }
  // 0-based position of the first lone line end of a line of text.
  std::uint64_t FirstLone() const { return firstLone_; }

 private:
  static const char* Find(const char* d, std::size_t i, std::size_t n, char c) {
    return i < n ? static_cast<const char*>(std::memchr(d + i, c, n - i)) : nullptr;
  }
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

  std::uint64_t pos_ = 0, crAt_ = 0, crLf_ = 0, loneLf_ = 0, loneCr_ = 0, firstLone_ = 0;
  bool afterCr_ = false, crText_ = false, text_ = false, startFound_ = false;
  char head_[7] = {};
  int headLen_ = 0;
};

}  // namespace

DatFileKind CheckDatFile(const std::string& path, std::string& errMsg) {
  errMsg.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    errMsg = "Unable to open " + path + ": " + std::strerror(errno);
    return DatFileKind::Unreadable;
  }
  DatFileScan scan;
  std::vector<char> buf(1 << 20);
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      errMsg = "Unable to read " + path + ": " + std::strerror(errno);
      ::close(fd);
      return DatFileKind::Unreadable;
    }
    if (n == 0) break;
    scan.Feed(buf.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (scan.Size() == 0) return DatFileKind::Empty;
  if (!scan.StartFound()) {
    errMsg = "No datasheet was found in " + path + ": it is not a datasheet file.";
    return DatFileKind::NoDatasheet;
  }
  // A line feed here and there inside the text is stray (compressing removes
  // it); a file whose lines of text end in LF or CR alone at least as often as
  // in CR LF is no datasheet file.
  const std::uint64_t lone = scan.LoneLfLines() + scan.LoneCrLines();
  if (lone > 0 && lone >= scan.CrLfLines()) {
    const bool cr = scan.LoneCrLines() > scan.LoneLfLines();
    errMsg = "The lines of " + path + " end in " + (cr ? "CR" : "LF") + " alone (" + std::to_string(lone) + " of " +
             std::to_string(lone + scan.CrLfLines()) + " lines, the first at byte " +
             std::to_string(scan.FirstLone() + 1) +
             "), but datasheet files end their lines with CR LF: it is not taken for a datasheet file.";
    return DatFileKind::NotCrLf;
  }
  return DatFileKind::Datasheets;
}

}  // namespace OpenFile
