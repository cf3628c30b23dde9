#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/purchase.h"
#include "util/result.h"

namespace korvel::trade {

// What a purchase payment takes out of its account: the account, the payment's
// currency found by name, and the balance in it before the payment.
struct Withdrawal {
  std::int64_t account_id = 0;
  std::int64_t currency_id = 0;
  double balance_before = 0;
};

// Holds the account's row until the transaction ends, so that two tills paying from
// one account take turns: the balance read after it is the last committed one, as
// long as the transaction read nothing before without a lock. No account: nothing.
Result<void> lock_account(db::Database& db, std::optional<std::int64_t> account_id);

// The withdrawal a payment of `amount` in `currency` makes from `account_id`:
// none without an account or for a currency no row names; refused with the
// insufficient-balance text when the amount exceeds the balance. Writes nothing.
Result<std::optional<Withdrawal>> plan_withdrawal(db::Database& db, std::optional<std::int64_t> account_id,
                                                  double amount, const std::string& currency);

// Writes the planned withdrawal for `payment`: the account transaction, the lower
// per-currency balance and the recomputed current balance.
Result<void> write_withdrawal(db::Database& db, const Withdrawal& withdrawal, const records::PurchasePayment& payment);

// Undoes what creating `payment` withdrew: its account transaction removed, the
// amount back in the per-currency balance, the current balance recomputed. A
// payment that withdrew nothing (no account, unknown currency) changes nothing.
Result<void> reverse_withdrawal(db::Database& db, const records::PurchasePayment& payment);

}  // namespace korvel::trade
