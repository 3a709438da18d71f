// The about box: its texts, its keys and the system-information button.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "app/ui/frm_about.h"
#include "app/ui/frm_main.h"
#include "gui/scripted_ui.h"
#include "platform/app_path.h"
#include "platform/settings.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

TEST(About, Texts) {
  GuiTestEnv env;
  frmAbout about;
  EXPECT_EQ(about.windowTitle(), "About Kormanet");
  EXPECT_EQ(about.lblTitle->text(), "Kormanet");
  EXPECT_EQ(about.lblVersion->text(), "Version " + App::VersionText());
  // Minor and revision are joined without a dot: 2, 1 and 3 would read "2.13".
  EXPECT_EQ(App::VersionText(), QString::number(KN_VERSION_MAJOR) + "." + QString::number(KN_VERSION_MINOR) +
                                    QString::number(KN_VERSION_REVISION));
  const QString d = frmAbout::DescriptionText();
  EXPECT_TRUE(d.startsWith("This program is designed for extracting data from ORV VORNEX datasets.  Report "
                           "trouble or suggestions for enhancements to:   "));
  EXPECT_TRUE(d.endsWith("\rPlease include information about your system, the function you were performing "
                         "when the problem occured, the date of the ORV data set you were using and your email "
                         "address or telephone number."));
  // The single CR is the one that opens the closing sentence, so the part between the two checked
  // ends, which is not compared, holds no other.
  EXPECT_EQ(d.count('\r'), 1);
  EXPECT_EQ(about.cmdSysInfo->text(), "&System Info...");
}

TEST(About, EscAndEnterCloseIt) {
  GuiTestEnv env;
  frmMain main;
  for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
    ScriptedResponder ui;
    // The expectation is set before the menu call, because that call shows the box modally and the
    // handler has to run while it is open. The visibility check inside the handler ties the
    // closing to the key just sent.
    ui.ExpectModal("frmAbout", [key](QWidget* w) {
      QTest::keyClick(w, static_cast<Qt::Key>(key));
      EXPECT_FALSE(w->isVisible());
    });
    main.mnuHelpAbout_Click();
  }
}

TEST(About, SystemInformationUnavailable) {
  GuiTestEnv env;
  const QString plain = env.Write("plain.txt", "not a program\n");
  // No program set, a path that does not exist, a text file and a folder: four ways to fail that
  // must end in the same message.
  const QString cases[] = {"", env.File("missing-program"), plain, env.Dir()};
  for (const QString& program : cases) {
    Settings::SaveSetting("Settings", "SysInfoProgram", program);
    frmAbout about;
    ScriptedResponder ui;
    ui.ExpectMsgBox("System Information Is Unavailable At This Time");
    about.cmdSysInfo->click();
    // Stops here when no prompt came, since the next lines index the first one.
    ASSERT_EQ(ui.Prompts().size(), 1u);
    EXPECT_EQ(ui.Prompts()[0].title, "Kormanet");
    EXPECT_EQ(ui.Prompts()[0].icon, Ui::Icon::None);
  }
}

TEST(About, SystemInformationProgramIsStartedDirectly) {
  GuiTestEnv env;
  // A name with a blank and a shell character: started as it is, not read by a shell.
  const QString marker = env.File("ran.txt");
  // A shell given this path would cut it at the blank and the semicolon and never reach the
  // script. The script leaves the marker file as proof that it ran.
  const QString script = env.Write("sys info;x.sh", "#!/bin/sh\necho ran > '" + marker.toStdString() + "'\n");
  // A script can only be started directly with the execute bit set.
  QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
  Settings::SaveSetting("Settings", "SysInfoProgram", script);
  frmAbout about;
  ScriptedResponder ui;  // no message expected
  about.cmdSysInfo->click();
  // The program runs as a process of its own, so the marker may appear after the click has
  // returned; the loop looks every 20 ms and gives up after 20 seconds.
  QDeadlineTimer deadline(20000);
  while (!QFileInfo::exists(marker) && !deadline.hasExpired()) QThread::msleep(20);
  EXPECT_TRUE(QFileInfo::exists(marker));
}

}  // namespace

#include <QMessageBox>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_orv_splash.h"
#include "platform/ui.h"

namespace {

// What kind of window each is, as the window manager is told: the splash is a
// frameless splash window; the progress dialog, the message boxes and the
// about box are dialogs without minimise or maximise buttons; a message box is
// wide enough for its whole title.
TEST(WindowKinds, SplashDialogsAndMessageBoxes) {
  GuiTestEnv env;
  // Qt applies its default title bar buttons unless CustomizeWindowHint is set, so missing
  // minimise and maximise flags mean something only together with it.
  auto noMinMax = [](const QWidget* w) {
    const Qt::WindowFlags f = w->windowFlags();
    return (f & Qt::CustomizeWindowHint) && !(f & Qt::WindowMinimizeButtonHint) &&
           !(f & Qt::WindowMaximizeButtonHint);
  };
  frmORVSplash splash;
  EXPECT_EQ(splash.windowType(), Qt::SplashScreen);
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);

  dlgProcessing* progress = dlgProcessing::Instance();
  EXPECT_EQ(progress->windowType(), Qt::Dialog);
  EXPECT_TRUE(noMinMax(progress));

  frmAbout about;
  EXPECT_EQ(about.windowType(), Qt::Dialog);
  EXPECT_TRUE(noMinMax(&about));

  // Much longer than the text "OK.", so a box sized by its content alone would cut the title off.
  const QString title = QStringLiteral("Update from Internet - Datasheets of the chosen county");
  QMessageBox box(QMessageBox::NoIcon, title, QStringLiteral("OK."), QMessageBox::Ok);
  Ui::ShapeMessageBox(box);
  EXPECT_EQ(box.windowType(), Qt::Dialog);
  EXPECT_TRUE(noMinMax(&box));
  box.show();
  // Lets the pending show and layout events run, so that width() is the width on screen.
  QCoreApplication::processEvents();
  EXPECT_GE(box.width(), Ui::TitleWidth(title));
  // Guards the check above: a TitleWidth that ignored its text would make it pass for nothing.
  EXPECT_GT(Ui::TitleWidth(title), Ui::TitleWidth(QStringLiteral("Kormanet")));
  box.hide();
}

}  // namespace
