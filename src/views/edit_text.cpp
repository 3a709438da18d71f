// The text editor's rules (see edit_text.h).
#include "views/edit_text.h"

#include <algorithm>

#include "common/cp1252.h"

namespace EditText {

// Slot 0 is the newest. Copying starts at the oldest end, so each text is moved before its slot is
// overwritten; the oldest text drops out.
void UndoSlots::Push(const std::u16string& text) {
  for (int i = kSlots - 1; i > 0; --i) slots_[i] = slots_[i - 1];
  slots_[0] = text;
}

bool UndoSlots::Undo(std::u16string& text) {
  // A newest slot that is empty or only spaces counts as nothing to undo, and text and slots stay
  // as they are.
  if (TrimBlanks(slots_[0]).empty()) return false;
  text = slots_[0];
  for (int i = 0; i < kSlots - 1; ++i) slots_[i] = slots_[i + 1];
  slots_[kSlots - 1].clear();
  return true;
}

void UndoSlots::Clear() {
  for (std::u16string& s : slots_) s.clear();
}

// Replaces one character by one, so a position found in the result is also valid in the original;
// FindNext relies on this.
std::u16string UpperAscii(std::u16string_view s) {
  std::u16string r(s);
  for (char16_t& c : r)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return r;
}

// Removes spaces only; tabs and line breaks at the ends stay.
std::u16string TrimBlanks(std::u16string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] == u' ') ++a;
  while (b > a && s[b - 1] == u' ') --b;
  return std::u16string(s.substr(a, b - a));
}

FindStep FindNext(std::u16string_view text, std::u16string_view findString, int findPos) {
  FindStep r;
  const int len = static_cast<int>(findString.size());
  if (len == 0) return r;
  // Only the text is put in capitals, so a small letter a to z in findString can never match.
  const std::u16string upper = UpperAscii(text);
  const std::size_t from = static_cast<std::size_t>(std::max(0, findPos));
  const std::size_t at = from < upper.size() ? upper.find(findString, from) : std::u16string::npos;
  if (at != std::u16string::npos) {
    r.found = true;
    r.selStart = static_cast<int>(at);
    r.selLength = len;
    // The next search starts behind the hit, so hits do not overlap: "AA" in "AAAA" is found at 0
    // and then at 2.
    r.findPos = static_cast<int>(at) + len;
  } else {
    r.selStart = 0;
    // The selection is cut to the text's length: a five-character search in a three-character text
    // selects 3.
    r.selLength = std::min(len, static_cast<int>(text.size()));
    r.findPos = len;
  }
  return r;
}

std::u16string ReplaceText(std::u16string_view text, std::u16string_view find, std::u16string_view repl, bool all) {
  // An empty search text would match at the same place forever when all are replaced.
  if (find.empty()) return std::u16string(text);
  std::u16string r;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(find, from);
    if (at == std::u16string_view::npos) break;
    r.append(text.substr(from, at - from)).append(repl);
    // The search goes on in the original text behind the hit, so replacing "a" by "aa" ends.
    from = at + find.size();
    if (!all) break;
  }
  r.append(text.substr(from));
  return r;
}

std::u16string LoadText(std::string_view bytes) {
  const std::u16string s = Text::Cp1252ToUtf16(bytes);
  std::u16string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\r') {
      r += u'\n';
      // The line feed of a pair is skipped; a lone carriage return also becomes one line break.
      if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
    } else {
      r += s[i];
    }
  }
  return r;
}

std::string SaveBytes(std::u16string_view text) {
  // One final line break is dropped because one is added below: "a" and "a\n" both save as one
  // line, and an empty text saves as a single line break.
  if (!text.empty() && text.back() == u'\n') text.remove_suffix(1);
  std::u16string t;
  t.reserve(text.size() + 16);
  for (char16_t c : text) {
    if (c == u'\n') t += u'\r';
    t += c;
  }
  return Text::Utf16ToCp1252(t) + "\r\n";
}

// Gives the line number counted from 1, or 0 when every character can be saved.
int FirstLineNotInCp1252(std::u16string_view text) {
  int line = 1;
  for (char16_t c : text) {
    if (c == u'\n') ++line;
    else if (Text::Cp1252Byte(c) < 0) return line;
  }
  return 0;
}

}  // namespace EditText
