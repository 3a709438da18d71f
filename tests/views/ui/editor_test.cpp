// The text editor window: save round trips, undo, find and F3, replace, the
// Find prompt's key rule, the report mode and the close question.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>

#include "common/text.h"
#include "gui/scripted_ui.h"
#include "platform/settings.h"
#include "views/ui/dia_replace.h"
#include "views/ui/dlg_text.h"
#include "views/ui/frm_edit.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

// FilterKey maps a key code to the code to enter, with 0 for a refused key. Small letters come out
// as capitals, so 'a' (97) gives 'A' (65), while Enter (13), Escape (27) and the accented 0xE9
// give 0.
TEST(DlgText, KeyRule) {
  struct Case { int in, out; };
  const Case cases[] = {{8, 8}, {' ', ' '}, {'+', '+'}, {'-', '-'}, {'/', '/'}, {'0', '0'}, {'9', '9'},
                        {'A', 'A'}, {'Z', 'Z'}, {'a', 'A'}, {'z', 'Z'}, {'.', 0}, {',', 0}, {13, 0},
                        {27, 0}, {'*', 0}, {0xE9, 0}};
  for (const Case& c : cases) EXPECT_EQ(dlgText::FilterKey(c.in), c.out) << c.in;
}

// ---------------------------------------------------------------------------
// The window

std::string Read(const QString& path) {
  // Hands back the bytes of the file as they are, so that tests can compare line ends. A failed
  // read is recorded but does not stop the test.
  std::string s;
  EXPECT_TRUE(Text::ReadFileBytes(QFile::encodeName(path).toStdString(), s)) << path.toStdString();
  return s;
}

// GoogleTest builds a new fixture for each test, so env_ is fresh every time, while ed_ points to
// the one shared editor, which the fixture does not own or delete.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = frmEdit::Instance();
    // The editor keeps its state for the whole run: start each test from a saved text.
    std::string err;
    // This saves whatever text the previous test left behind. That text must fit Windows-1252, or
    // err is filled and the next test fails here before its body starts.
    ed_->SaveFile(env_.File("scratch.txt"), err);
    ASSERT_EQ(err, "");
  }
  // Only writes the file and returns its path. The editor reads it when the test calls ViewFile.
  QString Load(const std::string& bytes, const QString& name = "sa6.txt") {
    return env_.Write(name, bytes);
  }
  GuiTestEnv env_;
  frmEdit* ed_ = nullptr;
};

TEST_F(EditorTest, TypedCharactersAreCapitalsAndSaveWritesCrLf) {
  const QString f = Load("line one\r\nline two");
  ScriptedResponder ui;
  // The steps are scripted in the order they come up. The question after the editor appears while
  // this lambda is still running, during the close command.
  ui.ExpectModal("frmEdit", [&](QWidget*) {
      EXPECT_FALSE(ed_->Locked());
      EXPECT_TRUE(ed_->Item("mnuSaveFile")->isVisible());
      // Moves the caret behind "line two", so that Return opens a third line.
      ed_->mnuEnd_Click();
      QTest::keyClick(ed_->txtEdit, Qt::Key_Return);
      QTest::keyClicks(ed_->txtEdit, "x1");
      EXPECT_FALSE(ed_->ChangesSaved);
      ed_->mnuCloseEditor_Click();
    })
    .ExpectMsgBox("Save Changes?", Ui::Answer::Yes);
  // Starts from the saved state, so the false seen inside the window comes from the keys typed
  // there.
  ed_->ChangesSaved = true;
  ed_->ViewFile(f, true);
  // The loaded lines keep their small letters; only the typed x1 became X1. The last line had no
  // line end, and saving added one.
  EXPECT_EQ(Read(env_.File("sa6.txt")), "line one\r\nline two\r\nX1\r\n");
  EXPECT_TRUE(ed_->ChangesSaved);
  EXPECT_FALSE(ed_->isVisible());
  // Close saved the placement.
  EXPECT_FALSE(Settings::GetSetting("frmEdit", "Width").isEmpty());
}

