#pragma once
// The random operations of a run: command calls as the interface makes them, over the
// rows that exist at the time, with amounts that include zero, cents, and values above
// the balance or the stock.
#include <random>
#include <string>
#include <vector>

#include "db/database.h"
#include "util/result.h"

namespace korvel::ledger {

struct Operation {
  std::string command;
  std::string args;  // JSON text
};

// One operation drawn by `rng` over what the database holds now (read on `checker`).
Result<Operation> next_operation(std::mt19937_64& rng, db::Database& checker);

// The commands the draw picks from: those of its mix that the command table binds.
std::vector<std::string> drawn_commands();

}  // namespace korvel::ledger
