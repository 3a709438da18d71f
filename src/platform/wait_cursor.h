#pragma once
// The busy pointer for the length of a scope, as long operations show it.
#include <QApplication>
#include <QCursor>

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { Restore(); }
  // Back to the normal pointer before the scope ends (e.g. before a closing message).
  void Restore() {
    if (on_) QApplication::restoreOverrideCursor();
    on_ = false;
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool on_ = true;
};
