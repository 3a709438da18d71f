// The delimited file dialog: its lists, refusals, settings and keys, on a real
// dialog on the offscreen platform.
#include "handheld/ui/dlg_delim_and_type.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/ui/frm_main.h"
#include "gui/scripted_ui.h"
#include "handheld/delimited_to_hh.h"
#include "platform/settings.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

// Puts dlgDelimAndType through its modal life: a test queues an action on the scripted responder,
// Ui::ShowModal runs it while the dialog is up, and the outcome is read from the dialog's Tag and
// from the saved settings. Tag carries the delimiter to the caller, and an empty Tag means cancel.
// Message boxes have to be queued before the click that raises them. OK and Cancel only hide the
// dialog, so the same object serves the next showing, while the close box unloads it and the next
// Instance() builds it again from the settings.
QStringList Items(const QComboBox* c) {
  QStringList s;
  for (int i = 0; i < c->count(); ++i) s << c->itemText(i);
  return s;
}

QString Saved(const QString& key) { return Settings::GetSetting("dlgDelimAndType", key, "<none>"); }

// Members are built in the order declared and destroyed in reverse, so the environment stands
// before the main window is made and outlasts it.
class DelimDialog : public ::testing::Test {
 protected:
  // Fills the dialog as the user would and presses OK inside Ui::ShowModal.
  void Choose(const QString& delimiter, const QStringList& types, const std::function<void(dlgDelimAndType*)>& more = {}) {
    // Capturing by reference is sound here because ShowModal below runs the action before Choose
    // returns.
    ui_.ExpectModal("dlgDelimAndType", [&](QWidget*) {
      dlgDelimAndType* d = dlgDelimAndType::Instance();
      d->cboDelimChar->setEditText(delimiter);
      // Columns past the end of the list are set to "", so nothing typed by an earlier Choose in
      // the same test is carried over.
      for (int i = 0; i < dlgDelimAndType::kColumns; ++i) d->cboDataType[i]->setEditText(i < types.size() ? types[i] : "");
      if (more) more(d);
      // The extra step may already have ended the dialog, as the refusal test does with Cancel; OK
      // is pressed only while it is still up.
      if (d->isVisible()) d->OKButton->click();
    });
    Ui::ShowModal(dlgDelimAndType::Instance());
  }
  GuiTestEnv env_;
  frmMain main_;  // owns the dialog: a fresh one for each test
  ScriptedResponder ui_;
};

TEST_F(DelimDialog, ListsAndCaptionsExactly) {
  dlgDelimAndType* d = dlgDelimAndType::Instance();
  EXPECT_EQ(d->windowTitle(), "Import Delimited File");
  EXPECT_EQ(Items(d->cboDelimChar),
            QStringList({"Asterisk (*)", "BackSlash (\\)", "Colon (:)", "Comma (,)", "Dash (-)", "Equal (=)",
                         "Exclaimation (!)", "Pipe (|)", "Pound (#)", "SemiColon (;)", "Slash (/)", "Tab      ",
                         "Underscore (_)"}));
  QStringList types;
  for (const char* t : modVornex::kDataTypes) types << t;
  ASSERT_EQ(types.size(), 36);
  EXPECT_EQ(types[1], "Descritption");
  for (int i = 0; i < dlgDelimAndType::kColumns; ++i) {
    EXPECT_EQ(d->cboDataType[i]->objectName(), QString("cboDataType(%1)").arg(i));
    EXPECT_EQ(Items(d->cboDataType[i]), types);
    // With nothing saved, a column shows no text although its list is filled.
    EXPECT_EQ(d->cboDataType[i]->currentText(), "");
  }
  QStringList labels;
  for (QLabel* l : d->findChildren<QLabel*>()) labels << l->text();
  for (const char* t : {"Delimiting Character:", "Sample Data", "Col 1:", "Col 10:", "Horiz", "Order:", "Datum:",
                        "Source:", "Technique:"})
    EXPECT_TRUE(labels.contains(t)) << t;
  EXPECT_EQ(d->fraColumns->title(), "Identify Columns:");
  EXPECT_EQ(d->fraAttributes->title(), "Select Attributes");
  EXPECT_EQ(d->OKButton->text(), "OK");
  EXPECT_EQ(d->CancelButton->text(), "Cancel");
  // The dialog itself leaves the attribute lists empty. The conversion command fills source, order
  // and technique before showing it, which handheld_commands_test.cpp checks.
  for (QComboBox* c : {d->cboHOrder, d->cboHDatum, d->cboHSource, d->cboHTech}) EXPECT_EQ(c->count(), 0);
}

