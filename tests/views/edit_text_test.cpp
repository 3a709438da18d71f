// The text editor's rules: save and load texts, undo, find, replace.
#include "views/edit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EditText, SaveBytesEndInExactlyOneLineEnd) {
  struct Case { std::u16string text; std::string bytes; };
  const Case cases[] = {
      {u"AB\nCD", "AB\r\nCD\r\n"},         // no final line end: one is added
      {u"AB\nCD\n", "AB\r\nCD\r\n"},       // one final line end: written unchanged
      {u"AB\nCD\n\n", "AB\r\nCD\r\n\r\n"},  // two: both kept
      {u"", "\r\n"},
      {u"caf\u00E9", "caf\xE9\r\n"},  // Windows-1252 on disk
  };
  for (const Case& c : cases) EXPECT_EQ(EditText::SaveBytes(c.text), c.bytes) << c.bytes;
  // Loading turns CR LF and lone CR into lines; a saved file loads back as its text.
  EXPECT_EQ(EditText::LoadText("A\r\nB\rC\n\xE9"), u"A\nB\nC\n\u00E9");
  EXPECT_EQ(EditText::SaveBytes(EditText::LoadText("AB\r\nCD\r\n")), "AB\r\nCD\r\n");
  // The line of the first character that a Windows-1252 file cannot hold.
  EXPECT_EQ(EditText::FirstLineNotInCp1252(u"N 45\u00B0 E\n\u20AC 12"), 0);
  EXPECT_EQ(EditText::FirstLineNotInCp1252(u"A\nB \u263A\nC \U0001F600"), 2);
}

TEST(EditText, UndoSlotsKeepFiveAndNeverGoBackToBlanks) {
  EditText::UndoSlots u;
  for (const char16_t* t : {u"1", u"12", u"123", u"1234", u"12345", u"123456"}) u.Push(t);
  EXPECT_EQ(u.Slot(1), u"123456");
  EXPECT_EQ(u.Slot(5), u"12");  // "1" fell out
  std::u16string text;
  for (const char16_t* want : {u"123456", u"12345", u"1234", u"123", u"12"}) {
    ASSERT_TRUE(u.Undo(text));
    EXPECT_EQ(text, want);
  }
  text = u"unchanged";
  EXPECT_FALSE(u.Undo(text));
  EXPECT_EQ(text, u"unchanged");
  u.Push(u"   ");  // blanks only: nothing to go back to
  EXPECT_FALSE(u.Undo(text));
  u.Push(u"x");
  u.Clear();
  EXPECT_FALSE(u.Undo(text));
}

TEST(EditText, FindNextWrapsToTheStart) {
  const std::u16string text = u"abc ABC xyz aBc";
  struct Step { int start, len, pos; bool found; };
  const Step steps[] = {{0, 3, 3, true}, {4, 3, 7, true}, {12, 3, 15, true}, {0, 3, 3, false}, {4, 3, 7, true}};
  int pos = 0;
  for (const Step& s : steps) {
    const EditText::FindStep r = EditText::FindNext(text, u"ABC", pos);
    EXPECT_EQ(r.selStart, s.start);
    EXPECT_EQ(r.selLength, s.len);
    EXPECT_EQ(r.findPos, s.pos);
    EXPECT_EQ(r.found, s.found);
    pos = r.findPos;
  }
  // A search text longer than the text selects what there is.
  const EditText::FindStep r = EditText::FindNext(u"ab", u"ABCD", 0);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.selLength, 2);
  EXPECT_EQ(r.findPos, 4);
}

TEST(EditText, ReplaceOnceOrAllCaseSensitive) {
  struct Case { std::u16string text, find, repl; bool all; std::u16string out; };
  const Case cases[] = {
      {u"cat Cat cat", u"cat", u"dog", false, u"dog Cat cat"},
      {u"cat Cat cat", u"cat", u"dog", true, u"dog Cat dog"},
      {u"CAT", u"cat", u"dog", true, u"CAT"},
      {u"aaa", u"a", u"", true, u""},
      {u"abc", u"", u"x", true, u"abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(EditText::ReplaceText(c.text, c.find, c.repl, c.all), c.out);
}

}  // namespace
