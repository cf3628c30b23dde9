#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

// An account's money, held three ways: the stored `current_balance`, the computed
// balance (initial balance plus deposit totals minus withdrawal totals, in base
// currency) and one running balance per currency. These routines run on the
// caller's open database inside the caller's transaction scope; none opens one.
namespace korvel::accounts {

// initial_balance + Σ deposit totals − Σ withdraw totals; a missing account is 0.
// Failures: "Failed to fetch initial balance: ", "Failed to calculate deposits: ",
// "Failed to calculate withdrawals: " and the cause.
Result<double> compute_account_balance(db::Database& db, std::int64_t account_id);

// The per-currency balance, 0 when never written. Failure "Failed to fetch account balance: " + cause.
Result<double> get_account_currency_balance(db::Database& db, std::int64_t account_id, std::int64_t currency_id);

// Sets (upserts) the per-currency balance. Failure "Failed to update account currency balance: " + cause.
Result<void> set_account_currency_balance(db::Database& db, std::int64_t account_id, std::int64_t currency_id,
                                          double balance);

// Reads the per-currency balance, adds `delta` and writes the sum back, with the two texts above.
Result<void> move_account_currency_balance(db::Database& db, std::int64_t account_id, std::int64_t currency_id,
                                           double delta);

// Overwrites `current_balance` with the computed balance (and touches `updated_at`). Failures: those of
// compute_account_balance, then "Failed to update account balance: " + cause.
Result<void> refresh_stored_balance(db::Database& db, std::int64_t account_id);

enum class TransactionType { deposit, withdraw };
std::string_view transaction_type_name(TransactionType type);

// One account_transactions row as its writers fill it; `currency` is the currency's NAME.
struct NewAccountTransaction {
  std::int64_t account_id = 0;
  TransactionType type = TransactionType::deposit;
  double amount = 0;
  std::string currency;
  double rate = 1;
  double total = 0;
  std::string transaction_date;
  bool is_full = false;
  std::optional<std::string> notes;
};

// Inserts the row. The failure is the database's own text: each writer puts its own
// words in front ("Failed to create account transaction: ", "Failed to insert
// withdrawal transaction: ", ...).
Result<void> insert_account_transaction(db::Database& db, const NewAccountTransaction& row);

// The id of the currency with this name ("SELECT id FROM currencies WHERE name = ? LIMIT 1"),
// none when no currency has it. The row stays locked in share mode to the end of the
// caller's scope: the balance, line or transaction it is found for is written before a
// delete or rename of the currency, which then meets what refers to it, or after it, when
// the currency is no longer found. Called after the accounts' locks. The failure is the
// database's own text, for the caller's prefix.
Result<std::optional<std::int64_t>> find_currency_id(db::Database& db, std::string_view name);

// A figure of the refusal below: the shortest decimal text that reads back as the same
// double, with no exponent and no fraction for a whole number (100, 150.5, 0.1).
std::string balance_figure(double value);

// "Insufficient balance in account. Available: {available}, Required: {required}".
std::string insufficient_balance_text(double available, double required);

}  // namespace korvel::accounts
