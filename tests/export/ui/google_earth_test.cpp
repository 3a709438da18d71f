// View / Print > Google Earth through the main window's handler: the document
// beside the datasheet file, opened when the desktop has a program for it,
// its path told when it has none, and the failures that keep an old document.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <string>
#include <vector>

#include "app/ui/frm_main.h"
#include "common/config.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "datasheet/mark_index.h"
#include "gui/scripted_ui.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace {

using testsupport::ScriptedResponder;

// Puts recorders in place of the two Shell hooks, so a click on the menu launches nothing and
// hasProgram decides whether a program for the file is found. Both lambdas hold this, so the
// object must stay alive through the click.
struct Desktop {
  std::vector<QUrl> opened;
  std::vector<QString> asked;
  explicit Desktop(bool hasProgram) {
    Shell::SetOpenHook([this](const QUrl& u) {
      opened.push_back(u);
      return true;
    });
    Shell::SetDefaultProgramHook([this, hasProgram](const QString& p) {
      asked.push_back(p);
      return hasProgram;
    });
  }
  ~Desktop() {
    // The hooks must stop pointing at this object before it goes; the open hook is left as a stub
    // that reports success.
    Shell::SetDefaultProgramHook({});
    Shell::SetOpenHook([](const QUrl&) { return true; });
  }
};

// Member order matters: kml is built with env.File, so env must come first, and it is also
// destroyed last, after the window.
struct Opened {
  testsupport::GuiTestEnv env;
  frmMain main;
  QString kml = env.File("county.kml");
  Opened() {
    testsupport::DatasheetGen gen(23);
    main.DatFile = env.File("county.dat");
    gen.WriteFile(Files::PathBytes(main.DatFile), 5);
    main.IndexFile = env.File("county.ndx");
    std::string err;
    // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(modVornex::CreateIndex(Files::PathBytes(main.DatFile), Files::PathBytes(main.IndexFile), err)) << err;
  }
  // IndexLines is shared by the whole program and outlives the fixture, so it is emptied for the
  // next test.
  ~Opened() { modVornex::IndexLines.clear(); }
  std::string Kml() const {
    std::string bytes;
    Text::ReadFileBytes(Files::PathBytes(kml), bytes);
    return bytes;
  }
};

TEST(GoogleEarth, NoDatasheetFileOpen) {
  testsupport::GuiTestEnv env;
  frmMain main;
  Desktop desktop(true);
  ScriptedResponder ui;
  ui.ExpectMsgBox("No vornex file open!");
  main.mnuViewGE_Click();
  EXPECT_EQ(ui.Prompts()[0].title, "Kormanet");
  EXPECT_TRUE(desktop.opened.empty());
}

TEST(GoogleEarth, TheDocumentIsWrittenAndOpened) {
  Opened o;
  Desktop desktop(true);
  ScriptedResponder ui;
  o.main.mnuViewGE_Click();
  EXPECT_TRUE(ui.Prompts().empty());
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(o.kml));
  ASSERT_EQ(desktop.asked.size(), 1u);
  EXPECT_EQ(desktop.asked[0], o.kml);
  const std::string doc = o.Kml();
  EXPECT_TRUE(doc.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
  std::size_t placemarks = 0;
  // The closing tag has a slash after the bracket and does not match, so the five generated marks
  // count as 5.
  for (std::size_t at = doc.find("<Placemark>"); at != std::string::npos; at = doc.find("<Placemark>", at + 1))
    ++placemarks;
  EXPECT_EQ(placemarks, 5u);
}

TEST(GoogleEarth, WithoutAProgramThePathIsTold) {
  Opened o;
  Desktop desktop(false);
  ScriptedResponder ui;
  // Only part of the text is given here; the whole message with the path is compared below.
  ui.ExpectMsgBox("No program is set up to open .kml files.");
  o.main.mnuViewGE_Click();
  ASSERT_EQ(ui.Prompts().size(), 1u);
  EXPECT_EQ(ui.Prompts()[0].text, "No program is set up to open .kml files. The document was written to:\r\n" + o.kml);
  EXPECT_TRUE(desktop.opened.empty());
  EXPECT_TRUE(QFileInfo::exists(o.kml));
}

TEST(GoogleEarth, AnUnreadableIndexKeepsTheOldDocument) {
  Opened o;
  QFile old(o.kml);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("OLD");
  old.close();
  // The constructor's index lines are still in memory, so only the file on disk is missing when
  // the handler runs.
  QFile::remove(o.main.IndexFile);
  Desktop desktop(true);
  ScriptedResponder ui;
  ui.ExpectMsgBox("county.ndx");
  o.main.mnuViewGE_Click();
  EXPECT_EQ(ui.Prompts()[0].title, "Kormanet");
  EXPECT_EQ(o.Kml(), "OLD");
  EXPECT_TRUE(desktop.opened.empty());
}

}  // namespace
