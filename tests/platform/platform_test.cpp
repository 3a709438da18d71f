// The platform layer: settings store, placement, program folder, lock, text
// conversion, busy guard, and the scripted responder that window tests rely on.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QMainWindow>
#include <QMenu>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "gui/scripted_ui.h"
#include "common/config.h"
#include "platform/app_path.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/pump.h"
#include "platform/settings.h"
#include "platform/ui.h"

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

TEST(Settings, NamesCompareWithoutCaseAndKeepFirstSpelling) {
  GuiTestEnv env;
  EXPECT_EQ(Settings::GetSetting("Settings", "BackColor", "16777215"), "16777215");
  Settings::SaveSetting("frmView", "Windowstate", "2");
  Settings::SaveSetting("FRMVIEW", "WINDOWSTATE", "1");
  Settings::SaveSetting("Settings", "LastDatFullName", "/data/Md Marks.dat");
  EXPECT_EQ(Settings::GetSetting("frmview", "windowState"), "1");
  EXPECT_EQ(Settings::GetSetting("settings", "lastdatfullname"), "/data/Md Marks.dat");
  // One key in the store, under the spelling written first.
  QSettings raw(env.SettingsFile(), QSettings::IniFormat);
  EXPECT_EQ(raw.childGroups(), QStringList({"Settings", "frmView"}));
  raw.beginGroup("frmView");
  EXPECT_EQ(raw.childKeys(), QStringList{"Windowstate"});
  EXPECT_EQ(raw.value("Windowstate").toString(), "1");
}

TEST(Settings, ValuesSurviveAReopenedStore) {
  GuiTestEnv env;
  Settings::SaveSetting("MRUList", "Name1", "/a/b.dat");
  Settings::SaveSetting("Settings", "Odd Key/With=Chars", " lead and trail ");
  Settings::SaveSetting("Settings", "List", "a, b,c");
  Settings::SaveSetting("Settings", "At", "@Invalid()");
  Settings::SetStoreFile(env.SettingsFile());  // drops the open store
  EXPECT_EQ(Settings::GetSetting("MRUList", "Name1"), "/a/b.dat");
  EXPECT_EQ(Settings::GetSetting("Settings", "odd key/with=chars"), " lead and trail ");
  EXPECT_EQ(Settings::GetSetting("Settings", "List"), "a, b,c");  // text, not a list
  EXPECT_EQ(Settings::GetSetting("Settings", "At"), "@Invalid()");
}

