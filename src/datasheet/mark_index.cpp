#include "datasheet/mark_index.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_set>

#include "common/cr_scan.h"
#include "common/file_pieces.h"
#include "common/parallel.h"
#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/desc_record.h"
#include "datasheet/position_line.h"

namespace modVornex {

// ---------------------------------------------------------------------------
// Index lines

namespace {
void Put(std::string& line, int col, std::string_view text, std::size_t width) {
  std::size_t n = std::min(text.size(), width);
  std::memcpy(&line[static_cast<std::size_t>(col - 1)], text.data(), n);
}

void PutNumber9(char* out, std::uint64_t v) {
  for (int i = 8; i >= 0; --i) {
    out[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}
}  // namespace

std::string MarkIndexLine::Compose() const {
  std::string line(Col::LineLen, ' ');
  Put(line, Col::Pid, Pid, Col::PidLen);
  line[Col::HOrder - 1] = HOrder;
  line[Col::VOrder - 1] = VOrder;
  Put(line, Col::Lat, Latitude, Col::LatLen);
  Put(line, Col::Lon, Longitude, Col::LonLen);
  Put(line, Col::Designation, Designation, Col::DesignationLen);
  Put(line, Col::County, County, Col::CountyLen);
  line[Col::Tidal - 1] = Tidal;
  line[Col::Fbn - 1] = Fbn;
  line[Col::Pacs - 1] = Pacs;
  line[Col::Cors - 1] = Cors;
  line[Col::Satellite - 1] = Satellite;
  line[Col::HtMod - 1] = HtMod;
  line[Col::Stability - 1] = Stability;
  line[Col::Photo - 1] = Photo;
  line[Col::Sketch - 1] = Sketch;
  Put(line, Col::FirstYear, FirstYear, Col::FirstYearLen);
  Put(line, Col::LastYear, LastYear, Col::LastYearLen);
  line[Col::Condition - 1] = Condition;
  Put(line, Col::Agency, Agency, Col::AgencyLen);
  PutNumber9(&line[Col::Offset - 1], Offset);
  line[Col::LineLen - 1] = '|';
  return line;
}

std::string IndexEndLine(std::uint64_t datFileLength) {
  std::string line(Col::LineLen, ' ');
  PutNumber9(&line[Col::Offset - 1], datFileLength);
  line[Col::LineLen - 1] = '|';
  return line;
}

std::string_view PidLineValue(std::string_view line) {
  if (line.size() < 25 || line[0] != ' ' || line.compare(7, 5, "  PID") != 0) return {};
  const std::string_view value = line.substr(24, 6);
  for (char c : value)
    if (c != ' ') return value;
  return {};
}

std::string LinePid(std::string_view line) { return Text::Trim(line.substr(0, std::min<std::size_t>(6, line.size()))); }

bool IsMarkLine(std::string_view line) {
  for (std::size_t i = 0; i < 6 && i < line.size(); ++i)
    if (line[i] != ' ') return true;
  return false;
}

long long RecordedLength(const std::vector<std::string>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->empty()) continue;
    const std::string& line = *it;
    if (IsMarkLine(line) || line.size() < static_cast<std::size_t>(Col::Offset + Col::OffsetLen - 1)) return -1;
    long long v = 0;
    for (int i = 0; i < Col::OffsetLen; ++i) {
      const char c = line[static_cast<std::size_t>(Col::Offset - 1 + i)];
      if (c < '0' || c > '9') return -1;
      v = v * 10 + (c - '0');
    }
    return v;
  }
  return -1;
}

std::uint64_t LineOffset(std::string_view line) {
  if (line.size() < static_cast<std::size_t>(Col::Offset)) return 0;
  double v = Text::Val(line.substr(Col::Offset - 1, Col::OffsetLen));
  if (!(v > 0)) return 0;
  return static_cast<std::uint64_t>(v);
}

char ColumnAt(std::string_view line, int column) {
  const std::size_t i = static_cast<std::size_t>(column - 1);
  return column >= 1 && i < line.size() ? line[i] : ' ';
}

bool HorizontalFirstOrBetter(std::string_view line) {
  const char c = HOrderOf(line);
  return c == '1' || c == '0' || c == 'A' || c == 'B';
}

bool RecoveredGood(std::string_view line) {
  const char c = ConditionOf(line);
  return c == 'G' || c == 'S';
}

bool Recovered(std::string_view line) { return RecoveredGood(line) || ConditionOf(line) == 'P'; }

std::string LatitudeOf(std::string_view line) { return Text::Mid(line, Col::Lat, Col::LatLen); }
std::string LongitudeOf(std::string_view line) { return Text::Mid(line, Col::Lon, Col::LonLen); }
std::string DesignationOf(std::string_view line) { return Text::Mid(line, Col::Designation, Col::DesignationLen); }
std::string CountyOf(std::string_view line) { return Text::Mid(line, Col::County, Col::CountyLen); }
std::string LastYearOf(std::string_view line) { return Text::Mid(line, Col::LastYear, Col::LastYearLen); }
std::string AgencyOf(std::string_view line) { return Text::Trim(Text::Mid(line, Col::Agency, Col::AgencyLen)); }

std::string PickListItem(std::string_view line) {
  return Text::PadRight(DesignationOf(line), Col::DesignationLen) + " " + Text::PadRight(CountyOf(line), Col::CountyLen) +
         " " + Text::PadRight(Text::Mid(line, Col::Pid, Col::PidLen), Col::PidLen);
}

std::string PidOfPickItem(std::string_view item) { return Text::Trim(Text::Right(item, Col::PidLen)); }

// ---------------------------------------------------------------------------
// PID lookup: an open-addressing table from the PID (packed into 64 bits) to the
// position of its first mark line. Rebuilt when IndexLines is replaced; a hit is
// checked against the line it points to.

namespace {
struct PidTable {
  std::vector<std::uint64_t> keys;  // 0 = free slot
  std::vector<std::uint32_t> pos;
  const std::string* data = nullptr;
  std::size_t size = 0;
  bool built = false;
};
PidTable g_pids;

// A PID of 1 to 6 characters (all an index line's columns 1-6 can hold) packed
// with its length into a nonzero key; 0 when it cannot be. The length keeps
// texts that differ only by leading NUL bytes apart.
std::uint64_t PackPid(std::string_view pid) {
  if (pid.empty() || pid.size() > 6) return 0;
  std::uint64_t k = pid.size();
  for (unsigned char c : pid) k = (k << 8) | c;
  return k;
}

// Position of the first mark line whose PID is want, by a scan; -1 when none.
long ScanPid(const std::string& want) {
  for (std::size_t i = 0; i < IndexLines.size(); ++i)
    if (LinePid(IndexLines[i]) == want) return static_cast<long>(i);
  return -1;
}

std::size_t Slot(std::uint64_t key, std::size_t mask) {
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdULL;
  key ^= key >> 33;
  return static_cast<std::size_t>(key) & mask;
}

// The table of lines (their first line of each PID).
PidTable MakePidTable(const std::vector<std::string>& lines) {
  PidTable t;
  std::size_t n = lines.size();
  std::size_t cap = 16;
  while (cap < n * 2) cap <<= 1;
  t.keys.assign(cap, 0);
  t.pos.assign(cap, 0);
  const std::size_t mask = cap - 1;
  for (std::size_t i = 0; i < n; ++i) {
    std::string_view head(lines[i].data(), std::min<std::size_t>(6, lines[i].size()));
    while (!head.empty() && head.front() == ' ') head.remove_prefix(1);
    while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
    std::uint64_t k = PackPid(head);
    if (!k) continue;
    std::size_t s = Slot(k, mask);
    while (t.keys[s] != 0 && t.keys[s] != k) s = (s + 1) & mask;
    if (t.keys[s] == 0) {  // the first line of a PID wins
      t.keys[s] = k;
      t.pos[s] = static_cast<std::uint32_t>(i);
    }
  }
  t.data = lines.data();
  t.size = n;
  t.built = true;
  return t;
}

void BuildPidTable() { g_pids = MakePidTable(IndexLines); }

long Lookup(std::uint64_t k) {
  const PidTable& t = g_pids;
  if (t.keys.empty()) return -1;
  const std::size_t mask = t.keys.size() - 1;
  std::size_t s = Slot(k, mask);
  while (t.keys[s] != 0) {
    if (t.keys[s] == k) return static_cast<long>(t.pos[s]);
    s = (s + 1) & mask;
  }
  return -1;
}
}  // namespace

void IndexLinesChanged() { g_pids.built = false; }

long FindPid(std::string_view pid) {
  std::string want = Text::Trim(pid);
  std::uint64_t k = PackPid(want);
  if (!k) return -1;
  if (!g_pids.built || g_pids.data != IndexLines.data() || g_pids.size != IndexLines.size()) BuildPidTable();
  long p = Lookup(k);
  if (p >= 0 && LinePid(IndexLines[static_cast<std::size_t>(p)]) == want) return p;
  // A wrong hit or a miss may come from lines replaced without notice (a copy
  // assigned into the same storage, an element rewritten in place): a scan
  // settles it, and the table is rebuilt when it was out of date.
  p = ScanPid(want);
  if (p >= 0) BuildPidTable();
  return p;
}

// ---------------------------------------------------------------------------
// CreateIndex

namespace {
const char* const kCreateTitle = "Create Mark Index";

inline bool Eq(const char* p, std::size_t len, int col, std::string_view text) {
  std::size_t from = static_cast<std::size_t>(col - 1);
  return from + text.size() <= len && std::memcmp(p + from, text.data(), text.size()) == 0;
}

inline char At(const char* p, std::size_t len, int col) {
  std::size_t i = static_cast<std::size_t>(col - 1);
  return i < len ? p[i] : ' ';
}

inline std::string_view Cut(const char* p, std::size_t len, int col, std::size_t n) {
  std::size_t from = static_cast<std::size_t>(col - 1);
  if (from >= len) return {};
  return std::string_view(p + from, std::min(n, len - from));
}

// The values gathered for the datasheet being scanned.
struct Sheet {
  bool open = false;            // a start line has been met
  std::uint64_t offset = 0;     // 1-based
  std::string pid;
  std::string designation = " ";
  std::string county = " ";
  char hOrder = ' ', vOrder = ' ';
  char tidal = ' ', fbn = ' ', pacs = ' ', cors = ' ', sat = ' ', htMod = ' ', stability = ' ';
  // Fixed-width pieces kept as blank-filled arrays (no allocation per line).
  char lat[14], lon[15], firstYear[4], lastYear[4], agency[6];
  char cond = ' ';

