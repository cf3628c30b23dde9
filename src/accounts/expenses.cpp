/*
 * Stores expenses and moves the paying account's balance along with them. Creating one runs pay()
 * and then inserts the row; updating runs give_back() on the stored values, pay() on the new ones,
 * then rewrites the row; deleting runs give_back() and then removes it. These three work inside
 * one transaction and commit as their last step, so a step that fails returns before the commit.
 * The withdrawal row carries no expense id: give_back() finds it by the values pay() wrote, so the
 * two functions must change together.
 */
#include "accounts/expenses.h"

#include <array>
#include <string_view>
#include <utility>

#include "accounts/account_locks.h"
#include "accounts/balances.h"
#include "db/record_row.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "store/paged_list.h"

namespace korvel::accounts {
namespace {

using records::Expense;
using store::with_open_database;

// What create and update are sent.
struct ExpenseValues {
  std::int64_t expense_type_id = 0;
  // Without a value no account pays, and pay() returns before it takes a lock.
  std::optional<std::int64_t> account_id;
  // Counted in `currency`; this is the figure the balance moves by, while `total` is only stored.
  double amount = 0;
  std::string currency;  // a currency's name
  double rate = 1;
  double total = 0;
  std::string date;
  std::optional<std::string> bill_no;
  std::optional<std::string> description;
};

// Shared by select_expenses() and the paged list, which both decode into Expense, so a changed
// column has to suit both.
constexpr std::string_view kColumns =
    "id, expense_type_id, account_id, amount, currency, rate, total, date, bill_no, description, created_at, "
    "updated_at";

constexpr std::array<std::string_view, 6> kSortColumns = {"date", "rate", "total", "amount", "currency", "created_at"};

// filter_slots counts the placeholders in filter: searching a fifth column means changing both. A
// row whose bill_no or description is NULL can still match through the other columns, since NULL
// OR true is true.
constexpr store::PagedList kExpenseList{
    .table = "expenses",
    .columns = kColumns,
    .filter = "WHERE (currency LIKE ? OR date LIKE ? OR bill_no LIKE ? OR description LIKE ?)",
    .filter_slots = 4,
    .sort_columns = kSortColumns,
    .default_order = "ORDER BY date DESC, created_at DESC",
    .noun = "expenses",
};

// `tail` is pasted into the SQL as it stands, so callers pass fixed text with placeholders and put
// the values in `params`.
Result<std::vector<Expense>> select_expenses(db::Database& db, std::string_view tail, db::Params params,
                                             std::string_view failure = "Failed to fetch expense: ") {
  KORVEL_TRY_PREFIX(auto rows,
                    db.query("SELECT " + std::string(kColumns) + " FROM expenses " + std::string(tail),
                             std::move(params), db::as_record<Expense>()),
                    failure);
  return rows;
}

// The withdrawal row's note: "Expense: " and the description, none without one.
std::optional<std::string> payment_note(const std::optional<std::string>& description) {
  // No description gives a NULL note, while a present but empty one gives "Expense: ". give_back()
  // rebuilds the note with this same function, so a new wording would no longer match the
  // withdrawal rows already stored.
  if (!description) return std::nullopt;
  return "Expense: " + *description;
}

// Takes the expense's amount from its account's balance in its currency. An expense
// without an account, or in a currency that no row names, charges nothing.
Result<void> pay(db::Database& db, const ExpenseValues& e) {
  if (!e.account_id) return {};
  // The lock comes before the balance is read, because the new balance is worked out here and
  // written back as a whole figure; a change made in between would be overwritten.
  KORVEL_CHECK(lock_accounts(db, {e.account_id}));
  KORVEL_TRY_PREFIX(auto currency_id, find_currency_id(db, e.currency), "Failed to find currency: ");
  // An unknown currency is a success, not a failure: the expense is still stored.
  if (!currency_id) return {};
  KORVEL_TRY(double balance, get_account_currency_balance(db, *e.account_id, *currency_id));
  // Spending the whole balance is allowed: with 100 in the account an amount of 100 passes and
  // leaves 0, while 101 is refused. The check stands before the insert, so a refusal has written
  // nothing.
  if (e.amount > balance) return fail(insufficient_balance_text(balance, e.amount));
  // The amount, currency, rate, total, date and note written here are what give_back() later
  // searches by.
  if (auto inserted = insert_account_transaction(db, {*e.account_id, TransactionType::withdraw, e.amount, e.currency,
                                                      e.rate, e.total, e.date, false, payment_note(e.description)});
      !inserted)
    return fail("Failed to create account transaction: " + inserted.error());
  if (auto stored = set_account_currency_balance(db, *e.account_id, *currency_id, balance - e.amount); !stored)
    return stored;
  return refresh_stored_balance(db, *e.account_id);
}

// Undoes what pay() did for the stored expense: its withdrawal row goes and its amount
// returns. Rows are matched by their values (identical rows are interchangeable); with
// no such row nothing was charged and nothing is given back.
Result<void> give_back(db::Database& db, const Expense& old) {
  if (!old.account_id) return {};
  KORVEL_CHECK(lock_accounts(db, {old.account_id}));
  KORVEL_TRY_PREFIX(auto currency_id, find_currency_id(db, old.currency), "Failed to find old currency: ");
  if (!currency_id) return {};
  // `<=>` is equality that also holds between two NULLs; with a plain `=` the payment of an
  // expense without a description would never be found. LIMIT 1 matters when two expenses have the
  // same values: undoing one takes the newest matching row and leaves the other's in place.
  KORVEL_TRY_PREFIX(auto rows,
                    db.query("SELECT id FROM account_transactions WHERE account_id = ? AND transaction_type = "
                             "'withdraw' AND amount = ? AND currency = ? AND rate = ? AND total = ? AND "
                             "transaction_date = ? AND is_full = 0 AND notes <=> ? ORDER BY id DESC LIMIT 1 FOR UPDATE",
                             db::params(*old.account_id, old.amount, old.currency, old.rate, old.total, old.date,
                                        payment_note(old.description)),
                             db::single<std::int64_t>()),
                    "Failed to find expense payment: ");
  if (rows.empty()) return {};
  KORVEL_TRY_PREFIX(auto deleted, db.execute("DELETE FROM account_transactions WHERE id = ?", db::params(rows.front())),
                    "Failed to delete expense payment: ");
  (void)deleted;
  // The amount is added to whatever the balance is now, so movements made since the payment are
  // kept: a balance of 60 and an old amount of 40 give 100.
  if (auto moved = move_account_currency_balance(db, *old.account_id, *currency_id, old.amount); !moved) return moved;
  return refresh_stored_balance(db, *old.account_id);
}

// The expense that an update or deletion is about to undo, locked to the end of its
// transaction: another till's change of it waits, then finds it as this one left it.
Result<std::optional<Expense>> find_expense(db::Database& db, std::int64_t id, std::string_view failure) {
  // An empty optional means that the query worked but found no row, which is distinct from a
  // failed query. update_expense() turns it into a failure, delete_expense() carries on.
  KORVEL_TRY(auto rows, select_expenses(db, "WHERE id = ? FOR UPDATE", db::params(id), failure));
  if (rows.empty()) return std::optional<Expense>{};
  return std::optional<Expense>(std::move(rows.front()));
}

}  // namespace

Result<Expense> create_expense(db::DbState& state, std::int64_t expense_type_id, std::optional<std::int64_t> account_id,
                               double amount, std::string currency, double rate, double total, std::string date,
                               std::optional<std::string> bill_no, std::optional<std::string> description) {
  const ExpenseValues e{
      expense_type_id,       account_id, amount, std::move(currency), rate, total, std::move(date), std::move(bill_no),
      std::move(description)};
  return with_open_database(state, [&](db::Database& db) -> Result<Expense> {
    return db.in_transaction("Failed to insert expense: ", [&](db::Transaction& scope) -> Result<Expense> {
      // Payment goes first, so an insufficient balance ends the call before any expense row is
      // inserted.
      if (auto paid = pay(db, e); !paid) return fail(std::move(paid.error()));
      KORVEL_TRY_PREFIX(auto inserted,
                        db.execute("INSERT INTO expenses (expense_type_id, account_id, amount, currency, rate, total, "
                                   "date, bill_no, description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                   db::params(e.expense_type_id, e.account_id, e.amount, e.currency, e.rate, e.total,
                                              e.date, e.bill_no, e.description)),
                        "Failed to insert expense: ");
      (void)inserted;
      // Has to follow the expense's insert directly: pay() may have inserted a withdrawal row just
      // before, and a further insert placed in between could supply the wrong id.
      KORVEL_TRY(const std::int64_t id,
                 store::last_insert_id(db, "Failed to fetch expense: ", "Failed to retrieve created expense"));
      // The row is read back because the insert leaves out the id, created_at and updated_at,
      // which the caller gets from the database.
      KORVEL_TRY(auto rows, select_expenses(db, "WHERE id = ?", db::params(id)));
      if (rows.empty()) return fail("Failed to retrieve created expense");
      // Committing after the read-back means that a caller who is told the read failed has no
      // committed expense or charge behind it.
      if (auto committed = scope.commit(); !committed) return fail("Failed to insert expense: " + committed.error());
      return std::move(rows.front());
    });
  });
}

