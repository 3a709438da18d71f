#pragma once
#include <QApplication>

class frmMain;

namespace Start {
// The program's application object: a failure that a command did not catch
// itself ends that command with a message box (the progress dialog hidden, the
// mouse pointer restored) instead of ending the program.
class Application : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};

// The start procedure: single-instance check, main window load, splash, main
// window, then the event loop until the program ends.
int Main(int argc, char** argv);

// Everything of Main between the application object and the event loop: the
// second-copy check, the main window's load, the splash and its hold (5 s on a
// first run, 2 s otherwise, through Clock). Returns the shown main window
// (owned by the caller), or nullptr when the program ends.
frmMain* Begin();
}  // namespace Start
