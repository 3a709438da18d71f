#pragma once

namespace Start {
// The start procedure: single-instance check, main window load, splash, main window.
int Main(int argc, char** argv);
}
