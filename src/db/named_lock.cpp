/*
 * Takes a server lock with one query and frees it with another from the destructor. MySQL ties the
 * lock to the session, so both go through the same Database, which must outlive this object.
 */
#include "db/named_lock.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace korvel::db {

Result<NamedLock> NamedLock::take(Database& db, std::string_view name, int timeout_seconds) {
  KORVEL_TRY(auto got, db.query("SELECT GET_LOCK(?, ?)", params(name, std::int64_t{timeout_seconds}),
                                single<std::optional<std::int64_t>>()));
  // GET_LOCK answers 1 when taken, 0 on time-out and NULL on an error.
  if (got.empty() || !got.front()) return fail("could not take the lock " + std::string(name));
  if (*got.front() != 1) return fail("another writer held the lock " + std::string(name) + " too long");
  return NamedLock(db, std::string(name));
}

// Clearing the source's pointer keeps its destructor from releasing the lock.
NamedLock::NamedLock(NamedLock&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), name_(std::move(other.name_)) {}

NamedLock::~NamedLock() {
  if (db_ == nullptr) return;
  // A lost connection frees the lock on the server by itself.
  (void)db_->query("SELECT RELEASE_LOCK(?)", params(name_), single<std::optional<std::int64_t>>());
}

}  // namespace korvel::db
