#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

#include "db/database.h"
#include "util/result.h"

namespace korvel::accounts {

// Locks the accounts' rows until the transaction ends, in the one order every money
// write uses: by id, before the write inserts any row that refers to them (such an
// insert takes a shared lock that the balance update would then have to upgrade, and
// two tills doing so deadlock). None given, nothing locked. Failure
// "Failed to fetch account: " + cause.
//
// The one order of a write's locks: first the row that owns what an edit or delete
// gives back (the journal entry, the sale, the purchase, then the payment or expense),
// then the accounts by id, then the batches by id and the per-currency balances (a
// balance only ever under its account's lock), then the rest. The owner comes first
// because which accounts an edit moves is known only from the rows it owns.
Result<void> lock_accounts(db::Database& db, std::span<const std::optional<std::int64_t>> ids);
Result<void> lock_accounts(db::Database& db, std::initializer_list<std::optional<std::int64_t>> ids);

}  // namespace korvel::accounts
