#pragma once

// Internal to the database layer: one open Connector/C connection and its
// statement cache.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <mysql.h>

#include "db/connect_options.h"
#include "db/statement.h"
#include "util/result.h"

namespace korvel::db {

class Connection {
 public:
  // Connects with the options (charset utf8mb4, every other option at the client's default).
  static Result<Connection> connect(const ConnectOptions& opts);

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  // Releases the cached statements and sends the quit command.
  ~Connection();

  // The prepared statement for this text: from the cache, or prepared now on the server.
  Result<Statement*> prepare(std::string_view sql);
  // Forgets a cached statement after a failure that may have left it unusable.
  void discard(Statement* statement);

  // A plain text statement whose result is discarded.
  Result<void> run_text(std::string_view sql);

  MYSQL* handle() { return mysql_; }

  // Whether a transaction scope is open on this connection. A second
  // START TRANSACTION would silently commit the first, so begin() checks it.
  bool in_scope() const { return in_scope_; }
  void set_in_scope(bool open) { in_scope_ = open; }

  // The number of the last failure noted since clear_failure(), 0 when none.
  unsigned int last_failure() const { return last_failure_; }
  void clear_failure() { last_failure_ = 0; }
  // Keeps a failure's number; one that lost the server marks the connection broken.
  void note_failure(unsigned int number);
  // Whether the server went away under this connection: it is of no further use.
  bool broken() const { return broken_; }
  // Whether the server still answers on this connection.
  bool answers();

  // Server-wide locks taken for the open scope, freed when it ends.
  bool holds_scope_lock(std::string_view name) const;
  void add_scope_lock(std::string name) { scope_locks_.push_back(std::move(name)); }
  void release_scope_locks();

 private:
  explicit Connection(MYSQL* mysql) : mysql_(mysql) {}
  void release();

  // Prepared statements by SQL text, most recently used first.
  static constexpr std::size_t kCacheCapacity = 256;
  struct Entry {
    std::string sql;
    std::unique_ptr<Statement> statement;
  };
  MYSQL* mysql_ = nullptr;
  bool in_scope_ = false;
  bool broken_ = false;
  unsigned int last_failure_ = 0;
  std::vector<std::string> scope_locks_;
  std::list<Entry> lru_;
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

// The client's error text for the last failure on a connection or statement:
// the kind of failure, then its description; server errors as
// "ERROR {number} ({sqlstate}): {message}".
std::string client_error(unsigned int number, std::string_view sqlstate, std::string_view message);
std::string connection_error(MYSQL* mysql);

// Whether a failure number means the server ended the transaction over a lock
// conflict (deadlock, lock wait time-out): the whole transaction may be run again.
bool is_lock_conflict(unsigned int number);
// The server's number for a lock wait that ran out; also noted for a lock of our own
// (a named lock, a lock out of order) that the transaction must not wait for.
inline constexpr unsigned int kLockWaitTimeout = 1205;
// Whether a failure number means the connection to the server is gone.
bool is_connection_lost(unsigned int number);

}  // namespace korvel::db
