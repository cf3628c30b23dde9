#include "trade/sales/sale_payment_create.h"

#include <string>
#include <utility>
#include <vector>

#include "accounts/balances.h"
#include "accounts/counter_accounts.h"
#include "accounts/journal_posting.h"
#include "db/record_row.h"
#include "store/base_currency.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "store/one_row.h"
#include "trade/sales/sale_payments.h"
#include "trade/sales/sale_rows.h"

namespace korvel::trade {
namespace {

// The payment's currency when none is sent: the sale's, else the base currency, else 1.
std::int64_t payment_currency(db::Database& db, std::int64_t sale_id) {
  auto of_sale = db.query("SELECT currency_id FROM sales WHERE id = ?", db::params(sale_id),
                          db::single<std::optional<std::int64_t>>());
  if (of_sale && !of_sale->empty() && of_sale->front()) return *of_sale->front();
  const auto base = store::base_currency_id(db);
  return base && *base ? **base : 1;
}

// The cash or bank account and the receivable account the payment posts between.
struct PaymentPosting {
  std::optional<std::int64_t> cash;
  std::optional<std::int64_t> receivable;
  bool posts() const { return cash && receivable; }
};

// The money into the receiving account: a deposit, its balance in the payment's
// currency (unless the posting moves that same balance) and its current balance.
Result<void> book_into_account(db::Database& db, std::int64_t account_id, std::int64_t currency_id,
                               std::int64_t sale_id, double amount, double rate, double base_amount,
                               const std::string& date, bool posting_moves_balance) {
  KORVEL_TRY(const double balance, accounts::get_account_currency_balance(db, account_id, currency_id));
  KORVEL_TRY_PREFIX(
      auto names,
      db.query("SELECT name FROM currencies WHERE id = ? LIMIT 1", db::params(currency_id), db::single<std::string>()),
      "Failed to find currency name: ");
  if (names.empty()) return {};
  const accounts::NewAccountTransaction deposit = {
      .account_id = account_id,
      .type = accounts::TransactionType::deposit,
      .amount = amount,
      .currency = names.front(),
      .rate = rate,
      .total = base_amount,
      .transaction_date = date,
      .is_full = false,
      .notes = "Payment for Sale #" + std::to_string(sale_id),
  };
  KORVEL_CHECK_PREFIX(accounts::insert_account_transaction(db, deposit), "Failed to create account transaction: ");
  if (!posting_moves_balance)
    KORVEL_CHECK(accounts::set_account_currency_balance(db, account_id, currency_id, balance + amount));
  KORVEL_CHECK(accounts::refresh_stored_balance(db, account_id));
  return {};
}

}  // namespace

Result<records::SalePayment> create_sale_payment(db::DbState& state, std::int64_t sale_id,
                                                 std::optional<std::int64_t> account_id,
                                                 std::optional<std::int64_t> currency_id, double exchange_rate,
                                                 double amount, const std::string& date) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<records::SalePayment> {
    // A negative payment would take money out through a deposit: its posting's lines move
    // no balance (a negative debit is no debit), while the deposit row moves the stored one.
    if (amount < 0) return fail("Payment amount must not be negative");
    const double base_amount = amount * exchange_rate;
    return db.in_transaction(
        "Failed to insert sale payment: ", [&](db::Transaction& scope) -> Result<records::SalePayment> {
          // The sale before the accounts: its paid amount is written below, and a
          // deletion of the sale or a line command on it waits for this payment.
          KORVEL_CHECK(lock_sale(db, sale_id));
          // Every account the payment moves, before the payment row refers to any of them;
          // the counters as they stand once locked.
          KORVEL_TRY(const auto counters,
                     accounts::lock_with_counters(db, {account_id},
                                                  {accounts::kCashOrBankAccountSql, accounts::kReceivableAccountSql}));
          const PaymentPosting posting{counters[0], counters[1]};
          const std::int64_t currency = currency_id ? *currency_id : payment_currency(db, sale_id);
          KORVEL_TRY_PREFIX(
              auto inserted,
              db.execute("INSERT INTO sale_payments (sale_id, account_id, currency_id, exchange_rate, amount, "
                         "base_amount, date) VALUES (?, ?, ?, ?, ?, ?, ?)",
                         db::params(sale_id, account_id, currency, exchange_rate, amount, base_amount, date)),
              "Failed to insert sale payment: ");
          (void)inserted;
          KORVEL_TRY_PREFIX(const std::int64_t payment_id, store::last_insert_id(db), "Failed to fetch sale payment: ");

          if (account_id) {
            // A receiving account that is also the posting's cash account moves once, by the posting.
            const bool posting_moves = posting.posts() && *posting.cash == *account_id;
            KORVEL_CHECK(book_into_account(db, *account_id, currency, sale_id, amount, exchange_rate, base_amount, date,
                                           posting_moves));
          }
          KORVEL_CHECK(recompute_paid_amount(db, sale_id));

          if (posting.posts()) {
            // Both lines in the payment's own currency: the amount at its rate.
            const std::string text = "Payment for Sale #" + std::to_string(sale_id);
            const std::vector<records::JournalEntryLineRow> lines = {
                {*posting.cash, currency, amount, 0, exchange_rate, text},
                {*posting.receivable, currency, 0, amount, exchange_rate, text},
            };
            KORVEL_TRY(auto entry, accounts::post_journal_entry(db, date, std::optional<std::string>(text),
                                                                "sale_payment", sale_id, lines));
            (void)entry;
          }

          KORVEL_TRY(
              records::SalePayment payment,
              store::read_one(db, "SELECT " + std::string(kSalePaymentColumns) + " FROM sale_payments WHERE id = ?",
                              db::params(payment_id), db::as_record<records::SalePayment>(),
                              "Failed to fetch sale payment: ", "Failed to retrieve created sale payment"));
          KORVEL_CHECK_PREFIX(scope.commit(), "Failed to insert sale payment: ");
          return payment;
        });
  });
}

}  // namespace korvel::trade
