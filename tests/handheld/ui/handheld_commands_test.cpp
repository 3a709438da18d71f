// The Tools commands that write HH files, run through the main window's
// handlers on real files, answered by the scripted responder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <sys/stat.h>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "common/text.h"
#include "core/fixture_path.h"
#include "gui/scripted_ui.h"
#include "handheld/ui/dlg_delim_and_type.h"
#include "platform/settings.h"
#include "views/ui/frm_view.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

// Runs each conversion from the menu handler to the bytes on disk. A test writes its input into
// the environment's folder, queues the answers in the order the command will ask for them, calls
// the handler, and then checks the recorded prompts, the output file and the RecAgcy setting. The
// output is named after the input and lands beside it: field.txt gives field_hh.txt. The last
// tests reuse the fixture for the scan of the open datasheet file, whose path they set on the main
// window. Prompts() keeps growing over several handler calls in one test, so its indexes count
// from the start of the test.
std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(Text::ReadFileBytes(testsupport::FixturePath("handheld/" + name), bytes)) << name;
  return bytes;
}

// A failed read is not reported here, unlike in Fixture; the comparison made by the caller has to
// show it.
std::string Bytes(const QString& path) {
  std::string b;
  Text::ReadFileBytes(path.toStdString(), b);
  return b;
}

QString RecAgcy() { return Settings::GetSetting("Settings", "RecAgcy", "<none>"); }

// The responder is declared last, so it is destroyed first, then the main window, and the
// environment they run in goes after both.
class HandheldCommands : public ::testing::Test {
 protected:
  // The dialog filled with a comma and the given column types, then OK.
  ScriptedResponder& ExpectDialog(const QStringList& types, const std::function<void(dlgDelimAndType*)>& check = {}) {
    // Both arguments are captured by value: the action runs later, when the handler opens the
    // dialog, and by then a list written in the call, as in
    // DelimitedNeedsItsColumnsBeforeAnything, is gone.
    return ui_.ExpectModal("dlgDelimAndType", [types, check](QWidget*) {
      dlgDelimAndType* d = dlgDelimAndType::Instance();
      // The check runs before anything is filled in, so it sees what the command itself put into
      // the dialog.
      if (check) check(d);
      d->cboDelimChar->setEditText("Comma (,)");
      // The dialog brings back the choices saved by an earlier run, so unused columns are emptied
      // explicitly.
      for (int i = 0; i < dlgDelimAndType::kColumns; ++i) d->cboDataType[i]->setEditText(i < types.size() ? types[i] : "");
      d->OKButton->click();
    });
  }
  // The four columns the command insists on, in the order of the fields in the test lines.
  const QStringList kTypes = {"PID", "Designation", "Lat (DD MM SS.sssss)", "Lon (DDD MM SS.sssss)"};
  GuiTestEnv env_;
  frmMain main_;
  ScriptedResponder ui_;
};

TEST_F(HandheldCommands, DelimitedFileToHH) {
  // Gives the open prompt a known starting folder; the handler has to use it and leave it as it
  // is.
  Settings::SaveSetting("Settings", "LastDesDirectory", env_.Dir() + "/");
  // The first line is in lower case, and both end in a bare line feed. The second has a longitude
  // of "-76.5", not in the degrees, minutes and seconds form chosen for its column, and is the one
  // line counted as skipped.
  const QString in = env_.Write("field.txt",
                                "ab1234,smith 2,39 30 15.12345,076 30 15.12345\n"
                                "AB1235,WATER TANK,39 30 16.0,-76.5\n");
  ui_.ExpectOpenFile(in, "Open Delimited Text File");
  ExpectDialog(kTypes, [](dlgDelimAndType* d) {
    // The sample is the first line as it stands in the file, before any change to upper case and
    // without its line end.
    EXPECT_EQ(d->txtSampleData->text(), "ab1234,smith 2,39 30 15.12345,076 30 15.12345");
    EXPECT_EQ(d->cboHSource->count(), 1);
    EXPECT_EQ(d->cboHSource->currentText(), "O");
    EXPECT_EQ(d->cboHOrder->count(), 1);
    EXPECT_EQ(d->cboHOrder->currentText(), "4");
    // The technique list has two entries, and the second is not the one shown.
    EXPECT_EQ(d->cboHTech->count(), 2);
    EXPECT_EQ(d->cboHTech->itemText(1), "X");
    EXPECT_EQ(d->cboHTech->currentText(), "W");
  });
  ui_.ExpectInput("Enter Agency Symbol:", "virara").ExpectMsgBox("Conversion complete!");
  main_.mnuConvDelimtoHH_Click();
  // The prompts in order are the open file, the dialog, the agency input and the message. For the
  // open file the text is the starting folder.
  EXPECT_EQ(ui_.Prompts()[0].text, env_.Dir() + "/");
  EXPECT_EQ(ui_.Prompts()[0].filter, "Text Files (*.txt);;All Files (*)");
  EXPECT_EQ(ui_.Prompts()[2].title, "Convert Delimited Text File TO HH");
  EXPECT_EQ(ui_.Prompts()[2].defaultText, "VIRARA");
  EXPECT_EQ(ui_.Prompts()[3].text, "Conversion complete!\r\n1 line(s) skipped: position not valid.");
  EXPECT_EQ(ui_.Prompts()[3].title, "Kormanet");
  // Traced: "39 30 15.12345" becomes N393015.1 and "076 30 15.12345" becomes W0763015.1, with the
  // spaces gone and one decimal kept. PID, designation and agency are in upper case, and the
  // record ends in CR LF although the input had only LF.
  EXPECT_EQ(Bytes(env_.File("field_hh.txt")), "AB1234|SMITH 2|N393015.1|W0763015.1|HH2|VIRARA\r\n");
  EXPECT_EQ(RecAgcy(), "VIRARA");
  EXPECT_EQ(Settings::GetSetting("Settings", "LastDesDirectory"), env_.Dir() + "/");  // read only
}

