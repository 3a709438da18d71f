// The parse over lines held as views of one text gives what the parse over
// lines held as texts gives; the sentence rules find their texts wherever they
// stand in a line.
#include <gtest/gtest.h>

#include <random>

#include "common/text.h"
#include "core/datasheet_gen.h"
#include "parser_test_util.h"

using namespace WriteDesc;

namespace {

struct Outcome {
  std::string Record, Err;
};

Outcome ParseOwned(const std::vector<std::string>& lines, const std::string& pid, long start, int flags) {
  ClearDescRecord();
  Outcome o;
  ParseDatasheet(pid, lines, start, flags & 1, flags & 2, flags & 4, o.Err);
  o.Record = CurDesc.Text();
  return o;
}
Outcome ParseViews(const std::vector<std::string_view>& lines, const std::string& pid, long start, int flags) {
  ClearDescRecord();
  Outcome o;
  ParseDatasheetViews(pid, lines, start, flags & 1, flags & 2, flags & 4, o.Err);
  o.Record = CurDesc.Text();
  return o;
}

// Every datasheet of the text, and a parse from every line for the text's first
// PID, give the same record and error both ways, with every set of switches.
void ExpectSameBothWays(const std::string& text) {
  std::vector<std::string> owned = Text::SplitCrLf(text);
  std::vector<std::string_view> views = Text::SplitCrLfViews(text);
  std::vector<long> s1, s2;
  std::vector<std::string> p1, p2;
  long c1 = -1, c2 = -1;
  IndexDatasheets(owned, s1, p1, c1);
  IndexDatasheetViews(views, s2, p2, c2);
  ASSERT_EQ(c1, c2);
  ASSERT_EQ(s1, s2);
  ASSERT_EQ(p1, p2);
  for (int flags = 0; flags < 8; ++flags) {
    for (long k = 1; k <= c1; ++k) {
      Outcome a = ParseOwned(owned, p1[static_cast<std::size_t>(k)], s1[static_cast<std::size_t>(k)], flags);
      Outcome b = ParseViews(views, p1[static_cast<std::size_t>(k)], s1[static_cast<std::size_t>(k)], flags);
      ASSERT_EQ(a.Err, b.Err) << "datasheet " << k << " flags " << flags;
      ASSERT_EQ(a.Record, b.Record) << "datasheet " << k << " flags " << flags;
    }
  }
  std::string pid = owned[0].size() >= 7 ? owned[0].substr(1, 6) : "KX1234";
  for (long i = 0; i <= static_cast<long>(owned.size()); ++i) {
    Outcome a = ParseOwned(owned, pid, i, 7), b = ParseViews(views, pid, i, 7);
    ASSERT_EQ(a.Err, b.Err) << "from line " << i;
    ASSERT_EQ(a.Record, b.Record) << "from line " << i;
  }
}

class ParserViews : public ::testing::Test {
 protected:
  void SetUp() override {
    parsertest::UseShippedSupport();
    Config::IniCountry = "US";
  }
};

TEST_F(ParserViews, GeneratedDatasheetsGiveTheSameRecords) {
  testsupport::DatasheetGen gen(77);
  std::string text;
  for (int i = 0; i < 60; ++i) text += testsupport::DatasheetText(gen.RandomMark());
  ExpectSameBothWays(text);
}

TEST_F(ParserViews, JoinedSentencesAndOddLineEndsGiveTheSameRecords) {
  const std::string pid = "KX1234";
  auto L = [&](char kind, const std::string& rest) { return " " + pid + kind + rest; };
  std::string sheet = "1      header\r\n" + L(' ', " PID         -  KX1234") + "\r\n" +
                      L('.', "The horizontal coordinates were established by GPS observations") + "\r\n" +
                      L('.', "and adjusted by the ORVANTHE") + "\r\n" + L('.', "in June 1991.") + "\r\n" +
                      L('.', "The orthometric height was determined by leveling") + "\r\n" +
                      L('.', "and adjusted by the ORVANTHE in 06/12/1991.") + "\r\n" +
                      L('\'', "DESCRIBED BY ORVANTHE 1934 (ABC)") + "\r\n" + L('\'', "A\rB\nC") + "\r\n";
  ExpectSameBothWays(sheet);
  // The text ends inside a joined sentence, without a final line end.
  ExpectSameBothWays(sheet + L('.', "The horizontal coordinates were set") + "\r\n" + L('.', "and adjusted by the X"));
  // Lone CR and LF inside lines, and an empty text.
  ExpectSameBothWays("1\r\n" + L(' ', " PID   \r  -  KX1234\n") + "\r\n\r\n");
  ExpectSameBothWays("");
}

// Text t at every column from 9 on, in lines of many lengths: the rule that
// looks for it fires exactly when the line holds it.
TEST_F(ParserViews, SentenceTextsAreFoundAtEveryColumn) {
  const std::string pid = "KX1234";
  for (std::size_t col = 9; col <= 90; ++col) {
    for (std::size_t tail : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{16}, std::size_t{23}}) {
      auto line = [&](const std::string& t) {
        std::string s = " " + pid + ".";
        s.resize(col - 1, 'x');
        return s + t + std::string(tail, 'y');
      };
      // The positioning method: GPS or VLBI.
      {
        ClearDescRecord();
        std::string err;
        ParseDatasheetViews(pid, {line("established by GPS")}, 0, true, false, false, err);
        EXPECT_EQ(CurDesc.HPosMethod, "G") << col << " " << tail;
        ClearDescRecord();
        ParseDatasheetViews(pid, {line("established by VLBI")}, 0, true, false, false, err);
        EXPECT_EQ(CurDesc.HPosMethod, "V") << col << " " << tail;
        ClearDescRecord();
        ParseDatasheetViews(pid, {line("established by GP")}, 0, true, false, false, err);
        EXPECT_EQ(CurDesc.HPosMethod, " ") << col << " " << tail;
      }
      // The deflection model is columns 56-57 of the line.
      {
        std::string l = line("DEFLEC");
        ClearDescRecord();
        std::string err;
        ParseDatasheetViews(pid, {l}, 0, true, false, false, err);
        std::string want = l.size() >= 56 ? l.substr(55, 2) : "";
        want.resize(2, ' ');
        EXPECT_EQ(CurDesc.DeflecModel, want) << col << " " << tail;
        std::string cut = line("DEFLE");
        ClearDescRecord();
        ParseDatasheetViews(pid, {cut}, 0, true, false, false, err);
        EXPECT_EQ(CurDesc.DeflecModel, "  ") << col << " " << tail;
      }
      // The ellipsoid datum: the two characters 21 after the start of the first "is referenced to",
      // after an ellipsoidal height line ("83"); a second occurrence does not count.
      {
        std::string l = line("is referenced to NAD 83 is referenced to ZZ");
        ClearDescRecord();
        std::string err;
        ParseDatasheetViews(pid, {line("The ellipsoidal height was"), l}, 0, true, false, false, err);
        std::size_t p = l.find("is referenced to");
        EXPECT_EQ(CurDesc.EllipDatum, l.substr(p + 21, 2)) << col << " " << tail;
      }
      // The vertical adjustment: "and adjusted" after an orthometric height line (the date runs to the
      // line's end).
      if (tail == 0) {
        std::string l = line("and adjusted in June 1991.");
        ClearDescRecord();
        std::string err;
        ParseDatasheetViews(pid, {line("The orthometric height was"), l}, 0, true, false, false, err);
        EXPECT_EQ(CurDesc.VAdjustDate, "19910601") << col << " " << tail;
      }
    }
  }
}

}  // namespace