TEST(Settings, PlacementInTwipsByState) {
  struct Case {
    const char* name;
    int state;        // state of the window when it is saved
    bool testNegative;
    QPoint pos;       // pixels
    QString top, left, height, width, stateText;  // expected store; "-" not written
  };
  const Case cases[] = {
      {"normal", 0, true, {10, 20}, "300", "150", "3000", "4500", "0"},
      {"negative left kept out", 0, true, {-4, 20}, "300", "-", "3000", "4500", "0"},
      {"negative stored without the test", 0, false, {-4, -2}, "-30", "-60", "3000", "4500", "0"},
      {"maximised saves only the state", 2, true, {10, 20}, "-", "-", "-", "-", "2"},
      {"minimised saves only the state", 1, true, {10, 20}, "-", "-", "-", "-", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuiTestEnv env;
    QWidget w;
    w.move(c.pos);
    w.resize(300, 200);
    Settings::SetWindowState(&w, c.state);
    Settings::SavePlacement(&w, "frmTest", "WindowState", c.testNegative);
    auto stored = [](const char* key) { return Settings::GetSetting("frmTest", key, "-"); };
    EXPECT_EQ(stored("Top"), c.top);
    EXPECT_EQ(stored("Left"), c.left);
    EXPECT_EQ(stored("Height"), c.height);
    EXPECT_EQ(stored("Width"), c.width);
    EXPECT_EQ(stored("WindowState"), c.stateText);
  }
}

TEST(Settings, RestorePlacementAppliesStateFirst) {
  GuiTestEnv env;
  Settings::PlacementDefaults d;  // 0, 0, 4000, 4000
  {
    QWidget w;
    Settings::RestorePlacement(&w, "frmNew", "WindowState", d);
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_EQ(w.size(), QSize(267, 267));  // 4000 twips
    EXPECT_EQ(Settings::WindowState(&w), 0);
  }
  Settings::SaveSetting("frmOld", "Top", "1500");
  Settings::SaveSetting("frmOld", "Left", "-300");
  Settings::SaveSetting("frmOld", "Height", "3000.5");
  Settings::SaveSetting("frmOld", "Width", "not a number");
  {
    QWidget w;
    Settings::RestorePlacement(&w, "frmOld", "WindowState", d);
    EXPECT_EQ(w.pos(), QPoint(0, 100));   // left -20 is off the screen: kept inside it
    EXPECT_EQ(w.size(), QSize(267, 200));  // a width that is not a number takes the default
  }
  Settings::SaveSetting("frmOld", "WindowState", "2");
  {
    QWidget w;
    w.resize(50, 50);
    Settings::RestorePlacement(&w, "frmOld", "WindowState", d);
    EXPECT_EQ(Settings::WindowState(&w), 2);
    EXPECT_EQ(w.size(), QSize(50, 50));  // position and size left alone
  }
}

// A restored placement is kept inside the screen's available area: one saved
// on a larger screen or at another scale factor would put the window partly or
// wholly off this one.
TEST(Settings, RestoredPlacementIsKeptOnTheScreen) {
  const QRect area(0, 30, 800, 570);  // a panel above
  struct Case {
    const char* what;
    QRect wanted, kept;
  } cases[] = {
      {"inside", {100, 100, 300, 200}, {100, 100, 300, 200}},
      {"half off the right edge", {700, 100, 300, 200}, {500, 100, 300, 200}},
      {"above the panel, left of the edge", {-50, 0, 300, 200}, {0, 30, 300, 200}},
      {"larger than the screen", {200, 200, 1900, 1200}, {0, 30, 800, 570}},
      {"on a screen to the right that is gone", {2000, 300, 300, 200}, {500, 300, 300, 200}},
  };
  for (const Case& c : cases) EXPECT_EQ(Settings::KeptInside(c.wanted, area), c.kept) << c.what;

  GuiTestEnv env;
  const QRect screen = Settings::AvailableArea(QPoint(0, 0));
  ASSERT_FALSE(screen.isEmpty());
  Settings::SaveSetting("frmBig", "Top", QString::number((screen.height() - 50) * 15));
  Settings::SaveSetting("frmBig", "Left", QString::number((screen.width() + 400) * 15));
  Settings::SaveSetting("frmBig", "Height", QString::number((screen.height() + 300) * 15));
  Settings::SaveSetting("frmBig", "Width", "4500");
  QWidget w;
  Settings::RestorePlacement(&w, "frmBig", QString(), Settings::PlacementDefaults{});
  EXPECT_TRUE(screen.contains(w.geometry())) << w.geometry().x() << "," << w.geometry().y();
  EXPECT_EQ(w.size(), QSize(300, screen.height()));
}

TEST(AppPath, JoinAndFindWithoutCase) {
  QTemporaryDir dir;
  QFile f(dir.filePath("Monument_Category.dat"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(App::Join("/a", "b"), "/a/b");
  EXPECT_EQ(App::Join("/a/", "b"), "/a/b");
  EXPECT_EQ(App::Join("", "b"), "b");
  EXPECT_EQ(App::FindFileNoCase(dir.path(), "MONUMENT_category.DAT"), dir.filePath("Monument_Category.dat"));
  EXPECT_EQ(App::FindFileNoCase(dir.path(), "none.dat"), dir.filePath("none.dat"));
  App::SetPath(dir.path() + "/");
  EXPECT_EQ(App::Path(), dir.path());
  App::SetPath({});
  EXPECT_EQ(App::VersionText(), QString("%1.%2%3").arg(KN_VERSION_MAJOR).arg(KN_VERSION_MINOR).arg(KN_VERSION_REVISION));
}

TEST(AppPath, ProgramFolderRule) {
  QTemporaryDir root;
  auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  QDir(root.path()).mkpath("bin");
  QDir(root.path()).mkpath("share/kormanet");
  const QString bin = root.filePath("bin"), data = root.filePath("data/Kormanet");
  // The executable's folder without the ini: the data folder, filled from the
  // installed defaults; files the user already has there are kept.
  write(root.filePath("share/kormanet/Kormanet.ini"), "ELLIPSOID A=6378137\r\n");
  write(root.filePath("share/kormanet/Towns.txt"), "defaults");
  QDir().mkpath(data);
  write(data + "/Towns.txt", "the user's towns");
  EXPECT_EQ(App::ResolvePath(bin, data), data);
  QFile ini(data + "/Kormanet.ini"), towns(data + "/Towns.txt");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_EQ(ini.readAll(), "ELLIPSOID A=6378137\r\n");
  ASSERT_TRUE(towns.open(QIODevice::ReadOnly));
  EXPECT_EQ(towns.readAll(), "the user's towns");
  // With the ini beside the executable (the build tree, a portable copy): there.
  write(bin + "/Kormanet.ini", "");
  EXPECT_EQ(App::ResolvePath(bin, data), bin);
  // Unless its owner may not write to it.
  QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(App::ResolvePath(bin, data), data);
  QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A per-user program folder is filled with the program's own files only: the
// configuration file, the eight support files and the help page, found without
// regard to case; not the program, its build files or another user's indexes.
TEST(AppPath, PerUserFolderIsSeededWithTheProgramsOwnFilesOnly) {
  QTemporaryDir root;
  const QString bin = root.filePath("bin"), data = root.filePath("data/Kormanet");
  QDir().mkpath(bin);
  auto write = [&](const QString& name) {
    QFile f(bin + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(name.toUtf8());
  };
  QStringList own{"Kormanet.ini", "Kormanet.html", "contrib.DAT"};
  for (const char* n : Config::kSupportFiles)
    if (QString(n) != "Contrib.dat") own << n;
  for (const QString& n : own) write(n);
  for (const char* n : {"Kormanet", "CMakeCache.txt", "build.ninja", "md.ndx", "UTMCoords.dat", "notes.txt"})
    write(n);
  // The executable's folder may not be written: the per-user folder is used.
  QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(App::ResolvePath(bin, data), data);
  QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QStringList got = QDir(data).entryList(QDir::Files, QDir::Name);
  own.sort();
  got.sort();
  EXPECT_EQ(got.join(", ").toStdString(), own.join(", ").toStdString());
}

TEST(AppPath, InstanceLockRefusesASecondHolder) {
  QTemporaryDir dir;
  App::SetLockFolder(dir.path());
  ASSERT_TRUE(App::AcquireInstanceLock());
  EXPECT_TRUE(App::AcquireInstanceLock());  // the holder asking again
  // Another copy, seen as a second lock on the same file by a live process.
  QLockFile other(dir.filePath("Kormanet.lock"));
  EXPECT_FALSE(other.tryLock(0));
  App::ReleaseInstanceLock();
  EXPECT_TRUE(other.tryLock(0));
  other.unlock();
  // A lock left behind by a process that is gone is taken over.
  QFile stale(dir.filePath("Kormanet.lock"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("999999999\nKormanet\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  stale.close();
  EXPECT_TRUE(App::AcquireInstanceLock());
  App::SetLockFolder({});
}

TEST(Cp1252, AllBytesGoThereAndBack) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  QString q = Cp1252::ToQString(all);
  ASSERT_EQ(q.size(), 256);
  EXPECT_EQ(q[0x80], QChar(0x20AC));
  EXPECT_EQ(q[0xB0], QChar(0xB0));
  EXPECT_EQ(q[0x92], QChar(0x2019));
  bool ok = false;
  EXPECT_EQ(Cp1252::FromQString(q, &ok), all);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Cp1252::FromQString(QString::fromUtf8("a\u4E2D\U0001F600b"), &ok), "a??b");
  EXPECT_FALSE(ok);
}

TEST(Pump, BusyGuardAdmitsOneCommand) {
  EXPECT_FALSE(Pump::Busy());
  {
    Pump::BusyGuard first;
    EXPECT_TRUE(first.acquired());
    Pump::BusyGuard second;
    EXPECT_FALSE(second.acquired());
    EXPECT_TRUE(Pump::Busy());
  }
  EXPECT_FALSE(Pump::Busy());
}

TEST(Files, ReadOnlyIsTheOwnerWriteBit) {
  QTemporaryDir dir;
  QString p = dir.filePath("f.dat");
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_FALSE(Files::IsReadOnly(p));
  QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  EXPECT_TRUE(Files::IsReadOnly(p));
}

// The desktop trash under XDG_DATA_HOME: made when the data folder is missing,
// and a plain no (the file where it was, nothing left in the current folder)
// where no trash can be had.
TEST(Files, MoveToTrashFindsOrMakesTheHomeTrashOrSaysNo) {
  QTemporaryDir dir;
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  const QString oldCwd = QDir::currentPath();
  QDir::setCurrent(dir.path());
  auto make = [&dir](const QString& name) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("bytes");
    return f.fileName();
  };
  qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("fresh/data")));
  const QString kept = make("kept.dat");
  EXPECT_TRUE(Files::MoveToTrash(kept));
  EXPECT_FALSE(QFile::exists(kept));
  EXPECT_TRUE(QFile::exists(dir.filePath("fresh/data/Trash/files/kept.dat")));
  EXPECT_TRUE(QFile::exists(dir.filePath("fresh/data/Trash/info/kept.dat.trashinfo")));

  make("not-a-folder");
  qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("not-a-folder")));
  const QString refused = make("refused.dat");
  EXPECT_FALSE(Files::MoveToTrash(refused));
  EXPECT_TRUE(QFile::exists(refused));
  EXPECT_FALSE(QFile::exists(dir.filePath("files")));
  EXPECT_FALSE(QFile::exists(dir.filePath("info")));

  QDir::setCurrent(oldCwd);
  qputenv("XDG_DATA_HOME", oldData);
}

// The responder answers in order, records prompts and catches the unexpected.
TEST(ScriptedUi, AnswersInOrderAndRecords) {
  ScriptedResponder ui;
  ui.ExpectMsgBox("Replace", Ui::Answer::No)
      .ExpectInput("PID", "AB1234")
      .ExpectOpenFile("/tmp/x.dat")
      .ExpectSaveFile("")
      .ExpectColor(255);
  EXPECT_EQ(Ui::MsgBox("Replace the file?", Ui::Buttons::YesNo, Ui::Icon::Question, "Export Files"), Ui::Answer::No);
  EXPECT_EQ(Ui::InputBox("Enter the PID"), "AB1234");
  EXPECT_EQ(Ui::GetOpenFileName("Open", "/tmp", "*.dat"), "/tmp/x.dat");
  EXPECT_EQ(Ui::GetSaveFileName("Save", "/tmp", "*.dat"), "");
  int colour = 7;
  EXPECT_TRUE(Ui::ChooseColor("Select Background Color", colour));
  EXPECT_EQ(colour, 255);
  ASSERT_EQ(ui.Prompts().size(), 5u);
  EXPECT_EQ(ui.Prompts()[0].title, "Export Files");
  EXPECT_EQ(ui.Prompts()[0].icon, Ui::Icon::Question);
  EXPECT_EQ(ui.Pending(), 0);
}

// A file dialog with no start folder (nothing remembered yet) opens in the
// home folder, never in the program's folder of support files.
TEST(Ui, FileDialogsWithoutAStartFolderStartAtHome) {
  ScriptedResponder ui;
  ui.ExpectOpenFile("").ExpectOpenFiles({}).ExpectSaveFile("").ExpectOpenFile("");
  Ui::GetOpenFileName("Open", "", "*.dat");
  Ui::GetOpenFileNames("Open", "", "*.dat");
  Ui::GetSaveFileName("Create Dat File", "", "*.dat");
  Ui::GetOpenFileName("Open", "/tmp", "*.dat");
  ASSERT_EQ(ui.Prompts().size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ui.Prompts()[i].text, QDir::homePath()) << i;
  EXPECT_EQ(ui.Prompts()[3].text, "/tmp");
}

TEST(ScriptedUi, UnexpectedAndLeftOverPromptsFail) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedResponder ui;
        EXPECT_EQ(Ui::MsgBox("Surprise"), Ui::Answer::Cancel);
      },
      "Unexpected prompt: MsgBox");
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedResponder ui;
        ui.ExpectMsgBox("one");
        Ui::InputBox("one");  // wrong kind
        Ui::MsgBox("one");    // the expectation still waits for its prompt
      },
      "next expected: MsgBox");
  EXPECT_NONFATAL_FAILURE({ ScriptedResponder ui; ui.ExpectMsgBox("never"); }, "never came");
  EXPECT_EQ(Ui::CurrentResponder(), nullptr);
}

