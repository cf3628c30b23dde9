/*
 * Takes a purchase payment out of an account and puts it back when the payment is undone. For a
 * new payment the order is lock_account(), plan_withdrawal(), then write_withdrawal() in one
 * transaction, since the plan carries a balance that the write relies on. reverse_withdrawal()
 * starts from the payment record alone and finds the matching transaction by its values.
 */
#include "trade/purchases/payment_withdrawals.h"

#include "accounts/account_locks.h"
#include "accounts/balances.h"

namespace korvel::trade {
namespace {

// The withdrawal's notes: the reversal finds the transaction again by them.
std::string withdrawal_notes(std::int64_t purchase_id) {
  // Rewording this text would keep reverse_withdrawal() from finding withdrawals already stored.
  return "Payment for Purchase #" + std::to_string(purchase_id);
}

}  // namespace

Result<void> lock_account(db::Database& db, std::optional<std::int64_t> account_id) {
  return accounts::lock_accounts(db, {account_id});
}

Result<std::optional<Withdrawal>> plan_withdrawal(db::Database& db, std::optional<std::int64_t> account_id,
                                                  double amount, const std::string& currency) {
  // An empty optional is a success that means nothing is to be withdrawn; it is not an error.
  if (!account_id) return std::optional<Withdrawal>();
  KORVEL_TRY_PREFIX(auto currency_id, accounts::find_currency_id(db, currency), "Failed to find currency: ");
  if (!currency_id) return std::optional<Withdrawal>();
  KORVEL_TRY(double balance, accounts::get_account_currency_balance(db, *account_id, *currency_id));
  // Paying out the exact balance is allowed: 100 from 100 leaves 0, while 101 is refused.
  if (amount > balance) return fail(accounts::insufficient_balance_text(balance, amount));
  return std::optional<Withdrawal>(Withdrawal{*account_id, *currency_id, balance});
}

// Call it only with a plan made under the same account lock.
Result<void> write_withdrawal(db::Database& db, const Withdrawal& withdrawal, const records::PurchasePayment& payment) {
  const accounts::NewAccountTransaction row{withdrawal.account_id,
                                            accounts::TransactionType::withdraw,
                                            payment.amount,
                                            payment.currency,
                                            payment.rate,
                                            payment.total,
                                            payment.date,
                                            false,
                                            withdrawal_notes(payment.purchase_id)};
  KORVEL_TRY_STEP(accounts::insert_account_transaction(db, row), "Failed to create account transaction: ");
  // Sets an absolute figure, not a difference: 500 before and a payment of 120 stores 380. A
  // balance changed since the plan would be overwritten.
  KORVEL_TRY_STEP(accounts::set_account_currency_balance(db, withdrawal.account_id, withdrawal.currency_id,
                                                         withdrawal.balance_before - payment.amount),
                  "");
  // Comes last because it recomputes the account's current balance from the figures just written.
  return accounts::refresh_stored_balance(db, withdrawal.account_id);
}

// Needs the payment as it was stored when withdrawn; a changed amount, rate, date or other matched
// field would find no transaction.
Result<void> reverse_withdrawal(db::Database& db, const records::PurchasePayment& payment) {
  if (!payment.account_id) return {};
  // Looked up before the delete, so that an unknown currency leaves the transaction in place as
  // well.
  KORVEL_TRY_PREFIX(auto currency_id, accounts::find_currency_id(db, payment.currency), "Failed to find currency: ");
  if (!currency_id) return {};
  // Equal withdrawals are interchangeable: removing any one of them restores the same figures.
  KORVEL_TRY_PREFIX(std::uint64_t removed,
                    db.execute("DELETE FROM account_transactions WHERE account_id = ? AND transaction_type = "
                               "'withdraw' AND amount = ? AND currency = ? AND rate = ? AND total = ? AND "
                               "transaction_date = ? AND notes = ? LIMIT 1",
                               db::params(*payment.account_id, payment.amount, payment.currency, payment.rate,
                                          payment.total, payment.date, withdrawal_notes(payment.purchase_id))),
                    "Failed to delete account transaction: ");
  // No withdrawal of this payment is on record, so no money left the account for it.
  if (removed == 0) return {};
  // Adds the amount to whatever the balance is now, so movements made since the payment are kept:
  // 380 that has since become 300 goes to 420.
  KORVEL_TRY_STEP(accounts::move_account_currency_balance(db, *payment.account_id, *currency_id, payment.amount), "");
  return accounts::refresh_stored_balance(db, *payment.account_id);
}

}  // namespace korvel::trade
