#pragma once
// The deadlocks the server broke, as the race tests count them: other suites share the
// server, so a deadlock counts for a test only when the server tells it named the test's
// own database.
#include <cstdint>
#include <string>

#include "db/database.h"

namespace korvel::ledger {

// How many deadlocks the server has broken since it started; -1 when it cannot tell.
std::int64_t deadlocks_so_far(db::Database& db);

// Whether the server broke a deadlock between transactions on `database` since it had
// counted `before`: the count grew, and the last deadlock it tells of names `database`.
bool deadlocked_here(db::Database& db, std::int64_t before, const std::string& database);

}  // namespace korvel::ledger