TEST_F(DelimDialog, OkGivesTheDelimiterAndSavesEveryChoice) {
  const QStringList types = {"PID", "Designation", "Lat (DD MM SS.sssss)", "Lon (DDD MM SS.sssss)"};
  Choose("Tab      ", types, [](dlgDelimAndType* d) {
    d->cboHDatum->setEditText("NAD 83");
    d->cboHOrder->setEditText("4");
    d->move(30, 40);
  });
  dlgDelimAndType* d = dlgDelimAndType::Instance();
  EXPECT_EQ(d->Tag, "\t");
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(Saved("Col 0"), "PID");
  EXPECT_EQ(Saved("Col 3"), "Lon (DDD MM SS.sssss)");
  // A column left empty is saved as "" and not skipped, so an old choice cannot come back at the
  // next load.
  EXPECT_EQ(Saved("Col 9"), "");
  EXPECT_EQ(Saved("DelimChar"), "Tab      ");
  EXPECT_EQ(Saved("Datum"), "NAD 83");
  EXPECT_EQ(Saved("Order"), "4");
  // Positions are saved as pixels times 15: a y of 40 becomes "600". Reading y() back keeps the
  // check right even if the platform places the window elsewhere than asked.
  EXPECT_EQ(Saved("Top"), QString::number(d->y() * 15));
  EXPECT_EQ(Saved("Left"), QString::number(d->x() * 15));

  // The dialog was hidden by OK and not unloaded, so d still points to the live object through the
  // calls below.
  Choose("Pipe (|)", types);
  EXPECT_EQ(d->Tag, "|");
  Choose("X", types);  // a typed one-character name
  EXPECT_EQ(d->Tag, "X");
  Choose("", {});  // no delimiter and no column: saved, and the caller takes it as a cancel
  EXPECT_EQ(d->Tag, "");
  EXPECT_EQ(Saved("DelimChar"), "");
}

TEST_F(DelimDialog, ChoicesComeBackAtTheNextLoad) {
  Choose("Comma (,)", {"PID", "Designation", "LL (NDD MM SS.s WDDD MM SS.s)"},
         [](dlgDelimAndType* d) { d->cboHDatum->setEditText("NAD 27"); });
  dlgDelimAndType* d = dlgDelimAndType::Instance();
  d->close();  // the close box unloads it
  // Without this the checks below could pass on texts merely left in the old object, with nothing
  // read from the settings.
  EXPECT_FALSE(dlgDelimAndType::Exists());
  d = dlgDelimAndType::Instance();
  EXPECT_EQ(d->cboDelimChar->currentText(), "Comma (,)");
  EXPECT_EQ(d->cboDataType[2]->currentText(), "LL (NDD MM SS.s WDDD MM SS.s)");
  EXPECT_EQ(d->cboDataType[3]->currentText(), "");
  EXPECT_EQ(d->cboHDatum->currentText(), "NAD 27");
  // The delimiter's text is restored but Tag is not: it stays empty until OK, so a fresh dialog
  // reads as cancelled.
  EXPECT_EQ(d->Tag, "");
}

TEST_F(DelimDialog, DelimiterInsideATypeIsRefused) {
  // The last member is the type the message has to quote. In the first case "PID" holds no slash,
  // so the second column is the one named.
  struct Case { QString delimiter; QStringList types; QString named; };
  const Case cases[] = {
      {"Slash (/)", {"PID", "E/W Hemisphere"}, "E/W Hemisphere"},
      {"Slash (/)", {"Date Adjusted (MM/DD/YY)"}, "Date Adjusted (MM/DD/YY)"},
      {"Comma (,)", {"PID", "Lat (DD,MM,SS.sssss)"}, "Lat (DD,MM,SS.sssss)"},
      {"Dash (-)", {"Lat (DD-MM-SS.sssss)"}, "Lat (DD-MM-SS.sssss)"},
      {"", {"", "", "PID"}, "PID"},  // no delimiter: the first column typed
  };
  for (const Case& c : cases) {
    bool stayed = false;
    // The OK pressed here meets the refusal and leaves the dialog up; Cancel then hides it, so
    // Choose does not press OK a second time.
    Choose(c.delimiter, c.types, [&](dlgDelimAndType* d) {
      ui_.ExpectMsgBox("Delimiting character is invalid with this data type:\r\n" + c.named);
      d->OKButton->click();
      stayed = d->isVisible();
      d->CancelButton->click();
    });
    EXPECT_TRUE(stayed) << c.named.toStdString();
    // Neither the refused OK nor the Cancel writes settings, so this holds through all the cases
    // although they share one store.
    EXPECT_EQ(Saved("DelimChar"), "<none>");
  }
}

