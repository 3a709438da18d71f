// The PointData table: which columns a choice creates, and the cells of three
// stations in each record variant (positions checked against PROJ), through
// the database output with a store that keeps what it is given.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "export/export_engine.h"
#include "export/point_data.h"
#include "export/station_values.h"
#include "export_test_util.h"

namespace {

using Export::ColumnChoice;
using Export::DbCol;
using Export::PointDataColumns;
using Export::RecordVariant;

// Keeps the order of the columns, so a comparison with its result checks the sequence as well as
// the membership.
std::vector<std::string> Names(const std::vector<DbCol>& cols) {
  std::vector<std::string> r;
  for (DbCol c : cols) r.emplace_back(Export::ColumnDef(c).Name);
  return r;
}

// Variant is set after CheckAll, so the result carries the requested variant whatever CheckAll
// leaves in that field.
ColumnChoice AllTicked(RecordVariant v) {
  ColumnChoice c;
  c.CheckAll();
  c.Variant = v;
  return c;
}

// The 46 names in table order, the expected result when every box is ticked. The vertical-only
// list below is filtered from this one, so a column added here also appears there unless the
// filter names it.
const std::vector<std::string> kAll = {
    "NET", "DESIGNATION", "PID", "ST", "COUNTY", "USGS_QUAD", "83_LATITUDE", "83_LONGITUDE", "83_LAT_DEG",
    "83_LON_DEG", "88EL_M", "88EL_FT", "EL_SOURCE", "X", "Y", "Z", "LAPLACE", "ELLIP_HT", "GEOID_HT", "DYNA_HT",
    "GRAVITY", "H_O", "V_O", "V_C", "E_O", "NRAN", "NRAE", "NRAH", "SPC_NORTH", "SPC_EAST", "SCALE", "CONV",
    "SPC_CGF", "UTM_NORTH", "UTM_EAST", "UTM_SCALE", "UTM_CONV", "UTM_CGF", "MK_CODE", "SET_CODE", "STAMPING",
    "STAB", "SAT", "RECV", "COND", "DESCRIPTIVE_TEXT"};

// Goes from everything ticked, through the defaults, to single boxes, and compares whole name
// lists each time, so an extra column fails as surely as a missing one.
TEST(PointDataColumns, TheChoiceDecidesTheColumns) {
  EXPECT_EQ(Names(PointDataColumns(AllTicked(RecordVariant::AllControl))), kAll);
  EXPECT_EQ(Names(PointDataColumns(AllTicked(RecordVariant::HorizontalOnly))), kAll);

  // Vertical only: the seven H/A columns go; the hidden X, Y, Z and LAPLACE stay.
  std::vector<std::string> vertical;
  // Copies what is not excluded instead of listing the rest, which keeps the order of kAll.
  for (const std::string& n : kAll)
    if (n != "H_O" && n != "SCALE" && n != "CONV" && n != "SPC_CGF" && n != "UTM_SCALE" && n != "UTM_CONV" &&
        n != "UTM_CGF")
      vertical.push_back(n);
  // 46 names less 7 leaves 39. A misspelt name in the filter above would exclude nothing and give
  // 40, so this catches a mistake in the expectation before it is compared with the real list.
  ASSERT_EQ(vertical.size(), 39u);
  EXPECT_EQ(Names(PointDataColumns(AllTicked(RecordVariant::VerticalOnly))), vertical);

  EXPECT_EQ(Names(PointDataColumns(ColumnChoice{})), std::vector<std::string>{"DESIGNATION"});  // the defaults

  // Each case names its boxes by pointer to member, so one loop can tick any combination. The
  // cases cover boxes that bring companions (an elevation adds EL_SOURCE, chkX adds X, Y and Z)
  // and boxes that need a parent: scale, convergence and combined factor give no column unless
  // chkSPC or chkUTM is ticked too.
  struct Case {
    std::vector<bool ColumnChoice::*> ticked;
    // In table order, not in the order of ticking: the last case ticks chkNRA before chkX and
    // still expects X, Y, Z ahead of NRAN.
    std::vector<std::string> columns;
  } cases[] = {
      {{&ColumnChoice::chkElevM}, {"88EL_M", "EL_SOURCE"}},
      {{&ColumnChoice::chkElevF}, {"88EL_FT", "EL_SOURCE"}},
      {{&ColumnChoice::chkSPCScale, &ColumnChoice::chkSPCConv, &ColumnChoice::chkSPCCGF}, {}},  // no chkSPC
      {{&ColumnChoice::chkUTMScale, &ColumnChoice::chkUTMConv, &ColumnChoice::chkutmCGF}, {}},  // no chkUTM
      {{&ColumnChoice::chkSPC, &ColumnChoice::chkSPCCGF}, {"SPC_NORTH", "SPC_EAST", "SPC_CGF"}},
      {{&ColumnChoice::chkUTM, &ColumnChoice::chkUTMConv}, {"UTM_NORTH", "UTM_EAST", "UTM_CONV"}},
      {{&ColumnChoice::chkNRA, &ColumnChoice::chkX}, {"X", "Y", "Z", "NRAN", "NRAE", "NRAH"}},
  };
  for (const Case& c : cases) {
    ColumnChoice choice;
    // DESIGNATION is the one column of the default choice. Clearing it leaves an empty start, so
    // the expected list holds just what the case's boxes add.
    choice.chkDesig = false;
    for (bool ColumnChoice::*b : c.ticked) choice.*b = true;
    EXPECT_EQ(Names(PointDataColumns(choice)), c.columns);
  }
}

// Checks the rule twice: directly through CheckDatabaseChoice, then through a whole ExportFiles
// run, where the refusal has to come before any output is opened.
TEST(PointDataColumns, NoColumnStopsTheRunBeforeAnyFileIsTouched) {
  std::string err;
  ColumnChoice none;
  none.chkDesig = false;
  EXPECT_FALSE(Export::CheckDatabaseChoice(none, err));
  EXPECT_EQ(err, "No database columns selected!");
  // Only columns that the vertical-only variant does not have.
  ColumnChoice onlyHa = none;
  // The same two boxes are judged under two variants. Vertical only has neither H_O nor SCALE, so
  // nothing is left and the choice is refused; all control has H_O, so it is accepted. The boxes
  // alone therefore don't decide, the variant has to be set before the check.
  onlyHa.Variant = RecordVariant::VerticalOnly;
  onlyHa.chkHorizO = true;
  onlyHa.chkSPCScale = true;
  EXPECT_FALSE(Export::CheckDatabaseChoice(onlyHa, err));
  onlyHa.Variant = RecordVariant::AllControl;
  EXPECT_TRUE(Export::CheckDatabaseChoice(onlyHa, err));

  exporttest::UseShippedSupport();
  exporttest::TempDir dir;
  // An earlier result already lies in the directory. Its bytes are compared after the run, which
  // shows that the refused run neither emptied nor rewrote it.
  exporttest::WriteBytes(exporttest::In(dir, "job.hcl"), "OLD\r\n");
  Export::Options opt;
  // A second output is asked for beside the database, so the test also shows that a bad column
  // choice stops the other output and not just the table.
  opt.chkHoriz = opt.chkDB = true;
  opt.Columns = none;
  Export::RunEnvironment env;
  int made = 0;
  // Counts the requests for a store. The null result doesn't matter as long as the run is refused
  // first, which the count of 0 below confirms.
  env.Database = [&]() -> std::unique_ptr<Export::PointDataStore> {
    ++made;
    return nullptr;
  };
  Export::RunReport report;
  Export::ExportFiles(testsupport::DatasheetText(exporttest::FixedMark("AB0001", "A")),
                      exporttest::In(dir, "job.txt"), err, opt, env, report);
  EXPECT_EQ(err, "No database columns selected!");
  EXPECT_EQ(made, 0);
  EXPECT_EQ(exporttest::ReadAll(exporttest::In(dir, "job.hcl")), "OLD\r\n");
  // One entry means that job.hcl is still alone: no listing, database or temporary file was left
  // beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path), std::filesystem::directory_iterator()), 1);
}

// A store that keeps the table and the records it is given.
struct Kept {
  // Lives outside the store, because the output owns the store and may destroy it before the test
  // reads the results.
  std::string path, table;
  std::vector<Export::PointDataStore::Column> columns;
  // One map for each appended record, keyed by column name. An empty optional is a database NULL,
  // which keeps it distinct from an empty or blank text; the cell table below depends on that
  // difference.
  std::vector<std::map<std::string, std::optional<std::string>>> records;
  bool closed = false;
  int failAppend = 0;  // fail the n-th append (1-based); 0: never
};

// Holds a reference to a Kept that it doesn't own, so that object must outlive the store. Create
// has to come before Append, since Append takes the column names from what Create kept.
class KeepingStore final : public Export::PointDataStore {
 public:
  explicit KeepingStore(Kept& k) : k_(k) {}
  bool Create(const std::string& path, const std::string& table, const std::vector<Column>& columns,
              std::string&) override {
    k_.path = path;
    k_.table = table;
    k_.columns = columns;
    return true;
  }
  bool Append(std::span<const Export::DbCell* const> cells, std::string& err) override {
    // The number of records kept so far plus one is the number of this append. With failAppend 1
    // the first call fails; 0 never matches, because the count starts at 1. A failed append keeps
    // nothing, so the count stays and a repeated call fails again.
    if (static_cast<int>(k_.records.size()) + 1 == k_.failAppend) {
      err = "disk I/O error";
      return false;
    }
    std::map<std::string, std::optional<std::string>> r;
    // Cells carry no names here: cell i belongs to column i of Create, so both lists must have the
    // same order and the cells must not outnumber the columns.
    for (std::size_t i = 0; i < cells.size(); ++i)
      r[std::string(k_.columns[i].Name)] = cells[i]->Null ? std::nullopt : std::optional<std::string>(cells[i]->Text);
    k_.records.push_back(std::move(r));
    return true;
  }
  // Records the call so that RunRecords can check that finishing the output also closes the store.
  bool Close(std::string&) override {
    k_.closed = true;
    return true;
  }

