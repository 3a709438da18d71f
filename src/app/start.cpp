/*
 * Constructs the Qt application object and returns 0 after it.
 */
#include "app/start.h"

#include <QApplication>

namespace Start {
int Main(int argc, char** argv) {
  QApplication app(argc, argv);
  return 0;
}
}  // namespace Start