TEST_F(EditorTest, SaveWritesEveryWindows1252ByteBack) {
  // Every byte but the line ends, the no-break space 0xA0 included, comes back as it was.
  std::string bytes;
  // Starts at 1 to leave out the null byte. CR and LF are left out because they are added below as
  // a pair. The range includes the five codes to which Windows-1252 assigns no character, such as
  // 0x81.
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
  // Qt's toPlainText turns no-break spaces into ordinary blanks. A line that mixes 0xA0 with a
  // real blank shows whether a save keeps them apart.
  bytes += "\r\n\xA0 \xA0\r\n";
  const QString f = Load(bytes);
  ScriptedResponder ui;
  ui.ExpectModal("frmEdit", [&](QWidget*) {
      ed_->mnuSaveFile_Click();
      ed_->mnuCloseEditor_Click();
    });
  ed_->ChangesSaved = true;
  ed_->ViewFile(f, true);
  EXPECT_EQ(Read(f), bytes);
}

TEST_F(EditorTest, TextThatWindows1252CannotHoldIsNotSaved) {
  const QString f = Load("old\r\n");
  ScriptedResponder ui;
  ui.ExpectModal("frmEdit", [&](QWidget*) {
      ed_->mnuEnd_Click();
      // Inserting through the cursor bypasses the key handling, so the characters reach the text
      // unchanged.
      ed_->txtEdit->textCursor().insertText(QString::fromUtf8("\xc5\x82\xe2\x9c\x93"));  // not in Windows-1252
      ed_->mnuSaveFile_Click();
      EXPECT_FALSE(ed_->ChangesSaved);
      // The failed save left the change unsaved, so closing asks. Yes tries the save again and
      // brings the same message a second time, after which the window still closes.
      ed_->mnuCloseEditor_Click();
    })
    .ExpectMsgBox("Windows-1252")
    .ExpectMsgBox("Save Changes?", Ui::Answer::Yes)
    .ExpectMsgBox("Windows-1252");
  ed_->ChangesSaved = true;
  ed_->ViewFile(f, true);
  // A refused save must leave the old contents in place, not an emptied or half-written file.
  EXPECT_EQ(Read(f), "old\r\n");
  EXPECT_TRUE(ui.Prompts().at(1).title.startsWith("Error No."));
  EXPECT_TRUE(ui.Prompts().at(1).text.contains("line 2")) << ui.Prompts().at(1).text.toStdString();
  ed_->SetText("");  // the next test starts from a text that can be saved
}

TEST_F(EditorTest, SaveLeavesReadOnlyFilesAndKeepsLinks) {
  const QString ro = Load("old\r\n", "ro_sa6.txt");
  // Leaves no write permission for anyone, so the save has to be refused.
  QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  QDir().mkpath(env_.Dir() + "/real");
  const QString real = Load("old\r\n", "real/sa6.txt");
  const QString link = env_.File("link_sa6.txt");
  ASSERT_TRUE(QFile::link(real, link));
  for (const QString& f : {ro, link}) {
    ScriptedResponder ui;
    ui.ExpectModal("frmEdit", [&](QWidget*) {
        QTest::keyClicks(ed_->txtEdit, "n");
        ed_->mnuSaveFile_Click();
        ed_->mnuCloseEditor_Click();
      });
    // Only the read-only file fails to save, so only there is the change still open at closing and
    // the question asked. For the link the save succeeds and the editor closes silently.
    if (f == ro) ui.ExpectMsgBox("read-only").ExpectMsgBox("Save Changes?", Ui::Answer::No);
    ed_->ChangesSaved = true;
    ed_->ViewFile(f, true);
  }
  EXPECT_EQ(Read(ro), "old\r\n");
  // A save that put a new file in place of the link would leave an ordinary file here and the old
  // text in the real one.
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  // The caret stands at the start of a newly opened text, so the typed n comes before "old".
  EXPECT_EQ(Read(real), "Nold\r\n");
}

TEST_F(EditorTest, UntouchedOrReadOnlyEditorAsksNothing) {
  const QString f = Load("text\r\n");
  for (bool edit : {true, false}) {
    ScriptedResponder ui;
    ui.ExpectModal("frmEdit", [&](QWidget*) {
      EXPECT_EQ(ed_->Locked(), !edit);
      // These commands change or save the text, so they are hidden when the editor is opened for
      // reading only.
      for (const char* name : {"mnuBackSpace", "mnuEdit", "mnuSaveFile", "mnuSearchReplace", "mnuUndo"})
        EXPECT_EQ(ed_->Item(name)->isVisible(), edit) << name;
      EXPECT_TRUE(ed_->Item("mnusep1")->isVisible());
      if (!edit) QTest::keyClicks(ed_->txtEdit, "abc");  // typed into the read-only box: nothing
      // No question is scripted for either mode, so leaving must not ask when nothing was changed.
      ed_->mnuExit_Click();
    });
    ed_->ChangesSaved = true;
    ed_->ViewFile(f, edit);
    // Text() gives plain \n line ends, whereas the file has \r\n.
    EXPECT_EQ(ed_->Text(), "text\n");
  }
  EXPECT_EQ(Read(env_.File("sa6.txt")), "text\r\n");
}

