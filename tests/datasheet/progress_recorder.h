#pragma once
// A Progress that records what the core asked of the progress dialog and the
// message boxes, for the datasheet-file tests.
#include <string>
#include <thread>
#include <vector>

#include "datasheet/mark_index.h"

namespace dstest {

struct Shown {
  std::string caption, mainLine, infoLine;
  long maximum = 0;
};
struct Msg {
  std::string text, title;
  bool critical = false;
};

class RecordingProgress : public modVornex::Progress {
 public:
  long value = 0, maximum = 0;
  int setValueCalls = 0, hides = 0;
  std::vector<Shown> shown;
  std::vector<Msg> messages;
  // The dialog belongs to the thread that made the recorder: set when the bar
  // was moved from another.
  bool movedElsewhere = false;

  long Value() override { return value; }
  long Maximum() override { return maximum; }
  void SetValue(long v) override {
    value = v;
    ++setValueCalls;
    movedElsewhere = movedElsewhere || std::this_thread::get_id() != owner_;
  }
  void Show(const std::string& c, const std::string& m, const std::string& i, long max) override {
    shown.push_back({c, m, i, max});
    maximum = max;
    value = 0;
  }
  void Hide() override { ++hides; }
  void Message(const std::string& text, const std::string& title, bool critical) override {
    messages.push_back({text, title, critical});
  }

 private:
  std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace dstest
