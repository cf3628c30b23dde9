/*
 * Compares the server-wide deadlock counter with an earlier reading and, when it has changed,
 * searches the InnoDB status text for the database's name in backquotes.
 */
#include "ledger/deadlocks.h"

#include <string>
#include <tuple>

namespace korvel::ledger {

std::int64_t deadlocks_so_far(db::Database& db) {
  auto rows = db.query(
      "SELECT CAST(VARIABLE_VALUE AS SIGNED) FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = "
      "'INNODB_DEADLOCKS'",
      {}, db::single<std::int64_t>());
  return rows && !rows->empty() ? rows->front() : -1;
}

bool deadlocked_here(db::Database& db, std::int64_t before, const std::string& database) {
  if (deadlocks_so_far(db) == before) return false;
  auto status = db.query("SHOW ENGINE INNODB STATUS", {}, db::tuple_of<std::string, std::string, std::string>());
  // Without a readable report the changed counter alone decides, so the deadlock is put down to
  // this database.
  if (!status || status->empty()) return true;
  const std::string& text = std::get<2>(status->front());
  const auto from = text.find("LATEST DETECTED DEADLOCK");
  if (from == std::string::npos) return true;
  return text.find("`" + database + "`", from) != std::string::npos;
}

}  // namespace korvel::ledger