  Sheet() { Blank(); }
  void Blank() {
    std::memset(lat, ' ', sizeof lat);
    std::memset(lon, ' ', sizeof lon);
    std::memset(firstYear, ' ', sizeof firstYear);
    std::memset(lastYear, ' ', sizeof lastYear);
    std::memset(agency, ' ', sizeof agency);
  }
  void Reset(std::uint64_t at) {
    open = true;
    offset = at;
    pid.clear();
    designation.assign(1, ' ');
    county.assign(1, ' ');
    hOrder = vOrder = tidal = fbn = pacs = cors = sat = htMod = stability = cond = ' ';
    Blank();
  }
};

// Columns col..col+N-1 of a line into a blank-filled field (what exists).
template <std::size_t N>
inline void Take(char (&field)[N], const char* p, std::size_t len, int col) {
  std::memset(field, ' ', N);
  std::size_t from = static_cast<std::size_t>(col - 1);
  if (from < len) std::memcpy(field, p + from, std::min(N, len - from));
}

// A text into a blank-filled field (cut to its width).
template <std::size_t N>
inline void Fill(char (&field)[N], std::string_view text) {
  std::memset(field, ' ', N);
  if (!text.empty()) std::memcpy(field, text.data(), std::min(N, text.size()));
}

// The index lines of the datasheets of one stretch of the file (the whole file,
// or one piece of it), in file order. With a progress dialog (the one-thread
// build) the bar is driven here; a piece of a parallel build counts its lines
// in done instead, and the thread that owns the dialog moves the bar.
class IndexBuilder {
 public:
  IndexBuilder(const std::unordered_set<std::string>& pictures, std::vector<std::string>& lines, std::string& out,
               Progress* progress, std::atomic<long>* done = nullptr)
      : pictures_(pictures), lines_(lines), out_(out), progress_(progress), done_(done) {
    if (progress_) {
      value_ = progress_->Value();
      max_ = progress_->Maximum();
      step_ = std::max<long>(1, max_ / 100);
      next_ = value_ + step_;
    }
  }

