// The database output and the PointData table (see point_data.h).
#include "export/point_data.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/text.h"
#include "export/output_text.h"
#include "geodesy/calcs.h"
#include "geodesy/geocomps.h"

namespace Export {

const std::array<DbColumnDef, kDbColumnCount> kDbColumns = {{
    {"NET", false, 8},          {"DESIGNATION", false, 40}, {"PID", false, 6},
    {"ST", false, 2},           {"COUNTY", false, 20},      {"USGS_QUAD", false, 35},
    {"83_LATITUDE", false, 14}, {"83_LONGITUDE", false, 15}, {"83_LAT_DEG", false, 13},
    {"83_LON_DEG", false, 15},  {"88EL_M", false, 8},       {"88EL_FT", false, 9},
    {"EL_SOURCE", false, 8},    {"X", false, 14},           {"Y", false, 14},
    {"Z", false, 14},           {"LAPLACE", false, 9},      {"ELLIP_HT", false, 10},
    {"GEOID_HT", false, 10},    {"DYNA_HT", false, 9},      {"GRAVITY", false, 9},
    {"H_O", false, 2},          {"V_O", false, 1},          {"V_C", false, 1},
    {"E_O", false, 1},          {"NRAN", false, 4},         {"NRAE", false, 4},
    {"NRAH", false, 4},         {"SPC_NORTH", false, 13},   {"SPC_EAST", false, 13},
    {"SCALE", false, 10},       {"CONV", false, 10},        {"SPC_CGF", false, 10},
    {"UTM_NORTH", false, 14},   {"UTM_EAST", false, 14},    {"UTM_SCALE", false, 10},
    {"UTM_CONV", false, 11},    {"UTM_CGF", false, 10},     {"MK_CODE", false, 2},
    {"SET_CODE", false, 2},     {"STAMPING", false, 50},    {"STAB", false, 1},
    {"SAT", false, 1},          {"RECV", false, 4},         {"COND", false, 1},
    {"DESCRIPTIVE_TEXT", true, 5000},
}};

namespace {

// US survey feet in a metre, to 15 significant digits.
constexpr double kFeetPerMetre = 3.28083333333333;
constexpr std::size_t kDesignationHorizontal = 35;
constexpr std::size_t kDescriptionLength = 255;

constexpr std::string_view kLatDeg = "00.0000000000";
constexpr std::string_view kLonDeg = "#000.0000000000";
constexpr std::string_view kHeightGrouped = "##,##0.000";
constexpr std::string_view kFeetHorizontal = "###0.000";
constexpr std::string_view kXyz = "#0000000.000";
constexpr std::string_view kGridDecimals = "#,###,###.###";
constexpr std::string_view kGridWhole = "#,###,###";
constexpr std::string_view kScale = "0.000000";

std::size_t Index(DbCol c) { return static_cast<std::size_t>(c); }

// Sets a cell to a Windows-1252 text (NULL when the text is empty).
void Put(DbRecord& r, DbCol c, std::string_view cp1252) {
  DbCell& cell = r[Index(c)];
  cell.Text.clear();
  cell.Null = cp1252.empty();
  if (!cell.Null) AppendUtf8FromCp1252(cell.Text, cp1252);
}

// The length of a text without its trailing blanks, eight bytes at a time:
// the description field is 4,900 characters, mostly filling.
std::size_t LengthWithoutTrailingBlanks(std::string_view s) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
  std::size_t n = s.size();
  while (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + n - 8, 8);
    if (w != kBlanks) break;
    n -= 8;
  }
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

// A text without leading and trailing blanks. "Trimmed, if not blank" and
// "trimmed" come to the same, since an empty text is NULL.
std::string_view Trimmed(std::string_view s) {
  s = s.substr(0, LengthWithoutTrailingBlanks(s));
  std::size_t a = 0;
  while (a < s.size() && s[a] == ' ') ++a;
  return s.substr(a);
}

// "as stored, if not blank": the field with its filling, or nothing.
std::string_view StoredIfNotBlank(std::string_view f) {
  return LengthWithoutTrailingBlanks(f) == 0 ? std::string_view() : f;
}

}  // namespace

