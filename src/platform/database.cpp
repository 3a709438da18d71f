// A database file of one table over SQLite (see database.h).
#include "platform/database.h"

#include <sqlite3.h>

Database::~Database() { Release(); }

void Database::Release() {
  if (insert_) sqlite3_finalize(insert_);
  insert_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  inTransaction_ = false;
  columns_ = 0;
}

bool Database::Fail(std::string& err) {
  err = db_ ? sqlite3_errmsg(db_) : "out of memory";
  Release();
  return false;
}

std::string Database::QuoteName(std::string_view name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  q += '"';
  return q;
}

bool Database::Create(const std::string& path, std::string& err) {
  Release();
  err.clear();
  const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
  if (rc != SQLITE_OK) return Fail(err);
  sqlite3_extended_result_codes(db_, 1);
  // No journal, no syncs, one lock for the whole file, and pages of 16 KiB (a
  // record of every column is near 700 bytes; larger pages mean fewer of them).
  // The pragmas read the file's header: a file that is no database fails here.
  constexpr const char* kPragmas =
      "PRAGMA page_size=16384; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;";
  if (sqlite3_exec(db_, kPragmas, nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(err);
  return true;
}

bool Database::CreateTable(const std::string& name, const std::vector<Column>& columns, std::string& err) {
  err.clear();
  if (!db_) {
    err = "no database is open";
    return false;
  }
  std::string create = "CREATE TABLE " + QuoteName(name) + " (";
  std::string insert = "INSERT INTO " + QuoteName(name) + " (";
  std::string params;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    const std::string sep = i ? ", " : "";
    create += sep + QuoteName(c.Name) + (c.Memo ? " TEXT" : " VARCHAR(" + std::to_string(c.Size) + ")");
    insert += sep + QuoteName(c.Name);
    params += sep + "?" + std::to_string(i + 1);
  }
  create += ")";
  insert += ") VALUES (" + params + ")";
  if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(err);
  inTransaction_ = true;
  if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(err);
  if (sqlite3_prepare_v2(db_, insert.c_str(), -1, &insert_, nullptr) != SQLITE_OK) return Fail(err);
  columns_ = columns.size();
  return true;
}

bool Database::Append(std::span<const Value> values, std::string& err) {
  err.clear();
  if (!insert_) {
    err = "no table is open";
    return false;
  }
  if (values.size() != columns_) {
    err = "a record of " + std::to_string(values.size()) + " values for " + std::to_string(columns_) + " columns";
    return false;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int at = static_cast<int>(i + 1);
    const int rc = values[i].Null ? sqlite3_bind_null(insert_, at)
                                  : sqlite3_bind_text64(insert_, at, values[i].Text.data(), values[i].Text.size(),
                                                        SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) return Fail(err);
  }
  if (sqlite3_step(insert_) != SQLITE_DONE) return Fail(err);
  // The bound texts belong to the caller: unbind them before it changes them.
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  return true;
}

bool Database::Close(std::string& err) {
  err.clear();
  if (!db_) {
    err = "no database is open";
    return false;
  }
  if (insert_) sqlite3_finalize(insert_);
  insert_ = nullptr;
  if (inTransaction_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(err);
  inTransaction_ = false;
  if (sqlite3_close(db_) != SQLITE_OK) return Fail(err);
  db_ = nullptr;
  return true;
}
