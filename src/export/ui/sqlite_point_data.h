#pragma once
// The export's database engine: Export::PointDataStore over the platform's
// SQLite database file.
#include "export/point_data_store.h"

namespace ExportUi {
// Makes a store that writes an SQLite file.
Export::PointDataStoreMaker SqlitePointDataStore();
}  // namespace ExportUi