TEST_F(EditorTest, SixKeysThenSixUndosStopAfterTheFirstKey) {
  const QString f = Load("Q");
  ScriptedResponder ui;
  ui.ExpectModal("frmEdit", [&](QWidget*) {
      ed_->mnuEnd_Click();
      QTest::keyClicks(ed_->txtEdit, "abcdef");
      EXPECT_EQ(ed_->Text(), "QABCDEF");
      // The sixth undo finds nothing left: five steps lead from QABCDEF back to QA, and the Q from
      // before the first key is out of reach.
      for (int i = 0; i < 6; ++i) ed_->mnuUndo_Click();
      EXPECT_EQ(ed_->Text(), "QA");
      // After Save, Undo does nothing until the next key.
      ed_->mnuSaveFile_Click();
      ed_->mnuUndo_Click();
      EXPECT_EQ(ed_->Text(), "QA");
      ed_->mnuEnd_Click();
      QTest::keyClick(ed_->txtEdit, Qt::Key_Left);  // a key that changes nothing still pushes
      QTest::keyClicks(ed_->txtEdit, "z");
      // The Left key pushed QA and moved the caret between the two letters, so z made QZA. One
      // undo takes just the z away.
      ed_->mnuUndo_Click();
      EXPECT_EQ(ed_->Text(), "QA");
      // The text equals the saved QA again, yet the question comes: the editor goes by changes
      // made, not by comparing with the file.
      ed_->mnuCloseEditor_Click();
    })
    .ExpectMsgBox("Save Changes?", Ui::Answer::No);
  ed_->ChangesSaved = true;
  ed_->ViewFile(f, true);
  EXPECT_EQ(Read(env_.File("sa6.txt")), "QA\r\n");
}

TEST_F(EditorTest, FindPromptThenF3WrapsAround) {
  const QString f = Load("abc ABC xyz\r\nAbc");
  // The start of the selection tells matches apart that have the same letters.
  auto sel = [&] { return std::pair(ed_->txtEdit->textCursor().selectionStart(), ed_->txtEdit->textCursor().selectedText()); };
  ScriptedResponder ui;
  ui.ExpectModal("frmEdit", [&](QWidget*) {
      ed_->mnuSearchFind_Click();  // cancelled below: no search text left
      QTest::keyClick(ed_->txtEdit, Qt::Key_F3);  // no search text: the prompt comes
      EXPECT_EQ(ed_->FindString, "ABC");
      // The search ignores case: the entry ABC finds the small abc at the start.
      EXPECT_EQ(sel(), std::pair(0, QString("abc")));
      QTest::keyClick(ed_->txtEdit, Qt::Key_F3);
      EXPECT_EQ(sel(), std::pair(4, QString("ABC")));
      QTest::keyClick(ed_->txtEdit, Qt::Key_F3);
      // The first line takes positions 0 to 10 and the line break position 11, so the second line
      // starts at 12.
      EXPECT_EQ(sel(), std::pair(12, QString("Abc")));
      QTest::keyClick(ed_->txtEdit, Qt::Key_F3);  // no further match: the first characters
      EXPECT_EQ(sel(), std::pair(0, QString("abc")));
      // FindPos is left just behind the selected characters 0 to 2, so the next F3 goes on to the
      // match at 4 and does not stay on the first.
      EXPECT_EQ(ed_->FindPos, 3);
      QTest::keyClick(ed_->txtEdit, Qt::Key_F3);
      EXPECT_EQ(sel(), std::pair(4, QString("ABC")));
      ed_->mnuCloseEditor_Click();
    })
    .ExpectModal("dlgText", [](QWidget* w) {
      auto* d = static_cast<dlgText*>(w);
      EXPECT_EQ(d->windowTitle(), "Find Text");
      d->CancelButton->click();
    })
    .ExpectModal("dlgText", [](QWidget* w) {
      auto* d = static_cast<dlgText*>(w);
      // The cancelled prompt left no search text, so the entry starts empty.
      EXPECT_EQ(d->txtEntry->text(), "");
      // Small letters become capitals; full stop, comma and Enter are refused.
      QTest::keyClicks(d->txtEntry, "a.b,");
      QTest::keyClick(d->txtEntry, Qt::Key_Return);
      QTest::keyClicks(d->txtEntry, "c");
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(d->txtEntry->text(), "ABC");
      d->OKButton->click();
    });
  ed_->ChangesSaved = true;
  // Opened for reading only: finding needs no right to edit.
  ed_->ViewFile(f, false);
}