  // One line without its line end; start is its 0-based position in the file.
  // beyondNotSuitable: "NOT SUITABLE" stands in a part of the line that was not
  // kept (a line longer than the read keeps whole).
  void Line(const char* p, std::size_t len, std::uint64_t start, bool beyondNotSuitable = false) {
    if (len >= 7 && p[0] == '1' && std::memcmp(p + 1, "      ", 6) == 0) {
      Finish();
      s_.Reset(start + 1);
      return;
    }
    if (len == 0 || p[0] != ' ' || !s_.open) return;
    beyondNotSuitable_ = beyondNotSuitable;
    Body(p, len);
  }

  void Finish() {
    if (!s_.open) return;
    s_.open = false;
    if (Text::Trim(s_.pid).empty()) return;  // a datasheet without a PID gets no line
    MarkIndexLine m;
    m.Pid = s_.pid;
    m.HOrder = s_.hOrder;
    m.VOrder = s_.vOrder;
    m.Latitude.assign(s_.lat, sizeof s_.lat);
    m.Longitude.assign(s_.lon, sizeof s_.lon);
    m.Tidal = s_.tidal;
    m.Fbn = s_.fbn;
    m.Pacs = s_.pacs;
    m.Cors = s_.cors;
    m.Satellite = s_.sat;
    m.HtMod = s_.htMod;
    m.Stability = s_.stability;
    std::string lower = Text::LCase(Text::Trim(s_.pid));
    m.Photo = pictures_.count(lower + "ph.jpg") ? 'Y' : ' ';
    m.Sketch = pictures_.count(lower + "sk.jpg") ? 'Y' : ' ';
    if (m.Stability == ' ') {
      std::string d = s_.designation + " ";
      static const char* const kWords[] = {" SPIRE ", " TANK ", " MAST ", " TOWER ", " STACK ", " ANTENNA ", " BEACON "};
      for (const char* w : kWords)
        if (d.find(w) != std::string::npos) {
          m.Stability = 'L';
          break;
        }
    }
    m.Designation = WriteDesc::FitField(s_.designation, Col::DesignationLen);
    m.County = WriteDesc::FitField(s_.county, Col::CountyLen);
    m.FirstYear.assign(s_.firstYear, 4);
    m.LastYear.assign(s_.lastYear, 4);
    m.Condition = s_.cond;
    m.Agency.assign(s_.agency, 6);
    m.Offset = s_.offset;
    lines_.push_back(m.Compose());
    out_ += lines_.back();
    out_ += "\r\n";
    Advance();
  }

