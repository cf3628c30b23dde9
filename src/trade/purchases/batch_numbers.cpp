/*
 * Prints purchase batch numbers and finds the next one in the series from those stored.
 */
#include "trade/purchases/batch_numbers.h"

#include <cstdio>

namespace korvel::trade {

std::string format_batch_number(std::int64_t number) {
  char digits[32];
  // 42 gives "BATCH-000042"; 1234567 keeps its seven digits.
  const int n = std::snprintf(digits, sizeof digits, "%06lld", static_cast<long long>(number));
  return "BATCH-" + std::string(digits, static_cast<std::size_t>(n));
}

// SUBSTRING from position 7 skips "BATCH-", and the cast compares numbers, so 1000000 ranks above
// 999999, which it would not as text.
Result<std::int64_t> next_batch_sequence(db::Database& db) {
  KORVEL_TRY(auto next, db.query("SELECT COALESCE(MAX(CAST(SUBSTRING(batch_number, 7) AS SIGNED)), 0) + 1 "
                                 "FROM purchases WHERE batch_number LIKE 'BATCH-%'",
                                 {}, db::single<std::int64_t>()));
  return next.empty() ? 1 : next.front();
}

}  // namespace korvel::trade