TEST_F(HandheldCommands, DelimitedNeedsItsColumnsBeforeAnything) {
  const QString in = env_.Write("field.txt", "AB1234,39 30 15.1,076 30 15.1\r\n");
  ui_.ExpectOpenFile(in);
  // The designation column is left out; the other three required ones are there.
  ExpectDialog({"PID", "Lat (DD MM SS.sssss)", "Lon (DDD MM SS.sssss)"});
  ui_.ExpectMsgBox("Identify the PID, designation, latitude and longitude columns.");
  main_.mnuConvDelimtoHH_Click();
  EXPECT_EQ(ui_.Prompts()[2].icon, Ui::Icon::Critical);
  EXPECT_EQ(ui_.Prompts()[2].title, "Convert Delimited File to HH");
  // The refusal comes before the output is opened and before the agency is asked for, so neither a
  // file nor a setting is left behind.
  EXPECT_FALSE(QFileInfo::exists(env_.File("field_hh.txt")));
  EXPECT_EQ(RecAgcy(), "<none>");
}

TEST_F(HandheldCommands, DelimitedInputMissingEmptyOrDialogCancelled) {
  // The missing file is reported before the dialog would open, so no modal is queued.
  ui_.ExpectOpenFile(env_.File("none.txt")).ExpectMsgBox("File not found!");
  main_.mnuConvDelimtoHH_Click();
  const QString empty = env_.Write("empty.txt", "");
  ui_.ExpectOpenFile(empty).ExpectMsgBox("Input file is empty!");
  main_.mnuConvDelimtoHH_Click();
  // The first run left prompts 0 and 1, so this run's message is number 3.
  EXPECT_EQ(ui_.Prompts()[3].icon, Ui::Icon::Critical);
  EXPECT_EQ(ui_.Prompts()[3].title, "Convert Delimited File to HH");
  ui_.ExpectOpenFile("");  // cancelled: nothing else
  main_.mnuConvDelimtoHH_Click();
  const QString in = env_.Write("field.txt", "AB1234,M,39 30 15.1,076 30 15.1\r\n");
  // The same bytes convert in the next test, so it is the Cancel alone that keeps the output from
  // being made.
  ui_.ExpectOpenFile(in).ExpectModal("dlgDelimAndType", [](QWidget*) { dlgDelimAndType::Instance()->CancelButton->click(); });
  main_.mnuConvDelimtoHH_Click();
  EXPECT_FALSE(QFileInfo::exists(env_.File("field_hh.txt")));
}

