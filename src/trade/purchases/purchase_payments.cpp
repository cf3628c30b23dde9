/*
 * Reads, creates, changes and deletes the payments of a purchase, keeping the withdrawal from the
 * paying account in step with each payment row. Every write runs in one transaction that locks the
 * purchase, then any existing payment, then the account, and only then moves money. A new
 * withdrawal is planned first and written after the payment row, while an old one is reversed from
 * the values read under lock. If a step fails before the commit, neither the row nor the money
 * changes. reverse_payments_of_purchase does the same reversal for a whole purchase, inside its
 * caller's transaction.
 */
#include "trade/purchases/purchase_payments.h"

#include <utility>

#include "accounts/account_locks.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "store/one_row.h"
#include "trade/purchases/payment_withdrawals.h"
#include "trade/purchases/purchase_rows.h"

namespace korvel::trade {
namespace {

using records::PurchasePayment;

// The where text is appended as it stands, so it must begin with a space and carry its values as
// question marks matched by params. The caller also decides there whether the rows are locked.
Result<std::vector<PurchasePayment>> read_payments(db::Database& db, std::string_view where, db::Params params) {
  KORVEL_TRY_PREFIX(
      auto rows,
      db.query(std::string(kPurchasePaymentSelect) + std::string(where), std::move(params), map_purchase_payment()),
      "Failed to fetch purchase payment: ");
  return rows;
}

// Locking, so that a payment changed by two tills at once is given back only once.
Result<std::optional<PurchasePayment>> find_payment(db::Database& db, std::int64_t id) {
  KORVEL_TRY(auto rows, read_payments(db, " WHERE id = ? FOR UPDATE", db::params(id)));
  // A missing payment is an empty optional, not an error, and each caller decides what that means.
  if (rows.empty()) return std::optional<PurchasePayment>();
  return std::optional<PurchasePayment>(std::move(rows.front()));
}

// The payment's purchase, locked before the payment and its account: the one order of
// every write on a purchase's payments (the purchase, its payments, the accounts), so
// that a payment and the purchase's deletion take turns. Nothing for a missing payment.
Result<void> lock_purchase_of(db::Database& db, std::int64_t payment_id) {
  // This read takes no lock and serves only to learn which purchase to lock. The values used for
  // money come from find_payment, which reads the row again under lock afterwards.
  KORVEL_TRY(auto owners, db.query("SELECT purchase_id FROM purchase_payments WHERE id = ?", db::params(payment_id),
                                   db::single<std::int64_t>()));
  if (owners.empty()) return {};
  KORVEL_TRY(auto locked, store::lock_row(db, "purchases", owners.front(), ""));
  (void)locked;
  return {};
}

// A payment's row as it will be written, for the withdrawal of its values.
PurchasePayment payment_values(std::int64_t purchase_id, std::optional<std::int64_t> account_id, double amount,
                               const std::string& currency, double rate, const std::string& date) {
  // The total is amount times rate, so 100 at a rate of 1.5 gives 150. The id, notes and
  // created_at keep their defaults, so this is not a full copy of the stored row.
  PurchasePayment payment;
  payment.purchase_id = purchase_id;
  payment.account_id = account_id;
  payment.amount = amount;
  payment.currency = currency;
  payment.rate = rate;
  payment.total = amount * rate;
  payment.date = date;
  return payment;
}

}  // namespace

Result<std::vector<PurchasePayment>> get_purchase_payments_by_purchase(db::DbState& state, std::int64_t purchase_id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<std::vector<PurchasePayment>> {
    // A purchase without payments gives an empty list. The newest date comes first, and created_at
    // orders payments of the same day.
    KORVEL_TRY_PREFIX(
        auto rows,
        db.query(std::string(kPurchasePaymentSelect) + " WHERE purchase_id = ? ORDER BY date DESC, created_at DESC",
                 db::params(purchase_id), map_purchase_payment()),
        "Failed to fetch purchase payments: ");
    return rows;
  });
}

Result<PurchasePayment> create_purchase_payment(db::DbState& state, std::int64_t purchase_id,
                                                std::optional<std::int64_t> account_id, double amount,
                                                const std::string& currency, double rate, const std::string& date,
                                                const std::optional<std::string>& notes) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<PurchasePayment> {
    const PurchasePayment values = payment_values(purchase_id, account_id, amount, currency, rate, date);
    return db.in_transaction(
        "Failed to insert purchase payment: ", [&](db::Transaction& scope) -> Result<PurchasePayment> {
          // Locked although no column of it changes here: delete_purchase takes the same row
          // before it collects the payments to reverse, so a payment cannot slip in between that
          // reading and the delete.
          KORVEL_TRY_STEP(store::lock_row(db, "purchases", purchase_id, ""), "Failed to fetch purchase: ");
          KORVEL_TRY_STEP(lock_account(db, account_id), "");
          // Planned under the account lock and before the insert, so a refusal ends the call with
          // no row written. An empty plan means there is nothing to withdraw, and the payment is
          // then stored alone.
          KORVEL_TRY(auto withdrawal, plan_withdrawal(db, account_id, amount, currency));
          KORVEL_TRY_STEP(
              db.execute("INSERT INTO purchase_payments (purchase_id, account_id, amount, currency, rate, "
                         "total, date, notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                         db::params(purchase_id, account_id, amount, currency, rate, values.total, date, notes)),
              "Failed to insert purchase payment: ");
          KORVEL_TRY(const std::int64_t id, store::last_insert_id(db, "Failed to fetch purchase payment: ",
                                                                  "Failed to retrieve created purchase payment"));
          if (withdrawal) {
            KORVEL_TRY_STEP(write_withdrawal(db, *withdrawal, values), "");
          }
          // The caller gets the row as stored, with its id and created_at, which the insert does
          // not supply. It needs no FOR UPDATE, as this transaction has just written it.
          KORVEL_TRY(auto created, read_payments(db, " WHERE id = ?", db::params(id)));
          if (created.empty()) return fail("Failed to retrieve created purchase payment");
          // The payment and its withdrawal become lasting together at this point.
          if (auto committed = scope.commit(); !committed)
            return fail("Failed to insert purchase payment: " + committed.error());
          return std::move(created.front());
        });
  });
}

