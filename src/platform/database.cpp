// A database file of one table over SQLite (see database.h).
#include "platform/database.h"

#include <sqlite3.h>

#include <algorithm>

Database::~Database() { Release(); }

void Database::Release() {
  if (insert_) sqlite3_finalize(insert_);
  if (insertMany_) sqlite3_finalize(insertMany_);
  insert_ = insertMany_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  inTransaction_ = false;
  columns_ = 0;
  manyRecords_ = 0;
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
  const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) return Fail(err);
  sqlite3_extended_result_codes(db_, 1);
  // The connection is never used by two threads at once (see database.h): no
  // mutex around every call.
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
    params += sep + "?";
  }
  create += ")";
  insert += ") VALUES ";
  if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(err);
  inTransaction_ = true;
  if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(err);
  const std::string one = insert + "(" + params + ")";
  if (sqlite3_prepare_v2(db_, one.c_str(), -1, &insert_, nullptr) != SQLITE_OK) return Fail(err);
  // Records in groups: one statement of many rows spends the work of a step,
  // a reset and the table's cursor once for the whole group.
  const std::size_t limit = static_cast<std::size_t>(sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1));
  const std::size_t many = columns.empty() ? 0 : std::min(kManyRecords, limit / columns.size());
  if (many > 1) {
    std::string sql = insert;
    for (std::size_t r = 0; r < many; ++r) sql += (r ? ", (" : "(") + params + ")";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &insertMany_, nullptr) != SQLITE_OK) return Fail(err);
    manyRecords_ = many;
    manyNulls_.assign(many * columns.size(), 1);
  }
  oneNulls_.assign(columns.size(), 1);
  columns_ = columns.size();
  return true;
}

bool Database::Append(std::span<const Value> values, std::string& err) {
  err.clear();
  if (insert_ && values.size() != columns_) {
    err = "a record of " + std::to_string(values.size()) + " values for " + std::to_string(columns_) + " columns";
    return false;
  }
  return AppendRecords(values, err);
}

bool Database::AppendRecords(std::span<const Value> values, std::string& err) {
  err.clear();
  if (!insert_) {
    err = "no table is open";
    return false;
  }
  if (columns_ == 0 || values.size() % columns_ != 0) {
    err = std::to_string(values.size()) + " values are no whole records of " + std::to_string(columns_) + " columns";
    return false;
  }
  while (!values.empty()) {
    const bool many = manyRecords_ > 1 && values.size() >= manyRecords_ * columns_;
    sqlite3_stmt* stmt = many ? insertMany_ : insert_;
    const std::size_t n = (many ? manyRecords_ : 1) * columns_;
    std::vector<char>& nulls = many ? manyNulls_ : oneNulls_;
    for (std::size_t i = 0; i < n; ++i) {
      const int at = static_cast<int>(i + 1);
      if (values[i].Null) {
        if (nulls[i]) continue;
        if (sqlite3_bind_null(stmt, at) != SQLITE_OK) return Fail(err);
        nulls[i] = 1;
        continue;
      }
      if (sqlite3_bind_text64(stmt, at, values[i].Text.data(), values[i].Text.size(), SQLITE_STATIC, SQLITE_UTF8) !=
          SQLITE_OK)
        return Fail(err);
      nulls[i] = 0;
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) return Fail(err);
    // Every text parameter is bound again before the next step (a NULL one
    // keeps its NULL), so the caller's texts, bound without a copy, are never
    // read after this call.
    sqlite3_reset(stmt);
    values = values.subspan(n);
  }
  return true;
}

bool Database::Close(std::string& err) {
  err.clear();
  if (!db_) {
    err = "no database is open";
    return false;
  }
  if (insert_) sqlite3_finalize(insert_);
  if (insertMany_) sqlite3_finalize(insertMany_);
  insert_ = insertMany_ = nullptr;
  if (inTransaction_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(err);
  inTransaction_ = false;
  if (sqlite3_close(db_) != SQLITE_OK) return Fail(err);
  db_ = nullptr;
  return true;
}
