// The main window: load, menu tree, keys, placement, colours, help, and the
// start procedure with its splash.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/ui/frm_main.h"
#include "app/ui/frm_orv_splash.h"
#include "app/ui/start.h"
#include "gui/scripted_ui.h"
#include "platform/app_path.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/shell.h"

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

namespace {
// One expected menu entry. The tree is kept flat: an item's children follow it directly, before
// its next sibling, and each names its parent. So mnuOpenCounty, mnuOpenDat and mnuOpenMap stand
// between mnuOpen and mnuFileMRUSep.
struct MenuItem {
  const char* name;
  const char* caption;  // "-" for a separator
  const char* parent;   // "" for the menu bar
};

// The whole menu tree in menu order.
const MenuItem kTree[] = {
    {"mnuFile", "&File", ""},
    {"mnuFileNew", "&New", "mnuFile"},
    {"mnuOpen", "&Open", "mnuFile"},
    {"mnuOpenCounty", "&County File", "mnuOpen"},
    {"mnuOpenDat", "&Dat File", "mnuOpen"},
    {"mnuOpenMap", "&Map", "mnuOpen"},
    {"mnuFileMRUSep", "-", "mnuFile"},
    {"mnuFileMRUItem(1)", "", "mnuFile"},
    {"mnuFileMRUItem(2)", "", "mnuFile"},
    {"mnuFileMRUItem(3)", "", "mnuFile"},
    {"mnuFileMRUItem(4)", "", "mnuFile"},
    {"mnuFileMRUItem(5)", "", "mnuFile"},
    {"mnuFileMRUItem(6)", "", "mnuFile"},
    {"mnuFileMRUItem(7)", "", "mnuFile"},
    {"mnuFileMRUItem(8)", "", "mnuFile"},
    {"mnuSep1", "-", "mnuFile"},
    {"mnuExport", "&Export", "mnuFile"},
    {"mnuSep2", "-", "mnuFile"},
    {"mnuUpdate", "&Update From ORV Website", "mnuFile"},
    {"mnuUpdateByCounty", "By &County", "mnuUpdate"},
    {"mnuUpdtLatLonRad", "By Lat, Lon, Radius", "mnuUpdate"},
    {"mnuUpdtbyProj", "By &Project", "mnuUpdate"},
    {"mnuUpdateByPID", "By PID", "mnuUpdate"},
    {"mnuSep18", "-", "mnuUpdate"},
    {"mnuCORSbyST", "CORS by State", "mnuUpdate"},
    {"mnusep3", "-", "mnuFile"},
    {"mnuPlot", "Plot", "mnuFile"},
    {"mnuReindex", "&Reindex", "mnuFile"},
    {"mnuSep4", "-", "mnuFile"},
    {"mnuExit", "E&xit", "mnuFile"},
    {"mnuEdit", "&Edit", ""},
    {"mnuDelDesc", "&Delete Descriptions", "mnuEdit"},
    {"mnuSep5", "-", "mnuEdit"},
    {"mnuEditSA", "Street Atlas File", "mnuEdit"},
    {"mnuView", "&View / Print", ""},
    {"mnuViewList", "&Listings", "mnuView"},
    {"mnuViewHcl", "&Horizontal", "mnuViewList"},
    {"mnuViewVcl", "&Vertical", "mnuViewList"},
    {"mnuSep6", "-", "mnuViewList"},
    {"mnuViewPhotoList", "Photo List", "mnuViewList"},
    {"mnuViewSketchList", "Sketch List", "mnuViewList"},
    {"mnuNotSearched", "Not Searched For List", "mnuViewList"},
    {"mnuPrintNRList", "Not Recovered List", "mnuViewList"},
    {"mnuBmNotGPSed", "Rec BM Not Positioned List", "mnuViewList"},
    {"mnuRecNotPhoto", "Rec Not Photoed List", "mnuViewList"},
    {"mnusep7", "-", "mnuViewList"},
    {"mnuPostedHts", "BMs with Posted Hts", "mnuViewList"},
    {"mnuViewDesc", "&Descriptions", "mnuView"},
    {"mnuViewHDesc", "Horizontal", "mnuViewDesc"},
    {"mnuAllHorizontal", "All Horizontal", "mnuViewHDesc"},
    {"mnuHorizFirst", "First Order and Better", "mnuViewHDesc"},
    {"mnuViewVDesc", "Vertical", "mnuViewDesc"},
    {"mnuAllVert", "All Vertical", "mnuViewVDesc"},
    {"mnuVertFirst", "First Order Only", "mnuViewVDesc"},
    {"mnusep8", "-", "mnuViewDesc"},
    {"mnuBdyMons", "Boundary Monuments", "mnuViewDesc"},
    {"mnuLandMarks", "Landmarks", "mnuViewDesc"},
    {"mnusep9", "-", "mnuViewDesc"},
    {"mnuViewCors", "CORS", "mnuViewDesc"},
    {"mnuViewFBN", "FBN/CBN", "mnuViewDesc"},
    {"mnuViewPacs", "PACS/SACS", "mnuViewDesc"},
    {"mnuViewTidal", "Tidal", "mnuViewDesc"},
    {"mnuViewGPS", "GPS Suitable", "mnuViewDesc"},
    {"mnuViewHtMod", "Ht Mod", "mnuViewDesc"},
    {"mnuSep10", "-", "mnuViewDesc"},
    {"mnuLocByPid", "By PID", "mnuViewDesc"},
    {"sep11", "-", "mnuViewDesc"},
    {"mnuViewBMsNotPos", "Rec BMs Not Pos", "mnuViewDesc"},
    {"mnuViewRecNotPhoto", "Rec Mks Not Photoed", "mnuViewDesc"},
    {"mnusep12", "-", "mnuView"},
    {"mnuViewPhoto", "&Photo", "mnuView"},
    {"mnuViewSketch", "&Sketch", "mnuView"},
    {"mnusep13", "-", "mnuView"},
    {"mnuViewSAFile", "Street Atlas File", "mnuView"},
    {"mnusep14", "-", "mnuView"},
    {"mnuViewText", "Text File", "mnuView"},
    {"mnuViewError", "&Error File", "mnuView"},
    {"mnuViewFileIndex", "File Index", "mnuView"},
    {"mnuViewGE", "Google Earth", "mnuView"},
    {"mnuTools", "&Tools", ""},
    {"mnuCompPos", "Compute Pos of Ref Obj", "mnuTools"},
    {"mnuSep16", "-", "mnuTools"},
    {"mnuConvgpxToHH", "Convert .gpx File to HH", "mnuTools"},
    {"mnuConvDelimtoHH", "Convert Delimited Text File to HH", "mnuTools"},
    {"mnuConvertGarminToHH", "Convert Garmin to HH", "mnuTools"},
    {"mnuHHDiscrep", "HH Discrepancies via www", "mnuTools"},
    {"mnuSep17", "-", "mnuTools"},
    {"mnuCombineDat", "Combine Multiple .dat Files", "mnuTools"},
    {"mnuCompDatFile", "Compress .dat File", "mnuTools"},
    {"mnuLatLoninTxt", "Find Goegraphic Pos in Text", "mnuTools"},
    {"mnuFindProbChar", "&Find Problem Characters in a Text File", "mnuTools"},
    {"mnuGetTownORV", "Get Towns via www", "mnuTools"},
    {"mnuToolsOptions", "&Options", "mnuTools"},
    {"mnuSetForColor", "Set &Print Color", "mnuToolsOptions"},
    {"mnuSetBackColor", "Set &Background Color", "mnuToolsOptions"},
    {"mnuHelp", "&Help", ""},
    {"mnuKormanetHlp", "&Kormanet Help", "mnuHelp"},
    {"mnusep15", "-", "mnuHelp"},
    {"mnuHelpAbout", "&About", "mnuHelp"},
};

// The name of the menu an item sits in, "" for the menu bar.
QString ParentOf(QAction* a) {
  // An action knows the objects it was added to, so the parent is found from the action itself
  // rather than by walking the menus down from the bar.
  for (QObject* o : a->associatedObjects()) {
    if (qobject_cast<QMenuBar*>(o)) return "";
    // A menu whose own title action is this one is skipped, since it is the submenu the item opens
    // and not the menu it sits in: mnuOpen has to report mnuFile, not mnuOpen.
    if (auto* m = qobject_cast<QMenu*>(o))
      if (m->menuAction() != a) return m->objectName();
  }
  // No entry in the table has "?" as its parent, so an item that belongs to no menu fails the
  // comparison.
  return "?";
}

// Builds the window and runs its load step without showing it. The tests create the environment
// and the responder first, so that files, settings and prompts are already under their control
// while Form_Load runs.
std::unique_ptr<frmMain> LoadedMain() {
  auto w = std::make_unique<frmMain>();
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in a
  // function that returns the window.
  EXPECT_TRUE(w->Form_Load());
  return w;
}

// Keyboard tests need the window active, because Qt matches shortcuts against the active window.
// The ASSERT leaves just this helper when it fails; the failure is recorded, but the calling test
// goes on.
void ShowActive(QWidget& w) {
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}
}  // namespace

