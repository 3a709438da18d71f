// Views of the listing, error, index, text and county files, through the main
// window, on real files in the temporary program folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <string>

#include "app/ui/frm_main.h"
#include "common/text.h"
#include "gui/scripted_ui.h"
#include "platform/cp1252.h"
#include "platform/settings.h"
#include "views/ui/frm_view.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

// Pairs a menu command of the main window with a short name, which tells in a failure message
// which row of the table went wrong.
struct Handler {
  const char* name;
  void (frmMain::*click)();
};

// What the viewer held while it was shown modally.
struct Seen {
  QString caption, tag, text;
  double font = 0;
  bool maximised = false;
};
ScriptedResponder::ModalFn Record(Seen& s) {
  return [&s](QWidget* w) {
    auto* v = static_cast<frmView*>(w);
    s.caption = v->windowTitle();
    s.tag = v->Tag;
    s.text = v->Text();
    // The size has to be read while the viewer is up, because the listings go back to 10 points
    // once they close.
    s.font = v->FontSize();
    s.maximised = v->isMaximized();
    v->mnuExit_Click();
  };
}

}  // namespace

TEST(FileViews, MissingFileMessages) {
  GuiTestEnv env;
  frmMain main;
  // None of these files is ever written, so each command meets a path that leads nowhere.
  main.HclFile = env.File("gone.hcl");
  main.VclFile = env.File("gone.vcl");
  main.ErrFile = env.File("gone.err");
  main.IndexFile = env.File("gone.ndx");
  const struct {
    Handler h;
    const char* message;
  } cases[] = {
      {{"hcl", &frmMain::mnuViewHcl_Click}, "Hcl file not found!"},
      {{"vcl", &frmMain::mnuViewVcl_Click}, "File not found!"},
      {{"err", &frmMain::mnuViewError_Click}, "Err file not found!"},
      {{"ndx", &frmMain::mnuViewFileIndex_Click}, "Index file not found!"},
  };
  for (const auto& c : cases) {
    ScriptedResponder ui;
    ui.ExpectMsgBox(c.message);
    (main.*c.h.click)();
    // Exactly one prompt means the message came and no viewer followed. It is a fatal check
    // because the next lines read the first prompt.
    ASSERT_EQ(ui.Prompts().size(), 1u) << c.h.name;
    EXPECT_EQ(ui.Prompts()[0].text, c.message) << c.h.name;
    EXPECT_EQ(ui.Prompts()[0].title, "Kormanet") << c.h.name;
  }
  // After a listing view the text is 10 points, shown or not.
  EXPECT_EQ(frmView::Instance()->FontSize(), 10.0);

  {  // A text file that does not exist.
    ScriptedResponder ui;
    ui.ExpectOpenFile(env.File("none.txt")).ExpectMsgBox("File not found!");
    main.mnuViewText_Click();
  }
  {  // Cancelled file dialogs end silently.
    ScriptedResponder ui;
    // An empty path stands for a cancelled dialog. The two are used up in order, so the text file
    // command has to run before the county one.
    ui.ExpectOpenFile(QString()).ExpectOpenFile(QString(), "Open County File");
    main.mnuViewText_Click();
    main.mnuOpenCounty_Click();
  }
}

TEST(FileViews, ListingsErrorAndTextFileShowTheirFiles) {
  GuiTestEnv env;
  frmMain main;
  main.BackColor = 0xC0FFFF;
  // The byte 0xB0 lies outside ASCII, so the text matches only if the viewer decodes it as
  // Windows-1252. The blank after it ends the hex escape.
  const std::string body = "LINE ONE\r\nLINE \xB0 TWO\r\n";
  main.HclFile = env.Write("md.hcl", body);
  main.VclFile = env.Write("md.vcl", body);
  main.ErrFile = env.Write("md.err", body);
  const QString txt = env.Write("notes.txt", body);
  const struct {
    Handler h;
    QString caption;
    QString tag;
    double font;
    bool maximised;
  } cases[] = {
      {{"hcl", &frmMain::mnuViewHcl_Click}, "Hcl File - " + main.HclFile, "View listing", 8, false},
      {{"vcl", &frmMain::mnuViewVcl_Click}, "Vcl File - " + main.VclFile, "View listing", 8, false},
      {{"err", &frmMain::mnuViewError_Click}, "Err File - " + main.ErrFile, "", 10, false},
      {{"txt", &frmMain::mnuViewText_Click}, "Text File", "", 10, true},
  };
  for (const auto& c : cases) {
    Seen s;
    ScriptedResponder ui;
    // Only the text file command asks for a file; the others take the path already set in the main
    // window.
    if (c.h.click == &frmMain::mnuViewText_Click) ui.ExpectOpenFile(txt);
    ui.ExpectModal("frmView", Record(s));
    (main.*c.h.click)();
    EXPECT_EQ(s.caption, c.caption) << c.h.name;
    // All rows share one viewer, so the empty tag of the error file also shows that "View listing"
    // from the rows before it was cleared.
    EXPECT_EQ(s.tag, c.tag) << c.h.name;
    EXPECT_EQ(s.text, Cp1252::ToQString(body)) << c.h.name;
    EXPECT_EQ(s.font, c.font) << c.h.name;
    if (c.maximised) {
      EXPECT_TRUE(s.maximised) << c.h.name;  // the others leave the state as it was
    }
    EXPECT_EQ(frmView::Instance()->FontSize(), 10.0) << c.h.name;
    // Puts the window state back, since the shared viewer would otherwise carry the maximised
    // state of the last row into later tests.
    Settings::SetWindowState(frmView::Instance(), 0);
  }
}