std::vector<DbCol> PointDataColumns(const ColumnChoice& c) {
  const bool ha = c.Variant != RecordVariant::VerticalOnly;
  std::vector<DbCol> cols;
  auto add = [&](bool when, std::initializer_list<DbCol> list) {
    if (when) cols.insert(cols.end(), list);
  };
  add(c.chkFbnCbn, {DbCol::NET});
  add(c.chkDesig, {DbCol::DESIGNATION});
  add(c.chkPid, {DbCol::PID});
  add(c.chkState, {DbCol::ST});
  add(c.chkCounty, {DbCol::COUNTY});
  add(c.chkQuad, {DbCol::USGS_QUAD});
  add(c.chkLatLon, {DbCol::LATITUDE_83, DbCol::LONGITUDE_83});
  add(c.chkLatLonDeg, {DbCol::LAT_DEG_83, DbCol::LON_DEG_83});
  add(c.chkElevM, {DbCol::EL_M_88});
  add(c.chkElevF, {DbCol::EL_FT_88});
  add(c.chkElevF || c.chkElevM, {DbCol::EL_SOURCE});
  add(c.chkX, {DbCol::X, DbCol::Y, DbCol::Z});
  add(c.chkLaplace, {DbCol::LAPLACE});
  add(c.chkEllipht, {DbCol::ELLIP_HT});
  add(c.chkGeoidHt, {DbCol::GEOID_HT});
  add(c.chkDynaHt, {DbCol::DYNA_HT});
  add(c.chkGrav, {DbCol::GRAVITY});
  add(c.chkHorizO && ha, {DbCol::H_O});
  add(c.chkVertO, {DbCol::V_O, DbCol::V_C});
  add(c.chkEllipO, {DbCol::E_O});
  add(c.chkNRA, {DbCol::NRAN, DbCol::NRAE, DbCol::NRAH});
  add(c.chkSPC, {DbCol::SPC_NORTH, DbCol::SPC_EAST});
  add(c.chkSPC && c.chkSPCScale && ha, {DbCol::SCALE});
  add(c.chkSPC && c.chkSPCConv && ha, {DbCol::CONV});
  add(c.chkSPC && c.chkSPCCGF && ha, {DbCol::SPC_CGF});
  add(c.chkUTM, {DbCol::UTM_NORTH, DbCol::UTM_EAST});
  add(c.chkUTM && c.chkUTMScale && ha, {DbCol::UTM_SCALE});
  add(c.chkUTM && c.chkUTMConv && ha, {DbCol::UTM_CONV});
  add(c.chkUTM && c.chkutmCGF && ha, {DbCol::UTM_CGF});
  add(c.chkMarkCode, {DbCol::MK_CODE});
  add(c.chkSetCode, {DbCol::SET_CODE});
  add(c.chkStamping, {DbCol::STAMPING});
  add(c.chkStabCode, {DbCol::STAB});
  add(c.chkSattelite, {DbCol::SAT});
  add(c.chkRecYear, {DbCol::RECV});
  add(c.chkCond, {DbCol::COND});
  add(c.chkDescText, {DbCol::DESCRIPTIVE_TEXT});
  return cols;
}

bool TakesStation(RecordVariant variant, const StationValues& v) {
  switch (variant) {
    case RecordVariant::HorizontalOnly: return v.HasHoriz;
    case RecordVariant::VerticalOnly: return v.HasVert;
    case RecordVariant::AllControl: return true;
  }
  return false;
}

bool PointDataRecord(const StationInput& s, RecordVariant variant, const std::array<bool, kDbColumnCount>& present,
                     DbRecord& record, std::string& err) {
  return PointDataRecord(s, variant, present, Geodesy::ConfiguredEllipsoid(), record, err);
}

