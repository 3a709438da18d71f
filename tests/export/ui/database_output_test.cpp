// File > Export with every output ticked and every database column, the
// database read back through SQLite's C API; and the empty table of a text
// without datasheets.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

#include "app/ui/frm_main.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "datasheet/mark_index.h"
#include "export/export_engine.h"
#include "export/ui/frm_cdt.h"
#include "export/ui/frm_output_options.h"
#include "export/ui/sqlite_point_data.h"
#include "gui/scripted_ui.h"
#include "gui/sqlite_rows.h"
#include "platform/files.h"

namespace {

using testsupport::ScriptedResponder;

// Rows and columns are reached by position, and every value comes back as a string, so even a
// count is compared as text.
std::vector<std::vector<std::string>> Query(const QString& path, const std::string& sql) {
  return testsupport::SqliteRows(Files::PathBytes(path), sql);
}

// The main window's handler runs the whole export, and the results are then checked from outside:
// first the files on disk, then the table's columns, its rows and the value types.
TEST(DatabaseOutput, EveryOutputAndEveryColumnThroughTheCommand) {
  testsupport::GuiTestEnv env;
  frmMain main;
  testsupport::DatasheetGen gen(17);
  const QString dat = env.File("county.dat");
  // The generator returns the fields it wrote, and these serve as the expected rows further down.
  const std::vector<testsupport::DatasheetFields> marks = gen.WriteFile(Files::PathBytes(dat), 8);
  main.DatFile = dat;
  std::string err;
  ASSERT_TRUE(modVornex::CreateIndex(Files::PathBytes(dat), Files::PathBytes(env.File("county.ndx")), err)) << err;

  // The answers must be queued before the command starts, since the handler does not return until
  // its dialogs have been worked through.
  ScriptedResponder ui;
  ui.ExpectModal("frmOutputOptions",
                 [](QWidget* w) {
                   auto* o = static_cast<frmOutputOptions*>(w);
                   for (QCheckBox* b : {o->chkHoriz, o->chkVert, o->chkDB, o->chkStreetAtlas, o->chkMicrostation})
                     b->setChecked(true);
                   o->chkNRMarks->setChecked(true);
                   // With all stations chosen no picker opens, so the script goes from the options
                   // straight to the column chooser.
                   o->optAllSta->setChecked(true);
                   o->optMeters->setChecked(true);
                   o->cboProjZone->setEditText("MD    1900");
                   o->cboScale->setEditText("2000");
                   o->cmdOkay->click();
                 })
      .ExpectModal("frmCDT",
                   [](QWidget* w) {
                     auto* c = static_cast<frmCDT*>(w);
                     // Check All also switches the chooser to all control, which is why a record
                     // is expected below for every station.
                     c->cmdChkAll->click();  // every box, all control
                     c->cboUTMZone->setEditText("18");
                     c->cmdOkay->click();
                   })
      .ExpectSaveFile(env.File("job.txt"))
      .ExpectMsgBox("Processing complete!");
  main.mnuExport_Click();
  // Nothing pending means that every scripted dialog appeared, including the completion message.
  // Without that, the file checks below would mean little.
  ASSERT_EQ(ui.Pending(), 0);
  for (const char* ext : {".hcl", ".vcl", ".sqlite", "_sa6.txt", ".msf"})
    EXPECT_TRUE(QFileInfo::exists(env.File(QString("job") + ext))) << ext;
  // Hidden files are listed as well, so a leftover work file or SQLite rollback journal is found
  // even under a hidden name.
  const QStringList left = QDir(env.Dir()).entryList(QDir::Files | QDir::Hidden);
  for (const QString& f : left) EXPECT_FALSE(f.endsWith(".kn-work") || f.endsWith("-journal")) << f.toStdString();

  const QString db = env.File("job.sqlite");
  // SQLite returns one row per column here, with the position at 0, the name at 1 and the declared
  // type at 2.
  const auto info = Query(db, "PRAGMA table_info(PointData)");
  // The last column is read at index 45, so a shorter table must stop the test first.
  ASSERT_EQ(info.size(), 46u);
  EXPECT_EQ(info[0][1], "NET");
  EXPECT_EQ(info[0][2], "VARCHAR(8)");
  EXPECT_EQ(info[6][1], "83_LATITUDE");
  EXPECT_EQ(info[6][2], "VARCHAR(14)");
  EXPECT_EQ(info[45][1], "DESCRIPTIVE_TEXT");
  EXPECT_EQ(info[45][2], "TEXT");
  // All control: a record for every station, in the file's order.
  const auto pids = Query(db, "SELECT PID, [83_LATITUDE], DESIGNATION FROM PointData ORDER BY rowid");
  // The loop reads both lists with the same index, so their sizes have to agree before it starts.
  ASSERT_EQ(pids.size(), marks.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    EXPECT_EQ(pids[i][0], marks[i].Pid);
    EXPECT_EQ(pids[i][2], marks[i].Designation);
  }
  // Every value is a text or NULL, never a number.
  const auto types = Query(db, "SELECT DISTINCT typeof(SPC_NORTH), typeof(\"88EL_M\"), typeof(RECV) FROM PointData");
  // DISTINCT leaves one row for each combination of the three types, so a single number stored in
  // any station would show up here.
  for (const auto& row : types)
    for (const std::string& t : row) EXPECT_TRUE(t == "text" || t == "null") << t;
  // A sound database answers this check with exactly one row, ok.
  EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
}

// The engine is called directly, with no window. An empty text is no error at this level: the
// database is still made, with DESIGNATION as its only column and no rows.
TEST(DatabaseOutput, ATextWithoutDatasheetsGivesAnEmptyTable) {
  testsupport::GuiTestEnv env;
  Export::Options opt;
  opt.chkDB = true;
  Export::RunEnvironment run;
  // The engine reaches SQLite through this store, which the caller has to supply in the
  // environment.
  run.Database = ExportUi::SqlitePointDataStore();
  Export::RunReport report;
  std::string err;
  Export::ExportFiles("", Files::PathBytes(env.File("empty.txt")), err, opt, run, report);
  ASSERT_EQ(err, "");
  const QString db = env.File("empty.sqlite");
  const auto info = Query(db, "PRAGMA table_info(PointData)");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0][1], "DESIGNATION");
  EXPECT_EQ(info[0][2], "VARCHAR(40)");
  // A count always returns one row, so an empty table gives the text 0 and not an empty result.
  EXPECT_EQ(Query(db, "SELECT count(*) FROM PointData"), (std::vector<std::vector<std::string>>{{"0"}}));
}

}  // namespace