TEST(MainWindow, MenuTreeHoldsEveryItemInOrder) {
  GuiTestEnv env;
  ScriptedResponder ui;
  auto w = LoadedMain();
  QStringList expectedNames;
  for (const MenuItem& m : kTree) expectedNames << m.name;
  // Comparing the whole list catches a missing, an added and a misplaced item alike; the loop
  // below then looks at each item by name.
  EXPECT_EQ(w->ItemNames(), expectedNames);
  // Items that start out hidden: the recent file entries with their separator, as a fresh
  // environment has no recent files, and mnuLatLoninTxt, which appears on F10.
  const QStringList hidden = {"mnuFileMRUSep",     "mnuFileMRUItem(1)", "mnuFileMRUItem(2)", "mnuFileMRUItem(3)",
                              "mnuFileMRUItem(4)", "mnuFileMRUItem(5)", "mnuFileMRUItem(6)", "mnuFileMRUItem(7)",
                              "mnuFileMRUItem(8)", "mnuLatLoninTxt"};
  for (const MenuItem& m : kTree) {
    SCOPED_TRACE(m.name);
    QAction* a = w->Item(m.name);
    // Fatal, because the lines below dereference the action.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->objectName(), m.name);
    if (QString(m.caption) == "-")
      EXPECT_TRUE(a->isSeparator());
    else
      EXPECT_EQ(a->text(), m.caption);
    EXPECT_EQ(ParentOf(a), m.parent);
    // Items carry no shortcut of their own, so F1, F10 and Esc have to work by another route than
    // the menu; the key tests below cover them.
    EXPECT_TRUE(a->shortcut().isEmpty());
    EXPECT_FALSE(a->isCheckable());
    EXPECT_EQ(a->isVisible(), !hidden.contains(m.name));
    // (Qt reports a hidden item as disabled until it is shown.)
    if (a->isVisible()) {
      EXPECT_TRUE(a->isEnabled());
    }
  }
  // An unknown name gives a null pointer, not a failure inside the lookup.
  EXPECT_EQ(w->Item("mnuNoSuchItem"), nullptr);
  EXPECT_EQ(w->windowTitle(), "Kormanet Version " + App::VersionText());
}

