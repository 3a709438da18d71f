#pragma once
class frmMain;

namespace Start {
// The start procedure: single-instance check, main window load, splash, main
// window, then the event loop until the program ends.
int Main(int argc, char** argv);

// Everything of Main between the application object and the event loop: the
// second-copy check, the main window's load, the splash and its hold (5 s on a
// first run, 2 s otherwise, through Clock). Returns the shown main window
// (owned by the caller), or nullptr when the program ends.
frmMain* Begin();
}  // namespace Start
