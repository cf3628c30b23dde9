#pragma once

#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace korvel::store {

// The one lock on the whole chart of accounts, held to the end of the open scope. Every
// write of a category (create, move, delete, the standard chart's fill) takes it before it
// reads the tree, so the loop check, a level read from a parent and a count of children
// each see a tree that no other till is changing, and a till's write stands before the
// next till reads.
//
// A named lock rather than row locks: a move reads rows that only the read itself names
// (the new parent's ancestors, the whole branch below), so no set of rows can be locked
// before them. The server finds no deadlock through a named lock, so it is the first lock
// of the scope, before any row lock. A wait that runs out is run again by the scope;
// failure `failed` and the cause.
Result<void> lock_category_tree(db::Database& db, std::string_view failed);

// The lock's name on the server, which every till shares.
inline constexpr std::string_view kCategoryTreeLock = "korvel_coa_tree";

}  // namespace korvel::store