TEST_F(HandheldCommands, ExistingHHFileIsAskedForAndAReadOnlyOneKept) {
  const QString in = env_.Write("field.txt", "AB1234,M,39 30 15.1,076 30 15.1\r\n");
  const QString out = env_.Write("field_hh.txt", "OLD\r\n");
  ui_.ExpectOpenFile(in);
  ExpectDialog(kTypes);
  // The question comes after the dialog and before the agency prompt; No ends the run there, so no
  // input is queued.
  ui_.ExpectMsgBox("File exists.\r\nOverwrite?", Ui::Answer::No);
  main_.mnuConvDelimtoHH_Click();
  EXPECT_EQ(ui_.Prompts()[2].title, "Convert Delimited File to HH");
  EXPECT_EQ(ui_.Prompts()[2].buttons, Ui::Buttons::YesNo);
  EXPECT_EQ(Bytes(out), "OLD\r\n");

  ::chmod(out.toLocal8Bit().constData(), 0444);
  ui_.ExpectOpenFile(in);
  ExpectDialog(kTypes);
  // The read-only state is told only after the Yes, and again before the agency prompt. The old
  // bytes must survive although the user agreed to lose them.
  ui_.ExpectMsgBox("Overwrite?", Ui::Answer::Yes).ExpectMsgBox("is read-only.");
  main_.mnuConvDelimtoHH_Click();
  EXPECT_EQ(Bytes(out), "OLD\r\n");

  ::chmod(out.toLocal8Bit().constData(), 0644);
  // With the write permission back, the same answers now get as far as the agency prompt.
  ui_.ExpectOpenFile(in);
  ExpectDialog(kTypes);
  ui_.ExpectMsgBox("Overwrite?", Ui::Answer::Yes).ExpectInputCancel("Enter Agency Symbol:").ExpectMsgBox("complete");
  main_.mnuConvDelimtoHH_Click();
  // A cancelled prompt gives the empty symbol, kept for the next run.
  EXPECT_EQ(Bytes(out), "AB1234|M|N393015.1|W0763015.1|HH2|\r\n");
  EXPECT_EQ(RecAgcy(), "");
}

TEST_F(HandheldCommands, GpxFileToHH) {
  // The fixture is copied so that the output, which is made beside the input, lands in the test's
  // own folder.
  const QString in = env_.Write("walk.gpx", Fixture("receiver_one_line.gpx"));
  ui_.ExpectOpenFile(in, "Open .gpx Waypoint File")
      .ExpectInput("Enter Agency Symbol:", "Varova")
      .ExpectMsgBox("Conversion complete!");
  main_.mnuConvgpxToHH_Click();
  EXPECT_EQ(ui_.Prompts()[0].filter, ".gpx Files (*.gpx)");
  EXPECT_EQ(ui_.Prompts()[1].title, "Convert .gpx to HH");
  // The default offered differs from command to command while no symbol has been saved.
  EXPECT_EQ(ui_.Prompts()[1].defaultText, "VAROVA");
  EXPECT_EQ(ui_.Prompts()[2].title, "Convert .gpx File to HH");
  // Compared whole, so it also shows that no skipped line was counted.
  EXPECT_EQ(ui_.Prompts()[2].text, "Conversion complete!");
  // A waypoint without a PID is kept with an empty first field. The symbol typed in mixed case is
  // written in upper case.
  EXPECT_EQ(Bytes(env_.File("walk_hh.txt")),
            "AB1234|SMITH 2|N385852.3|W0770059.5|HH2|VAROVA\r\n"
            "AB1235|WATER TANK|N393015.1|W0763030.1|HH2|VAROVA\r\n"
            "|PARKED HERE|N390600.0|W0765400.0|HH2|VAROVA\r\n");
}

TEST_F(HandheldCommands, UnreadableGpxLeavesTheOldHHFile) {
  for (const char* bad : {"truncated.gpx", "entity_bomb.gpx"}) {
    const QString in = env_.Write("walk.gpx", Fixture(bad));
    // Known old content is written again for each bad file: if the command emptied the output
    // before reading the input to its end, it would be lost.
    const QString out = env_.Write("walk_hh.txt", "AB1234|GOOD|N393015.1|W0763015.1|HH2|VAROVA\r\n");
    // The input is found unreadable only after the overwrite and agency answers, so those two have
    // to be queued even for a run that fails.
    ui_.ExpectOpenFile(in)
        .ExpectMsgBox("Overwrite?", Ui::Answer::Yes)
        .ExpectInput("Enter Agency Symbol:", "VAROVA")
        .ExpectMsgBox("Not a readable GPX 1.0 or 1.1 file:\r\n");
    main_.mnuConvgpxToHH_Click();
    // The loop adds prompts on each pass, so the message is taken from the back and not by index.
    EXPECT_EQ(ui_.Prompts().back().icon, Ui::Icon::Critical);
    EXPECT_EQ(ui_.Prompts().back().title, "Convert .gpx to HH");
    EXPECT_EQ(Bytes(out), "AB1234|GOOD|N393015.1|W0763015.1|HH2|VAROVA\r\n") << bad;
  }
  ui_.ExpectOpenFile(env_.File("none.gpx")).ExpectMsgBox("File not found!");
  main_.mnuConvgpxToHH_Click();
}

