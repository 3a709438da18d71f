// The database file over SQLite, read back through SQLite's C API: column
// types and quoted names, values kept as texts and never cut, NULLs, no
// journal beside the file, and SQLite's own messages on failure.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "gui/sqlite_rows.h"
#include "platform/database.h"

namespace {

using testsupport::SqliteRows;

TEST(Database, OneTableOfTextAndMemoColumnsReadsBackAsWritten) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("out.sqlite").toStdString();
  std::ofstream(path).close();  // an empty work file, as the durable writer leaves it
  Database db;
  std::string err;
  ASSERT_TRUE(db.Create(path, err)) << err;
  ASSERT_TRUE(db.CreateTable("PointData", {{"83_LATITUDE", false, 2}, {"WE\"IRD", false, 4}, {"MEMO", true, 5000}},
                             err))
      << err;
  const std::string long20(20, 'x');
  using V = Database::Value;
  const std::vector<std::vector<V>> records = {
      {{false, "38 08 45.60000"}, {false, "0123"}, {false, "0123"}},  // longer than the column: kept whole
      {{true, {}}, {false, "\xC3\x91"}, {true, {}}},
      {{false, long20}, {false, ""}, {false, "  a  "}},
  };
  for (const auto& r : records) ASSERT_TRUE(db.Append(r, err)) << err;
  // No rollback journal beside the work file while it is written.
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  ASSERT_TRUE(db.Close(err)) << err;

  const auto info = SqliteRows(path, "PRAGMA table_info(PointData)");
  ASSERT_EQ(info.size(), 3u);
  EXPECT_EQ(info[0][1], "83_LATITUDE");
  EXPECT_EQ(info[0][2], "VARCHAR(2)");
  EXPECT_EQ(info[1][1], "WE\"IRD");
  EXPECT_EQ(info[1][2], "VARCHAR(4)");
  EXPECT_EQ(info[2][2], "TEXT");
  EXPECT_EQ(SqliteRows(path, "SELECT typeof([83_LATITUDE]), typeof(\"WE\"\"IRD\"), typeof(MEMO) FROM PointData"),
            (std::vector<std::vector<std::string>>{{"text", "text", "text"}, {"null", "text", "null"},
                                                   {"text", "text", "text"}}));
  EXPECT_EQ(SqliteRows(path, "SELECT * FROM PointData"),
            (std::vector<std::vector<std::string>>{{"38 08 45.60000", "0123", "0123"},
                                                   {"<NULL>", "\xC3\x91", "<NULL>"},
                                                   {long20, "", "  a  "}}));
  EXPECT_EQ(SqliteRows(path, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
}

// Records appended many at a time (whole statements of many and the rest one
// by one) read back in order, as one at a time would write them; a column
// with runs of NULLs and of texts (a NULL kept from the statement's last
// step, and replaced by a text) reads back as written.
TEST(Database, ManyRecordsInOneCallKeepTheirOrder) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("many.sqlite").toStdString();
  Database db;
  std::string err;
  ASSERT_TRUE(db.Create(path, err)) << err;
  ASSERT_TRUE(db.CreateTable("T", {{"A", false, 8}, {"B", true, 0}, {"C", false, 2}}, err)) << err;
  std::vector<std::string> texts;
  for (int r = 0; r < 75; ++r) texts.push_back("r" + std::to_string(r));
  std::vector<Database::Value> values;
  for (int r = 0; r < 75; ++r) {
    values.push_back({false, texts[static_cast<std::size_t>(r)]});
    values.push_back(r % 3 ? Database::Value{false, "x"} : Database::Value{});
    values.push_back(r / 10 % 2 ? Database::Value{false, "c"} : Database::Value{});
  }
  ASSERT_TRUE(db.AppendRecords(std::span(values).first(3 * 70), err)) << err;
  ASSERT_TRUE(db.AppendRecords(std::span(values).subspan(3 * 70), err)) << err;
  EXPECT_FALSE(db.AppendRecords(std::span(values).first(4), err));  // no whole records
  EXPECT_FALSE(err.empty());
  ASSERT_TRUE(db.Close(err)) << err;
  std::vector<std::vector<std::string>> expected;
  for (int r = 0; r < 75; ++r)
    expected.push_back({texts[static_cast<std::size_t>(r)], r % 3 ? "x" : "<NULL>", r / 10 % 2 ? "c" : "<NULL>"});
  EXPECT_EQ(SqliteRows(path, "SELECT A, B, C FROM T ORDER BY rowid"), expected);
}

TEST(Database, FailuresGiveSQLiteMessages) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("not.sqlite").toStdString();
  std::ofstream(path) << "this is no database file, and long enough to have a header of sorts...............";
  Database db;
  std::string err;
  EXPECT_FALSE(db.Create(path, err));
  EXPECT_EQ(err, "file is not a database");

  const std::string ok = dir.filePath("ok.sqlite").toStdString();
  ASSERT_TRUE(db.Create(ok, err)) << err;
  ASSERT_TRUE(db.CreateTable("T", {{"A", false, 1}}, err)) << err;
  const std::vector<Database::Value> two = {{false, "a"}, {false, "b"}};
  EXPECT_FALSE(db.Append(two, err));  // a record of the wrong width
  EXPECT_FALSE(err.empty());
  EXPECT_TRUE(db.Close(err)) << err;
  EXPECT_FALSE(db.Close(err));  // nothing open any more
  EXPECT_FALSE(db.CreateTable("T", {{"A", false, 1}}, err));

  // A second table of the same name: SQLite says why.
  Database again;
  ASSERT_TRUE(again.Create(ok, err)) << err;
  EXPECT_FALSE(again.CreateTable("T", {{"A", false, 1}}, err));
  EXPECT_EQ(err, "table \"T\" already exists");
  EXPECT_EQ(Database::QuoteName("a\"b"), "\"a\"\"b\"");
}

}  // namespace
