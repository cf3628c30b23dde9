#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace korvel::trade {

// The named lock that keeps two programs from issuing the same batch number:
// held from reading the next number until the new purchase commits or rolls back.
inline constexpr std::string_view kBatchNumberLock = "korvel_purchase_batch_number";

// "BATCH-" and the number, zero-padded to at least six digits.
std::string format_batch_number(std::int64_t number);

// The largest number among the "BATCH-" numbers stored, plus one (1 for none);
// a failure carries the database's text.
Result<std::int64_t> next_batch_sequence(db::Database& db);

}  // namespace korvel::trade