  // The end of the stretch: the datasheet begun last is complete, and the
  // bar shows its last value.
  void End() {
    Finish();
    if (progress_ && reported_ != value_) progress_->SetValue(value_);
  }

 private:
  // The bar rises by one per datasheet while below its maximum; the dialog is
  // repainted in steps of about 1%.
  void Advance() {
    if (done_) done_->fetch_add(1, std::memory_order_relaxed);
    if (!progress_ || value_ >= max_) return;
    ++value_;
    if (value_ >= next_ || value_ == max_) {
      progress_->SetValue(value_);
      reported_ = value_;
      next_ = value_ + step_;
    }
  }

  void Body(const char* p, std::size_t len) {
    if (len < 10) return;
    Sheet& s = s_;
    // Tests that all apply.
    switch (p[9]) {
      case 'C':
        if (Eq(p, len, 10, "CORS")) s.cors = 'C';
        else if (Eq(p, len, 10, "CBN")) s.fbn = 'C';
        break;
      case 'F':
        if (Eq(p, len, 10, "FBN")) s.fbn = 'F';
        break;
      case 'P':
        if (Eq(p, len, 10, "PACS")) s.pacs = 'P';
        else if (const std::string_view v = PidLineValue(std::string_view(p, len)); !v.empty()) s.pid = std::string(v);
        break;
      case 'S':
        if (Eq(p, len, 10, "SACS")) s.pacs = 'S';
        break;
      case 'H':
        if (Eq(p, len, 10, "HT_MOD")) s.htMod = 'H';
        break;
      case 'T':
        if (Eq(p, len, 10, "TIDAL BM")) s.tidal = 'T';
        break;
      case 'D':
        if (Eq(p, len, 10, "DESIGNATION")) s.designation = std::string(Cut(p, len, 25, 35)) + " ";
        break;
      default:
        break;
    }
    // Then the one of these that matches (they exclude one another).
    const char c8 = p[7];
    if (c8 == '*' && Eq(p, len, 8, "* NAD 83")) {
      const WriteDesc::PositionLine pos = WriteDesc::ReadPositionLine(std::string_view(p, len));
      Fill(s.lat, pos.latText);
      Fill(s.lon, pos.lonText);
      return;
    }
    if (c8 == '_') {
      if (Eq(p, len, 8, "_MARKER:")) {
        std::string_view code = Cut(p, len, 17, 2);
        if (Text::IsNumeric(code) && code != "71") s.stability = 'L';
        return;
      }
      if (Eq(p, len, 8, "_STABILITY:")) {
        s.stability = At(p, len, 20);
        return;
      }
      if (Eq(p, len, 8, "_SATELLITE:")) {
        s.sat = beyondNotSuitable_ || Text::InStr(std::string_view(p, len), "NOT SUITABLE", 20) ? 'N' : 'Y';
        return;
      }
    }
    switch (p[9]) {
      case 'S':
        if (Eq(p, len, 10, "STATE/COUNTY")) s.county = std::string(Cut(p, len, 28, 18));
        break;
      case 'N':
        if (Eq(p, len, 10, "NETWORK")) s.hOrder = '0';
        break;
      case 'H':
        if (Eq(p, len, 10, "HORZ ORDER")) HorzOrder(p, len);
        else if (Eq(p, len, 10, "HISTORY")) History(p, len);
        break;
      case 'V':
        if (Eq(p, len, 10, "VERT ORDER")) {
          if (Eq(p, len, 25, "FIRST")) s.vOrder = '1';
          else if (Eq(p, len, 25, "SECOND")) s.vOrder = '2';
          else if (Eq(p, len, 25, "THIRD")) s.vOrder = '3';
          if (Eq(p, len, 27, "POSTED")) s.vOrder = 'P';
        }
        break;
      default:
        break;
    }
  }

