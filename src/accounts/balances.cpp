/*
 * Computes, reads and writes the balances that the account and money writes share. The computed
 * balance is rebuilt from the initial balance and the transaction rows, then copied into accounts
 * by refresh_stored_balance. The per-currency balance is a running figure instead, read under a
 * lock, moved by a delta and written back. The two are updated independently, and inserting a
 * transaction row touches neither, so a writer calls each step it needs within its own
 * transaction.
 */
#include "accounts/balances.h"

#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

namespace korvel::accounts {
namespace {

// The first row's double of a one-column query, 0 when it yields no row.
Result<double> first_double(db::Database& db, std::string_view sql, db::Params params, std::string_view prefix) {
  // Zero rows and a failed query stay distinct: the first gives 0, the second an error starting
  // with `prefix`.
  KORVEL_TRY_PREFIX(auto rows, db.query(sql, std::move(params), db::single<double>()), prefix);
  return rows.empty() ? 0.0 : rows.front();
}

}  // namespace

Result<double> compute_account_balance(db::Database& db, std::int64_t account_id) {
  KORVEL_TRY(double initial, first_double(db, "SELECT initial_balance FROM accounts WHERE id = ?",
                                          db::params(account_id), "Failed to fetch initial balance: "));
  KORVEL_TRY(double deposits,
             first_double(db,
                          "SELECT COALESCE(SUM(total), 0) FROM account_transactions WHERE account_id = ? AND "
                          "transaction_type = 'deposit'",
                          db::params(account_id), "Failed to calculate deposits: "));
  KORVEL_TRY(double withdrawals,
             first_double(db,
                          "SELECT COALESCE(SUM(total), 0) FROM account_transactions WHERE account_id = ? AND "
                          "transaction_type = 'withdraw'",
                          db::params(account_id), "Failed to calculate withdrawals: "));
  // For example, an initial 1000 with deposit totals of 300 and withdrawal totals of 450 gives
  // 850. The result may be negative; nothing here clamps it.
  return initial + deposits - withdrawals;
}

Result<double> get_account_currency_balance(db::Database& db, std::int64_t account_id, std::int64_t currency_id) {
  // Its callers write the balance back moved: inside their transaction the row stays
  // locked from this read to their commit, and another till's move waits for it instead
  // of being overwritten.
  return first_double(db,
                      "SELECT balance FROM account_currency_balances WHERE account_id = ? AND currency_id = ? "
                      "FOR UPDATE",
                      db::params(account_id, currency_id), "Failed to fetch account balance: ");
}

Result<void> set_account_currency_balance(db::Database& db, std::int64_t account_id, std::int64_t currency_id,
                                          double balance) {
  // The upsert depends on a unique key over account_id and currency_id; without one, each call
  // would add another row. VALUES(balance) is the new figure, so it replaces the old balance and
  // is not added to it.
  KORVEL_TRY_PREFIX(auto changed,
                    db.execute("INSERT INTO account_currency_balances (account_id, currency_id, balance, updated_at) "
                               "VALUES (?, ?, ?, CURRENT_TIMESTAMP) ON DUPLICATE KEY UPDATE "
                               "balance = VALUES(balance), updated_at = CURRENT_TIMESTAMP",
                               db::params(account_id, currency_id, balance)),
                    "Failed to update account currency balance: ");
  (void)changed;
  return {};
}

Result<void> move_account_currency_balance(db::Database& db, std::int64_t account_id, std::int64_t currency_id,
                                           double delta) {
  // The delta is signed: a balance of 200 moved by -50 becomes 150. A missing row counts as 0, so
  // a first move of -50 stores -50; a caller that must refuse an overdraft checks before calling.
  KORVEL_TRY(double old_balance, get_account_currency_balance(db, account_id, currency_id));
  return set_account_currency_balance(db, account_id, currency_id, old_balance + delta);
}

Result<void> refresh_stored_balance(db::Database& db, std::int64_t account_id) {
  // The old current_balance plays no part, so repeating the call gives the same figure. Call it
  // after the transaction rows are written, or they are left out of the sum.
  KORVEL_TRY(double balance, compute_account_balance(db, account_id));
  KORVEL_TRY_PREFIX(auto changed,
                    db.execute("UPDATE accounts SET current_balance = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                               db::params(balance, account_id)),
                    "Failed to update account balance: ");
  (void)changed;
  return {};
}

std::string_view transaction_type_name(TransactionType type) {
  // These spellings must match the literals in compute_account_balance's queries; a row stored
  // under another word would count in neither sum.
  return type == TransactionType::deposit ? "deposit" : "withdraw";
}

Result<void> insert_account_transaction(db::Database& db, const NewAccountTransaction& row) {
  // `total` is stored as the caller gives it, not derived from amount and rate, and it is the
  // column the computed balance sums.
  KORVEL_TRY(auto inserted,
             db.execute("INSERT INTO account_transactions (account_id, transaction_type, amount, currency, rate, "
                        "total, transaction_date, is_full, notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        db::params(row.account_id, transaction_type_name(row.type), row.amount, row.currency, row.rate,
                                   row.total, row.transaction_date, row.is_full, row.notes)));
  (void)inserted;
  return {};
}

Result<std::optional<std::int64_t>> find_currency_id(db::Database& db, std::string_view name) {
  KORVEL_TRY(auto ids, db.query("SELECT id FROM currencies WHERE name = ? LIMIT 1 LOCK IN SHARE MODE", db::params(name),
                                db::single<std::int64_t>()));
  // An unknown name is a success holding no value, so callers must test the optional as well as
  // the result.
  if (ids.empty()) return std::optional<std::int64_t>{};
  return ids.front();
}

std::string balance_figure(double value) {
  // Fixed notation with no precision is the shortest text that reads back the same.
  char buffer[400];
  // The buffer fits every finite double: the largest needs 309 digits, and the tiniest fractions
  // under 330 characters. to_chars writes no terminating zero, so the text's length comes from
  // `end`.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc{}) return "0";
  return std::string(buffer, end);
}

// Only words the refusal; comparing the two figures is the caller's part.
std::string insufficient_balance_text(double available, double required) {
  return "Insufficient balance in account. Available: " + balance_figure(available) +
         ", Required: " + balance_figure(required);
}

}  // namespace korvel::accounts
