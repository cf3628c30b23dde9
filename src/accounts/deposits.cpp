/*
 * Records a deposit or withdrawal as one transaction that writes an account transaction row,
 * adjusts balances and posts a two-line journal entry. Both public functions fill a move and hand
 * it, with a constant describing the direction, to one shared routine. That routine locks the
 * account and its counter account first, settles a withdrawal against the locked balance, and only
 * then writes. An early return on failure skips the commit, so the pieces are stored together or
 * not at all.
 */
#include "accounts/deposits.h"

#include <string_view>
#include <utility>
#include <vector>

#include "accounts/balances.h"
#include "accounts/counter_accounts.h"
#include "accounts/journal_posting.h"
#include "db/record_row.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "store/one_row.h"

namespace korvel::accounts {
namespace {

using records::AccountTransaction;
using records::JournalEntryLineRow;

// One requested movement. `amount` is in `currency`, and `amount * rate` is the total compared
// with the account's computed balance. For a full withdrawal the given amount is only a
// placeholder until the balance is known.
struct MoneyMove {
  std::int64_t account_id = 0;
  double amount = 0;
  std::string currency;
  double rate = 1;
  std::string date;
  bool is_full = false;
  std::optional<std::string> notes;
};

// What differs between the two directions.
struct Direction {
  TransactionType type;
  // Finds the other side of the entry; when it matches no account, the move is still recorded but
  // no entry is posted.
  std::string_view counter_sql;
  std::string_view reference_type;
  std::string_view insert_failure;
};

constexpr Direction kDeposit{TransactionType::deposit, kCashOrBankAccountSql, "account_deposit",
                             "Failed to insert deposit transaction: "};
constexpr Direction kWithdraw{TransactionType::withdraw, kExpenseAccountSql, "account_withdraw",
                              "Failed to insert withdrawal transaction: "};

// The checks that refuse a withdrawal before anything is written, on the locked
// account; settles the amount (a retried transaction settles it afresh).
Result<void> settle_withdrawal(db::Database& db, MoneyMove& move) {
  // Must run after the account is locked, or another till could change the balance between this
  // check and the write.
  KORVEL_TRY(double balance, compute_account_balance(db, move.account_id));
  if (move.is_full) {
    if (balance <= 0) return fail("Account has no balance to withdraw");
    // The balance replaces whatever amount the caller gave, then still has to pass the check
    // below: a balance of 100 at rate 1 totals 100 and passes, at rate 1.5 it totals 150 and is
    // refused.
    move.amount = balance;
  } else if (move.amount <= 0) {
    return fail("Withdrawal amount must be greater than 0");
  }
  // A whole-balance withdrawal at a rate above 1 would take more than there is.
  if (move.amount * move.rate > balance) return fail("Insufficient balance for withdrawal");
  return {};
}

// The entry's two lines: the money goes from the credited account to the debited one.
std::vector<JournalEntryLineRow> entry_lines(const Direction& direction, const MoneyMove& move,
                                             std::int64_t currency_id, std::int64_t counter) {
  // A deposit of 50 into account 7 with counter 3 debits 7 and credits 3; a withdrawal of 50
  // debits 3 and credits 7. Both lines carry the same amount, currency and rate, so the entry
  // balances.
  const bool deposit = direction.type == TransactionType::deposit;
  const std::int64_t debited = deposit ? move.account_id : counter;
  const std::int64_t credited = deposit ? counter : move.account_id;
  return {{debited, currency_id, move.amount, 0, move.rate, move.notes},
          {credited, currency_id, 0, move.amount, move.rate, move.notes}};
}

// `move` is a copy of its own because settling a withdrawal rewrites its amount. The body may run
// more than once, so it reads the strings in `move` without moving them out.
Result<AccountTransaction> record_move(db::Database& db, const Direction& direction, MoneyMove move) {
  return db.in_transaction(direction.insert_failure, [&](db::Transaction& scope) -> Result<AccountTransaction> {
    // Both accounts before any check or write: a withdrawal's balance is then the one
    // the last till to hold them left.
    KORVEL_TRY(const auto counters, lock_with_counters(db, {move.account_id}, {direction.counter_sql}));
    // One query was passed, so the answer has exactly one slot and `front()` is valid; the slot
    // itself is empty when no account is of that kind.
    const std::optional<std::int64_t> counter = counters.front();
    // Has to come before the total, the row and the lines are built, since they all use the
    // settled amount. A deposit was checked by its caller and needs no balance.
    if (direction.type == TransactionType::withdraw) KORVEL_CHECK(settle_withdrawal(db, move));
    KORVEL_TRY_PREFIX(auto currency_id, find_currency_id(db, move.currency), "Failed to get currency ID: ");
    if (!currency_id) return fail("Currency not found");

    // Only the row stores the converted total; the balance change and the journal lines keep the
    // unconverted amount. For 40 at rate 1.5 the total is 60, while the lines carry 40 and the
    // rate.
    const double total = move.amount * move.rate;
    if (auto inserted = insert_account_transaction(db, {move.account_id, direction.type, move.amount, move.currency,
                                                        move.rate, total, move.date, move.is_full, move.notes});
        !inserted)
      return fail(std::string(direction.insert_failure) + inserted.error());
    // Taken before the journal entry is posted, because the inserts made there would replace the
    // last id.
    KORVEL_TRY(const std::int64_t transaction_id,
               store::last_insert_id(db, "Failed to fetch transaction: ", "Failed to retrieve created transaction"));

    // The account's own journal line moves its balance; only without one (no counter
    // account, or the account is its own counter and the lines cancel) is it moved here.
    if (!counter || *counter == move.account_id) {
      // Signed and in the named currency: a withdrawal of 40 gives -40, whatever the rate.
      const double delta = direction.type == TransactionType::deposit ? move.amount : -move.amount;
      if (auto moved = move_account_currency_balance(db, move.account_id, *currency_id, delta); !moved)
        return fail(std::move(moved.error()));
    }
    if (auto refreshed = refresh_stored_balance(db, move.account_id); !refreshed)
      return fail(std::move(refreshed.error()));
    // When the account is its own counter the entry is still posted, with both lines on that
    // account.
    if (counter) {
      const auto lines = entry_lines(direction, move, *currency_id, *counter);
      KORVEL_TRY(auto entry_id, post_journal_entry(db, move.date, move.notes, std::string(direction.reference_type),
                                                   std::nullopt, lines));
      (void)entry_id;
    }

    // Read inside the transaction, so a row that cannot be read back stops the commit, and the
    // caller never gets an error for a move that was stored.
    KORVEL_TRY(AccountTransaction created,
               store::read_one(db,
                               "SELECT id, account_id, transaction_type, amount, currency, rate, total, "
                               "transaction_date, is_full, notes, created_at, updated_at FROM account_transactions "
                               "WHERE id = ?",
                               db::params(transaction_id), db::as_record<AccountTransaction>(),
                               "Failed to fetch transaction: ", "Failed to retrieve created transaction"));
    if (auto committed = scope.commit(); !committed)
      return fail(std::string(direction.insert_failure) + committed.error());
    return created;
  });
}

}  // namespace

Result<AccountTransaction> deposit_account(db::DbState& state, std::int64_t account_id, double amount,
                                           std::string currency, double rate, std::string transaction_date,
                                           bool is_full, std::optional<std::string> notes) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<AccountTransaction> {
    // These checks need no balance, so they refuse a bad deposit before any lock is taken.
    if (is_full) return fail("Full deposit is not supported");
    if (amount <= 0) return fail("Deposit amount must be greater than 0");
    return record_move(
        db, kDeposit,
        {account_id, amount, std::move(currency), rate, std::move(transaction_date), false, std::move(notes)});
  });
}

Result<AccountTransaction> withdraw_account(db::DbState& state, std::int64_t account_id, double amount,
                                            std::string currency, double rate, std::string transaction_date,
                                            bool is_full, std::optional<std::string> notes) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<AccountTransaction> {
    // The amount is not checked here: it is ignored for a full withdrawal, and the other checks
    // depend on the balance read under the lock.
    return record_move(
        db, kWithdraw,
        {account_id, amount, std::move(currency), rate, std::move(transaction_date), is_full, std::move(notes)});
  });
}

}  // namespace korvel::accounts
