#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "db/database.h"
#include "util/result.h"

namespace korvel::store {

inline constexpr std::string_view kNoDatabaseText = "No database is currently open";

// Runs `body` with the open database while holding the shared state's lock for the whole
// run: "Lock error: ..." when an earlier holder failed inside, "No database is currently
// open" when the state is empty; neither runs a statement. A connection whose server went
// away is made again before `body` runs; when that fails, `body` still runs and its first
// statement fails with the client's text, which the command words as any failure of its
// own ("Database error: ...", "Failed to fetch sale: ...").
template <class F>
auto with_open_database(db::DbState& state, F&& body) -> std::invoke_result_t<F&, db::Database&> {
  auto guard = state.lock();
  if (!guard) return fail(std::move(guard.error()));
  auto& slot = **guard;
  if (!slot) return fail(std::string(kNoDatabaseText));
  // A server that went away since the last command is connected to again first.
  (void)slot->refresh();
  return body(*slot);
}

}  // namespace korvel::store