// Two files are removed to show that the check goes through to the end and reports them together
// in one message, instead of stopping at the first.
TEST(MainWindow, MissingFilesEndTheLoad) {
  GuiTestEnv env;
  QFile::remove(env.File("Country.dat"));
  QFile::remove(env.File("Ellipsoid.dat"));
  ScriptedResponder ui;
  ui.ExpectMsgBox("The following files were not found:");
  frmMain w;
  EXPECT_FALSE(w.Form_Load());
  EXPECT_TRUE(w.Ended());
  // Fatal, so that the prompt is not indexed when there is none.
  ASSERT_EQ(ui.Prompts().size(), 1u);
  // The expectation above gave just the beginning of the message. Here the full text counts: each
  // name stands on its own line, and the last one ends with a line break too.
  EXPECT_EQ(ui.Prompts()[0].text, "The following files were not found:\r\nCountry.dat\r\nEllipsoid.dat\r\n");
  EXPECT_EQ(ui.Prompts()[0].title, "Kormanet");
  EXPECT_EQ(ui.Prompts()[0].icon, Ui::Icon::Critical);
  EXPECT_EQ(ui.Prompts()[0].buttons, Ui::Buttons::OK);
}

TEST(MainWindow, UnusableEllipsoidEndsTheLoad) {
  GuiTestEnv env;
  // The settings give A but leave out E2. The load must not go on with half an ellipsoid, and the
  // message names the entry concerned.
  env.Write("Kormanet.ini", "ELLIPSOID A=6378137\r\n");
  ScriptedResponder ui;
  ui.ExpectMsgBox("ELLIPSOID E2=");
  frmMain w;
  EXPECT_FALSE(w.Form_Load());
  EXPECT_TRUE(w.Ended());
  EXPECT_EQ(ui.Prompts().at(0).icon, Ui::Icon::Critical);
}