 private:
  Kept& k_;
};

// Three stations: adjusted at 80 degrees west with every field; scaled at 100
// degrees west with an unadjusted height; a southern station without orders.
std::vector<WriteDesc::DescRecord> Stations() {
  WriteDesc::DescRecord a = exporttest::BlankRecord();
  a.Pid = "AB0001";
  a.TypeCodes = "F";
  // Longer than the 35 characters that the horizontal-only variant keeps, so the variants give
  // different texts: cut to 35 there, whole in the other two.
  a.Designation = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLM";  // 40 characters
  a.State = "MD";
  a.County = "MONTGOMERY";
  a.QuadName = "ROCKVILLE (1979)";
  a.LatHemi = "N";
  // Packed degrees, minutes and seconds: 38 + 8/60 + 45.6/3600 = 38.146, the latitude used in the
  // reference values further down.
  a.Latitude = "380845.60000";
  a.LonHemi = "W";
  a.Longitude = "0800000.00000";
  a.HPosSource = "A";
  a.HOrder = "1";
  a.OrthoHeight = "1234.567";
  a.VSource = "A";
  a.VOrder = "1";
  a.VClass = "2";
  a.EllipHeight = "-12.345";
  a.EllipStatus = "A";
  a.EllipOrder = "1";
  a.GeoidHeight = "-33.21";
  a.DynamicHeight = "1234.4";
  a.ModeledGravity = "980105.1";
  a.Laplace = "-1.23";
  a.NetAccN = "1.2";
  a.NetAccE = "1.5";
  a.NetAccEllip = "2.0";
  a.MarkerCode = "DD";
  a.SettingCode = "7";
  a.Stamping = "AB 0001 1934";
  a.Stability = "C";
  a.SatSuitable = "Y";
  a.LastRecDate = "19950607";
  a.LastCond = "G";
  // Two leading blanks, then 250 + 1 + 50 characters. The limit of 255 falls after the fourth Y,
  // behind the non-ASCII byte, so the test sees whether trimming comes before cutting and whether
  // characters or UTF-8 bytes are counted.
  a.DescText = "  " + std::string(250, 'X') + "\xD1" + std::string(50, 'Y');  // 301 after trimming

  WriteDesc::DescRecord b = exporttest::BlankRecord();
  b.Pid = "AB0002";
  b.Designation = "OAK";
  b.State = "MD";
  b.County = "FREDERICK";
  b.LatHemi = "N";
  b.Latitude = "350000.00000";
  b.LonHemi = "W";
  b.Longitude = "1000000.00000";
  // Not "A", so the position counts as unadjusted: in the all-control table its state plane values
  // are whole units, and its scale, convergence and UTM cells are NULL.
  b.HPosSource = "S";
  b.HOrder = "2";
  b.OrthoHeight = "50.1";
  b.VSource = "G";
  b.VOrder = "2";
  b.EllipHeight = "500.0";
  b.EllipStatus = "A";
  b.LastCond = "N";

  // Neither HOrder nor VOrder is set, so this station is left out of the two single-control
  // variants and appears in all control alone. Its missing designation and county are expected as
  // NULL there.
  WriteDesc::DescRecord c = exporttest::BlankRecord();
  c.Pid = "AB0003";
  c.State = "AS";
  c.LatHemi = "S";
  c.Latitude = "141645.00000";
  c.LonHemi = "W";
  c.Longitude = "1704130.00000";
  c.HPosSource = "S";
  c.EllipHeight = "50";
  c.EllipStatus = "A";
  return {a, b, c};
}

// Takes the stations through the real path: PrepareRun, DeriveNames, MakeDatabaseOutput, Open, one
// Station call for each record, Finish. No listing file is read, and the result is returned by
// value, so it stays valid after the output and the directory are gone.
Kept RunRecords(RecordVariant variant) {
  Export::Options opt;
  opt.chkDB = true;
  opt.Columns = AllTicked(variant);
  // The central meridian of zone 17 is 81 W. The first station at 80 W lies one degree from it,
  // the second at 100 W nineteen degrees, far outside the zone.
  opt.Columns.cboUTMZone = "17";
  Export::RunValues run;
  std::string err;
  EXPECT_TRUE(Export::PrepareRun(opt, run, err)) << err;
  exporttest::TempDir dir;
  const Export::ExportNames names = Export::DeriveNames(exporttest::In(dir, "job.txt"));
  Kept kept;
  // Captures kept by reference, and the setup below holds a pointer to this maker. Both are
  // declared before the output and so are destroyed after it.
  const Export::PointDataStoreMaker maker = [&] { return std::make_unique<KeepingStore>(kept); };
  const Export::RunSetup setup{opt, run, names, 3, &maker};
  std::unique_ptr<Export::Output> out = Export::MakeDatabaseOutput(setup);
  EXPECT_TRUE(out->Open(err)) << err;
  std::string pid;
  long i = 0;
  for (const WriteDesc::DescRecord& r : Stations()) {
    const Export::StationValues v = Export::ComputeStation(r, run, {});
    Export::StationNotes notes;
    // The station number counts from 1, as it is raised before use.
    EXPECT_TRUE(out->Station({++i, pid, r, v}, notes, err)) << err;
  }
  EXPECT_TRUE(out->Finish(err)) << err;
  // Checked after Finish and while the output still exists, so the close has to come from Finish
  // and not from a destructor.
  EXPECT_TRUE(kept.closed);
  return kept;
}

using Cell = const char*;
constexpr Cell N = nullptr;  // NULL
// Recognised by its address, not its text: the check compares pointers. A row must use this name;
// another literal with other text would be compared as an expected value.
constexpr Cell Some = "\x01";  // not NULL; checked on its own

// 255 characters but 256 bytes, because the non-ASCII letter takes two bytes in UTF-8. A limit
// counted in bytes would lose the last Y.
const std::string kDescription = std::string(250, 'X') + "\xC3\x91" + std::string(4, 'Y');  // 255 characters

// Runs the same stations once for each variant and compares cell by cell, so the table shows side
// by side where the variants differ in padding, NULLs, grouping commas and precision.
TEST(PointDataRecords, EveryCellOfThreeStationsInEachVariant) {
  exporttest::UseShippedSupport();
  const Kept h = RunRecords(RecordVariant::HorizontalOnly);
  const Kept v = RunRecords(RecordVariant::VerticalOnly);
  const Kept b = RunRecords(RecordVariant::AllControl);
  // These counts are assertions because the checks below index the records by station; going on
  // with fewer would read past the end.
  ASSERT_EQ(h.records.size(), 2u);  // the southern station has no horizontal control
  ASSERT_EQ(v.records.size(), 2u);  // nor a vertical order
  ASSERT_EQ(b.records.size(), 3u);
  EXPECT_EQ(b.table, "PointData");
  EXPECT_EQ(v.columns.size(), 39u);

  // 26 letters, a blank and 8 more letters make 35 characters; the next line adds the 5 that
  // horizontal only cuts off.
  const std::string desig35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGH";
  const std::string desig40 = desig35 + "IJKLM";
  // 12 characters and 38 blanks fill a width of 50. The quad name below is 16 and 19 for 35, and
  // OAK is 3 and 32 for 35.
  const std::string stamping = "AB 0001 1934" + std::string(38, ' ');
  const std::string quad35 = "ROCKVILLE (1979)" + std::string(19, ' ');
  const std::string blank50(50, ' ');
  // Columns: horizontal only (stations 1, 2), vertical only (1, 2), all control (1, 2, 3).
  struct Row {
    const char* column;
    // The letter is the variant, the digit the station. N stands for a NULL cell and also for a
    // column that the variant doesn't have; the check accepts both.
    Cell h1, h2, v1, v2, b1, b2, b3;
  };
  const std::string oak35 = "OAK" + std::string(32, ' ');
  // Blanks in the texts are part of the expectation. The feet show which foot is used: 1234.567 x
  // 3937/1200 = 4050.409, while 1234.567 / 0.3048 would give 4050.417. The signs of the decimal
  // degrees come from the hemispheres, so the southern latitude is negative although its packed
  // text has no sign.
  const Row rows[] = {
      {"NET", "F", N, "F    ", "     ", "F    ", "     ", "     "},
      {"DESIGNATION", desig35.c_str(), oak35.c_str(), desig40.c_str(), "OAK", desig40.c_str(), "OAK", N},
      {"PID", "AB0001", "AB0002", "AB0001", "AB0002", "AB0001", "AB0002", "AB0003"},
      {"ST", "MD", "MD", "MD", "MD", "MD", "MD", "AS"},
      {"COUNTY", "MONTGOMERY", "FREDERICK", "MONTGOMERY", "FREDERICK", "MONTGOMERY", "FREDERICK", N},
      {"USGS_QUAD", "ROCKVILLE (1979)", N, quad35.c_str(), N, "ROCKVILLE (1979)", N, N},
      {"83_LATITUDE", "38 08 45.60000", "35 00 00.00000", "38 08 45.60000", "35 00 00.00000", "38 08 45.60000",
       "35 00 00.00000", "14 16 45.00000"},
      {"83_LONGITUDE", "080 00 00.00000", "100 00 00.00000", "080 00 00.00000", "100 00 00.00000",
       "080 00 00.00000", "100 00 00.00000", "170 41 30.00000"},
      {"83_LAT_DEG", "38.1460000000", "35.0000000000", "38.1460000000", "35.0000000000", "38.1460000000",
       "35.0000000000", "-14.2791666667"},
      {"83_LON_DEG", "-080.0000000000", "-100.0000000000", "-080.0000000000", "-100.0000000000",
       "-080.0000000000", "-100.0000000000", "-170.6916666667"},
      // Horizontal only: the published height; the others: the 32-bit height of
      // an adjusted height only.
      {"88EL_M", "1234.567", "50.1", "1,234.567", N, "1,234.567", N, N},
      {"88EL_FT", "4050.409", "164.370", "4,050.409", N, "4,050.409", N, N},
      {"EL_SOURCE", "A", "G", "A", "G", "A", "G", N},
      // PROJ cs2cs +proj=geocent +ellps=GRS80 (Y east-positive): 38.146 N 80 W
      // h -12.345: 872135.145958 -4946124.197522 3918193.873377; 35 N 100 W
      // h 500: -908325.211356 -5151368.257462 3638153.697496; 14.2791666667 S
      // 170.6916666667 W h 50: -6100986.443351 -999986.014404 -1562945.517931.
      {"X", " 0872135.146", "-0908325.211", N, N, " 0872135.146", "-0908325.211", "-6100986.443"},
      {"Y", "-4946124.198", "-5151368.257", N, N, "-4946124.198", "-5151368.257", "-0999986.014"},
      {"Z", " 3918193.873", " 3638153.697", N, N, " 3918193.873", " 3638153.697", "-1562945.518"},
      {"LAPLACE", "-1.23 ", "      ", "-1.23 ", "      ", "-1.23 ", "      ", "      "},
      {"ELLIP_HT", "-12.345", "500.0", "-12.345   ", "500.0     ", "-12.345   ", "500.0     ", "50        "},
      {"GEOID_HT", "-33.21", N, "-33.21    ", "          ", "-33.21    ", "          ", "          "},
      {"DYNA_HT", "1234.4", N, "1234.4  ", "        ", "1234.4  ", "        ", "        "},
      {"GRAVITY", "980105.1", N, "980105.1", "        ", "980105.1", "        ", "        "},
      {"H_O", "1", "2", N, N, "1", "2", " "},
      {"V_O", "1", "2", "1", "2", "1", "2", " "},
      {"V_C", "2", " ", "2", " ", "2", " ", " "},
      {"E_O", "1", " ", "1", " ", "1", " ", " "},
      {"NRAN", "1.2 ", "    ", N, N, "1.2 ", "    ", "    "},
      {"NRAE", "1.5 ", "    ", N, N, "1.5 ", "    ", "    "},
      {"NRAH", "2.0 ", "    ", N, N, "2.0 ", "    ", "    "},
      // PROJ cs2cs EPSG:26985 (MD 1900): 38.146 N 80 W: N 57529.279032 E
      // 137065.223395; 35 N 100 W: N -32525.647885 E -1682038.911397; 14.2791666667
      // (no hemisphere applied) 170.6916666667 W: N 2499285.257870 E -8776081.117717.
      // Horizontal only takes the listing texts (a 13-character one whole).
      {"SPC_NORTH", "  57529.279 ", "  -32526    ", "57,529.279", "-32,525.648", "57,529.279", "-32,526",
       "2,499,285"},
      {"SPC_EAST", "  137065.223", "-1682039     ", "137,065.223", "-1,682,038.911", "137,065.223", "-1,682,039",
       "-8,776,081"},
      // proj -V: scale 1.00003036, convergence -1.88290240; 1.00219207, -14.43558504.
      {"SCALE", "1.000030", "1.002192", N, N, "1.000030", N, N},
      {"CONV", "-1 52 58.4", "-14 26 08.1", N, N, "-1 52 58.4", N, N},
      {"SPC_CGF", Some, N, N, N, Some, N, N},
      // PROJ +proj=utm +zone=17: 38.146 N 80 W: E 587624.044254 N 4222486.560060,
      // scale 0.99969456, convergence 0.61770675; 35 N 100 W: E -1244439.664081
      // N 4042626.772124 (19 degrees from the zone's meridian, where the
      // projection is not held to the millimetre: checked below to the metre).
      {"UTM_NORTH", "4,222,486.560", N, "4,222,486.560", Some, "4,222,486.560", N, N},
      {"UTM_EAST", "587,624.044", N, "587,624.044", Some, "587,624.044", N, N},
      {"UTM_SCALE", "0.99969456", N, N, N, "0.99969456", N, N},
      {"UTM_CONV", "0 37 03.7", N, N, N, "0 37 03.7", N, N},
      {"UTM_CGF", Some, N, N, N, Some, N, N},
      {"MK_CODE", "DD", "  ", "DD", "  ", "DD", "  ", "  "},
      {"SET_CODE", "7 ", "  ", "7 ", "  ", "7 ", "  ", "  "},
      {"STAMPING", stamping.c_str(), blank50.c_str(), stamping.c_str(), blank50.c_str(), stamping.c_str(),
       blank50.c_str(), blank50.c_str()},
      {"STAB", "C", " ", "C", " ", "C", " ", " "},
      {"SAT", "Y", " ", "Y", " ", "Y", " ", " "},
      {"RECV", "1995", "    ", "1995", "    ", "1995", "    ", "    "},
      {"COND", "G", "N", "G", "N", "G", "N", " "},
      // The first 255 characters of the trimmed text, "\xD1" as UTF-8.
      {"DESCRIPTIVE_TEXT", kDescription.c_str(), N, kDescription.c_str(), N, kDescription.c_str(), N, N},
  };
  // One row for each name in kAll. The loop goes by rows, so a column without a row would pass
  // unchecked.
  ASSERT_EQ(std::size(rows), 46u);
  auto check = [](const Kept& k, std::size_t station, const char* column, Cell want) {
    const auto& rec = k.records[station];
    const auto it = rec.find(column);
    // A column absent from the variant is right only where the row expects N. Otherwise the
    // failure names the column, and the return avoids using the end iterator.
    if (it == rec.end()) {
      EXPECT_EQ(want, N) << column << " is no column";
      return;
    }
    // The cell text in the message is evaluated only when the expectation fails, that is when
    // there is a value to print.
    if (want == N) EXPECT_FALSE(it->second.has_value()) << column << " station " << station + 1 << ": " << *it->second;
    else if (want == Some) EXPECT_TRUE(it->second.has_value()) << column << " station " << station + 1;
    else {
      // Leaves just this lambda on failure, so the remaining cells are still checked and reported.
      ASSERT_TRUE(it->second.has_value()) << column << " station " << station + 1;
      EXPECT_EQ(*it->second, want) << column << " station " << station + 1;
    }
  };
  // The third station is looked up in the all-control run alone, the other two runs hold two
  // records each.
  for (const Row& r : rows) {
    check(h, 0, r.column, r.h1);
    check(h, 1, r.column, r.h2);
    check(v, 0, r.column, r.v1);
    check(v, 1, r.column, r.v2);
    check(b, 0, r.column, r.b1);
    check(b, 1, r.column, r.b2);
    check(b, 2, r.column, r.b3);
  }
  // Vertical only takes the UTM texts of a position that is not adjusted.
  auto metres = [](std::string t) {
    // Drops the grouping commas before the conversion, so that "4,222,486.560" is read as one
    // number.
    std::erase(t, ',');
    return Text::Val(t);
  };
  EXPECT_NEAR(metres(*v.records[1].at("UTM_NORTH")), 4042626.772, 1.5);
  EXPECT_NEAR(metres(*v.records[1].at("UTM_EAST")), -1244439.664, 1.5);
  // Seven digits, two commas, a point and three decimals: 1 + 1 + 3 + 1 + 3 + 1 + 3 = 13.
  EXPECT_EQ(v.records[1].at("UTM_NORTH")->size(), 13u);  // three decimals, grouped
  // The combined factors: the point scale at the station's ellipsoid height.
  EXPECT_EQ(b.records[0].at("SPC_CGF")->substr(0, 7), "1.00003");
  // The height of -12.345 raises the factor slightly: 0.99969456 x (1 + 12.345 / 6.37e6) is about
  // 0.9996965. Comparing seven characters leaves the last decimals, which depend on the radius
  // used, open.
  EXPECT_EQ(b.records[0].at("UTM_CGF")->substr(0, 7), "0.99969");
}

}  // namespace
