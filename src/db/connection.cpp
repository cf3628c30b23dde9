/*
 * Wraps one MySQL client connection for the database layer, with a cache of prepared statements
 * keyed by their SQL text. Database obtains it from connect(), runs statements through prepare()
 * or run_text(), and passes execution failures to note_failure(); a lost server marks the
 * connection broken, and a later refresh() replaces it. There is no locking here: Database holds
 * its slot's lock around each use.
 */
#include "db/connection.h"

#include <errmsg.h>

#include <utility>

namespace korvel::db {

std::string client_error(unsigned int number, std::string_view sqlstate, std::string_view message) {
  // Numbers outside the client library's two ranges come from the server: 1062 gives "Server
  // error: ERROR 1062 (23000): ...", while 2006 gives "Connection error: ...". is_duplicate_key()
  // searches for that server wording, so the two must change together.
  bool client = (number >= 2000 && number < 3000) || (number >= 5000 && number < 6000);
  if (!client)
    return "Server error: ERROR " + std::to_string(number) + " (" + std::string(sqlstate) +
           "): " + std::string(message);
  switch (number) {
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_IPSOCK_ERROR:
    case CR_UNKNOWN_HOST:
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
      return "Connection error: " + std::string(message);
    case CR_NET_PACKET_TOO_LARGE:
    case CR_MALFORMED_PACKET:
    case CR_COMMANDS_OUT_OF_SYNC:
      return "Packet error: " + std::string(message);
    default:
      return "Client error: " + std::string(message);
  }
}

std::string connection_error(MYSQL* mysql) {
  return client_error(mysql_errno(mysql), mysql_sqlstate(mysql), mysql_error(mysql));
}

bool is_lock_conflict(unsigned int number) {
  constexpr unsigned int kDeadlock = 1213;
  return number == kDeadlock || number == kLockWaitTimeout;
}

bool is_connection_lost(unsigned int number) {
  return number == CR_SERVER_GONE_ERROR || number == CR_SERVER_LOST || number == CR_SERVER_LOST_EXTENDED;
}

void Connection::note_failure(unsigned int number) {
  last_failure_ = number;
  // A later failure replaces last_failure_ but does not unset broken_, and neither does
  // clear_failure().
  if (is_connection_lost(number)) broken_ = true;
}

bool Connection::holds_scope_lock(std::string_view name) const {
  for (const auto& held : scope_locks_)
    if (held == name) return true;
  return false;
}

// Named locks belong to the server session and outlive COMMIT and ROLLBACK, so Transaction calls
// this after either one. A session waiting for the name then finds the outcome already settled.
void Connection::release_scope_locks() {
  for (const auto& name : scope_locks_) {
    // The names are the program's own constants: plain words, nothing to escape.
    (void)run_text("DO RELEASE_LOCK('" + name + "')");
  }
  scope_locks_.clear();
}

bool Connection::answers() {
  if (broken_) return false;
  if (mysql_ping(mysql_) == 0) return true;
  broken_ = true;
  return false;
}

Result<Connection> Connection::connect(const ConnectOptions& opts) {
  // The client library's global set-up is not safe to race; do it once.
  static const int library = mysql_library_init(0, nullptr, nullptr);
  if (library != 0) return fail("Client error: the MySQL client library failed to initialise");
  MYSQL* mysql = mysql_init(nullptr);
  if (mysql == nullptr) return fail("Client error: out of memory");
  // The options name a host and a port: always TCP, even for "localhost".
  unsigned int protocol = MYSQL_PROTOCOL_TCP;
  unsigned int timeout = 10;
  my_bool local_files = 0;
  mysql_optionsv(mysql, MYSQL_OPT_PROTOCOL, &protocol);
  mysql_optionsv(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  // SQL from the interface must not make the client send local files.
  mysql_optionsv(mysql, MYSQL_OPT_LOCAL_INFILE, &local_files);
  // Each statement reads what is committed when it runs: a writer that locked its
  // rows first then reads the figures the last holder of those locks left, not
  // those of a snapshot taken before it waited.
  mysql_optionsv(mysql, MYSQL_INIT_COMMAND, "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
  const char* user = opts.user ? opts.user->c_str() : nullptr;
  const char* password = opts.password ? opts.password->c_str() : nullptr;
  const char* database = opts.database ? opts.database->c_str() : nullptr;
  if (mysql_real_connect(mysql, opts.host.c_str(), user, password, database, opts.port, nullptr,
                         CLIENT_MULTI_RESULTS) == nullptr) {
    // The message lives inside the handle, so it is copied before the handle is closed.
    std::string why = connection_error(mysql);
    mysql_close(mysql);
    return fail(std::move(why));
  }
  return Connection(mysql);
}

// Moving a std::list keeps its nodes in place, so the iterators in index_ and the string views
// that serve as its keys still point at the right entries. The null handle left behind makes the
// other object's release() close nothing.
Connection::Connection(Connection&& other) noexcept
    : mysql_(std::exchange(other.mysql_, nullptr)),
      in_scope_(std::exchange(other.in_scope_, false)),
      broken_(std::exchange(other.broken_, false)),
      last_failure_(std::exchange(other.last_failure_, 0)),
      scope_locks_(std::move(other.scope_locks_)),
      lru_(std::move(other.lru_)),
      index_(std::move(other.index_)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  // Without this check, self-assignment would close the very handle it is about to keep.
  if (this != &other) {
    release();
    mysql_ = std::exchange(other.mysql_, nullptr);
    in_scope_ = std::exchange(other.in_scope_, false);
    broken_ = std::exchange(other.broken_, false);
    last_failure_ = std::exchange(other.last_failure_, 0);
    scope_locks_ = std::move(other.scope_locks_);
    lru_ = std::move(other.lru_);
    index_ = std::move(other.index_);
  }
  return *this;
}

Connection::~Connection() { release(); }

void Connection::release() {
  // The index goes first because its keys view text owned by the list entries.
  index_.clear();
  lru_.clear();  // closes each statement on the server
  if (mysql_ != nullptr) mysql_close(mysql_);
  mysql_ = nullptr;
}

// The cache owns the returned statement; the pointer holds until the entry is evicted or
// discarded.
Result<Statement*> Connection::prepare(std::string_view sql) {
  if (auto hit = index_.find(sql); hit != index_.end()) {
    lru_.splice(lru_.begin(), lru_, hit->second);
    return hit->second->statement.get();
  }
  MYSQL_STMT* stmt = mysql_stmt_init(mysql_);
  if (stmt == nullptr) {
    note_failure(mysql_errno(mysql_));
    return fail(connection_error(mysql_));
  }
  auto statement = std::make_unique<Statement>(stmt);
  if (mysql_stmt_prepare(stmt, sql.data(), sql.size()) != 0) {
    note_failure(statement->error_number());
    return fail(statement->error());
  }
  lru_.push_front(Entry{std::string(sql), std::move(statement)});
  // The key must view the entry's own copy of the text, since the caller's may be gone after the
  // call.
  index_.emplace(lru_.front().sql, lru_.begin());
  // The 257th distinct text evicts the least recently used entry, whose index key is erased while
  // its text still exists.
  if (lru_.size() > kCacheCapacity) {
    index_.erase(lru_.back().sql);
    lru_.pop_back();
  }
  return lru_.front().statement.get();
}

void Connection::discard(Statement* statement) {
  for (auto it = lru_.begin(); it != lru_.end(); ++it) {
    if (it->statement.get() == statement) {
      index_.erase(it->sql);
      lru_.erase(it);
      return;
    }
  }
}

Result<void> Connection::run_text(std::string_view sql) {
  if (mysql_real_query(mysql_, sql.data(), sql.size()) != 0) {
    note_failure(mysql_errno(mysql_));
    return fail(connection_error(mysql_));
  }
  // Each result has to be taken off the connection before the next command can be sent.
  do {
    if (MYSQL_RES* result = mysql_store_result(mysql_)) mysql_free_result(result);
  } while (mysql_next_result(mysql_) == 0);
  return {};
}

}  // namespace korvel::db
