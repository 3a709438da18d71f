// Fuzz target: arbitrary bytes as a datasheet text, through the datasheet
// scanner and the parser (as the export uses them) and through the mark index
// build (as opening a datasheet file does), the datasheet-file check and the
// compress, each of the last three in pieces on threads against one thread.
// Any crash, hang or sanitizer report is a fault.
//
// An input whose first byte is 0xF1 to 0xF5 goes to the readers of the
// hand-held GPS files instead (FuzzHandheldFiles). An input whose first byte is
// 0x01 is a reply of the agency's web service (the rest of the input), through
// the readers of the web updates (ReplyReaders): the page markers the fetchers
// sort by, the station-list rows of every kind, the PID list, the CORS and
// town tables and the towns list, the datasheet merge's line split and filter
// and the merge itself into a small datasheet file, the county file readers
// and the web service address.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/config.h"
#include "common/text.h"
#include "datasheet/datasheet_parser.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "datasheet/open_file.h"
#include "handheld/delimited_to_hh.h"
#include "handheld/garmin_to_hh.h"
#include "handheld/gpx_to_hh.h"
#include "handheld/hh_discrepancies.h"
#include "handheld/hh_record.h"
#include "handheld/text_positions.h"
#include "webimport/city_tables.h"
#include "webimport/country_file.h"
#include "webimport/datasheet_merge.h"
#include "webimport/pid_entry.h"
#include "webimport/station_list.h"
#include "webimport/web_fetch.h"
#include "webimport/web_service.h"

