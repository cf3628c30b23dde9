/*
 * Stores a new sale in a single transaction. The request is checked and its totals are computed
 * before the transaction opens; inside it the accounts are locked, then the batches, and stock is
 * checked under those locks. The header goes in first because the journal entry, the first payment
 * and the lines all refer to its id. The stored row is read back before the commit, so a failure
 * at any step returns with nothing committed.
 */
#include "trade/sales/sale_create.h"

#include <string>
#include <vector>

#include "accounts/counter_accounts.h"
#include "accounts/journal_posting.h"
#include "store/base_currency.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "trade/sales/sale_lines.h"
#include "trade/sales/sale_request.h"
#include "trade/sales/sale_rows.h"
#include "trade/sales/sale_stock.h"

namespace korvel::trade {
namespace {

// The currency the sale posts and is first paid in when it names none: the base
// currency, else the first one stored, else 1.
Result<std::int64_t> posting_currency(db::Database& db, std::optional<std::int64_t> sent) {
  // The lookup comes before the sent currency is looked at, so its failure stops the sale even
  // when the request names a currency.
  KORVEL_TRY(auto base, store::base_currency_id(db));
  if (sent) return *sent;
  if (base) return *base;
  // Unlike the base currency lookup, a failure here is no error: a failed query and an empty table
  // both give 1.
  auto first = db.query("SELECT id FROM currencies LIMIT 1", {}, db::single<std::int64_t>());
  return first && !first->empty() ? first->front() : 1;
}

// The accounts a sale posts between, locked.
struct SalePosting {
  std::optional<std::int64_t> receivable;
  std::optional<std::int64_t> revenue;
};

// Receivable against revenue for the sale's total, both lines in the posting currency
// at the sale's rate. Without either account nothing is posted.
Result<void> post_sale(db::Database& db, std::int64_t sale_id, const SaleRequest& request, std::int64_t currency,
                       double total, const SalePosting& posting) {
  const auto& [receivable, revenue] = posting;
  if (!receivable || !revenue) return {};
  const std::string text = "Sale #" + std::to_string(sale_id);
  // Both lines carry the same figure on opposite sides, so the entry balances. A total of 100 at
  // rate 1.5 is passed as 100 and 100 with the rate beside it, not as 150.
  const std::vector<records::JournalEntryLineRow> lines = {
      {*receivable, currency, total, 0, request.exchange_rate, text},
      {*revenue, currency, 0, total, request.exchange_rate, text},
  };
  KORVEL_TRY(auto entry, accounts::post_journal_entry(db, request.date, request.notes, "sale", sale_id, lines));
  (void)entry;
  return {};
}

}  // namespace

Result<records::Sale> create_sale(db::DbState& state, const SaleRequest& request) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<records::Sale> {
    KORVEL_CHECK(check_sale_request(request));
    // A negative amount would be kept as paid with no payment behind it.
    if (request.paid_amount < 0) return fail("Paid amount must not be negative");
    const SaleTotals totals = compute_sale_totals(request);

    return db.in_transaction("Failed to insert sale: ", [&](db::Transaction& scope) -> Result<records::Sale> {
      // Accounts, then batches: the one order of every money write.
      KORVEL_TRY(const auto counters,
                 accounts::lock_with_counters(db, {}, {accounts::kReceivableAccountSql, accounts::kRevenueAccountSql}));
      // The counters are read in the order of the queries above; changing one order without the
      // other would swap the two sides of the posting.
      const SalePosting posting{counters[0], counters[1]};
      KORVEL_CHECK(lock_batches(db, request.items));
      // The empty last argument credits no stock as already held, since a new sale has no stored
      // lines. The check follows the lock so that the stock it saw still stands when the lines are
      // inserted.
      KORVEL_CHECK(check_batch_demand(db, request.items, {}));

      KORVEL_CHECK_PREFIX(
          db.execute(
              "INSERT INTO sales (customer_id, date, notes, currency_id, exchange_rate, total_amount, "
              "base_amount, paid_amount, additional_cost, order_discount_type, order_discount_value, "
              "order_discount_amount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              db::params(request.customer_id, request.date, request.notes, request.currency_id, request.exchange_rate,
                         totals.total_amount, totals.base_amount, request.paid_amount, totals.additional_cost,
                         request.order_discount_type, request.order_discount_value, totals.order_discount_amount)),
          "Failed to insert sale: ");
      // Read straight after the header insert, before the inserts below can replace the
      // connection's last id.
      KORVEL_TRY_PREFIX(const std::int64_t id, store::last_insert_id(db), "Failed to fetch sale ID: ");
      KORVEL_TRY(const std::int64_t currency, posting_currency(db, request.currency_id));
      KORVEL_CHECK(post_sale(db, id, request, currency, totals.total_amount, posting));

      // Nothing paid leaves no payment row. Otherwise the row repeats the header's paid amount, so
      // a later sum over the payments starts from the same figure: 40 paid at rate 1.5 stores
      // amount 40 and base amount 60.
      if (request.paid_amount > 0) {
        KORVEL_CHECK_PREFIX(db.execute("INSERT INTO sale_payments (sale_id, currency_id, exchange_rate, amount, "
                                       "base_amount, date) VALUES (?, ?, ?, ?, ?, ?)",
                                       db::params(id, currency, request.exchange_rate, request.paid_amount,
                                                  request.paid_amount * request.exchange_rate, request.date)),
                            "Failed to insert initial payment: ");
      }
      KORVEL_CHECK(insert_sale_lines(db, id, request, totals));

      KORVEL_TRY_PREFIX(auto sale, find_sale(db, id), "Failed to fetch sale: ");
      if (!sale) return fail("Failed to retrieve created sale");
      KORVEL_CHECK_PREFIX(scope.commit(), "Failed to insert sale: ");
      return std::move(*sale);
    });
  });
}

}  // namespace korvel::trade