TEST(MainWindow, LoadReadsSettings) {
  GuiTestEnv env;
  Settings::SaveSetting("Settings", "ForeColor", "255");
  // Section and key are written in another case than in the line above and in the colour test. The
  // value must still be found, so names are matched without regard to case.
  Settings::SaveSetting("settings", "backcolor", "65280");
  env.Write("Kormanet.ini", "ELLIPSOID A=6378137\r\nELLIPSOID E2=0.006\r\nHELP FILE=Docs/Guide.html\r\n");
  ScriptedResponder ui;
  auto w = LoadedMain();
  EXPECT_EQ(w->ForeColor, 255);
  EXPECT_EQ(w->BackColor, 65280);
  // Colours are stored as one number with red in the lowest byte: 65280 is 0x00FF00, pure green,
  // and 255 is 0x0000FF, which gives red and not blue.
  EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // A relative help path is taken from the program folder, not from the current directory.
  EXPECT_EQ(w->HelpFile, env.File("Docs/Guide.html"));
  EXPECT_EQ(w->DatFile, "");
  EXPECT_EQ(w->DatFilePath, "");
}

// Closes the window in each state and loads it again. Stored measures are 15 units to the pixel:
// moving to (-10, 100) with size 400 x 300 stores Left -150, Top 1500, Width 6000 and Height 4500.
// For a maximised or minimised window just the state is stored, so its position and size do not
// replace the normal ones.
TEST(MainWindow, PlacementByWindowState) {
  struct Case {
    const char* name;
    int state;  // state when closed
    QString top, left, height, width, stateText;
  };
  const Case cases[] = {
      {"normal", 0, "1500", "-150", "4500", "6000", "0"},  // negative Left kept in this window
      {"maximised", 2, "-", "-", "-", "-", "2"},
      {"minimised", 1, "-", "-", "-", "-", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new environment for each case; otherwise the placement stored by the case before would
    // spoil the first run checks.
    GuiTestEnv env;
    ScriptedResponder ui;
    {
      auto w = LoadedMain();
      // First run: the default size, in the middle of the screen.
      EXPECT_EQ(w->size(), QSize(267, 267));
      // Centres are whole pixels and get rounded, so a distance of up to 2 is accepted.
      EXPECT_LE((w->geometry().center() - Settings::AvailableArea(w->pos()).center()).manhattanLength(), 2);
      w->move(-10, 100);
      w->resize(400, 300);
      Settings::SetWindowState(w.get(), c.state);
      w->show();
      w->mnuExit_Click();  // unloads the window
      EXPECT_TRUE(w->Ended());
      EXPECT_FALSE(w->isVisible());
    }
    // The default "-" cannot be a stored number, so it shows that a key was never written.
    auto stored = [](const char* key) { return Settings::GetSetting("frmMain", key, "-"); };
    EXPECT_EQ(stored("Top"), c.top);
    EXPECT_EQ(stored("Left"), c.left);
    EXPECT_EQ(stored("Height"), c.height);
    EXPECT_EQ(stored("Width"), c.width);
    EXPECT_EQ(stored("WindowState"), c.stateText);
    // A second window reads back what the first one stored, which checks saving and loading
    // against each other.
    auto again = LoadedMain();
    EXPECT_EQ(Settings::WindowState(again.get()), c.state);
    if (c.state == 0) {
      EXPECT_EQ(again->pos(), QPoint(0, 100));  // Left -10 stored, the window kept on the screen
      EXPECT_EQ(again->size(), QSize(400, 300));
    }
  }
}

TEST(MainWindow, KeysF10AndEsc) {
  GuiTestEnv env;
  ScriptedResponder ui;
  auto w = LoadedMain();
  ShowActive(*w);
  QAction* tool = w->Item("mnuLatLoninTxt");
  EXPECT_FALSE(tool->isVisible());
  QTest::keyClick(w.get(), Qt::Key_F10);
  EXPECT_TRUE(tool->isVisible());
  EXPECT_TRUE(tool->isEnabled());
  // A second F10 leaves the item visible: the key reveals it and does not toggle it.
  QTest::keyClick(w.get(), Qt::Key_F10);
  EXPECT_TRUE(tool->isVisible());
  EXPECT_FALSE(w->Ended());
  // Esc ends the program as the Exit command does, but by a way that skips saving the placement.
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_TRUE(w->Ended());
  EXPECT_FALSE(w->isVisible());
  // Esc saves nothing: the next start is a first run again.
  EXPECT_EQ(Settings::GetSetting("frmMain", "Top", "-"), "-");
  EXPECT_EQ(Settings::GetSetting("frmMain", "WindowState", "-"), "-");
}

TEST(MainWindow, ColourCommands) {
  struct Case {
    const char* item;
    const char* title;
    const char* key;
    // A pointer to member lets one loop check both colours: each case names the field that its
    // command must change.
    int frmMain::*field;
    int initial;
  };
  const Case cases[] = {
      {"mnuSetBackColor", "Select Background Color", "BackColor", &frmMain::BackColor, 16777215},
      {"mnuSetForColor", "Select Foreground Color", "ForeColor", &frmMain::ForeColor, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    GuiTestEnv env;
    ScriptedResponder ui;
    auto w = LoadedMain();
    // Cancel comes first, while the field still has its initial value (16777215 is white, 0 is
    // black), so both a changed field and a setting written by mistake would show.
    ui.ExpectColorCancel(c.title);
    w->Item(c.item)->trigger();
    // unique_ptr has no ->* operator, hence the explicit dereference.
    EXPECT_EQ((*w).*c.field, c.initial);
    EXPECT_EQ(Settings::GetSetting("Settings", c.key, "-"), "-");
    // The three bytes differ, so an exchange of red and blue on the way would be noticed: it would
    // give 0x563412.
    ui.ExpectColor(0x123456, c.title);
    w->Item(c.item)->trigger();
    EXPECT_EQ((*w).*c.field, 0x123456);
    // The setting holds the number as decimal text, here 1193046.
    EXPECT_EQ(Settings::GetSetting("Settings", c.key), QString::number(0x123456));
    EXPECT_EQ(ui.Prompts().back().title, c.title);
  }
}

TEST(MainWindow, HelpOpensThePage) {
  GuiTestEnv env;
  ScriptedResponder ui;
  QList<QUrl> opened;
  auto w = LoadedMain();
  // The hook collects each address the program asks to open; returning true reports success, so no
  // failure is simulated here.
  Shell::SetOpenHook([&](const QUrl& u) {
    opened << u;
    return true;
  });
  w->Item("mnuKormanetHlp")->trigger();
  ShowActive(*w);
  QTest::keyClick(w.get(), Qt::Key_F1);
  // One from the menu command and one from F1. Both must lead to the same page.
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(env.File("Kormanet.html")));
  EXPECT_EQ(opened[1], opened[0]);
  // A help page that is missing is named in a message.
  QFile::remove(env.File("Kormanet.html"));
  ui.ExpectMsgBox("The help page was not found:");
  w->Item("mnuKormanetHlp")->trigger();
  EXPECT_TRUE(ui.Prompts().back().text.endsWith("Kormanet.html"));
  // Still two: the page is looked for before opening, so a missing one never gets as far as the
  // hook.
  EXPECT_EQ(opened.size(), 2);
}

// F1 opens the help page from every window of the program, a modal one included.
TEST(MainWindow, F1FromAModalWindow) {
  GuiTestEnv env;
  ScriptedResponder ui;
  QList<QUrl> opened;
  Shell::SetOpenHook([&](const QUrl& u) {
    opened << u;
    return true;
  });
  auto w = LoadedMain();
  ShowActive(*w);
  // A bare widget without any help code of its own. If F1 works here, the key is handled outside
  // the individual window.
  QWidget dialog;
  dialog.setObjectName("dlgTest");
  // The callback runs while the modal window is up, which is the one moment at which the key can
  // be sent to it. The window is matched by its object name.
  ui.ExpectModal("dlgTest", [&](QWidget* win) {
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    QTest::keyClick(win, Qt::Key_F1);
  });
  Ui::ShowModal(&dialog);
  // Exactly one: the key press must not be handled a second time by the main window behind the
  // dialog.
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(env.File("Kormanet.html")));
}

