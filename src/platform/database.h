#pragma once
// A database file of one table, written once from the first record to the
// last, over SQLite's C API: create the file, the table of text and memo
// columns, append records through prepared INSERTs (of one record and of many)
// with bound values inside one transaction, then commit and close.
//
// The file is meant to be a work file that replaces its target only when
// complete, so it is written without a rollback journal and without syncs
// (journal_mode=OFF, synchronous=OFF), under one exclusive lock: a failure
// leaves a file of no use, which the caller removes, and the caller syncs the
// finished file itself. The connection may be handed from one thread to
// another between calls, never used by two at once.
//
// Types: a text column of n characters is VARCHAR(n), a memo column TEXT;
// both have TEXT affinity, so a value such as "0123" is kept as written (a
// MEMO type would have NUMERIC affinity and store 123), and SQLite cuts and
// refuses nothing for its length. Names are double-quoted identifiers (column
// names such as 83_LATITUDE begin with a digit). Values are UTF-8 texts; a
// missing value is NULL.
//
// Every failure returns false with SQLite's own message.
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class Database {
 public:
  struct Column {
    std::string Name;
    bool Memo = false;  // false: text of Size characters
    int Size = 0;
  };
  // One value of a record; Null: no value.
  struct Value {
    bool Null = true;
    std::string_view Text;  // UTF-8
  };

  Database() = default;
  ~Database();  // closes a file that was not closed, without completing it
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens (creating it when absent) the file at path as a new database; an
  // existing file must be empty.
  bool Create(const std::string& path, std::string& err);
  // Creates the table, prepares its INSERT and begins the transaction.
  bool CreateTable(const std::string& name, const std::vector<Column>& columns, std::string& err);
  // Appends a record: one value per column of the table, in column order.
  bool Append(std::span<const Value> values, std::string& err);
  // Appends records: the values of whole records, one record after the other.
  // The texts are not copied; they need to last only until the call returns.
  bool AppendRecords(std::span<const Value> values, std::string& err);
  // Commits the transaction and closes the file.
  bool Close(std::string& err);

  // A name as an SQL identifier: in double quotes, inner quotes doubled.
  static std::string QuoteName(std::string_view name);

 private:
  bool Fail(std::string& err);
  void Release();
  sqlite3* db_ = nullptr;
  // Records a statement of many records holds (fewer for very wide tables).
  static constexpr std::size_t kManyRecords = 32;
  sqlite3_stmt* insert_ = nullptr;      // one record
  sqlite3_stmt* insertMany_ = nullptr;  // manyRecords_ records, when more than one fit in a statement
  std::size_t columns_ = 0, manyRecords_ = 0;
  // Which parameters of each statement hold NULL: a reset keeps the bindings,
  // so a NULL bound before needs no call again.
  std::vector<char> oneNulls_, manyNulls_;
  bool inTransaction_ = false;
};