TEST(FileViews, IndexViewPrintsItsWideLinesWhole) {
  GuiTestEnv env;
  frmMain main;
  // Two index lines of 145 columns, the second one's end far to the right.
  const std::string line1 = "AA0001 1 1 39 00 00.00000 077 00 00.00000 " + std::string(92, '.') + "000000001 |";
  // The same width as the first line: 134 blanks and the 11 characters of the number, blank and
  // bar make 145.
  const std::string line2 = std::string(134, ' ') + "000004242 |";
  ASSERT_EQ(line1.size(), 145u);
  main.IndexFile = env.Write("md.ndx", line1 + "\r\n" + line2 + "\r\n");
  // 11 is neither the 8 points of the index view nor the usual 10, so finding 11 afterwards proves
  // that the earlier size is restored and not a fixed one.
  frmView::Instance()->SetFontSize(11);
  const QString pdf = env.File("index.pdf");
  Seen s;
  ScriptedResponder ui;
  ui.ExpectModal("frmView",
                 [&](QWidget* w) {
                   auto* v = static_cast<frmView*>(w);
                   s.caption = v->windowTitle();
                   s.font = v->FontSize();
                   EXPECT_EQ(v->strFileType, "ndx");
                   EXPECT_EQ(v->PrintLayout, ViewLayout::IndexFile);
                   // Prints while the viewer is still open, because the index layout is in force
                   // only until the view ends.
                   v->mnuPrintDesc->trigger();
                   v->mnuExit_Click();
                 })
      .ExpectPrinter(pdf)
      .ExpectMsgBox("Printing complete");
  main.mnuViewFileIndex_Click();
  EXPECT_EQ(s.caption, "Index File - " + main.IndexFile);
  EXPECT_EQ(s.font, 8.0);
  EXPECT_EQ(frmView::Instance()->FontSize(), 11.0);
  // The next caller of the viewer does not inherit the index layout.
  EXPECT_EQ(frmView::Instance()->PrintLayout, ViewLayout::Text);

  QProcess p;
  // -layout keeps text that was printed on one line together on one line, without which the check
  // for whole lines would mean little.
  p.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString printed = QString::fromUtf8(p.readAllStandardOutput());
  // Each line came out whole, on one printed line.
  EXPECT_TRUE(printed.contains(QString::fromStdString(Text::Trim(line1)))) << printed.toStdString();
  // Only the end of the second line is looked for: it is the part a page that is too narrow would
  // cut off or wrap.
  EXPECT_TRUE(printed.contains("000004242 |")) << printed.toStdString();
}

TEST(FileViews, CountyFileIsShownModelessAndRemembered) {
  GuiTestEnv env;
  frmMain main;
  const QString first = env.Write("counties/County.md", "MONTGOMERY\r\nFREDERICK\r\n");
  const QString second = env.Write("counties/County.va", "FAIRFAX\r\n");
  // One responder serves the whole test, because the viewer stays open from the first command to
  // the second.
  ScriptedResponder ui;
  ui.ExpectOpenFile(first, "Open County File");
  main.mnuOpenCounty_Click();
  frmView* v = frmView::Instance();
  // Shown without waiting: no modal show, and the window is up.
  EXPECT_TRUE(v->isVisible());
  EXPECT_FALSE(v->isModal());
  // A modal show would have been recorded as a prompt of that kind, so its absence shows that the
  // command did not wait for the viewer.
  for (const Ui::Prompt& p : ui.Prompts()) EXPECT_NE(p.kind, Ui::Kind::Modal);
  EXPECT_EQ(v->windowTitle(), "County File - " + first);
  EXPECT_EQ(v->Text(), "MONTGOMERY\r\nFREDERICK\r\n");
  EXPECT_EQ(main.CtyFile, first);
  // The folder is remembered with its closing slash, which absolutePath leaves off.
  const QString folder = QFileInfo(first).absolutePath() + "/";
  EXPECT_EQ(Settings::GetSetting("Settings", "LastCountyFullName"), first);
  EXPECT_EQ(Settings::GetSetting("Settings", "LastCountyDirectory"), folder);

  // The next dialog starts at the last file; the open viewer is reused.
  ui.ExpectOpenFile(second, "Open County File");
  main.mnuOpenCounty_Click();
  // Prompts pile up over the test, so the last one belongs to the second dialog. Its text holds
  // the file the dialog started from.
  EXPECT_EQ(ui.Prompts().back().text, first);
  EXPECT_EQ(ui.Prompts().back().filter, "County Files (County.*)");
  // v is still the pointer taken after the first command, so the new title and text show that the
  // same window was filled again.
  EXPECT_EQ(v->windowTitle(), "County File - " + second);
  EXPECT_EQ(v->Text(), "FAIRFAX\r\n");
  // Nothing else closes a modeless viewer, so it is closed here before the next test uses the
  // shared instance.
  v->mnuExit_Click();
}