// Each menu item reaches its own handler: a few items of every menu, each known
// by the first prompt its command shows (answered by cancelling) when no
// datasheet file is open.
TEST(MainWindow, MenuItemsReachTheirHandlers) {
  struct Case {
    const char* item;
    Ui::Kind kind;
    const char* title;  // exact title of the first prompt
    const char* text;   // exact text, or nullptr when not compared
  };
  const Case cases[] = {
      {"mnuFileNew", Ui::Kind::SaveFile, "Create Dat File", nullptr},
      {"mnuOpenDat", Ui::Kind::OpenFile, "Open Dat File", nullptr},
      {"mnuOpenCounty", Ui::Kind::OpenFile, "Open County File", nullptr},
      {"mnuReindex", Ui::Kind::MsgBox, "Kormanet", "No datasheet file is open."},
      {"mnuDelDesc", Ui::Kind::MsgBox, "Kormanet", "No datasheet file is open."},
      {"mnuLocByPid", Ui::Kind::InputBox, "Get Description by PID", "Enter PID:"},
      {"mnuViewText", Ui::Kind::OpenFile, "Open", nullptr},
      {"mnuCompPos", Ui::Kind::MsgBox, "Kormanet", "No datasheet file is open."},
      {"mnuCombineDat", Ui::Kind::SaveFile, "Create Combined Dat File", nullptr},
      {"mnuFindProbChar", Ui::Kind::OpenFile, "Open Text File", nullptr},
      {"mnuSetForColor", Ui::Kind::Color, "Select Foreground Color", nullptr},
      {"mnuHelpAbout", Ui::Kind::Modal, nullptr, "frmAbout"},
  };
  GuiTestEnv env;
  ScriptedResponder ui;
  // One window serves all cases. A cancelled command must therefore leave no file open, or
  // mnuCompPos, which runs after the open commands, would not report that none is open.
  auto w = LoadedMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The responder keeps the prompts of earlier cases, so the count is taken before each command.
    // One more afterwards means that the command stopped at its first prompt once that was
    // cancelled.
    const std::size_t before = ui.Prompts().size();
    // A modal window is expected by its object name, which the case keeps in text; the recorded
    // prompt carries the same name in its text, so the comparison below holds for it too.
    if (c.kind == Ui::Kind::Modal)
      ui.ExpectModal(c.text, [](QWidget*) {});
    else
      ui.Expect(c.kind, {}, Ui::Reply{Ui::Answer::Cancel, {}, {}, 0});
    w->Item(c.item)->trigger();
    // The scripted answer was used up, so the prompt really appeared.
    EXPECT_EQ(ui.Pending(), 0);
    ASSERT_EQ(ui.Prompts().size(), before + 1);
    const Ui::Prompt& p = ui.Prompts().back();
    EXPECT_EQ(p.kind, c.kind);
    if (c.title) {
      EXPECT_EQ(p.title, c.title);
    }
    if (c.text) {
      EXPECT_EQ(p.text, c.text);
    }
  }
}