TEST_F(DelimDialog, DuplicatedTypeOkToCorrectCancelToGiveUp) {
  // "Designation" stands in columns 1 and 4, counted from zero; the two empty columns between them
  // are no duplicates.
  const QStringList dup = {"PID", "Designation", "", "", "Designation"};
  bool stayed = false;
  Choose("Comma (,)", dup, [&](dlgDelimAndType* d) {
    ui_.ExpectMsgBox("Data type duplicated!", Ui::Answer::OK);
    d->OKButton->click();
    stayed = d->isVisible();
    EXPECT_EQ(d->cboDataType[4]->currentText(), "Designation");
    // Correcting the second copy lets the OK that Choose presses afterwards succeed, which gives
    // the "," below.
    d->cboDataType[4]->setEditText("Lat (DD MM SS.sssss)");
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(dlgDelimAndType::Instance()->Tag, ",");
  // The modal dialog itself is prompt 0, so the message box is prompt 1.
  EXPECT_EQ(ui_.Prompts()[1].title, "Error");
  EXPECT_EQ(ui_.Prompts()[1].buttons, Ui::Buttons::OKCancel);

  // No OK is pressed in this action: the one in Choose raises the message, so the answer is queued
  // here first.
  Choose("Comma (,)", dup, [&](dlgDelimAndType* d) {
    d->cboHDatum->setEditText("CHANGED");
    ui_.ExpectMsgBox("Data type duplicated!", Ui::Answer::Cancel);
  });
  // Tag was "," from the run before, so an empty one shows that giving up clears it.
  EXPECT_EQ(dlgDelimAndType::Instance()->Tag, "");
  EXPECT_FALSE(dlgDelimAndType::Instance()->isVisible());
  EXPECT_EQ(Saved("Datum"), "");  // the first OK saved ""; the cancelled one nothing

  // "Other (ignore)" and empty columns may repeat.
  Choose("Comma (,)", {"PID", "Other (ignore)", "", "Other (ignore)", ""});
  EXPECT_EQ(dlgDelimAndType::Instance()->Tag, ",");
}

TEST_F(DelimDialog, Keys) {
  ui_.ExpectModal("dlgDelimAndType", [](QWidget*) {
    dlgDelimAndType* d = dlgDelimAndType::Instance();
    // Qt gives keyboard focus only within the active window, and the checks on focusWidget() below
    // depend on it.
    QApplication::setActiveWindow(d);
    QLineEdit* box = d->cboDataType[0]->lineEdit();
    box->setFocus();
    QTest::keyClicks(box, "pid+-./=09 x");
    EXPECT_EQ(d->cboDataType[0]->currentText(), "PID+-./=09 X");
    EXPECT_EQ(d->Beeps(), 0);
    // Four characters outside the accepted set: each is dropped with one beep, so the count goes
    // from 0 to 4 and the text stays.
    QTest::keyClicks(box, "(,_;");
    EXPECT_EQ(d->cboDataType[0]->currentText(), "PID+-./=09 X");
    EXPECT_EQ(d->Beeps(), 4);
    QTest::keyClick(box, Qt::Key_Backspace);
    // Editing keys must pass the character filter: Backspace removes the X and leaves the space
    // before it.
    EXPECT_EQ(d->cboDataType[0]->currentText(), "PID+-./=09 ");
    // Enter moves on like Tab and types nothing.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), box);
    EXPECT_EQ(d->cboDataType[0]->currentText(), "PID+-./=09 ");
    // Enter must not act as a press of OK, which would have hidden the dialog.
    EXPECT_TRUE(d->isVisible());
    // A leftover value makes sure the empty Tag below comes from Esc clearing it.
    d->Tag = "stale";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->Tag, "");
  });
  Ui::ShowModal(dlgDelimAndType::Instance());
  EXPECT_EQ(Saved("Col 0"), "<none>");  // Esc saves nothing
}

TEST_F(DelimDialog, CloseBoxSavesThePositionAndCancels) {
  ui_.ExpectModal("dlgDelimAndType", [](QWidget*) {
    dlgDelimAndType* d = dlgDelimAndType::Instance();
    d->move(45, 60);
    d->Tag = "stale";
    // Left open: the responder closes it as by its close box.
  });
  dlgDelimAndType* d = dlgDelimAndType::Instance();
  Ui::ShowModal(d);
  EXPECT_EQ(d->Tag, "");
  // The position is saved even on a cancel, 60 * 15 = 900 and 45 * 15 = 675, while the choices are
  // not.
  EXPECT_EQ(Saved("Top"), QString::number(60 * 15));
  EXPECT_EQ(Saved("Left"), QString::number(45 * 15));
  EXPECT_EQ(Saved("DelimChar"), "<none>");
  // The next load places it there.
  d = dlgDelimAndType::Instance();
  EXPECT_EQ(d->pos(), QPoint(45, 60));
}

TEST_F(DelimDialog, CentredWithoutASavedPosition) {
  dlgDelimAndType* d = dlgDelimAndType::Instance();
  const QRect s = QGuiApplication::primaryScreen()->geometry();
  // The same integer steps in units of 15: a screen 800 high and a dialog 401 high give (12000 -
  // 6015) / 2 = 2992, then 2992 / 15 = 199.
  EXPECT_EQ(d->y(), ((s.height() * 15 - d->height() * 15) / 2) / 15);
  EXPECT_EQ(d->x(), ((s.width() * 15 - d->width() * 15) / 2) / 15);
}

}  // namespace
