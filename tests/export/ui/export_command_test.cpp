// File > Export through the main window's handler, with every dialog worked by
// the scripted responder: the whole file and picked marks, the ways out, the
// limits, and what the main window keeps afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "datasheet/mark_index.h"
#include "export/ui/frm_cdt.h"
#include "export/ui/frm_output_options.h"
#include "gui/scripted_ui.h"
#include "platform/files.h"
#include "views/ui/frm_view.h"

namespace {

using testsupport::ScriptedResponder;

// Works the options dialog: the given boxes ticked (the others cleared), then Okay.
ScriptedResponder::ModalFn Choose(std::vector<std::string> ticked, bool selected = false) {
  // The arguments are captured by copy because the responder calls this later, when the dialog
  // opens and the caller's temporaries are gone.
  return [ticked, selected](QWidget* w) {
    auto* o = static_cast<frmOutputOptions*>(w);
    for (QCheckBox* b : {o->chkHoriz, o->chkVert, o->chkDB, o->chkStreetAtlas, o->chkMicrostation}) {
      bool on = false;
      // Boxes are matched by object name, so a misspelt name ticks nothing and raises no failure
      // here.
      for (const std::string& t : ticked) on = on || b->objectName().toStdString() == t;
      b->setChecked(on);
    }
    (selected ? o->optSelectedSta : o->optAllSta)->setChecked(true);
    o->optMeters->setChecked(true);
    o->cboProjZone->setEditText("MD    1900");
    o->cmdOkay->click();
  };
}

// Works the picker: the items whose PIDs are given are selected, then Okay.
ScriptedResponder::ModalFn Pick(std::vector<QString> pids) {
  // An empty list selects no item but still presses Okay, which is how the case with nothing
  // picked is made.
  return [pids](QWidget* w) {
    auto* p = static_cast<frmSelectPoints*>(w);
    EXPECT_EQ(p->windowTitle(), "Select Point(s) to export:");
    // The item text ends with the PID, so the comparison looks at the end and ignores what stands
    // before it.
    for (int i = 0; i < p->lstPoints->count(); ++i)
      for (const QString& pid : pids)
        if (p->lstPoints->item(i)->text().endsWith(pid)) p->lstPoints->item(i)->setSelected(true);
    p->cmdOkay->click();
  };
}

// Holds a main window with a generated datasheet file open and indexed. The environment is
// declared first, so it is built before the window and destroyed after it.
struct Job {
  testsupport::GuiTestEnv env;
  frmMain main;
  std::vector<testsupport::DatasheetFields> marks;
  explicit Job(std::size_t count = 6) {
    testsupport::DatasheetGen gen(11);
    const QString dat = env.File("county.dat");
    marks = gen.WriteFile(Files::PathBytes(dat), count);
    Open(dat);
  }
  // Sets by hand the state of an opened file: its name, its folder with a closing slash, and the
  // mark index beside it.
  void Open(const QString& dat) {
    main.DatFile = dat;
    main.DatFilePath = env.Dir() + "/";
    std::string err;
    EXPECT_TRUE(modVornex::CreateIndex(Files::PathBytes(dat), Files::PathBytes(env.File("county.ndx")), err)) << err;
  }
  // The argument is a plain suffix, so it may be more than an extension: _sa6.txt gives
  // job_sa6.txt.
  QString Out(const char* ext) const { return env.File(QString("job") + ext); }
  bool Exists(const char* ext) const { return QFileInfo::exists(Out(ext)); }
  // The view window and the index lines are shared by the whole process. Left as they are, they
  // would carry over into the next test.
  ~Job() {
    if (frmView::Exists() && frmView::Instance()->isVisible()) frmView::Instance()->hide();
    modVornex::IndexLines.clear();
  }
};

// DatFile is never set, so the message is the only prompt scripted and the options dialog must not
// open.
TEST(ExportCommand, NoDatasheetFileOpen) {
  testsupport::GuiTestEnv env;
  frmMain main;
  ScriptedResponder ui;
  ui.ExpectMsgBox("No vornex file open!");
  main.mnuExport_Click();
  EXPECT_EQ(ui.Prompts()[0].title, "Kormanet");
}

TEST(ExportCommand, TheWholeFileToBothListingsThenTheViews) {
  Job job;
  // Disabled first, so that finding it enabled afterwards proves the export did it.
  job.main.Item("mnuViewHcl")->setEnabled(false);
  ScriptedResponder ui;
  ui.ExpectModal("frmOutputOptions", Choose({"chkHoriz", "chkVert"}))
      .ExpectSaveFile(job.Out(".txt"), "Choose Output File Name")
      .ExpectMsgBox("Processing complete!");
  job.main.mnuExport_Click();
  // The prompts are recorded in order, here 0 for the options, 1 for the save dialog and 2 for the
  // message. The checks below rely on these positions.
  ASSERT_EQ(ui.Pending(), 0);
  // The save dialog starts at the datasheet file's name without its extension.
  EXPECT_EQ(ui.Prompts()[1].text, job.env.File("county"));
  EXPECT_EQ(ui.Prompts()[2].title, "Create File(s)");
  EXPECT_TRUE(job.Exists(".hcl"));
  EXPECT_TRUE(job.Exists(".vcl"));
  EXPECT_FALSE(job.Exists(".txt"));  // the chosen name itself is never written
  EXPECT_EQ(job.main.HclFile, job.Out(".hcl"));
  EXPECT_EQ(job.main.VclFile, job.Out(".vcl"));
  // The names of outputs that were not ticked are set as well, all formed from the chosen name
  // job.
  EXPECT_EQ(job.main.MsfFile, job.Out(".msf"));
  EXPECT_EQ(job.main.ErrFile, job.Out(".err"));
  EXPECT_EQ(job.main.SA6File, job.Out("_sa6.txt"));
  EXPECT_TRUE(job.main.Item("mnuViewHcl")->isEnabled());
  EXPECT_TRUE(job.main.Item("mnuViewVcl")->isEnabled());

  // The same responder takes a further step after the export. The handler under test shows the
  // view as a modal window, and hiding it lets the call return.
  ui.ExpectModal("frmView", [&](QWidget* w) {
    auto* v = static_cast<frmView*>(w);
    EXPECT_EQ(v->windowTitle(), "Hcl File - " + job.Out(".hcl"));
    EXPECT_TRUE(v->txtViewFile->toPlainText().startsWith("DESIGNATION"));
    v->hide();
  });
  job.main.mnuViewHcl_Click();
}

TEST(ExportCommand, PickedMarksOnly) {
  Job job;
  // Two marks that are neither neighbours nor at the ends of the six, so exporting a range would
  // be noticed.
  const QString a = QString::fromStdString(job.marks[1].Pid), b = QString::fromStdString(job.marks[4].Pid);
  ScriptedResponder ui;
  ui.ExpectModal("frmOutputOptions", Choose({"chkHoriz", "chkVert"}, true))
      .ExpectModal("frmSelectPoints", Pick({a, b}))
      .ExpectSaveFile(job.Out(".txt"))
      .ExpectMsgBox("Processing complete!");
  job.main.mnuExport_Click();
  std::string hcl, vcl;
  Text::ReadFileBytes(Files::PathBytes(job.Out(".hcl")), hcl);
  Text::ReadFileBytes(Files::PathBytes(job.Out(".vcl")), vcl);
  for (const testsupport::DatasheetFields& m : job.marks) {
    const bool picked = m.Pid == a.toStdString() || m.Pid == b.toStdString();
    // The spaces on both sides make the PID match only as a whole field. Either listing counts, as
    // a mark need not appear in both.
    const bool listed = hcl.find(" " + m.Pid + " ") != std::string::npos || vcl.find(" " + m.Pid + " ") != std::string::npos;
    // Comparing the two flags checks both directions: picked marks must be listed and the others
    // must not.
    EXPECT_EQ(listed, picked) << m.Pid;
  }
}

// Each script ends at the step that breaks off the export and expects no message box, which is the
// silent part of the rule.
TEST(ExportCommand, EveryWayOutEndsSilentlyAndWritesNothing) {
  struct Case {
    const char* name;
    std::function<void(ScriptedResponder&)> script;
  } cases[] = {
      {"options cancelled",
       [](ScriptedResponder& ui) {
         ui.ExpectModal("frmOutputOptions", [](QWidget* w) { static_cast<frmOutputOptions*>(w)->cmdCancel->click(); });
       }},
      {"picker cancelled",
       [](ScriptedResponder& ui) {
         ui.ExpectModal("frmOutputOptions", Choose({"chkHoriz"}, true)).ExpectModal("frmSelectPoints", [](QWidget* w) {
           static_cast<frmSelectPoints*>(w)->cmdCancel->click();
         });
       }},
      {"nothing picked",
       [](ScriptedResponder& ui) {
         ui.ExpectModal("frmOutputOptions", Choose({"chkHoriz"}, true)).ExpectModal("frmSelectPoints", Pick({}));
       }},
      {"column chooser cancelled",
       [](ScriptedResponder& ui) {
         ui.ExpectModal("frmOutputOptions", Choose({"chkHoriz", "chkDB"})).ExpectModal("frmCDT", [](QWidget* w) {
           static_cast<frmCDT*>(w)->cmdCancel->click();
         });
       }},
      {"save dialog cancelled",
       [](ScriptedResponder& ui) {
         // An empty name is the responder's way of cancelling the save dialog.
         ui.ExpectModal("frmOutputOptions", Choose({"chkHoriz"})).ExpectSaveFile(QString());
       }},
  };
  for (const Case& c : cases) {
    // A new job gives each case its own folder and window, so no file of an earlier case can
    // affect the check.
    Job job;
    {
      // The inner block ends the responder before the job it worked on is torn down.
      ScriptedResponder ui;
      c.script(ui);
      job.main.mnuExport_Click();
      // Shows that the run really got as far as the step to be cancelled and did not stop earlier.
      EXPECT_EQ(ui.Pending(), 0) << c.name;
    }
    EXPECT_FALSE(job.Exists(".hcl")) << c.name;
  }
}

TEST(ExportCommand, MoreThanTenThousandPickedWritesNothing) {
  Job job;
  std::vector<std::string> index;
  // The bound is inclusive: 0 to 10000 makes 10001 marks, one more than the limit.
  for (int i = 0; i <= 10000; ++i) {
    modVornex::MarkIndexLine m;
    m.Pid = testsupport::PidFor(static_cast<std::uint64_t>(i));
    m.Designation = "MARK";
    m.Offset = 1;
    index.push_back(m.Compose());
  }
  index.push_back(modVornex::IndexEndLine(1));
  // Replaces the index the job has just built, and the picker fills its list from these lines. The
  // datasheet file itself still holds only six marks.
  modVornex::IndexLines = index;
  ScriptedResponder ui;
  // No save dialog is scripted, so the refusal has to come before a file name is asked for.
  ui.ExpectModal("frmOutputOptions", Choose({"chkHoriz"}, true))
      .ExpectModal("frmSelectPoints", [](QWidget* w) {
        auto* p = static_cast<frmSelectPoints*>(w);
        EXPECT_EQ(p->lstPoints->count(), 10001);  // one item per mark line, not the end line
        p->cmdSelectAll->click();
        p->cmdOkay->click();
      })
      .ExpectMsgBox("Too many marks picked: at most 10000 can be exported at once.");
  job.main.mnuExport_Click();
  EXPECT_FALSE(job.Exists(".hcl"));
}

// The two targets differ on purpose: the .hcl could be replaced and the .vcl could not. The old
// .hcl must survive, so one blocked target stops the run before any other is overwritten.
TEST(ExportCommand, AReadOnlyTargetIsNamedUnderExportFiles) {
  Job job;
  QFile old(job.Out(".hcl"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("OLD\r\n");
  old.close();
  QFile ro(job.Out(".vcl"));
  ASSERT_TRUE(ro.open(QIODevice::WriteOnly));
  ro.close();
  // The permission is taken away only after the file has been created and closed.
  QFile::setPermissions(job.Out(".vcl"), QFileDevice::ReadOwner);
  ScriptedResponder ui;
  ui.ExpectModal("frmOutputOptions", Choose({"chkHoriz", "chkVert"}))
      .ExpectSaveFile(job.Out(".txt"))
      .ExpectMsgBox(job.Out(".vcl") + " exists and is read-only!");
  job.main.mnuExport_Click();
  EXPECT_EQ(ui.Prompts().back().title, "Export Files");
  std::string bytes;
  Text::ReadFileBytes(Files::PathBytes(job.Out(".hcl")), bytes);
  EXPECT_EQ(bytes, "OLD\r\n");
  // Write permission is given back because Windows does not delete a read-only file, and the
  // folder is temporary.
  QFile::setPermissions(job.Out(".vcl"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(ExportCommand, StationProblemsAreShownAfterCompletionTwentyAtMost) {
  testsupport::GuiTestEnv env;
  frmMain main;
  std::string text;
  // 13 stations with two problems each make 26. The message shows 20 of them and counts the
  // remaining 6 in its last line.
  for (int i = 0; i < 13; ++i) {  // two problems each: latitude and longitude
    testsupport::DatasheetFields m;
    m.Pid = testsupport::PidFor(static_cast<std::uint64_t>(100 + i));
    m.Latitude.clear();
    text += testsupport::DatasheetText(m);
  }
  const QString dat = env.Write("nopos.dat", text);
  main.DatFile = dat;
  ScriptedResponder ui;
  ui.ExpectModal("frmOutputOptions", Choose({"chkHoriz"}))
      .ExpectSaveFile(env.File("job.txt"))
      .ExpectMsgBox("Processing complete!")
      .ExpectMsgBox("... and 6 more.");
  main.mnuExport_Click();
  const Ui::Prompt& p = ui.Prompts().back();
  EXPECT_EQ(p.title, "Export Files");
  const QStringList lines = p.text.split("\r\n");
  // 20 problems and the closing line make 21, and the last index read below is 20.
  ASSERT_EQ(lines.size(), 21);
  // The first PID is built from 100. The gap after the dash is the cleared latitude, quoted as it
  // was found.
  EXPECT_EQ(lines[0], "AA0100: <*** Invalid angle -  ***>");
  EXPECT_EQ(lines[20], "... and 6 more.");
}

// The refusal follows the options and comes before the save dialog, so no output name is ever
// chosen. The check therefore uses the name that the datasheet file itself would give.
TEST(ExportCommand, AFileWithoutDatasheetsIsRefused) {
  testsupport::GuiTestEnv env;
  frmMain main;
  main.DatFile = env.Write("notes.dat", "These are my notes.\r\nNo datasheet here.\r\n");
  ScriptedResponder ui;
  // The scripted text is only a part of the message, which is enough for the responder to accept
  // it.
  ui.ExpectModal("frmOutputOptions", Choose({"chkHoriz"})).ExpectMsgBox("holds no datasheet");
  main.mnuExport_Click();
  EXPECT_FALSE(QFileInfo::exists(env.File("notes.hcl")));
}

}  // namespace