TEST(Start, SplashHoldFirstRunThenLater) {
  GuiTestEnv env;
  ScriptedResponder ui;
  std::vector<int> waits;
  bool splashShown = false;
  // The splash is gone by the time Begin returns, so it can be observed just during the wait. The
  // hook looks for it there and notes the length of each wait.
  Clock::SetWaitHook([&](int ms) {
    waits.push_back(ms);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == "frmORVSplash" && top->isVisible()) splashShown = true;
  });
  {
    // Begin hands over a plain pointer; the unique_ptr takes ownership and destroys the window at
    // the end of the block, before the next start.
    std::unique_ptr<frmMain> w(Start::Begin());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(splashShown);
    w->close();  // saves the placement
  }
  // Begin leaves the instance lock held. Without the release, the second start in this same
  // process would take itself for a second copy and return null.
  App::ReleaseInstanceLock();
  {
    std::unique_ptr<frmMain> w(Start::Begin());
    ASSERT_NE(w, nullptr);
    w->Item("mnuExit")->trigger();
  }
  App::ReleaseInstanceLock();
  // One wait for each start: 5000 ms on the first run, 2000 ms once a placement has been stored.
  EXPECT_EQ(waits, (std::vector<int>{5000, 2000}));
  for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_NE(top->objectName(), "frmORVSplash");
}

