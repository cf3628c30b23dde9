/*
 * Answers questions about one account's money, each inside with_open_database, which hands the
 * lambda the open database. Balances come from the helpers in accounts/balances.h, and the lists
 * from plain selects. Reconciliation takes two separately kept records of the same money, the
 * per-currency balance row and the journal lines, and reports the gap between them. It corrects
 * neither side, and no statement here writes a row.
 */
#include "accounts/account_balances.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "accounts/balances.h"
#include "db/record_row.h"
#include "store/locked_database.h"

namespace korvel::accounts {
namespace {

using store::with_open_database;

// A journal line sum of one account and currency ("debit_amount" or "credit_amount").
Result<double> journal_sum(db::Database& db, std::string_view column, std::int64_t account_id, std::int64_t currency_id,
                           std::string_view prefix) {
  // A column name can't be bound as a parameter, so it is spliced into the SQL text; keep passing
  // literals from this file, never input. COALESCE turns the NULL that SUM gives over no lines
  // into 0.
  const std::string sql = "SELECT COALESCE(SUM(" + std::string(column) +
                          "), 0) FROM journal_entry_lines WHERE account_id = ? AND currency_id = ?";
  KORVEL_TRY_PREFIX(auto rows, db.query(sql, db::params(account_id, currency_id), db::single<double>()), prefix);
  return rows.empty() ? 0.0 : rows.front();
}

}  // namespace

Result<double> get_account_balance(db::DbState& state, std::int64_t account_id) {
  return with_open_database(state, [&](db::Database& db) { return compute_account_balance(db, account_id); });
}

Result<std::vector<records::AccountTransaction>> get_account_transactions(db::DbState& state, std::int64_t account_id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::vector<records::AccountTransaction>> {
    KORVEL_TRY_PREFIX(auto rows,
                      db.query("SELECT id, account_id, transaction_type, amount, currency, rate, total, "
                               "transaction_date, is_full, notes, created_at, updated_at FROM account_transactions "
                               "WHERE account_id = ? ORDER BY transaction_date DESC, created_at DESC",
                               db::params(account_id), db::as_record<records::AccountTransaction>()),
                      "Failed to fetch transactions: ");
    return rows;
  });
}

Result<std::vector<records::AccountCurrencyBalance>> get_all_account_balances(db::DbState& state,
                                                                              std::int64_t account_id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::vector<records::AccountCurrencyBalance>> {
    // No ORDER BY, so a caller must not rely on the order of the currencies.
    KORVEL_TRY_PREFIX(auto rows,
                      db.query("SELECT id, account_id, currency_id, balance, updated_at FROM "
                               "account_currency_balances WHERE account_id = ?",
                               db::params(account_id), db::as_record<records::AccountCurrencyBalance>()),
                      "Failed to fetch account balances: ");
    return rows;
  });
}

Result<double> get_account_balance_by_currency(db::DbState& state, std::int64_t account_id, std::int64_t currency_id) {
  // This goes through the same FOR UPDATE read that the balance writers use, so it waits while
  // another transaction holds the row.
  return with_open_database(
      state, [&](db::Database& db) { return get_account_currency_balance(db, account_id, currency_id); });
}

Result<records::BalanceReconciliation> reconcile_account_balance(db::DbState& state, std::int64_t account_id,
                                                                 std::int64_t currency_id) {
  return with_open_database(state, [&](db::Database& db) -> Result<records::BalanceReconciliation> {
    records::BalanceReconciliation out;
    out.account_id = account_id;
    out.currency_id = currency_id;
    // An account with neither a balance row nor journal lines in this currency gets 0 for all
    // three figures and so counts as balanced.
    KORVEL_TRY(out.account_balance, get_account_currency_balance(db, account_id, currency_id));
    KORVEL_TRY(out.journal_debits,
               journal_sum(db, "debit_amount", account_id, currency_id, "Failed to calculate journal debits: "));
    KORVEL_TRY(out.journal_credits,
               journal_sum(db, "credit_amount", account_id, currency_id, "Failed to calculate journal credits: "));
    // Debits raise the balance and credits lower it: debits 500 and credits 120 give 380. A stored
    // balance of 400 then leaves a difference of 20, positive because the balance row holds more
    // than the journal explains.
    out.journal_balance = out.journal_debits - out.journal_credits;
    out.difference = out.account_balance - out.journal_balance;
    // The sums are doubles, so an exact comparison would report rounding noise: a difference of
    // 0.004 passes, 0.02 in either direction does not.
    out.is_balanced = std::abs(out.difference) < 0.01;
    return out;
  });
}

}  // namespace korvel::accounts
