#pragma once
// The database engine as the export sees it: a new database file with one table
// of text columns, records appended, then completed and closed. The window
// layer implements it over SQLite (platform/database.h); the core knows only
// this interface.
//
// Standard library only.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Export {

// One cell of a record: UTF-8 text, or NULL.
struct DbCell {
  bool Null = true;
  std::string Text;
};

// Where the database output puts its table: implemented over the database
// engine at the edge. Texts are UTF-8. Errors are the engine's own texts.
class PointDataStore {
 public:
  struct Column {
    std::string_view Name;
    bool Memo;
    int Size;
  };
  virtual ~PointDataStore() = default;
  // Makes a new database in the file at path (empty or absent), with the table
  // and its columns, and begins the one transaction of the whole file.
  virtual bool Create(const std::string& path, const std::string& table, const std::vector<Column>& columns,
                      std::string& err) = 0;
  // Appends a record: one cell per column, in column order.
  virtual bool Append(std::span<const DbCell* const> cells, std::string& err) = 0;
  // Appends records: the cells of whole records of `columns` cells, one record
  // after the other. An engine may append them in fewer steps than one a record.
  virtual bool AppendRecords(std::span<const DbCell* const> cells, std::size_t columns, std::string& err) {
    for (std::size_t at = 0; columns && at < cells.size(); at += columns)
      if (!Append(cells.subspan(at, columns), err)) return false;
    return true;
  }
  // Commits and closes the file. Destroying a store that was not closed closes
  // it without completing it (its file is then of no use).
  virtual bool Close(std::string& err) = 0;
};
using PointDataStoreMaker = std::function<std::unique_ptr<PointDataStore>()>;

}  // namespace Export