TEST(Start, SecondCopyAndMissingFilesEnd) {
  GuiTestEnv env;
  std::vector<int> waits;
  Clock::SetWaitHook([&](int ms) { waits.push_back(ms); });
  {
    // A running copy holds the lock.
    QLockFile running(QFileInfo(env.SettingsFile()).absolutePath() + "/Kormanet.lock");
    // Zero means that the attempt does not wait. The lock object is local to the block, so its
    // destructor frees the file and the second block can get past the instance check.
    ASSERT_TRUE(running.tryLock(0));
    ScriptedResponder ui;
    ui.ExpectMsgBox("Previous instance already running!");
    EXPECT_EQ(Start::Begin(), nullptr);
    EXPECT_EQ(ui.Prompts().at(0).text, "Previous instance already running!");
    EXPECT_EQ(ui.Prompts().at(0).icon, Ui::Icon::None);
    EXPECT_EQ(ui.Prompts().at(0).title, "Kormanet");
  }
  {
    // With the lock free again, a missing file is now the reason for the start to end.
    QFile::remove(env.File("Zones.txt"));
    ScriptedResponder ui;
    ui.ExpectMsgBox("The following files were not found:\r\nZones.txt\r\n");
    EXPECT_EQ(Start::Begin(), nullptr);
    // The start that failed may still hold the instance lock, so it is given back for the tests
    // that follow.
    App::ReleaseInstanceLock();
  }
  // Checked once for both blocks: either way the start ends before it reaches the splash wait.
  EXPECT_TRUE(waits.empty());  // no splash
}

