#pragma once
// Event pumping during long operations on the one user-interface thread, with
// user input excluded, and a busy guard that keeps a second command from
// starting while one runs.
namespace Pump {
// Lets pending paint and other non-input events run.
void DoEvents();

class BusyGuard {
 public:
  BusyGuard();
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  // False when another command was already running: the caller returns at once.
  bool acquired() const { return acquired_; }

 private:
  bool acquired_;
};
bool Busy();
}  // namespace Pump