bool PointDataRecord(const StationInput& s, RecordVariant variant, const std::array<bool, kDbColumnCount>& present,
                     const Geodesy::Ellipsoid& ell, DbRecord& record, std::string& err) {
  err.clear();
  const WriteDesc::DescRecord& r = s.Rec;
  const StationValues& v = s.Values;
  const bool horizontal = variant == RecordVariant::HorizontalOnly;
  const bool vertical = variant == RecordVariant::VerticalOnly;
  const bool adjusted = r.HPosSource == "A";
  const bool heightAdjusted = r.VSource == "A";
  for (DbCell& cell : record) cell.Null = true;
  auto has = [&](DbCol c) { return present[Index(c)]; };
  auto put = [&](DbCol c, std::string_view text) {
    if (has(c)) Put(record, c, text);
  };

  put(DbCol::NET, horizontal ? Trimmed(r.TypeCodes) : r.TypeCodes.view());
  put(DbCol::DESIGNATION, horizontal ? r.Designation.view().substr(0, kDesignationHorizontal) : Trimmed(r.Designation));
  put(DbCol::PID, r.Pid.view());
  put(DbCol::ST, r.State.view());
  put(DbCol::COUNTY, Trimmed(r.County));
  put(DbCol::USGS_QUAD, vertical ? StoredIfNotBlank(r.QuadName) : Trimmed(r.QuadName));
  put(DbCol::LATITUDE_83, v.LatDmsText);
  put(DbCol::LONGITUDE_83, v.LonDmsText);
  // Signed in every variant: a southern latitude keeps its minus sign.
  if (has(DbCol::LAT_DEG_83)) Put(record, DbCol::LAT_DEG_83, Calcs::Format(v.LatDeg, kLatDeg));
  if (has(DbCol::LON_DEG_83)) Put(record, DbCol::LON_DEG_83, Calcs::Format(v.LonDeg, kLonDeg));

  // Heights: the horizontal-only variant takes the published text (and its
  // double value for feet); the others the 32-bit height, only when adjusted.
  if (horizontal) {
    put(DbCol::EL_M_88, Trimmed(r.OrthoHeight));
    if (has(DbCol::EL_FT_88) && !r.OrthoHeight.blank())
      Put(record, DbCol::EL_FT_88, Calcs::Format(Text::Val(r.OrthoHeight.view()) * kFeetPerMetre, kFeetHorizontal));
  } else if (heightAdjusted) {
    const double h = static_cast<double>(v.StationElev);
    if (has(DbCol::EL_M_88)) Put(record, DbCol::EL_M_88, Calcs::Format(h, kHeightGrouped));
    if (has(DbCol::EL_FT_88)) Put(record, DbCol::EL_FT_88, Calcs::Format(h * kFeetPerMetre, kHeightGrouped));
  }
  put(DbCol::EL_SOURCE, Trimmed(r.VSource));

  // Cartesian coordinates of an adjusted ellipsoid height. A position that did
  // not parse has none (its radians are 0, which would place it off the coast
  // of Africa), and a southern latitude is south of the equator (Z negative).
  if (!vertical && has(DbCol::X) && r.EllipStatus == "A" && v.PositionParsed) {
    const double lat = r.LatHemi == "S" ? -v.LatRad : v.LatRad;
    double x = 0, y = 0, z = 0;
    GeoComps::GeoToXYZ(ell, lat, v.LonRad, Text::Val(r.EllipHeight.view()), x, y, z, err);
    if (!err.empty()) return false;
    if (!(r.LonHemi == "E")) y = -y;
    Put(record, DbCol::X, Calcs::FormatPadded(x, kXyz));
    Put(record, DbCol::Y, Calcs::FormatPadded(y, kXyz));
    Put(record, DbCol::Z, Calcs::FormatPadded(z, kXyz));
  }

  put(DbCol::LAPLACE, r.Laplace.view());
  put(DbCol::ELLIP_HT, horizontal ? Trimmed(r.EllipHeight) : r.EllipHeight.view());
  put(DbCol::GEOID_HT, horizontal ? Trimmed(r.GeoidHeight) : r.GeoidHeight.view());
  put(DbCol::DYNA_HT, horizontal ? Trimmed(r.DynamicHeight) : r.DynamicHeight.view());
  put(DbCol::GRAVITY, horizontal ? Trimmed(r.ModeledGravity) : r.ModeledGravity.view());
  put(DbCol::H_O, r.HOrder.view());
  put(DbCol::V_O, r.VOrder.view());
  put(DbCol::V_C, r.VClass.view());
  put(DbCol::E_O, r.EllipOrder.view());
  if (!vertical) {
    put(DbCol::NRAN, r.NetAccN.view());
    put(DbCol::NRAE, r.NetAccE.view());
    put(DbCol::NRAH, r.NetAccEllip.view());
  }

  // State plane: the listing's texts (in its unit) for horizontal only, metres
  // for the others.
  if (has(DbCol::SPC_NORTH)) {
    if (horizontal) {
      Put(record, DbCol::SPC_NORTH, v.SpcNorthText);
      Put(record, DbCol::SPC_EAST, v.SpcEastText);
    } else {
      const std::string_view pattern = vertical || adjusted ? kGridDecimals : kGridWhole;
      Put(record, DbCol::SPC_NORTH, Calcs::Format(v.SpcNorth, pattern));
      Put(record, DbCol::SPC_EAST, Calcs::Format(v.SpcEast, pattern));
    }
  }
  // The factor columns exist only in the variants with horizontal control;
  // all control fills them for adjusted positions only.
  const bool factors = horizontal || adjusted;
  if (has(DbCol::SCALE) && factors) Put(record, DbCol::SCALE, Calcs::Format(v.SpcScale, kScale));
  if (has(DbCol::CONV) && factors) {
    std::string conv;
    Calcs::RadToDmsStr(v.SpcConv, conv, 2, 1, false, false);
    Put(record, DbCol::CONV, conv);
  }
  if (adjusted) put(DbCol::SPC_CGF, v.SpcCgfText);

  // UTM: vertical only takes the grid texts whatever the source; the others
  // only for adjusted positions. An empty text (no UTM values) is NULL.
  if ((vertical || adjusted) && (has(DbCol::UTM_NORTH) || has(DbCol::UTM_SCALE) || has(DbCol::UTM_CONV) ||
                                 has(DbCol::UTM_CGF))) {
    const UtmTexts utm = UtmTextsOf(v);
    put(DbCol::UTM_NORTH, utm.North);
    put(DbCol::UTM_EAST, utm.East);
    if (adjusted) {
      put(DbCol::UTM_SCALE, utm.Scale);
      put(DbCol::UTM_CONV, utm.Conv);
      put(DbCol::UTM_CGF, utm.Cgf);
    }
  }

  put(DbCol::MK_CODE, r.MarkerCode.view());
  put(DbCol::SET_CODE, r.SettingCode.view());
  put(DbCol::STAMPING, r.Stamping.view());
  put(DbCol::STAB, r.Stability.view());
  put(DbCol::SAT, r.SatSuitable.view());
  put(DbCol::RECV, r.LastRecDate.view().substr(0, 4));
  put(DbCol::COND, r.LastCond.view());
  put(DbCol::DESCRIPTIVE_TEXT, Trimmed(r.DescText).substr(0, kDescriptionLength));
  return true;
}