TEST(Start, UncaughtFailureOfACommandIsShownAndTheProgramGoesOn) {
  // A command that fails without catching its failure: the application object
  // shows it, hides the progress dialog and restores the mouse pointer.
  struct Failing : QObject {
    // Throws out of event delivery, as a failing command handler would, so the exception travels
    // up into the application object's dispatch.
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) throw std::runtime_error("Disk full while writing md.dat");
      return QObject::event(e);
    }
  } failing;
  // The test program has to run with the program's own application class; a plain QApplication
  // would not catch the exception.
  ASSERT_NE(dynamic_cast<Start::Application*>(QCoreApplication::instance()), nullptr);
  // Stands for the wait pointer a command leaves behind when it fails before restoring it. The
  // null check at the end shows that it was taken off.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ScriptedResponder ui;
  ui.ExpectMsgBox("Disk full while writing md.dat");
  QEvent ev(QEvent::User);
  // The caught failure counts as an event not handled, and control comes back here instead of
  // ending the process.
  EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &ev));
  EXPECT_EQ(ui.Prompts().at(0).icon, Ui::Icon::Critical);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Splash, Content) {
  GuiTestEnv env;
  frmORVSplash s;
  EXPECT_EQ(s.lblProductName->text(), "Kormanet");
  EXPECT_EQ(s.lblVersion->text(), "Version " + App::VersionText());
  EXPECT_TRUE(s.lblProductName->font().bold());
  // The size is fractional, so it is read with pointSizeF; pointSize would give a whole number.
  EXPECT_DOUBLE_EQ(s.lblProductName->font().pointSizeF(), 32.25);
  EXPECT_DOUBLE_EQ(s.lblVersion->font().pointSizeF(), 12);
  EXPECT_FALSE(s.Image1->pixmap().isNull());
  EXPECT_FALSE(s.Image2->pixmap().isNull());
  const QString d = s.txtDisclaimer->toPlainText();
  // What it says, in this order.
  const QStringList parts = {"no warranties",  "accuracy, completeness, reliability or suitability",
                             "no liability",   "sole basis",
                             "injury to person or property", "proprietary rights",
                             "Street Atlas",   "Delorme Corporation",
                             "Microsoft Word", "Microsoft Inc.",
                             "Google Earth",   "Google Incorporated",
                             "endorsement",    "Windows95/98/NT/2000/XP/XP Professional."};
  // Position of the last phrase found. Each search starts there, so a phrase that occurs only
  // earlier in the text counts as missing, which is how the order is checked.
  qsizetype at = 0;
  for (const QString& p : parts) {
    qsizetype i = d.indexOf(p, at);
    EXPECT_GE(i, at) << p.toStdString();
    // A missing phrase gives -1. Keeping the larger value holds the position: with at = 120 and i
    // = -1 it stays 120, so one missing phrase does not send the later searches back to the start.
    at = std::max(at, i);
  }
  EXPECT_TRUE(d.endsWith("Windows95/98/NT/2000/XP/XP Professional."));
  // The text is one paragraph; line breaks on the screen come from wrapping alone.
  EXPECT_FALSE(d.contains('\n'));
  // Two blanks after every full stop inside the paragraph (not the dots of "95/98" etc.).
  for (qsizetype i = d.indexOf('.'); i >= 0 && i + 1 < d.size(); i = d.indexOf('.', i + 1)) {
    // On failure it prints up to 20 characters before the full stop and a few after it; the max
    // keeps the start from going below zero near the beginning.
    EXPECT_EQ(d.mid(i, 3), ".  ") << d.mid(std::max<qsizetype>(0, i - 20), 25).toStdString();
    // A third blank would pass the check above, so it is ruled out separately.
    EXPECT_NE(d.mid(i + 3, 1), " ");
  }
}