TEST_F(HandheldCommands, GarminFileToHH) {
  const QString in = env_.Write("garmin.txt", Fixture("garmin_export.txt"));
  ui_.ExpectOpenFile(in, "Open Garmin Waypoint Text File")
      .ExpectInput("Enter Agency Symbol:", "Torqa")
      .ExpectMsgBox("Conversion complete!");
  main_.mnuConvertGarminToHH_Click();
  EXPECT_EQ(ui_.Prompts()[0].filter, "Text Files (*.txt)");
  EXPECT_EQ(ui_.Prompts()[1].title, "Convert Garmin TO HH");
  EXPECT_EQ(ui_.Prompts()[1].defaultText, "Torqa");
  EXPECT_EQ(ui_.Prompts()[2].title, "Convert Garmin Waypoint File");
  EXPECT_EQ(ui_.Prompts()[2].text, "Conversion complete!\r\n1 line(s) skipped: position not valid.");
  EXPECT_EQ(Bytes(env_.File("garmin_hh.txt")),
            "AB1234|SMITH 2|N385852.3|W0770059.5|HH2|TORQA\r\n"
            "KK1234|WATER TANK|N400724.4|W1042213.7|HH2|TORQA\r\n");
  EXPECT_EQ(RecAgcy(), "TORQA");

  // Another datum after a good waypoint: stopped, the HH file as it was.
  std::string bytes = Fixture("garmin_export.txt");
  bytes += "Datum\tWGS 84\r\nWaypoint\tAB1239\tLate\tUser Waypoint\tN38 58 52.3 W77 00 59.5\r\n";
  env_.Write("garmin.txt", bytes);
  // The output of the first run exists now, which is why this run asks about overwriting.
  ui_.ExpectOpenFile(in)
      .ExpectMsgBox("Overwrite?", Ui::Answer::Yes)
      .ExpectInput("Enter Agency Symbol:", "TORQA")
      .ExpectMsgBox("Invalid datum!");
  main_.mnuConvertGarminToHH_Click();
  EXPECT_EQ(ui_.Prompts().back().icon, Ui::Icon::Critical);
  EXPECT_EQ(ui_.Prompts().back().title, "Convert Garmin to HH");
  // Two records give three parts, because the CR LF at the end leaves an empty one after it.
  EXPECT_EQ(Text::SplitCrLf(Bytes(env_.File("garmin_hh.txt"))).size(), 3u);
}

// Adds an open datasheet file to the fixture, since this command reads that file instead of asking
// for an input.
class PositionsInText : public HandheldCommands {
 protected:
  // Sets both the file and its folder. The command refuses to run without the first and starts its
  // save prompt in the second.
  void Open(const std::string& bytes) {
    main_.DatFile = env_.Write("md.dat", bytes);
    main_.DatFilePath = env_.Dir() + "/";
  }
};