TEST(ScriptedUi, ModalWindowIsWorkedAndMayPromptAgain) {
  ScriptedResponder ui;
  QWidget w;
  w.setObjectName("dlgTest");
  auto* ok = new QPushButton("OK", &w);
  ok->setObjectName("cmdOkay");
  QString tag;
  QObject::connect(ok, &QPushButton::clicked, [&] {
    if (Ui::MsgBox("Sure?", Ui::Buttons::YesNo) == Ui::Answer::Yes) tag = "Okay";
    w.hide();
  });
  ui.ExpectModal("dlgTest", [](QWidget* win) { win->findChild<QPushButton*>("cmdOkay")->click(); })
      .ExpectMsgBox("Sure?", Ui::Answer::Yes);
  Ui::ShowModal(&w);
  EXPECT_EQ(tag, "Okay");
  EXPECT_FALSE(w.isVisible());
  // A window the script leaves open is closed as by its close box.
  ui.ExpectModal("dlgTest", [](QWidget*) {});
  Ui::ShowModal(&w);
  EXPECT_FALSE(w.isVisible());
}

TEST(ScriptedUi, FontPopupAndBeepAreAnsweredFromTheScript) {
  ScriptedResponder ui;
  QMenu menu("Goto");
  menu.setObjectName("mnuGoto");
  QAction* photo = menu.addAction("&Photo");
  photo->setObjectName("mnuPhoto");
  QAction* del = menu.addAction("Delete");
  del->setObjectName("mnuDelete");
  int deleted = 0;
  QObject::connect(del, &QAction::triggered, [&] { ++deleted; });
  ui.ExpectFont("Liberation Mono", 10.5, "Font")
      .ExpectFontCancel()
      .ExpectPopup("mnuDelete", "mnuGoto")
      .ExpectPopup("")
      .ExpectBeep();
  QString family = "Courier New";
  double points = 8;
  EXPECT_TRUE(Ui::ChooseFont(family, points));
  EXPECT_EQ(family, "Liberation Mono");
  EXPECT_EQ(points, 10.5);
  EXPECT_FALSE(Ui::ChooseFont(family, points));  // cancelled: unchanged
  EXPECT_EQ(family, "Liberation Mono");
  EXPECT_EQ(Ui::PopupMenu(&menu, QPoint(10, 10)), del);
  EXPECT_EQ(deleted, 1);  // the item's handler ran
  EXPECT_EQ(Ui::PopupMenu(&menu, QPoint(10, 10)), nullptr);
  EXPECT_EQ(deleted, 1);
  Ui::Beep();
  ASSERT_EQ(ui.Prompts().size(), 5u);
  EXPECT_EQ(ui.Prompts()[0].text, "Courier New");  // the family the dialog opens on
  EXPECT_EQ(ui.Prompts()[4].kind, Ui::Kind::Beep);
}

// Without a responder a window runs modally until it is hidden (a dialog until it
// is done), as the user would close it.
TEST(Ui, ShowModalReturnsWhenTheWindowIsHidden) {
  QWidget w;
  QTimer::singleShot(0, &w, [&] {
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
    w.hide();
  });
  Ui::ShowModal(&w);
  EXPECT_FALSE(w.isVisible());
  QDialog d;
  QTimer::singleShot(0, &d, [&] { d.accept(); });
  Ui::ShowModal(&d);
  EXPECT_EQ(d.result(), QDialog::Accepted);
}