TEST_F(EditorTest, ReplaceOnceAllAndBlankFind) {
  const QString f = Load("cat Cat cat");
  auto replace = [&](const QString& find, const QString& repl, bool all) {
    // Captures by value, since the returned lambda runs long after the arguments of replace are
    // gone.
    return [=](QWidget* w) {
      auto* d = static_cast<diaReplace*>(w);
      d->txtFind->setText(find);
      d->txtReplace->setText(repl);
      (all ? d->optReplaceAll : d->optReplaceOnce)->setChecked(true);
      d->OKButton->click();
    };
  };
  ScriptedResponder ui;
  ui.ExpectModal("frmEdit", [&](QWidget*) {
      ed_->mnuEnd_Click();  // the caret after every occurrence: Replace still starts at the beginning
      ed_->mnuSearchReplace_Click();
      // Blanks around both entries are dropped: " cat " as typed occurs nowhere in the text, yet
      // the first cat becomes dog without extra blanks.
      EXPECT_EQ(ed_->Text(), "dog Cat cat");
      ed_->mnuSearchReplace_Click();
      // Unlike Find, Replace minds the case, so Cat stays even when all are replaced.
      EXPECT_EQ(ed_->Text(), "dog Cat dog");
      ed_->mnuSearchReplace_Click();
      EXPECT_EQ(ed_->Text(), "dog Cat dog");
      ed_->mnuUndo_Click();  // Replace pushed a snapshot first
      // One undo goes back past Replace All, so the blank Find before it changed nothing and
      // pushed no snapshot.
      EXPECT_EQ(ed_->Text(), "dog Cat cat");
      // The Find entry takes the selection.
      QTextCursor c = ed_->txtEdit->textCursor();
      c.setPosition(4);
      c.setPosition(7, QTextCursor::KeepAnchor);
      // textCursor() returns a copy, so the selection takes effect only once it is set back.
      ed_->txtEdit->setTextCursor(c);
      ed_->mnuSearchReplace_Click();
      EXPECT_EQ(ed_->Text(), "dog Cow cat");
      ed_->mnuCloseEditor_Click();
    })
    .ExpectModal("diaReplace", replace(" cat ", " dog ", false))
    .ExpectModal("diaReplace", replace("cat", "dog", true))
    .ExpectModal("diaReplace", replace("   ", "x", true))
    .ExpectModal("diaReplace", [](QWidget* w) {
      auto* d = static_cast<diaReplace*>(w);
      EXPECT_EQ(d->txtFind->text(), "Cat");
      EXPECT_EQ(d->txtReplace->text(), "x");  // the Replace entry keeps its last value
      d->txtReplace->setText("Cow");
      d->optReplaceOnce->setChecked(true);
      d->OKButton->click();
    })
    .ExpectMsgBox("Save Changes?", Ui::Answer::No);
  ed_->ChangesSaved = true;
  ed_->ViewFile(f, true);
  EXPECT_EQ(Read(env_.File("sa6.txt")), "cat Cat cat");
}

TEST_F(EditorTest, ClipboardCommandsAndTheirEnabling) {
  const QString f = Load("one two");
  ScriptedResponder ui;
  ui.ExpectModal("frmEdit", [&](QWidget*) {
      QTextCursor c = ed_->txtEdit->textCursor();
      c.setPosition(0);
      c.setPosition(3, QTextCursor::KeepAnchor);
      ed_->txtEdit->setTextCursor(c);
      ed_->mnuCopy_Click();
      EXPECT_EQ(QApplication::clipboard()->text(), "one");
      // Copy switches Copy and Cut off and Paste on; pasting switches them back, as checked below.
      EXPECT_FALSE(ed_->Item("mnuCopy")->isEnabled());
      EXPECT_FALSE(ed_->Item("mnuCut")->isEnabled());
      EXPECT_TRUE(ed_->Item("mnuPaste")->isEnabled());
      ed_->mnuEnd_Click();
      ed_->mnuPaste_Click();
      EXPECT_EQ(ed_->Text(), "one twoone");
      EXPECT_TRUE(ed_->Item("mnuCopy")->isEnabled());
      EXPECT_FALSE(ed_->Item("mnuPaste")->isEnabled());
      // Paste with an empty clipboard deletes the selection.
      QApplication::clipboard()->clear();
      c = ed_->txtEdit->textCursor();
      c.setPosition(0);
      c.setPosition(4, QTextCursor::KeepAnchor);
      ed_->txtEdit->setTextCursor(c);
      // Paste is disabled at this point, but calling the handler directly goes around the menu
      // item. The selection covers "one " with its blank, which leaves twoone.
      ed_->mnuPaste_Click();
      EXPECT_EQ(ed_->Text(), "twoone");
      ed_->mnuUndo_Click();
      EXPECT_EQ(ed_->Text(), "one twoone");
      ed_->mnuCloseEditor_Click();
    })
    .ExpectMsgBox("Save Changes?", Ui::Answer::No);
  ed_->ChangesSaved = true;
  ed_->ViewFile(f, true);
}

