#pragma once
// The database output: a new SQLite database file (<base>.sqlite) holding one
// table, PointData, with a text column for each data item ticked in the column
// chooser (frmCDT) and one record per station that the record variant takes.
//
// The table (columns in creation order; "Text n" is VARCHAR(n), a type name
// with TEXT affinity that SQLite does not enforce: no value is cut or refused
// for its length; "Memo" is TEXT):
//    1 NET Text 8            17 LAPLACE Text 9       33 SPC_CGF Text 10
//    2 DESIGNATION Text 40   18 ELLIP_HT Text 10     34 UTM_NORTH Text 14
//    3 PID Text 6            19 GEOID_HT Text 10     35 UTM_EAST Text 14
//    4 ST Text 2             20 DYNA_HT Text 9       36 UTM_SCALE Text 10
//    5 COUNTY Text 20        21 GRAVITY Text 9       37 UTM_CONV Text 11
//    6 USGS_QUAD Text 35     22 H_O Text 2           38 UTM_CGF Text 10
//    7 83_LATITUDE Text 14   23 V_O Text 1           39 MK_CODE Text 2
//    8 83_LONGITUDE Text 15  24 V_C Text 1           40 SET_CODE Text 2
//    9 83_LAT_DEG Text 13    25 E_O Text 1           41 STAMPING Text 50
//   10 83_LON_DEG Text 15    26 NRAN Text 4          42 STAB Text 1
//   11 88EL_M Text 8         27 NRAE Text 4          43 SAT Text 1
//   12 88EL_FT Text 9        28 NRAH Text 4          44 RECV Text 4
//   13 EL_SOURCE Text 8      29 SPC_NORTH Text 13    45 COND Text 1
//   14 X Text 14             30 SPC_EAST Text 13     46 DESCRIPTIVE_TEXT Memo
//   15 Y Text 14             31 SCALE Text 10
//   16 Z Text 14             32 CONV Text 10
// A column exists when its box is ticked (PointDataColumns has the rules);
// every value is text, UTF-8 in the file; a cell the record does not fill, and
// an empty text, is NULL.
//
// The record variant decides which stations get a record and how several cells
// are formed (PointDataRecord): horizontal only (OptHoriz: stations with
// horizontal control), vertical only (Optvert: stations with a vertical
// order), all control (optBoth: every station).
//
// The records are built and appended on a thread of the output's own, in
// station order, while the engine parses the next datasheets; a failure there
// ends the run at the next station or at the finish, with the same message.
//
// The file is written as one work file beside the target (no rollback journal:
// it is of no use to a file that replaces its target only when complete), and
// renamed over the target with the other outputs. A stale "<target>-journal"
// is moved away first, since SQLite would play it back into the new file.
//
// Standard library only: the database engine is reached through
// PointDataStore, which the window layer implements over SQLite.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_options.h"
#include "export/export_output.h"
#include "export/point_data_store.h"
#include "geodesy/ellipsoid.h"

namespace Export {

inline const std::string kPointDataTable = "PointData";
inline const std::string kNoDatabaseColumns = "No database columns selected!";

// The columns of PointData, in creation order.
enum class DbCol {
  NET, DESIGNATION, PID, ST, COUNTY, USGS_QUAD, LATITUDE_83, LONGITUDE_83, LAT_DEG_83, LON_DEG_83,
  EL_M_88, EL_FT_88, EL_SOURCE, X, Y, Z, LAPLACE, ELLIP_HT, GEOID_HT, DYNA_HT, GRAVITY, H_O, V_O, V_C,
  E_O, NRAN, NRAE, NRAH, SPC_NORTH, SPC_EAST, SCALE, CONV, SPC_CGF, UTM_NORTH, UTM_EAST, UTM_SCALE,
  UTM_CONV, UTM_CGF, MK_CODE, SET_CODE, STAMPING, STAB, SAT, RECV, COND, DESCRIPTIVE_TEXT,
};
inline constexpr std::size_t kDbColumnCount = 46;

struct DbColumnDef {
  std::string_view Name;
  bool Memo;  // false: text of Size characters
  int Size;
};
// The definition of each column, indexed by DbCol.
extern const std::array<DbColumnDef, kDbColumnCount> kDbColumns;
inline const DbColumnDef& ColumnDef(DbCol c) { return kDbColumns[static_cast<std::size_t>(c)]; }

// The columns the choice creates, in creation order. A box the vertical-only
// variant hides still counts; the columns marked H/A (H_O and the six factor
// columns) need the horizontal-only or all-control variant; EL_SOURCE needs
// either height box; the state plane and UTM factor columns need chkSPC and
// chkUTM as well as their own box.
std::vector<DbCol> PointDataColumns(const ColumnChoice& c);

// Whether the variant takes the station.
bool TakesStation(RecordVariant variant, const StationValues& v);

using DbRecord = std::array<DbCell, kDbColumnCount>;

// Fills the record of a station that the variant takes: every cell of the
// columns in `present` (indexed by DbCol) under its variant's rule, every other
// cell NULL. False with the reason when a value cannot be computed (no
// ellipsoid for X, Y, Z).
bool PointDataRecord(const StationInput& s, RecordVariant variant, const std::array<bool, kDbColumnCount>& present,
                     DbRecord& record, std::string& err);
// The same on a given ellipsoid (the other form takes the program's): what a
// worker thread calls.
bool PointDataRecord(const StationInput& s, RecordVariant variant, const std::array<bool, kDbColumnCount>& present,
                     const Geodesy::Ellipsoid& ell, DbRecord& record, std::string& err);

// Whether the run can write the database at all; false with the message when
// the choice creates no column.
bool CheckDatabaseChoice(const ColumnChoice& c, std::string& err);

std::unique_ptr<Output> MakeDatabaseOutput(const RunSetup& setup);

}  // namespace Export
