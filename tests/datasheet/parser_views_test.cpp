// The parse over lines held as views of one text gives what the parse over
// lines held as texts gives; the sentence rules find their texts wherever they
// stand in a line.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>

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

// The byte position of line i of text (one past the end for a line beyond the last).
std::size_t ByteOf(const std::string& text, const std::vector<std::string_view>& views, long i) {
  if (i < 0 || static_cast<std::size_t>(i) >= views.size()) return text.size() + 1;
  return static_cast<std::size_t>(views[static_cast<std::size_t>(i)].data() - text.data());
}

// Every datasheet of the text, and a parse from every line for the text's first
// PID, give the same record and error every way (lines as texts, as views, a
// parser object on support tables over the views and over the text itself),
// with every set of switches; the datasheets found by byte position are those
// found by line.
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
  // The datasheets by byte position, in any number of pieces.
  for (unsigned pieces : {1u, 2u, 3u, 7u, 16u}) {
    std::vector<std::size_t> at;
    std::vector<std::string> p3;
    long c3 = -1;
    IndexDatasheetText(text, at, p3, c3, pieces);
    ASSERT_EQ(c3, c1) << pieces;
    ASSERT_EQ(p3, p1) << pieces;
    for (long k = 1; k <= c1; ++k)
      ASSERT_EQ(at[static_cast<std::size_t>(k)], ByteOf(text, views, s1[static_cast<std::size_t>(k)])) << k;
  }
  // A parser object on the support tables, over the views and over the text.
  const SupportTables tables = LoadSupportTables();
  DatasheetParser parser(tables);
  auto withParser = [&](const std::string& pid, long start, int flags, bool overText) {
    DescRecord rec;
    ClearDescRecord(rec);
    Outcome o;
    if (overText) parser.ParseText(rec, pid, text, ByteOf(text, views, start), flags & 1, flags & 2, flags & 4, o.Err);
    else parser.Parse(rec, pid, views, start, flags & 1, flags & 2, flags & 4, o.Err);
    o.Record = rec.Text();
    return o;
  };
  for (int flags : {7, 1, 6}) {
    for (long k = 1; k <= c1; ++k) {
      const std::string& pid = p1[static_cast<std::size_t>(k)];
      const long start = s1[static_cast<std::size_t>(k)];
      const Outcome a = ParseOwned(owned, pid, start, flags);
      for (bool overText : {false, true}) {
        const Outcome b = withParser(pid, start, flags, overText);
        ASSERT_EQ(a.Err, b.Err) << "datasheet " << k << " flags " << flags << " text " << overText;
        ASSERT_EQ(a.Record, b.Record) << "datasheet " << k << " flags " << flags << " text " << overText;
      }
    }
  }
  std::string pid = owned[0].size() >= 7 ? owned[0].substr(1, 6) : "KX1234";
  for (long i = 0; i <= static_cast<long>(owned.size()); ++i) {
    Outcome a = ParseOwned(owned, pid, i, 7), b = ParseViews(views, pid, i, 7), c = withParser(pid, i, 7, true);
    ASSERT_EQ(a.Err, b.Err) << "from line " << i;
    ASSERT_EQ(a.Record, b.Record) << "from line " << i;
    ASSERT_EQ(a.Err, c.Err) << "from line " << i;
    ASSERT_EQ(a.Record, c.Record) << "from line " << i;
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

namespace {

// A parser on support tables read from a folder that lacks a support file
// fails where the program-wide lookups fail, with their text; one that has
// them parses as they do.
TEST_F(ParserViews, SupportTablesFailWhereTheLookupsFail) {
  testsupport::DatasheetGen gen(78);
  std::string text;
  for (int i = 0; i < 8; ++i) text += gen.Next();
  const std::vector<std::string_view> views = Text::SplitCrLfViews(text);
  std::vector<long> starts;
  std::vector<std::string> pids;
  long count = 0;
  IndexDatasheetViews(views, starts, pids, count);
  for (const char* missing : {"", "Contrib.dat", "Monument_Category.dat"}) {
    parsertest::TempDir dir;
    dir.CopySupportFiles();
    if (*missing) std::filesystem::remove(dir.File(missing));
    parsertest::UseSupportFolder(dir.Str());
    const SupportTables tables = LoadSupportTables();
    DatasheetParser parser(tables);
    for (long k = 1; k <= count; ++k) {
      const Outcome a = ParseViews(views, pids[static_cast<std::size_t>(k)], starts[static_cast<std::size_t>(k)], 7);
      DescRecord rec;
      ClearDescRecord(rec);
      std::string err;
      parser.Parse(rec, pids[static_cast<std::size_t>(k)], views, starts[static_cast<std::size_t>(k)], true, true, true,
                   err);
      EXPECT_EQ(err, a.Err) << missing << " " << k;
      if (a.Err.empty()) {
        EXPECT_EQ(rec.Text(), a.Record) << missing << " " << k;
      }
    }
    if (*missing) {
      EXPECT_FALSE(ParseViews(views, pids[1], starts[1], 7).Err.empty()) << missing;
    }
  }
}

// Parsers on several threads, each with its own buffers, sharing one set of
// tables, give the records of one thread.
TEST_F(ParserViews, ParsersOnThreadsShareTheTables) {
  testsupport::DatasheetGen gen(79);
  std::string text;
  for (int i = 0; i < 200; ++i) text += gen.Next();
  std::vector<std::size_t> at;
  std::vector<std::string> pids;
  long count = 0;
  IndexDatasheetText(text, at, pids, count);
  const SupportTables tables = LoadSupportTables();
  auto parseAll = [&](std::vector<std::string>& records) {
    DatasheetParser parser(tables);
    DescRecord rec;
    for (long k = 1; k <= count; ++k) {
      ClearDescRecord(rec);
      std::string err;
      parser.ParseText(rec, pids[static_cast<std::size_t>(k)], text, at[static_cast<std::size_t>(k)], true, true, true,
                       err);
      records.push_back(err + rec.Text());
    }
  };
  std::vector<std::string> one;
  parseAll(one);
  std::vector<std::vector<std::string>> many(4);
  std::vector<std::thread> threads;
  for (auto& records : many) threads.emplace_back([&, out = &records] { parseAll(*out); });
  for (std::thread& t : threads) t.join();
  for (const auto& records : many) EXPECT_TRUE(records == one);
}

}  // namespace
