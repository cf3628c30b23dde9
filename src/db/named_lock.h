#pragma once

#include <string>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace korvel::db {

// A server-wide named lock (GET_LOCK) held by this connection until the object
// ends. It serialises writers of other programs on the same database server,
// which the application's own state lock cannot see.
class NamedLock {
 public:
  // Waits up to `timeout_seconds` for the lock; the failure is the server's
  // error or the text of the wait running out.
  static Result<NamedLock> take(Database& db, std::string_view name, int timeout_seconds);

  NamedLock(NamedLock&& other) noexcept;
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;
  NamedLock& operator=(NamedLock&&) = delete;
  ~NamedLock();

 private:
  NamedLock(Database& db, std::string name) : db_(&db), name_(std::move(name)) {}
  Database* db_;
  std::string name_;
};

}  // namespace korvel::db