bool CheckDatabaseChoice(const ColumnChoice& c, std::string& err) {
  err.clear();
  if (!PointDataColumns(c).empty()) return true;
  err = kNoDatabaseColumns;
  return false;
}

namespace {

// "<target>-journal": a rollback journal SQLite would play back into the file
// of that name.
std::string JournalOf(const std::string& path) { return path + "-journal"; }

// Appends the records on a thread of its own, in station order, so that the
// database engine's work overlaps the parse of the next datasheets. Each
// station's record (formed ahead, see DatabaseOutput::Form) is swapped into a
// ring of slots; the thread takes them in batches. A failure stops the
// writing: the stations after it are dropped and the next Put, or Drain,
// gives its text.
class RecordWriter {
 public:
  RecordWriter(PointDataStore& store, const std::array<bool, kDbColumnCount>& present)
      : store_(store), present_(present), columns_(std::count(present.begin(), present.end(), true)), slots_(kSlots) {}
  ~RecordWriter() { Stop(); }

  bool Start(std::string& err) {
    try {
      thread_ = std::thread(&RecordWriter::Loop, this);
    } catch (const std::system_error& e) {
      err = e.what();
      return false;
    }
    return true;
  }

  // Queues the record's cells (taking them; cells gets those of an earlier record).
  bool Put(std::vector<DbCell>& cells, std::string& err) {
    std::unique_lock lk(m_);
    if (count_ == kSlots && !failed_) {
      // Wait for half the ring, not for one slot: each wait costs a sleep and
      // a wake-up on both sides.
      waitingForRoom_ = true;
      room_.wait(lk, [&] { return count_ <= kSlots / 2 || failed_; });
      waitingForRoom_ = false;
    }
    if (failed_) {
      err = error_;
      return false;
    }
    const std::size_t at = head_;
    lk.unlock();
    // The slot is the main thread's until it is counted.
    slots_[at].swap(cells);
    lk.lock();
    head_ = (at + 1) % kSlots;
    if (++count_ >= kBatch && waitingForWork_) work_.notify_one();
    return true;
  }