TEST_F(EditorTest, ReportHasNoFileAndNoSave) {
  const QString f = Load("keep\r\n");
  {
    ScriptedResponder ui;
    ui.ExpectModal("frmEdit", [&](QWidget*) { ed_->mnuCloseEditor_Click(); });
    ed_->ChangesSaved = true;
    // Shows a real file first, so that there is a file name the report could wrongly keep.
    ed_->ViewFile(f, true);
  }
  ScriptedResponder ui;
  ui.ExpectModal("HH Script Problems", [&](QWidget*) {
    EXPECT_TRUE(ed_->Locked());
    EXPECT_EQ(ed_->FileName(), "");
    EXPECT_FALSE(ed_->Item("mnuSaveFile")->isVisible());
    // Calls Save although its menu item is hidden. The file shown before must stay untouched,
    // which is checked after the report.
    ed_->mnuSaveFile_Click();
    ed_->mnuCloseEditor_Click();
  });
  ed_->ShowReport("HH Script Problems", "problem 1\r\nproblem 2\r\n");
  EXPECT_EQ(ed_->Text(), "problem 1\nproblem 2\n");
  EXPECT_EQ(Read(env_.File("sa6.txt")), "keep\r\n");
  std::string err;
  ed_->SaveFile(ed_->FileName(), err);
  EXPECT_NE(err, "");
}

TEST_F(EditorTest, WindowManagerCloseAsksSaveChanges) {
  const QString f = Load("abc\r\n");
  ScriptedResponder ui;
  ui.ExpectModal("frmEdit", [&](QWidget* w) {
      QTest::keyClicks(ed_->txtEdit, "z");
      // close() takes the path of the window's own close button, not that of the menu command, and
      // must ask the same question.
      w->close();
      EXPECT_FALSE(w->isVisible());
    })
    .ExpectMsgBox("Save Changes?", Ui::Answer::Yes);
  ed_->ChangesSaved = true;
  ed_->ViewFile(f, true);
  EXPECT_EQ(Read(env_.File("sa6.txt")), "Zabc\r\n");
}

TEST_F(EditorTest, MissingFileIsReported) {
  ScriptedResponder ui;
  // No editor window is scripted: the message takes its place, so it is prompt 0.
  ui.ExpectMsgBox("File not found!");
  ed_->ViewFile(env_.File("none.txt"), true);
  EXPECT_EQ(ui.Prompts().at(0).title, "Kormanet");
}

TEST_F(EditorTest, PrintWritesEveryLine) {
  const QString f = Load("FIRST LINE\r\nSECOND LINE\r\n");
  const QString pdf = env_.File("out.pdf");
  ScriptedResponder ui;
  ui.ExpectModal("frmEdit", [&](QWidget*) {
      ed_->mnuPrint_Click();
      ed_->mnuCloseEditor_Click();
    })
    .ExpectPrinter(pdf, "Select Printer")
    .ExpectMsgBox("Printing complete");
  ed_->ChangesSaved = true;
  ed_->ViewFile(f, false);
  QProcess p;
  // Needs the pdftotext program on the search path; "-" sends the text to standard output. If it
  // cannot be started, waitForFinished gives false and the test stops there.
  p.start("pdftotext", {pdf, "-"});
  ASSERT_TRUE(p.waitForFinished());
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains("FIRST LINE")) << text.toStdString();
  EXPECT_TRUE(text.contains("SECOND LINE"));
}

}  // namespace