Result<PurchasePayment> update_purchase_payment(db::DbState& state, std::int64_t id, double amount,
                                                const std::string& currency, double rate, const std::string& date,
                                                const std::optional<std::string>& notes) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<PurchasePayment> {
    return db.in_transaction(
        "Failed to update purchase payment: ", [&](db::Transaction& scope) -> Result<PurchasePayment> {
          KORVEL_TRY_STEP(lock_purchase_of(db, id), "Failed to fetch purchase payment: ");
          KORVEL_TRY(auto old, find_payment(db, id));
          // The old withdrawal goes back first, so the new amount is checked against the
          // balance the account would have without this payment.
          std::optional<Withdrawal> withdrawal;
          // Without an old payment no money moves. The UPDATE then has no row to change, and the
          // reading below it ends the call with "Failed to retrieve updated purchase payment".
          if (old) {
            KORVEL_TRY_STEP(lock_account(db, old->account_id), "");
            KORVEL_TRY_STEP(reverse_withdrawal(db, *old), "");
            // With a balance of 50 and an old payment of 100 in the same currency, the new amount
            // is measured against 150, so 120 is not held against the 50.
            KORVEL_TRY(withdrawal, plan_withdrawal(db, old->account_id, amount, currency));
          }
          // The purchase and the account are not among the columns set, so an update cannot move a
          // payment to another account. That is why old->account_id serves both for the reversal
          // and for the new withdrawal.
          KORVEL_TRY_STEP(
              db.execute("UPDATE purchase_payments SET amount = ?, currency = ?, rate = ?, total = ?, date = ?, "
                         "notes = ? WHERE id = ?",
                         db::params(amount, currency, rate, amount * rate, date, notes, id)),
              "Failed to update purchase payment: ");
          if (withdrawal) {
            // A plan is made only where old was found, so old can be read here without another
            // test.
            KORVEL_TRY_STEP(
                write_withdrawal(db, *withdrawal,
                                 payment_values(old->purchase_id, old->account_id, amount, currency, rate, date)),
                "");
          }
          KORVEL_TRY(auto updated, find_payment(db, id));
          if (!updated) return fail("Failed to retrieve updated purchase payment");
          if (auto committed = scope.commit(); !committed)
            return fail("Failed to update purchase payment: " + committed.error());
          return std::move(*updated);
        });
  });
}

Result<std::string> delete_purchase_payment(db::DbState& state, std::int64_t id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return db.in_transaction("Failed to delete purchase payment: ", [&](db::Transaction& scope) -> Result<std::string> {
      KORVEL_TRY_STEP(lock_purchase_of(db, id), "Failed to fetch purchase payment: ");
      KORVEL_TRY(auto old, find_payment(db, id));
      // A missing payment is not refused: nothing is given back and the DELETE runs all the same.
      if (old) {
        KORVEL_TRY_STEP(lock_account(db, old->account_id), "");
        KORVEL_TRY_STEP(reverse_withdrawal(db, *old), "");
      }
      KORVEL_TRY_STEP(db.execute("DELETE FROM purchase_payments WHERE id = ?", db::params(id)),
                      "Failed to delete purchase payment: ");
      if (auto committed = scope.commit(); !committed)
        return fail("Failed to delete purchase payment: " + committed.error());
      return std::string("Purchase payment deleted successfully");
    });
  });
}

Result<void> reverse_payments_of_purchase(db::Database& db, std::int64_t purchase_id) {
  // The purchase before its payments, as a payment's own writes take them.
  KORVEL_TRY_STEP(store::lock_row(db, "purchases", purchase_id, ""), "Failed to fetch purchase: ");
  KORVEL_TRY(auto payments,
             read_payments(db, " WHERE purchase_id = ? ORDER BY id FOR UPDATE", db::params(purchase_id)));
  // Their accounts all at once, by id as every money write takes them: in payment order,
  // an expense moved between the same two drawers would take them the other way round.
  std::vector<std::optional<std::int64_t>> accounts;
  // A payment without an account adds an empty entry, and an account that paid twice is listed
  // twice; the list is handed on unfiltered.
  for (const auto& payment : payments) accounts.push_back(payment.account_id);
  KORVEL_TRY_STEP(accounts::lock_accounts(db, accounts), "");
  for (const auto& payment : payments) {
    // The first failure ends the loop. Reversals already made are undone only by the caller's
    // transaction, so this must not be called outside one.
    KORVEL_TRY_STEP(reverse_withdrawal(db, payment), "");
  }
  return {};
}

}  // namespace korvel::trade