  void HorzOrder(const char* p, std::size_t len) {
    char& h = s_.hOrder;
    if (Eq(p, len, 25, "SPECIAL")) h = 'S';
    else if (At(p, len, 25) == 'A') h = 'A';
    else if (At(p, len, 25) == 'B') h = 'B';
    else if (Eq(p, len, 25, "FIRST")) h = '1';
    else if (Eq(p, len, 25, "SECOND")) h = '2';
    else if (Eq(p, len, 25, "THIRD")) h = '3';
  }

  void History(const char* p, std::size_t len) {
    Sheet& s = s_;
    if (Eq(p, len, 33, "FIRST OBSERVED") || Eq(p, len, 33, "MONUMENTED")) {
      Take(s.firstYear, p, len, 24);
      s.cond = 'G';
    } else if (Eq(p, len, 24, "Date")) {
      std::memset(s.lastYear, ' ', 4);
      s.cond = ' ';
    } else {
      Take(s.lastYear, p, len, 24);
      char c = At(p, len, 33);
      s.cond = c == 'S' ? 'O' : c == 'M' ? 'N' : c;
    }
    // Fitted as FitField does: NULs become blanks, surrounding blanks go (a line
    // holds no CR LF), then blank-filled to 6.
    char raw[6];
    Take(raw, p, len, 50);
    for (char& c : raw)
      if (c == '\0') c = ' ';
    std::size_t b = 0, e = 6;
    while (b < e && raw[b] == ' ') ++b;
    while (e > b && raw[e - 1] == ' ') --e;
    std::memset(s.agency, ' ', 6);
    std::memcpy(s.agency, raw + b, e - b);
  }

