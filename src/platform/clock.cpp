#include "platform/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

namespace Clock {
namespace {
std::function<void(int)> g_waitHook;
std::function<QDateTime()> g_now;
}  // namespace

void Wait(int ms, bool paintOnly) {
  if (g_waitHook) {
    g_waitHook(ms);
    return;
  }
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    // Paint and other non-input events keep running, so the window stays drawn
    // and the desktop does not take the program for hung; no user input is taken.
    if (paintOnly && QCoreApplication::instance())
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    qint64 left = ms - t.elapsed();
    if (left > 0) QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 20)));
  }
}

QDateTime Now() { return g_now ? g_now() : QDateTime::currentDateTime(); }

void SetWaitHook(std::function<void(int)> hook) { g_waitHook = std::move(hook); }
void SetNow(std::function<QDateTime()> now) { g_now = std::move(now); }
}  // namespace Clock