TEST_F(PositionsInText, ShowsTheReportInTheViewer) {
  Open(Fixture("positions.dat"));
  main_.BackColor = 0xC0FFC0;
  ui_.ExpectSaveFile(env_.File("pos"), "Create HH Input File");  // ".txt" added
  QString text, caption, tag;
  double size = 0;
  // Starting as true, these can pass the checks below only if the viewer action ran and changed
  // them.
  bool photo = true, sketch = true;
  QRect frame;
  // The values are copied while the viewer is up, because its font size is back to 10 once the
  // command has returned.
  ui_.ExpectModal("frmView", [&](QWidget*) {
    frmView* v = frmView::Instance();
    caption = v->windowTitle();
    tag = v->Tag;
    text = v->Text();
    size = v->FontSize();
    photo = v->mnuViewPhoto->isVisible();
    sketch = v->mnuViewSketch->isVisible();
    frame = v->frameGeometry();
    // Leaving the viewer ends the modal call, so that the handler can finish.
    v->mnuExit_Click();
  });
  main_.mnuLatLoninTxt_Click();
  EXPECT_EQ(ui_.Prompts()[0].text, env_.Dir() + "/");
  EXPECT_EQ(caption, "Handheld File");
  EXPECT_EQ(tag, "View listing");
  EXPECT_EQ(size, 8);
  EXPECT_FALSE(photo);
  EXPECT_FALSE(sketch);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(frame.left(), screen.left());
  // The frame's borders are known only once the window has been shown.
  EXPECT_NEAR(frame.width(), screen.width(), 10);
  EXPECT_EQ(frmView::Instance()->FontSize(), 10);
  const std::string hh = Bytes(env_.File("pos.txt"));
  // Six parts are five records and the empty rest after the last CR LF.
  EXPECT_EQ(Text::SplitCrLf(hh).size(), 6u);
  EXPECT_EQ(hh.substr(0, 45), "AB0001|SMITH 2|N393015.1|W0763015.2|HH2|ORV\r\n");
  // The report's name is the HH file's without ".txt" plus "GeoPos.Rpt", and the viewer shows
  // exactly its bytes.
  EXPECT_EQ(text.toStdString(), Bytes(env_.File("posGeoPos.Rpt")));
  // The report pads the designation with spaces to line up its columns, which the HH file does not
  // do.
  EXPECT_TRUE(text.startsWith("AB0001|SMITH 2                         |N393015.1|W0763015.2\r\n"));
  dlgProcessing* p = dlgProcessing::Instance();
  EXPECT_EQ(p->lblProcessing->text(), "Searching text for geographic positions");
  // One step for each 5000 bytes by integer division: a file of 12000 bytes gives 2, and one below
  // 5000 gives 0.
  EXPECT_EQ(p->Prgb->maximum(), QFileInfo(main_.DatFile).size() / 5000);
  EXPECT_FALSE(p->isVisible());
}

TEST_F(PositionsInText, NoPositionLeavesAnEmptyHHFileAndNoReport) {
  Open(" no datasheet here\r\n");
  const QString report = env_.Write("posGeoPos.Rpt", "an earlier report\r\n");
  ui_.ExpectSaveFile(env_.File("pos.txt")).ExpectMsgBox("No positions in text found!");
  main_.mnuLatLoninTxt_Click();
  EXPECT_TRUE(QFileInfo::exists(env_.File("pos.txt")));
  EXPECT_EQ(QFileInfo(env_.File("pos.txt")).size(), 0);
  // The earlier report is removed, so it cannot be taken for the result of this scan. The HH file
  // stays, with no bytes in it.
  EXPECT_FALSE(QFileInfo::exists(report));
}

TEST_F(PositionsInText, RefusesWithoutADatasheetFileOrOverIt) {
  // No save prompt is queued: without an open file the command stops before asking for a name.
  ui_.ExpectMsgBox("No datasheet file is open.");
  main_.mnuLatLoninTxt_Click();

  Open(Fixture("positions.dat"));
  const std::string before = Bytes(main_.DatFile);
  // Writing here would destroy the very file that is being scanned.
  ui_.ExpectSaveFile(main_.DatFile).ExpectMsgBox("The HH file cannot be the open datasheet file.");
  main_.mnuLatLoninTxt_Click();
  // The report of an HH file "md" would be "mdGeoPos.Rpt": the open file under that name.
  main_.DatFile = env_.Write("mdGeoPos.Rpt", before);
  ui_.ExpectSaveFile(env_.File("md.txt")).ExpectMsgBox("The HH file cannot be the open datasheet file.");
  main_.mnuLatLoninTxt_Click();
  EXPECT_EQ(Bytes(main_.DatFile), before);
  // Open wrote this file and the first refused run named it as the output; it has to be unchanged
  // after both.
  EXPECT_EQ(Bytes(env_.File("md.dat")), before);
  // The clash with the report's name is found before the HH file is created.
  EXPECT_FALSE(QFileInfo::exists(env_.File("md.txt")));

  // A read-only HH file is told before the scan.
  const QString ro = env_.Write("ro.txt", "OLD\r\n");
  ::chmod(ro.toLocal8Bit().constData(), 0444);
  ui_.ExpectSaveFile(ro).ExpectMsgBox(ro + " is read-only.");
  main_.mnuLatLoninTxt_Click();
  EXPECT_EQ(Bytes(ro), "OLD\r\n");
  // The refusal also comes before a report is made.
  EXPECT_FALSE(QFileInfo::exists(env_.File("roGeoPos.Rpt")));
}

}  // namespace