  // Waits until every queued station is written; false with the failure.
  bool Drain(std::string& err) {
    Stop();
    if (failed_) err = error_;
    return !failed_;
  }

 private:
  // The ring holds many batches, so that the thread always finds the next one
  // queued while the stations come faster than it writes them; it frees the
  // slots of each batch as soon as that batch is written.
  static constexpr std::size_t kSlots = 2048, kBatch = 64;

  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lk(m_);
      closing_ = true;
    }
    work_.notify_one();
    thread_.join();
  }

  void Loop() {
    std::unique_lock lk(m_);
    for (;;) {
      if (count_ < kBatch && !closing_) {
        waitingForWork_ = true;
        work_.wait(lk, [&] { return count_ >= kBatch || closing_; });
        waitingForWork_ = false;
      }
      if (count_ == 0) return;  // closing, and everything written
      const std::size_t first = tail_, n = std::min(count_, kBatch);
      const bool skip = failed_;
      lk.unlock();
      std::string err;
      bool ok = true;
      if (!skip) ok = Write(first, n, err);
      lk.lock();
      if (!ok) {
        failed_ = true;
        error_ = err;
      }
      tail_ = (first + n) % kSlots;
      count_ -= n;
      if (waitingForRoom_ && (count_ <= kSlots / 2 || failed_)) room_.notify_one();
    }
  }

  // Appends the records of slots [first, first + n), in one call.
  bool Write(std::size_t first, std::size_t n, std::string& err) {
    row_.clear();
    for (std::size_t k = 0; k < n; ++k) {
      const std::vector<DbCell>& cells = slots_[(first + k) % kSlots];
      for (std::size_t c = 0; c < kDbColumnCount; ++c)
        if (present_[c]) row_.push_back(&cells[c]);
    }
    return store_.AppendRecords(row_, columns_, err);
  }

  PointDataStore& store_;
  const std::array<bool, kDbColumnCount>& present_;
  const std::size_t columns_;  // present columns
  // The writer thread's own.
  std::vector<const DbCell*> row_;  // the cells of the present columns of a batch's records, in column order
  // Shared, under m_: slots [tail_, tail_ + count_) are queued.
  std::vector<std::vector<DbCell>> slots_;
  std::size_t head_ = 0, tail_ = 0, count_ = 0;
  bool closing_ = false, failed_ = false, waitingForRoom_ = false, waitingForWork_ = false;
  std::string error_;
  std::mutex m_;
  std::condition_variable work_, room_;
  std::thread thread_;
};

