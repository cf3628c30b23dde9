/*
 * Lists, reads, creates, changes and deletes rows of accounts. Reads share one column list, so the
 * SELECT helpers differ only in the tail they append. Create and update each run in one
 * transaction: share-lock the category, write the row, bring the balances in line, read the row
 * back and commit last. A failure at any step returns before the commit, so the account and its
 * balances are stored together or not at all.
 */
#include "accounts/accounts.h"

#include <string_view>
#include <utility>

#include "accounts/balances.h"
#include "accounts/category_locks.h"
#include "db/record_row.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "store/one_row.h"
#include "util/text.h"

namespace korvel::accounts {
namespace {

using records::Account;
using store::with_open_database;

// The trailing space matters, since select_account appends a WHERE or ORDER BY tail directly to
// this text.
constexpr std::string_view kSelectAccount =
    "SELECT id, name, currency_id, coa_category_id, account_code, account_type, initial_balance, current_balance, "
    "is_active, notes, created_at, updated_at FROM accounts ";

std::string select_account(std::string_view tail) { return std::string(kSelectAccount) + std::string(tail); }

// A code of white space only is no code, so any number of accounts may have none.
std::optional<std::string> stored_code(std::optional<std::string> code) {
  // Only a wholly blank code becomes NULL; any other is stored as given, with its outer spaces.
  if (code && is_blank(*code)) return std::nullopt;
  return code;
}

// `none` is the error text for an id that matches no row, so each caller can say what a missing
// account means at that point.
Result<Account> read_account(db::Database& db, std::string_view tail, db::Params params, std::string_view none) {
  return store::read_one(db, select_account(tail), std::move(params), db::as_record<Account>(),
                         "Failed to fetch account: ", none);
}

}  // namespace

Result<std::vector<Account>> get_accounts(db::DbState& state) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::vector<Account>> {
    KORVEL_TRY_PREFIX(auto rows, db.query(select_account("ORDER BY name"), {}, db::as_record<Account>()),
                      "Failed to fetch accounts: ");
    return rows;
  });
}

Result<Account> get_account(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) -> Result<Account> {
    return read_account(db, "WHERE id = ?", db::params(id), "Account not found");
  });
}

Result<Account> create_account(db::DbState& state, std::string name, std::optional<std::int64_t> currency_id,
                               std::optional<std::int64_t> coa_category_id, std::optional<std::string> account_code,
                               std::optional<std::string> account_type, double initial_balance,
                               std::optional<std::string> notes) {
  return with_open_database(state, [&](db::Database& db) -> Result<Account> {
    return db.in_transaction("Failed to insert account: ", [&](db::Transaction& scope) -> Result<Account> {
      // A delete of the category waits for this account, or this account for the delete.
      KORVEL_CHECK(share_category(db, coa_category_id, "Failed to insert account: "));
      // initial_balance is bound twice, the second time as current_balance: a new account has no
      // transactions yet, so its computed balance is just the initial one.
      KORVEL_TRY_PREFIX(auto inserted,
                        db.execute("INSERT INTO accounts (name, currency_id, coa_category_id, account_code, "
                                   "account_type, initial_balance, current_balance, is_active, notes) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?)",
                                   db::params(name, currency_id, coa_category_id, stored_code(std::move(account_code)),
                                              account_type, initial_balance, initial_balance, notes)),
                        "Failed to insert account: ");
      (void)inserted;
      // Read before the per-currency balance is written, because that is another INSERT on the
      // same connection and could change the last insert id.
      KORVEL_TRY(const std::int64_t id,
                 store::last_insert_id(db, "Failed to get account ID: ", "Failed to get account ID"));
      // Without a currency no per-currency row is written, and later reads of one give 0.
      if (currency_id) {
        // The helper has already put its own words before the cause, so the error passes on
        // without a second prefix.
        if (auto seeded = set_account_currency_balance(db, id, *currency_id, initial_balance); !seeded)
          return fail(std::move(seeded.error()));
      }
      // Read back rather than built from the arguments, so that the answer carries what the
      // database filled in, such as created_at.
      KORVEL_TRY(Account account,
                 read_account(db, "WHERE id = ?", db::params(id), "Failed to retrieve created account"));
      if (auto committed = scope.commit(); !committed) return fail("Failed to insert account: " + committed.error());
      return account;
    });
  });
}

// Changing initial_balance shifts the stored balance by the same amount: with deposits of 40 and
// withdrawals of 10, going from 100 to 250 takes current_balance from 130 to 280. Changing the
// currency converts nothing.
Result<Account> update_account(db::DbState& state, std::int64_t id, std::string name,
                               std::optional<std::int64_t> currency_id, std::optional<std::int64_t> coa_category_id,
                               std::optional<std::string> account_code, std::optional<std::string> account_type,
                               double initial_balance, bool is_active, std::optional<std::string> notes) {
  return with_open_database(state, [&](db::Database& db) -> Result<Account> {
    return db.in_transaction("Failed to update account: ", [&](db::Transaction& scope) -> Result<Account> {
      KORVEL_CHECK(share_category(db, coa_category_id, "Failed to update account: "));
      // An id that matches no row is no error here. The refresh below then updates nothing either,
      // and the read after it answers "Account not found" before the commit.
      KORVEL_TRY_PREFIX(auto changed,
                        db.execute("UPDATE accounts SET name = ?, currency_id = ?, coa_category_id = ?, "
                                   "account_code = ?, account_type = ?, initial_balance = ?, is_active = ?, notes = ?, "
                                   "updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                                   db::params(name, currency_id, coa_category_id, stored_code(std::move(account_code)),
                                              account_type, initial_balance, is_active, notes, id)),
                        "Failed to update account: ");
      (void)changed;
      // Must follow the UPDATE, because the recomputation reads initial_balance back from the row.
      if (auto refreshed = refresh_stored_balance(db, id); !refreshed) return fail(std::move(refreshed.error()));
      KORVEL_TRY(Account account, read_account(db, "WHERE id = ?", db::params(id), "Account not found"));
      if (auto committed = scope.commit(); !committed) return fail("Failed to update account: " + committed.error());
      return account;
    });
  });
}

Result<std::string> delete_account(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    // Names only the accounts row; this code removes none of the account's transactions or
    // per-currency balances itself.
    return store::delete_by_id(db, "DELETE FROM accounts WHERE id = ?", id,
                               "Failed to delete account: ", "Account deleted successfully");
  });
}

}  // namespace korvel::accounts
