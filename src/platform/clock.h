#pragma once
// Waits and the time of day, injectable so that tests do not wait.
#include <QDateTime>
#include <functional>

namespace Clock {
// Waits ms milliseconds. paintOnly: keep painting (no user input) meanwhile.
void Wait(int ms, bool paintOnly = true);
QDateTime Now();
// Tests: replace the wait (receives the milliseconds asked for) and the clock.
void SetWaitHook(std::function<void(int)> hook);
void SetNow(std::function<QDateTime()> now);
}  // namespace Clock