  const std::unordered_set<std::string>& pictures_;
  std::vector<std::string>& lines_;
  std::string& out_;
  Progress* progress_;
  std::atomic<long>* done_;
  long value_ = 0, max_ = 0, step_ = 1, next_ = 1, reported_ = -1;
  bool beyondNotSuitable_ = false;
  Sheet s_;
};

std::string Folder(const std::string& path) {
  std::size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? std::string(".") : path.substr(0, p + 1);
}

std::string Errno(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

std::int64_t ModifiedNs(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}
}  // namespace

// ---------------------------------------------------------------------------
// Scanning the file: the whole of it on one thread, or in pieces that begin at
// start lines, each on a thread of its own.

namespace {

// Lines end at CR or CR LF; a lone LF stays inside its line. A line that runs
// over a read chunk is carried; only its first kKeep bytes are kept (no column
// read lies beyond them). The one rule that reads a whole line, "NOT
// SUITABLE" anywhere on a satellite line, is looked for in the rest as it
// passes. Which bytes a chunk holds changes nothing of what a line gives, so
// a piece read from any position where a line begins gives the lines a scan
// of the whole file gives there.
constexpr std::size_t kChunk = 1 << 18;
constexpr std::size_t kKeep = 1 << 16;
// A file of a few MB or more is cut into pieces (FilePieces::Count), which
// the threads take in file order: a thread slowed by other work holds up
// little, and the index file is written while the last pieces are scanned.
constexpr std::uint64_t kNoStop = FilePieces::kNone;

inline bool IsStartLine(const char* p, std::size_t len) { return len >= 7 && std::memcmp(p, "1      ", 7) == 0; }

// Where a scan of lines ended.
struct ScanEnd {
  std::uint64_t at = 0;  // the file position the scan ended at
  bool eof = false;      // the end of the file was reached
  int errNo = 0;         // a read failure
};

// Scans the lines that begin at begin (a line's first byte) and after through
// b, up to the end of the file or up to the first start line that begins at or
// after stopAt (which is left to the piece it begins).
ScanEnd ScanLines(int fd, std::uint64_t begin, std::uint64_t stopAt, IndexBuilder& b) {
  static constexpr std::string_view kNotSuitable = "NOT SUITABLE";
  ScanEnd r;
  std::vector<char> buf(kChunk);
  std::string carry, tail;
  bool carrying = false, beyond = false, stopped = false;
  std::uint64_t carryStart = 0;
  std::uint64_t pos = begin;  // file position of buf[0]
  bool skipLf = false;        // the previous chunk ended with a CR
  auto keep = [&](const char* p, std::size_t n) {
    const std::size_t kept = carry.size() < kKeep ? std::min(n, kKeep - carry.size()) : 0;
    carry.append(p, kept);
    if (kept == n) return;
    if (tail.empty()) tail = carry.substr(carry.size() - std::min(carry.size(), kNotSuitable.size() - 1));
    if (!beyond) {
      tail.append(p + kept, n - kept);
      beyond = tail.find(kNotSuitable) != std::string::npos;
      tail.erase(0, tail.size() - std::min(tail.size(), kNotSuitable.size() - 1));
    }
  };
  // One whole line; false when it is the start line the scan stops at.
  auto line = [&](const char* p, std::size_t len, std::uint64_t start, bool beyondKept) {
    if (start >= stopAt && IsStartLine(p, len)) {
      stopped = true;
      r.at = start;
      return false;
    }
    b.Line(p, len, start, beyondKept);
    return true;
  };
  auto endCarry = [&] {
    const bool go = line(carry.data(), carry.size(), carryStart, beyond);
    carry.clear();
    tail.clear();
    carrying = beyond = false;
    return go;
  };
  for (;;) {
    std::size_t n = 0;
    if (!FilePieces::ReadAt(fd, buf.data(), kChunk, pos, n)) {
      r.errNo = errno;
      return r;
    }
    if (n == 0) break;
    const char* d = buf.data();
    const std::size_t end = n;
    std::size_t i = 0;
    if (skipLf) {
      skipLf = false;
      if (d[0] == '\n') i = 1;
    }
    std::size_t start = i;
    Text::ForEachCrUntil(d, i, end, [&](std::size_t at) {
      if (carrying) {
        keep(d + start, at - start);
        if (!endCarry()) return false;
      } else if (!line(d + start, at - start, pos + start, false)) {
        return false;
      }
      std::size_t next = at + 1;
      if (next < end) {
        if (d[next] == '\n') ++next;
      } else {
        skipLf = true;
      }
      start = next;
      return true;
    });
    if (stopped) return r;
    if (start < end) {
      if (!carrying) {
        carrying = true;
        carryStart = pos + start;
      }
      keep(d + start, end - start);
    }
    pos += end;
  }
  if (carrying && !endCarry()) return r;
  r.at = pos;
  r.eof = true;
  return r;
}

// The first start line that begins in [from, to) (from > 0), or kNoStop.
// A line begins after a CR, or after the LF of a CR LF.
bool FindStartLine(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t& found, int& errNo) {
  found = kNoStop;
  constexpr std::size_t kBlock = 1 << 16;
  // Two bytes before each block (the line end before its first line) and the
  // seven of a start line after it.
  std::vector<char> buf(kBlock + 9);
  for (std::uint64_t at = from - std::min<std::uint64_t>(from, 2); at < to; at += kBlock) {
    std::size_t n = 0;
    if (!FilePieces::ReadAt(fd, buf.data(), buf.size(), at, n)) {
      errNo = errno;
      return false;
    }
    const char* d = buf.data();
    const std::size_t crs = std::min(n, kBlock);
    bool hit = false;
    Text::ForEachCrUntil(d, 0, crs, [&](std::size_t c) {
      std::size_t q = c + 1;
      if (q < n && d[q] == '\n') ++q;
      const std::uint64_t p = at + q;
      if (p >= to) {
        hit = true;  // nothing in range: the next pieces take it
        return false;
      }
      if (p >= from && q + 7 <= n && IsStartLine(d + q, 7)) {
        found = p;
        hit = true;
        return false;
      }
      return true;
    });
    if (hit || n < buf.size()) return true;
  }
  return true;
}

// The bar of a parallel build, moved by the thread that owns the dialog from
// the count of lines the pieces made: one per datasheet while below its
// maximum, repainted in steps of about 1%, as the one-thread build moves it.
class PolledBar {
 public:
  explicit PolledBar(Progress* p) : p_(p) {
    if (!p_) return;
    value0_ = value_ = p_->Value();
    max_ = p_->Maximum();
    step_ = std::max<long>(1, max_ / 100);
    next_ = value_ + step_;
  }
  void Update(long done) {
    const long v = ValueAfter(done);
    if (!p_ || v == value_) return;
    value_ = v;
    if (v >= next_ || v == max_) {
      p_->SetValue(v);
      reported_ = v;
      next_ = v + step_;
    }
  }
  void Final(long done) {
    if (!p_) return;
    value_ = ValueAfter(done);
    if (reported_ != value_) p_->SetValue(value_);
  }