namespace {

struct Work {
  std::string Dir, Dat, Ndx;
  Work() {
    // libFuzzer ends a timed run without running destructors, so the run's
    // script names a folder of its own that it removes afterwards.
    const char* shm = "/dev/shm";
    const char* given = std::getenv("KN_FUZZ_TMP");
    std::filesystem::path base = given && *given             ? std::filesystem::path(given)
                                 : std::filesystem::exists(shm) ? shm
                                                                : std::filesystem::temp_directory_path();
    Dir = (base / ("kn_fuzz_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(Dir);
    Dat = Dir + "/fuzz.dat";
    Ndx = Dir + "/fuzz.ndx";
    const char* support = std::getenv("KN_SUPPORT_DIR");
    Config::SupportPath = support ? support : KN_SUPPORT_DIR_DEFAULT;
    Config::IniCountry = "US";
  }
  ~Work() {
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

// Every HH line a reader wrote: six fields and CR LF, no line break inside.
void CheckHHLines(const std::string& out, long records) {
  long n = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2, ++n) {
    const std::string_view line(out.data() + start, end - start);
    if (line.find_first_of("\r\n") != std::string_view::npos) __builtin_trap();
    if (modVornex::SplitHHLine(line).size() != modVornex::HHField::Count) __builtin_trap();
  }
  if (start != out.size() || (records >= 0 && n != records)) __builtin_trap();
}

void CheckConversion(const modVornex::HHConversion& r) {
  if (!r.ErrMsg.empty() && (!r.Output.empty() || r.Records != 0)) __builtin_trap();
  CheckHHLines(r.Output, r.Records);
}

// The web service's fetch for the discrepancy check: every request gets the
// same reply; no login, no waits.
class ReplyClient : public WebImport::Client, public WebImport::Host {
 public:
  explicit ReplyClient(std::string_view reply) : reply_(reply) {}
  std::string Get(const WebImport::Request&) override { return reply_; }
  void SetCredentials(const std::string&, const std::string&) override {}
  bool Login(std::string&, std::string&) override { return false; }
  void Wait(int) override {}
  void WaitPointer() override {}
  void DefaultPointer() override {}
  long BarMaximum() override { return 0; }
  void SetBarMaximum(long) override {}
  void SetBarValue(long) override {}
  void SetInfoLine(const std::string&) override {}
  void Refresh() override {}

 private:
  std::string reply_;
};

// A reply of the discrepancy query: its rows, the problem lines it gives HH
// lines of both qualities, and the whole check over it.
void CheckDiscrepancyReply(std::string_view reply) {
  const std::vector<modVornex::DiscrepancyRow> rows = modVornex::DiscrepancyRows(reply);
  for (const modVornex::DiscrepancyRow& row : rows) {
    for (const std::string* t : {&row.Item, &row.Value}) {
      if (t->find_first_of("\r\n") != std::string::npos) __builtin_trap();
      if (!t->empty() && (t->front() == ' ' || t->front() == '\t' || t->back() == ' ' || t->back() == '\t'))
        __builtin_trap();
      if (std::any_of(t->begin(), t->end(), [](char c) { return c >= 'a' && c <= 'z'; })) __builtin_trap();
    }
    if (row.Value == "NULL") __builtin_trap();
  }
  static const char* const kLines[] = {"AB1234|SMITH 2|N393015.1|W0763030.0|HH2|VIRARA",
                                       "AB1234|SMITH 2|N393015.12|W0763015.12|HH1"};
  for (const char* line : kLines) {
    const std::string problems = modVornex::HHLineProblems(modVornex::SplitHHLine(line), rows);
    std::size_t start = 0;
    for (std::size_t end; (end = problems.find("\r\n", start)) != std::string::npos; start = end + 2) {
      const std::string_view l(problems.data() + start, end - start);
      if (l.find_first_of("\r\n") != std::string_view::npos) __builtin_trap();
      // Each line names the PID, or stands under it.
      if (l.substr(0, 6) != "AB1234" && l.substr(0, 7) != "       ") __builtin_trap();
      if (start == 0 && l.substr(0, 6) != "AB1234") __builtin_trap();
    }
    if (start != problems.size()) __builtin_trap();
  }
  ReplyClient client(reply);
  WebImport::Fetch fetch{client, client};
  long lines = 0;
  const modVornex::DiscrepancyCheck check = modVornex::CheckHHDiscrepancies(
      "AB1234|SMITH 2|N393015.1|W0763030.0|HH2\r\n\r\n|NO PID|N1|W1|HH2\nAB1235|M|N393015.1|W0763030.0|HH1",
      fetch, [&] { ++lines; });
  if (check.Report.rfind(modVornex::kDiscrepancyHeader + "\r\n\r\n", 0) != 0) __builtin_trap();
  if (check.ErrMsg.empty() ? (lines != 4 || check.Requests != 2) : check.Requests != 1) __builtin_trap();
}

// The hand-held GPS files, chosen by the first byte:
//   0xF1  the rest as a GPX file
//   0xF2  the rest as a Garmin waypoint text
//   0xF3  a delimited text: byte 1 the delimiter, byte 2 the latitude and
//         longitude column types, byte 3 the order and technique, then the text
//   0xF4  the rest as a datasheet file scanned for positions in its texts
//   0xF5  the rest as the web service's reply to the discrepancy check
// Returns false for any other input.
bool FuzzHandheldFiles(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || data[0] < 0xF1 || data[0] > 0xF5) return false;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (std::string_view line : modVornex::HHFileLines(rest))
    if (line.find_first_of("\r\n") != std::string_view::npos) __builtin_trap();
  switch (data[0]) {
    case 0xF1: CheckConversion(modVornex::ConvertGpxToHH(rest, "AGENCY")); break;
    case 0xF2: CheckConversion(modVornex::ConvertGarminToHH(rest, "A|B")); break;
    case 0xF3: {
      if (rest.size() < 3) break;
      const auto b = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
      // The ten latitude types are 8-17 of the list (or the one-column
      // position, 28), the longitude types 18-27.
      const unsigned latType = b(1) % 11, lonType = (b(1) / 11) % 10;
      std::vector<std::string> types = {"PID", "Designation", "N/S Hemisphere", "E/W Hemisphere",
                                        modVornex::kDataTypes[latType < 10 ? 8 + latType : 28],
                                        modVornex::kDataTypes[18 + lonType]};
      if (b(2) & 0x10) types[2] = types[3] = "Other (ignore)";
      static const char* const kTech[] = {"W", "X", "5", ""};
      modVornex::DelimOptions o;
      o.Delimiter = rest[0];
      o.Order = b(2) & 4 ? "3" : "4";
      o.Technique = kTech[b(2) & 3];
      o.Agency = "VIRARA";
      CheckConversion(modVornex::ConvertDelimitedToHH(rest.substr(3), modVornex::ColumnRoles(types), o));
      break;
    }
    case 0xF4: {
      modVornex::TextPositionScan scan;
      for (const std::string& line : Text::SplitLines(rest)) {
        scan.Line(line);
        std::string lat, lon, err;
        WriteDesc::FindLatLonInText(line, lat, lon, err);
        if ((!lat.empty() && lat[0] != 'N') || (!lon.empty() && lon[0] != 'W')) __builtin_trap();
        if (WriteDesc::MakeCharPattern(line).size() != line.size()) __builtin_trap();
      }
      CheckHHLines(scan.HH(), scan.HHLines());
      break;
    }
    case 0xF5: CheckDiscrepancyReply(rest); break;
  }
  return true;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The readers of the other updates' lists over one reply: the project and
// radius rows, a typed PID list, the CORS and town tables and Towns.txt.
void ListReaders(const std::string& reply) {
  using namespace WebImport;
  for (const auto& items : {ProjectStationItems(reply), RadiusStationItems(reply)})
    for (const std::string& item : items)
      if (!WriteDesc::IsValidPid(ItemPid(item)) || item.size() < 12 || item.size() > 42) __builtin_trap();
  const PidList typed = ReadPidList(reply);
  if (!typed.err.empty() && !typed.pids.empty()) __builtin_trap();
  if (typed.pids.size() > static_cast<std::size_t>(kMaxStations)) __builtin_trap();
  for (const std::string& pid : typed.pids)
    if (!WriteDesc::IsValidPid(pid)) __builtin_trap();
  for (const std::string& pid : CorsPids(reply))
    if (!WriteDesc::IsValidPid(pid)) __builtin_trap();
  std::vector<std::string> towns;
  std::string err;
  if (TownLines(reply, towns, err) != err.empty()) __builtin_trap();
  for (const std::string& line : towns)
    if (line.size() != 42 || line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  // The old list is the reply itself: the new one has no empty line and no
  // neighbours alike in their first 32 characters, and (without stray line
  // feeds, which are removed after the sort) merging the same lines again
  // changes nothing.
  long added = -1;
  const std::string merged = MergeTowns(reply, towns, added);
  if (added < 0 || added > static_cast<long>(towns.size())) __builtin_trap();
  std::string_view previous;
  for (std::string_view line : Text::SplitCrLfViews(merged)) {
    if (line.empty()) break;  // only after the last CR LF
    if (line.find('\n') != std::string_view::npos) __builtin_trap();
    if (!previous.empty() && previous.substr(0, 32) == line.substr(0, 32)) __builtin_trap();
    previous = line;
  }
  long again = -1;
  bool loneLf = false;
  for (std::size_t i = 0; i < reply.size(); ++i) loneLf = loneLf || (reply[i] == '\n' && (i == 0 || reply[i - 1] != '\r'));
  if (!loneLf && (MergeTowns(merged, towns, again) != merged || again != 0)) __builtin_trap();
}

// The readers of the web updates over one reply.
void ReplyReaders(Work& work, const std::string& reply) {
  using namespace WebImport;
  // Page markers: the two sortings agree where they must.
  const ReplyClass exact = ClassifyExact(reply), any = ClassifyAnyCase(reply);
  if ((exact == ReplyClass::Empty) != reply.empty() || (any == ReplyClass::Empty) != reply.empty()) __builtin_trap();
  if ((exact == ReplyClass::Unauthorized) != (any == ReplyClass::Unauthorized)) __builtin_trap();
  if (exact == ReplyClass::InputIncomplete && any != ReplyClass::InputIncomplete) __builtin_trap();

  // Station-list rows.
  for (const std::string& item : CountyStationItems(reply)) {
    if (item.size() < 12 || item.size() > 42 || !WriteDesc::IsValidPid(ItemPid(item))) __builtin_trap();
  }
  const std::vector<std::string_view> lines = SplitReplyLines(reply);
  for (std::string_view line : lines) {
    const MarkListRow row = ReadRow(line);
    if (row.Pid.size() != 6 || row.Designation.size() > 30) __builtin_trap();
    if (StationItem(line).size() < 12) __builtin_trap();
    (void)IsCountyRow(line);
  }

  // The merge's split and filter, then the merge into a small datasheet file.
  const ReplyDatasheets sheets = ReadReply(reply);
  if (sheets.lines.size() != lines.size() || sheets.first > lines.size()) __builtin_trap();
  for (std::size_t i = 0; i < sheets.lines.size(); ++i)
    if (sheets.Written(i) && (DropReplyLine(sheets.lines[i]) || i < sheets.first)) __builtin_trap();
  for (const std::string& pid : sheets.pids)
    if (pid.empty()) __builtin_trap();
  if (reply.size() <= 4096) {
    static const std::string base =
        "1      header\r\n AB0001  PID         -  AB0001\r\n AB0001  HORZ ORDER  -  FIRST\r\n"
        "1      header\r\n AB0002  PID         -  AB0002\r\n";
    // The reference copy is written before the index is made: an index older
    // than a file does not describe it.
    const std::string ref = work.Dir + "/ref.dat";
    WriteFile(ref, base);
    WriteFile(work.Dat, base);
    std::string err;
    if (!modVornex::CreateIndex(work.Dat, work.Ndx, err)) __builtin_trap();
    std::vector<std::string> pids = {"AB0001", "  "};
    for (const std::string& p : sheets.pids) pids.push_back(p);
    // What the store's blank, an append and the store's compress make of it.
    // The store checks that a datasheet ends where the next one starts, so
    // the reference blanks in file order.
    std::vector<std::pair<std::uint64_t, std::string>> inFile;
    for (const std::string& pid : sheets.pids) {
      const long at = modVornex::FindPid(pid);
      if (at >= 0) inFile.emplace_back(modVornex::LineOffset(modVornex::IndexLines[static_cast<std::size_t>(at)]), pid);
    }
    std::sort(inFile.begin(), inFile.end());
    bool refOk = true;
    for (const auto& [offset, pid] : inFile) {
      std::string e;
      modVornex::BlankDescription(ref, pid, e);
      refOk = refOk && e.empty();
    }
    {
      std::ofstream f(ref, std::ios::binary | std::ios::app);
      for (std::size_t i = 0; i < sheets.lines.size(); ++i)
        if (sheets.Written(i)) f << sheets.lines[i] << "\r\n";
    }
    std::string e;
    modVornex::CompressDatFile(ref, e);
    refOk = refOk && e.empty();
    WebImport::SilentMergeView view;
    const MergeResult r = MergeReply(work.Dat, work.Ndx, reply, pids, ReplaceOptions::ByCounty(), view);
    if (r.outcome == MergeResult::Outcome::Merged) {
      const auto& il = modVornex::IndexLines;
      if (il.empty() || modVornex::LineOffset(il.back()) != std::filesystem::file_size(work.Dat)) __builtin_trap();
      // The one pass gives the same bytes.
      std::string merged, expected;
      Text::ReadFileBytes(work.Dat, merged);
      Text::ReadFileBytes(ref, expected);
      if (!refOk || merged != expected) __builtin_trap();
    } else if (r.outcome != MergeResult::Outcome::NoData && r.outcome != MergeResult::Outcome::Failed) {
      __builtin_trap();
    }
    std::string title;
    (void)FinalReport(ReplaceOptions::ByCounty(), static_cast<long>(pids.size()), 1, r.missing, title);
  }

  ListReaders(reply);

  // The county file readers and the address check.
  for (const std::string& state : StateEntries(reply)) (void)CountyEntries(reply, StateOfEntry(state));
  WebServiceAddress address;
  std::string message;
  if (ParseWebService(reply.substr(0, 300), address, message) && address.host.empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Work work;
  if (FuzzHandheldFiles(data, size)) return 0;
  if (size > 0 && data[0] == 0x01) {
    ReplyReaders(work, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
  }
  std::string text(reinterpret_cast<const char*>(data), size);

  // The export's road: split, find the datasheets, clear and parse each. The
  // first byte chooses the parser's switches for the odd datasheets.
  std::vector<std::string> lines = Text::SplitCrLf(text);
  std::vector<long> starts;
  std::vector<std::string> pids;
  long count = 0;
  WriteDesc::IndexDatasheets(lines, starts, pids, count);
  const unsigned flags = size ? data[0] : 7u;
  // The same road over lines held as views of the text must give the same
  // datasheets and, for each, the same record and error text.
  std::vector<std::string_view> views = Text::SplitCrLfViews(text);
  std::vector<long> vStarts;
  std::vector<std::string> vPids;
  long vCount = 0;
  WriteDesc::IndexDatasheetViews(views, vStarts, vPids, vCount);
  if (views.size() != lines.size() || vCount != count || vStarts != starts || vPids != pids) __builtin_trap();
  static WriteDesc::DescRecord viaViews;
  for (long k = 1; k <= count; ++k) {
    bool odd = k % 2;
    bool pos = odd ? (flags & 1) : true, mark = odd ? (flags & 2) : true, desc = odd ? (flags & 4) : true;
    const std::size_t at = static_cast<std::size_t>(k);
    WriteDesc::ClearDescRecord();
    std::string err;
    WriteDesc::ParseDatasheet(pids[at], lines, starts[at], pos, mark, desc, err);
    if (WriteDesc::CurDesc.EndMark.c[0] != '@') __builtin_trap();
    WriteDesc::ClearDescRecord(viaViews);
    std::string vErr;
    WriteDesc::ParseDatasheetViews(viaViews, pids[at], views, starts[at], pos, mark, desc, vErr);
    if (vErr != err || viaViews.Text() != WriteDesc::CurDesc.Text()) __builtin_trap();
  }
  // A parse from every line of the text, for a PID taken from the input.
  if (!lines.empty() && lines.size() < 400) {
    std::string pid = lines[0].size() >= 7 ? lines[0].substr(1, 6) : "AB1234";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      WriteDesc::ClearDescRecord();
      std::string err;
      WriteDesc::ParseDatasheet(pid, lines, static_cast<long>(i), true, true, true, err);
    }
  }
  WriteDesc::IsValidPid(text.substr(0, 6));
  std::string code, year, init, err;
  WriteDesc::ParseRecoveryHeader(text.substr(0, 200), code, year, init, err);

  // The index build over the same bytes as a datasheet file.
  {
    std::ofstream f(work.Dat, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  std::string ierr;
  modVornex::CreateIndex(work.Dat, work.Ndx, ierr);
  if (ierr.empty()) {
    // Every mark line is 145 characters and the end line records the file's length.
    const auto& il = modVornex::IndexLines;
    if (il.empty() || modVornex::LineOffset(il.back()) != text.size()) __builtin_trap();
  }

  // In pieces on threads (whatever the size), the index, the datasheet-file
  // verdict and the compressed file are those of one thread, for two numbers
  // of pieces (the second from the input's last byte). Starting threads is
  // the dearest part of a run under the sanitizers, so this is done for the
  // inputs whose last byte is odd only, half of them.
  if (size == 0 || (data[size - 1] & 1) == 0) return 0;
  // Where two pieces meet matters most at the beginning of a line: the input
  // is put behind a line of blanks sized so that the middle of the file falls
  // on a line beginning in the input's first half (chosen by the last byte),
  // or a byte before or after it.
  const std::uint8_t pick = data[size - 1];
  std::vector<std::size_t> lineStarts;
  for (std::size_t i = 0; i + 1 < size; ++i)
    if (text[i] == '\r' && i + 1 + (text[i + 1] == '\n') <= size / 2) lineStarts.push_back(i + 1 + (text[i + 1] == '\n'));
  std::string file = text;
  if (!lineStarts.empty()) {
    const std::size_t at = std::min(size / 2, lineStarts[pick / 2 % lineStarts.size()] + pick / 32 % 3 - 1);
    const std::size_t front = size - 2 * at;  // (front + size) / 2 == front + at
    file = front == 0 ? text : front == 1 ? "\r" + text : std::string(front - 2, ' ') + "\r\n" + text;
  }
  WriteFile(work.Dat, file);
  std::string oneErr;
  modVornex::CreateIndex(work.Dat, work.Ndx, oneErr, nullptr, 1);
  const std::vector<std::string> oneLines = modVornex::IndexLines;
  std::string oneNdx, checkErr;
  Text::ReadFileBytes(work.Ndx, oneNdx);
  const OpenFile::DatFileKind kind = OpenFile::CheckDatFile(work.Dat, checkErr, 1);
  const std::string packed = work.Dir + "/packed.dat";
  std::string onePacked, packErr;
  WriteFile(packed, file);
  modVornex::SetCompressPieces(1);
  modVornex::CompressDatFile(packed, packErr);
  Text::ReadFileBytes(packed, onePacked);
  for (const unsigned pieces : {2u, 3u + pick / 2u % 14u}) {
    std::string e, bytes;
    if (modVornex::CreateIndex(work.Dat, work.Ndx, e, nullptr, pieces) != oneErr.empty() || e != oneErr) __builtin_trap();
    Text::ReadFileBytes(work.Ndx, bytes);
    if (oneErr.empty() && (modVornex::IndexLines != oneLines || bytes != oneNdx)) __builtin_trap();
    if (OpenFile::CheckDatFile(work.Dat, e, pieces) != kind || e != checkErr) __builtin_trap();
    WriteFile(packed, file);
    modVornex::SetCompressPieces(pieces);
    modVornex::CompressDatFile(packed, e);
    Text::ReadFileBytes(packed, bytes);
    if (e != packErr || bytes != onePacked) __builtin_trap();
  }
  modVornex::SetCompressPieces(0);
  return 0;
}
