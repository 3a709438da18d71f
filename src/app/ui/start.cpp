/*
 * Takes the program from application object to event loop and down again. Main creates the
 * Application, lets Begin lock, load and show the main window, then runs the loop; a null window
 * ends the run before the loop starts. Exceptions that escape an event handler end up in Recover.
 */
#include "app/ui/start.h"

#include <QApplication>
#include <memory>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "app/ui/frm_orv_splash.h"
#include "geodesy/geocomps.h"
#include "platform/app_path.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace Start {
namespace {
// Override cursors stack, so they are popped until none is left; one restore could leave a wait
// pointer over the message box.
void Recover(const QString& what) {
  if (dlgProcessing::Exists()) dlgProcessing::Instance()->hide();
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  Ui::MsgBox(what, Ui::Buttons::OK, Ui::Icon::Critical, Ui::kTitle);
}
}  // namespace

// Exceptions are stopped here because Qt's event loop does not support them passing through; false
// reports the event as not handled.
bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    Recover(Ui::CoreText(e.what()));
  } catch (...) {
    Recover(QStringLiteral("Unexpected error."));
  }
  return false;
}

frmMain* Begin() {
  if (!App::AcquireInstanceLock()) {
    Ui::MsgBox("Previous instance already running!", Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return nullptr;
  }
  // Geodetic routines that report their own failures show them in a message box.
  GeoComps::SetFailureReporter([](const std::string& title, const std::string& text, bool critical) {
    Ui::MsgBox(Ui::CoreText(text), Ui::Buttons::OK, critical ? Ui::Icon::Critical : Ui::Icon::None,
               Ui::CoreText(title));
  });
  auto main = std::make_unique<frmMain>();
  // The unique_ptr destroys the window on this early return; release() below passes ownership to
  // the caller.
  if (!main->Form_Load()) return nullptr;
  {
    // The inner block destroys the splash before the main window is shown.
    frmORVSplash splash;
    splash.show();
    splash.repaint();
    Pump::DoEvents();
    // No saved position means the first run: the disclaimer stays longer.
    const bool firstRun = Settings::GetSetting("frmMain", "Top", "").isEmpty();
    Clock::Wait(firstRun ? 5000 : 2000, /*paintOnly=*/true);
  }
  main->show();
  return main.release();
}

int Main(int argc, char** argv) {
  Application app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Kormanet"));
  QCoreApplication::setOrganizationName(QStringLiteral("Kormanet"));
  QApplication::setWindowIcon(ProgramIcon());
  // The program ends through the main window only (its unload, Exit, Esc).
  app.setQuitOnLastWindowClosed(false);
  // Declared after app, so the window is destroyed first: widgets must not outlive the application
  // object.
  std::unique_ptr<frmMain> main(Begin());
  if (!main) return 0;
  frmMain::QuitLoopOnEnd = true;
  int rc = app.exec();
  frmMain::QuitLoopOnEnd = false;
  App::ReleaseInstanceLock();
  return rc;
}
}  // namespace Start