 private:
  long ValueAfter(long done) const { return value0_ < max_ ? std::min(max_, value0_ + done) : value0_; }
  Progress* p_;
  long value0_ = 0, value_ = 0, max_ = 0, step_ = 1, next_ = 1, reported_ = -1;
};

}  // namespace

bool CreateIndex(const std::string& datFile, const std::string& indexFile, std::string& errMsg, Progress* progress) {
  return CreateIndex(datFile, indexFile, errMsg, progress, 0);
}

bool CreateIndex(const std::string& datFile, const std::string& indexFile, std::string& errMsg, Progress* progress,
                 unsigned pieces) {
  errMsg.clear();
  auto fail = [&](std::string msg) {
    errMsg = std::move(msg);
    if (progress) {
      progress->Hide();
      progress->Message(errMsg, kCreateTitle, true);
    }
    return false;
  };
  auto readFailure = [&](int errNo) {
    errno = errNo;
    return Errno("Unable to read the datasheet file", datFile);
  };

  struct File {
    int fd;
    ~File() {
      if (fd >= 0) ::close(fd);
    }
  } in{::open(datFile.c_str(), O_RDONLY | O_CLOEXEC)};
  const int fd = in.fd;
  if (fd < 0) return fail(Errno("Unable to open the datasheet file", datFile));
  struct stat st{};
  if (::fstat(fd, &st) != 0) return fail(Errno("Unable to read the datasheet file", datFile));
  const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  if (size >= kMaxDatFileSize)
    return fail("The datasheet file " + datFile + " holds " + std::to_string(size) +
                " bytes. An index can address datasheet files below 1,000,000,000 bytes only; "
                "split the file into smaller datasheet files.");
  const std::unordered_set<std::string> pictures = PictureNames(Folder(datFile));
  if (pieces == 0) pieces = FilePieces::Count(size);

  // Piece k scans from the first start line at or after its boundary, k/pieces
  // of the file (piece 0 from the beginning), up to the start line where the
  // next piece begins: the first one at or after the next boundary. A piece
  // with no start line before the next boundary has nothing to scan; the piece
  // before it runs on.
  struct Piece {
    std::vector<std::string> lines;
    std::string out;
    ScanEnd end;
  };
  std::vector<Piece> parts(pieces);
  std::atomic<long> made{0};
  auto boundary = [&](std::size_t k) { return FilePieces::Boundary(size, pieces, k); };
  auto scan = [&](std::size_t k, Progress* bar) {
    // Built in a piece of the thread's own (the pieces lie side by side, and
    // their growing lines would share cache lines), then handed over.
    Piece part;
    std::uint64_t begin = 0;
    if (k > 0 && !FindStartLine(fd, boundary(k), std::min(boundary(k + 1), size + 1), begin, part.end.errNo)) {
      parts[k] = std::move(part);
      return;
    }
    if (begin == kNoStop) return;
    const std::size_t sheets = static_cast<std::size_t>(size / pieces / 2000) + 16;
    part.lines.reserve(sheets);
    part.out.reserve(sheets * 147);
    IndexBuilder b(pictures, part.lines, part.out, bar, bar ? nullptr : &made);
    part.end = ScanLines(fd, begin, boundary(k + 1), b);
    b.End();
    parts[k] = std::move(part);
  };

  // The index file is written piece by piece as the pieces are handed on in
  // file order, while the later ones are still scanned. It is derived data
  // (opening rebuilds one that is missing or not current), so it is not
  // forced to disk. A failure to read the datasheet file is reported before
  // one to write the index, as when the whole file is read first.
  std::string writeErr;
  UserFile::Writer w;
  bool writing = false, writable = true;
  std::uint64_t total = 0;
  std::size_t count = 1;
  auto handOn = [&](std::size_t k) {
    Piece& part = parts[k];
    if (part.end.errNo) return false;
    if (part.end.eof) total = part.end.at;
    count += part.lines.size();
    if (writable && !writing) writable = writing = w.Open(indexFile, writeErr, /*sync=*/false);
    if (writing) writable = writing = w.Write(part.out, writeErr);
    std::string().swap(part.out);
    return true;
  };
  if (pieces == 1) {
    scan(0, progress);
    handOn(0);
  } else {
    PolledBar bar(progress);
    Parallel::ForEachInOrder(
        pieces, std::min(pieces, Parallel::DefaultThreads()), 2 * Parallel::DefaultThreads(),
        [&](std::size_t k) { scan(k, nullptr); }, handOn,
        [&] { bar.Update(made.load(std::memory_order_relaxed)); });
    bar.Final(made.load(std::memory_order_relaxed));
  }
  for (const Piece& part : parts)
    if (part.end.errNo) return fail(readFailure(part.end.errNo));

  // The pieces' lines in file order, and the end line with the length read.
  std::vector<std::string> lines;
  lines.reserve(count);
  for (Piece& part : parts)
    for (std::string& l : part.lines) lines.push_back(std::move(l));
  lines.push_back(IndexEndLine(total));

  // The lookup table of the new lines is built while the index file is
  // completed; moving the lines into IndexLines keeps their storage, so the
  // table stays theirs.
  PidTable table;
  std::thread tabler;
  try {
    tabler = std::thread([&] { table = MakePidTable(lines); });
  } catch (const std::system_error&) {
  }
  if (writable && !writing) writable = writing = w.Open(indexFile, writeErr, /*sync=*/false);
  const bool written = writing && w.Write(lines.back(), writeErr) && w.Write("\r\n", writeErr) && w.Commit(writeErr);
  if (tabler.joinable()) tabler.join();
  if (!written) return fail("Unable to write the index file. " + writeErr);
  IndexLines = std::move(lines);
  if (table.data == IndexLines.data() && table.size == IndexLines.size()) g_pids = std::move(table);
  else BuildPidTable();
  struct stat madeAt{};
  IndexLinesTime = ::stat(indexFile.c_str(), &madeAt) == 0 ? ModifiedNs(madeAt) : 0;
  if (progress) progress->Hide();
  return true;
}

// ---------------------------------------------------------------------------
// LoadIndex

bool LoadIndex(const std::string& indexFile, std::string& errMsg) {
  errMsg.clear();
  int fd = ::open(indexFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    errMsg = Errno("Unable to open the index file", indexFile);
    return false;
  }
  struct stat st{};
  std::vector<std::string> lines;
  std::int64_t madeAt = 0;
  if (::fstat(fd, &st) == 0) {
    lines.reserve(static_cast<std::size_t>(st.st_size) / 147 + 2);
    madeAt = ModifiedNs(st);
  }

  // Split at every CR LF; a CR or LF alone stays inside its piece.
  constexpr std::size_t kChunk = 1 << 20;
  std::string carry;  // the piece begun in an earlier chunk
  std::vector<char> buf(kChunk);
  std::uint64_t total = 0;
  bool crPending = false;  // carry ends with a CR that may pair with the next LF
  for (;;) {
    ssize_t n = ::read(fd, buf.data(), kChunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      errMsg = Errno("Unable to read the index file", indexFile);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    const char* d = buf.data();
    const std::size_t end = static_cast<std::size_t>(n);
    std::size_t i = 0;
    if (crPending) {
      crPending = false;
      if (d[0] == '\n') {
        carry.pop_back();
        lines.push_back(std::move(carry));
        carry.clear();
        i = 1;
      }
    }
    std::size_t start = i;
    while (i < end) {
      const void* cr = std::memchr(d + i, '\r', end - i);
      if (!cr) break;
      std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - d);
      if (at + 1 == end) break;  // the LF may come with the next chunk
      if (d[at + 1] == '\n') {
        if (carry.empty()) {
          lines.emplace_back(d + start, at - start);
        } else {
          carry.append(d + start, at - start);
          lines.push_back(std::move(carry));
          carry.clear();
        }
        start = at + 2;
      }
      i = at + 1;
    }
    carry.append(d + start, end - start);
    crPending = !carry.empty() && carry.back() == '\r' && end > start;
  }
  ::close(fd);
  if (total > 0) lines.push_back(std::move(carry));  // an empty file gives no element
  IndexLines = std::move(lines);
  IndexLinesChanged();
  BuildPidTable();
  IndexLinesTime = madeAt;
  return true;
}

std::unordered_set<std::string> PictureNames(const std::string& folder) {
  std::unordered_set<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = Text::LCase(it->path().filename().string());
    if (n.size() > 6 && (n.ends_with("ph.jpg") || n.ends_with("sk.jpg"))) names.insert(std::move(n));
  }
  return names;
}

}  // namespace modVornex
