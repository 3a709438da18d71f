// The export's database engine over SQLite (see sqlite_point_data.h).
#include "export/ui/sqlite_point_data.h"

#include "platform/database.h"

namespace ExportUi {
namespace {

// Passes the export's columns and cells on to the platform database, converting each to the
// database's own types. Create must come first: it sets the column count that AppendRecords checks
// its records against.
class SqliteStore final : public Export::PointDataStore {
 public:
  bool Create(const std::string& path, const std::string& table, const std::vector<Column>& columns,
              std::string& err) override {
    std::vector<Database::Column> cols;
    cols.reserve(columns.size());
    for (const Column& c : columns) cols.push_back({std::string(c.Name), c.Memo, c.Size});
    columns_ = columns.size();
    // The table is only attempted once the file was created; err then tells of the step that
    // failed.
    return db_.Create(path, err) && db_.CreateTable(table, cols, err);
  }

  bool Append(std::span<const Export::DbCell* const> cells, std::string& err) override {
    return db_.Append(Values(cells), err);
  }

  bool AppendRecords(std::span<const Export::DbCell* const> cells, std::size_t columns, std::string& err) override {
    if (columns != columns_) {
      err = "records of " + std::to_string(columns) + " values for " + std::to_string(columns_) + " columns";
      return false;
    }
    return db_.AppendRecords(Values(cells), err);
  }

  bool Close(std::string& err) override { return db_.Close(err); }

 private:
  std::span<const Database::Value> Values(std::span<const Export::DbCell* const> cells) {
    // The buffer is reused from call to call, so the returned span holds only until the next call.
    values_.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) values_[i] = {cells[i]->Null, cells[i]->Text};
    return values_;
  }

  Database db_;
  std::size_t columns_ = 0;
  std::vector<Database::Value> values_;
};

}  // namespace

Export::PointDataStoreMaker SqlitePointDataStore() {
  // Each call of the maker gives a new store with its own database and buffer.
  return [] { return std::make_unique<SqliteStore>(); };
}

}  // namespace ExportUi
