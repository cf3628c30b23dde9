#pragma once

#include "util/result.h"

namespace korvel::db {
class Database;
}

namespace korvel::startup {

// Brings the open database up to the full schema: creates whichever of the
// application's tables are missing and seeds the tables it created. Cheap when
// every table is there (one query). Runs on the given connection only.
Result<void> init_schema(db::Database& db);

}  // namespace korvel::startup