Result<Expense> get_expense(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) -> Result<Expense> {
    KORVEL_TRY(auto rows, select_expenses(db, "WHERE id = ?", db::params(id)));
    if (rows.empty()) return fail("Expense not found");
    return std::move(rows.front());
  });
}

Result<records::PaginatedResponse<Expense>> get_expenses(db::DbState& state, std::int64_t page, std::int64_t per_page,
                                                         std::optional<std::string> search,
                                                         std::optional<std::string> sort_by,
                                                         std::optional<std::string> sort_order) {
  return store::locked_page(state, kExpenseList, {page, per_page, search, sort_by, sort_order},
                            db::as_record<Expense>());
}

// Replaces all the editable values at once; an argument without a value clears its column. Locking
// the old and the new account together matters when two updates swap accounts: taken one by one,
// each could hold the account the other waits for.
Result<Expense> update_expense(db::DbState& state, std::int64_t id, std::int64_t expense_type_id,
                               std::optional<std::int64_t> account_id, double amount, std::string currency, double rate,
                               double total, std::string date, std::optional<std::string> bill_no,
                               std::optional<std::string> description) {
  const ExpenseValues e{
      expense_type_id,       account_id, amount, std::move(currency), rate, total, std::move(date), std::move(bill_no),
      std::move(description)};
  return with_open_database(state, [&](db::Database& db) -> Result<Expense> {
    return db.in_transaction("Failed to update expense: ", [&](db::Transaction& scope) -> Result<Expense> {
      KORVEL_TRY(auto old, find_expense(db, id, "Failed to fetch old expense: "));
      // A missing expense is charged nothing.
      if (!old) return fail("Failed to retrieve updated expense");
      // Both accounts at once, in the one order, before either moves.
      KORVEL_CHECK(lock_accounts(db, {old->account_id, e.account_id}));
      // The old payment returns before the new one is checked, so the expense's own money counts
      // as available. With 60 left after an expense of 40, raising it to 90 first restores 100,
      // then passes the check and leaves 10; checked against 60 it would be refused.
      if (auto given = give_back(db, *old); !given) return fail(std::move(given.error()));
      if (auto paid = pay(db, e); !paid) return fail(std::move(paid.error()));
      // Leaves id and created_at alone and sets updated_at explicitly.
      KORVEL_TRY_PREFIX(auto changed,
                        db.execute("UPDATE expenses SET expense_type_id = ?, account_id = ?, amount = ?, currency = ?, "
                                   "rate = ?, total = ?, date = ?, bill_no = ?, description = ?, "
                                   "updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                                   db::params(e.expense_type_id, e.account_id, e.amount, e.currency, e.rate, e.total,
                                              e.date, e.bill_no, e.description, id)),
                        "Failed to update expense: ");
      (void)changed;
      KORVEL_TRY(auto rows, select_expenses(db, "WHERE id = ?", db::params(id)));
      if (rows.empty()) return fail("Failed to retrieve updated expense");
      if (auto committed = scope.commit(); !committed) return fail("Failed to update expense: " + committed.error());
      return std::move(rows.front());
    });
  });
}

// An id with no row gives nothing back, deletes nothing and still answers with the success text.
Result<std::string> delete_expense(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return db.in_transaction("Failed to delete expense: ", [&](db::Transaction& scope) -> Result<std::string> {
      // The expense row is locked before its account, the same order as in update_expense(), so
      // the two cannot wait for each other crosswise on the same expense. The values are also
      // needed after this point to find the payment.
      KORVEL_TRY(auto old, find_expense(db, id, "Failed to delete expense: "));
      if (old) {
        if (auto given = give_back(db, *old); !given) return fail(std::move(given.error()));
      }
      KORVEL_TRY_PREFIX(auto deleted, db.execute("DELETE FROM expenses WHERE id = ?", db::params(id)),
                        "Failed to delete expense: ");
      (void)deleted;
      if (auto committed = scope.commit(); !committed) return fail("Failed to delete expense: " + committed.error());
      return std::string("Expense deleted successfully");
    });
  });
}

}  // namespace korvel::accounts
