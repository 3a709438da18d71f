/*
 * Pumps non-input events and keeps one busy flag that only the guard which raised it lowers, so a
 * refused guard changes nothing.
 */
#include "platform/pump.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace Pump {
namespace {
bool g_busy = false;
}

void DoEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyGuard::BusyGuard() : acquired_(!g_busy) {
  if (acquired_) g_busy = true;
}

BusyGuard::~BusyGuard() {
  if (acquired_) g_busy = false;
}

bool Busy() { return g_busy; }
}  // namespace Pump
