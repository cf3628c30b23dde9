#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace korvel::accounts {

// The one lock on the whole chart, held to the end of the open scope. Every write of a
// category (create, move, delete) takes it before it reads the tree, so the loop check,
// a level read from a parent and a count of children each see a tree that no other till
// is changing, and a till's write stands before the next till reads.
//
// A named lock rather than row locks: a move reads rows that only the read itself names
// (the new parent's ancestors, the whole branch below), so no set of rows can be locked
// before them. The server finds no deadlock through a named lock, so it is the first lock
// of the scope, before any row lock. A wait that runs out is run again by the scope;
// failure `failed` and the cause.
Result<void> lock_category_tree(db::Database& db, std::string_view failed);

// Locks the category's row in share mode to the end of the scope: a write that makes an
// account name it and a delete of it (which locks the row before it counts the accounts)
// then wait for each other, and each sees what the other left. None given, nothing locked.
// Failure `failed` and the cause.
Result<void> share_category(db::Database& db, std::optional<std::int64_t> id, std::string_view failed);

}  // namespace korvel::accounts