class DatabaseOutput final : public Output {
 public:
  explicit DatabaseOutput(const RunSetup& setup)
      : Output(setup.Names.Database),
        maker_(*setup.Database),
        variant_(setup.Opt.Columns.Variant),
        ell_(setup.Run.Ell) {
    present_.fill(false);
    for (DbCol c : PointDataColumns(setup.Opt.Columns)) {
      present_[Index(c)] = true;
      const DbColumnDef& d = ColumnDef(c);
      columns_.push_back({d.Name, d.Memo, d.Size});
    }
  }
  ~DatabaseOutput() override { Abandon(); }

  OutputKind Kind() const override { return OutputKind::Database; }

  bool Open(std::string& err) override {
    // The engine writes the work file by its path.
    if (!writer_.Open(Target(), err)) return false;
    writer_.ReleaseHandle();
    store_ = maker_();
    if (!store_) {
      err = "The database engine could not be started.";
      return false;
    }
    if (!NameFile(store_->Create(writer_.WorkPath(), kPointDataTable, columns_, err), err)) return false;
    records_ = std::make_unique<RecordWriter>(*store_, present_);
    return records_->Start(err);
  }

  // The record, formed on the worker that computed the station. It reads the
  // combined factor text only of an adjusted position, which computes its
  // own, never one that Carry sets.
  void Form(const StationInput& s, Formed& formed) const override {
    if (!TakesStation(variant_, s.Values)) return;
    DbRecord record;
    formed.Cells.resize(kDbColumnCount);
    for (std::size_t c = 0; c < kDbColumnCount; ++c) record[c].Text.swap(formed.Cells[c].Text);
    formed.Failed = !PointDataRecord(s, variant_, present_, ell_, record, formed.Error);
    for (std::size_t c = 0; c < kDbColumnCount; ++c) std::swap(record[c], formed.Cells[c]);
  }

  bool Station(const StationInput& s, Formed& formed, StationNotes& notes, std::string& err) override {
    if (!TakesStation(variant_, s.Values)) return true;
    if (formed.Failed) {
      err = formed.Error;
      return NameFile(false, err);
    }
    if (variant_ == RecordVariant::HorizontalOnly && present_[Index(DbCol::SPC_NORTH)]) notes.WroteGridTexts = true;
    return NameFile(records_->Put(formed.Cells, err), err);
  }

  bool Finish(std::string& err) override {
    if (!NameFile(records_->Drain(err), err)) return false;
    records_.reset();
    const bool closed = store_->Close(err);
    store_.reset();
    return NameFile(closed, err) && writer_.Prepare(err);
  }

  // A stale journal beside the target is moved aside for the rename, and put
  // back when the rename fails (it may be what the old file needs to be whole).
  bool Commit(std::string& err) override {
    const std::string journal = JournalOf(writer_.TargetPath());
    const std::string aside = writer_.WorkPath() + "-journal";
    const bool moved = std::rename(journal.c_str(), aside.c_str()) == 0;
    if (!moved && errno != ENOENT) {
      err = "Unable to move the old journal " + journal + " aside: " + std::strerror(errno);
      return false;
    }
    if (!writer_.Commit(err)) {
      if (moved) std::rename(aside.c_str(), journal.c_str());
      return false;
    }
    if (moved) std::remove(aside.c_str());
    return true;
  }

  void Abandon() override {
    records_.reset();  // the thread stops before the store goes
    store_.reset();
    writer_.Abandon();
  }

 private:
  // The engine's failures name the file.
  bool NameFile(bool ok, std::string& err) const {
    if (!ok) err = Target() + ": " + err;
    return ok;
  }

  PointDataStoreMaker maker_;
  RecordVariant variant_;
  Geodesy::Ellipsoid ell_;
  std::array<bool, kDbColumnCount> present_{};
  std::vector<PointDataStore::Column> columns_;
  std::unique_ptr<PointDataStore> store_;
  std::unique_ptr<RecordWriter> records_;
};

}  // namespace

std::unique_ptr<Output> MakeDatabaseOutput(const RunSetup& setup) { return std::make_unique<DatabaseOutput>(setup); }

}  // namespace Export
