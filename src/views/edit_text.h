#pragma once
// The text editor's rules, apart from its window: the five-step undo, find with
// wrap-around, replace, the ASCII upper-casing of typed letters, and the text
// as it is loaded from and saved to a file. The text is UTF-16 as the editor's
// text box holds it (positions are the box's positions), lines ended by "\n";
// files are Windows-1252 with CR LF. Standard library only.
#include <string>
#include <string_view>

namespace EditText {

// Five snapshots of the whole text, slot 1 the newest; an empty slot holds "".
class UndoSlots {
 public:
  static constexpr int kSlots = 5;
  // Slots 1-4 move one place down (the old slot 5 is lost); slot 1 gets text.
  void Push(const std::u16string& text);
  // When slot 1 with blanks trimmed is empty nothing happens (false). Otherwise
  // text becomes slot 1, slots 2-5 move one place up, slot 5 becomes empty.
  bool Undo(std::u16string& text);
  void Clear();
  // Slot i, 1..5.
  const std::u16string& Slot(int i) const { return slots_[i - 1]; }

 private:
  std::u16string slots_[kSlots];
};

// Result of one search step.
struct FindStep {
  int selStart = 0;   // 0-based start of the selection
  int selLength = 0;  // its length
  int findPos = 0;    // new FindPos: 1-based position of the last selected character
  bool found = false;
};
// Searches the upper-cased text for findString (upper-cased already) starting
// at 1-based character findPos + 1. No further match selects the first
// characters of the text (as many as findString has) and sets findPos to that
// length, so the next search starts over near the beginning.
FindStep FindNext(std::u16string_view text, std::u16string_view findString, int findPos);

// ASCII upper-casing (a-z only; lengths never change).
std::u16string UpperAscii(std::u16string_view s);
// Leading and trailing blanks (spaces) removed.
std::u16string TrimBlanks(std::u16string_view s);

// The text with find replaced by repl: the first occurrence only, or all.
// Exact, case-sensitive comparison from the start of the text.
std::u16string ReplaceText(std::u16string_view text, std::u16string_view find, std::u16string_view repl, bool all);

// A file's bytes (Windows-1252, CR LF, CR or LF line ends) as editor text with
// "\n" line ends.
std::u16string LoadText(std::string_view bytes);
// Editor text as the bytes Save writes: CR LF line ends; a final "\n" is
// removed and exactly one CR LF written at the end.
std::string SaveBytes(std::u16string_view text);
// The 1-based line of the first character that Windows-1252 cannot hold; 0 when
// every character fits.
int FirstLineNotInCp1252(std::u16string_view text);

}  // namespace EditText
