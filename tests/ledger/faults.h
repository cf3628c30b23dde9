#pragma once
// Failures injected into a command while it runs: one table's write refused by a trigger
// that SIGNALs, or the app's connection killed from the checker's.
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "commands/app_state.h"
#include "db/database.h"
#include "util/result.h"

namespace korvel::ledger {

// A trigger refusing one kind of write to one table, there from arm() until disarm().
class RefusedWrite {
 public:
  RefusedWrite(std::string table, std::string event) : table_(std::move(table)), event_(std::move(event)) {}
  Result<void> arm(db::Database& checker);
  Result<void> disarm(db::Database& checker);
  std::string describe() const { return event_ + " on " + table_ + " refused"; }
  // Whether the trigger fired since it was armed: it notes each firing in a table that a
  // rollback does not undo, so a command that answered success over a refused write shows.
  Result<bool> fired(db::Database& checker);

 private:
  std::string table_;
  std::string event_;
};

// One write refused at random among those `command` may make: its own tables' and the
// journal's and balances'.
RefusedWrite random_refusal(std::mt19937_64& rng, std::string_view command);

// Kills the app's connection after a delay, from a thread of its own, while a command runs.
class KilledConnection {
 public:
  // Learns the app connection's id; the kill is sent `delay` after start().
  static Result<KilledConnection> aim(commands::AppState& app, std::chrono::microseconds delay);
  void start(db::Database& checker);
  // Waits for the kill to have been sent (or failed, when the connection had gone).
  void finish();
  std::string describe() const { return "connection killed after " + std::to_string(delay_.count()) + " us"; }

 private:
  KilledConnection(std::int64_t id, std::chrono::microseconds delay) : id_(id), delay_(delay) {}
  // Moves only before start(): the thread holds on to this object.
  std::int64_t id_;
  std::chrono::microseconds delay_;
  std::optional<std::thread> thread_;
};

}  // namespace korvel::ledger
