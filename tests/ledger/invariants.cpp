/*
 * Recomputes the books' derived figures from the rows behind them and reports those that differ
 * from what is stored. The checks read through rows(), which turns a failed query into a
 * violation, so unreadable books do not pass for consistent ones. They change nothing and share no
 * state, so each can be called alone. check_books() runs them in turn and labels their lines.
 */
#include "ledger/invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace korvel::ledger {

namespace {

// Sums of doubles in any order: a cent is far above their rounding, far below a real slip.
constexpr double kCent = 0.005;

std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// `Columns` must follow the SELECT list in number and order. After a failure the caller's loop
// runs over nothing; in currency_balances_match() that also leaves the movements out of the sums,
// so mismatches reported after a read error may only be its echo.
template <class... Columns>
std::vector<std::tuple<Columns...>> rows(db::Database& db, std::string_view sql, Violations& out) {
  auto found = db.query(sql, {}, db::tuple_of<Columns...>());
  if (!found) {
    out.push_back("cannot read the books: " + found.error() + " | " + std::string(sql));
    return {};
  }
  return std::move(*found);
}

}  // namespace

// Counts `total`, not `amount`: a deposit of 5 at rate 70 adds 350 here, while
// currency_balances_match() adds the 5. SUM over no rows is NULL, so without COALESCE an account
// with no deposits or no withdrawals would compute NULL.
Violations stored_balances_match(db::Database& db) {
  Violations out;
  for (const auto& [id, stored, computed] : rows<std::int64_t, double, double>(
           db,
           "SELECT a.id, a.current_balance, a.initial_balance + "
           "COALESCE((SELECT SUM(total) FROM account_transactions t WHERE t.account_id = a.id AND "
           "t.transaction_type = 'deposit'), 0) - "
           "COALESCE((SELECT SUM(total) FROM account_transactions t WHERE t.account_id = a.id AND "
           "t.transaction_type = 'withdraw'), 0) FROM accounts a ORDER BY a.id",
           out))
    if (std::abs(stored - computed) > kCent)
      out.push_back("account " + std::to_string(id) + " stores " + number(stored) + ", computes " + number(computed));
  return out;
}

// Adds up the opening amounts, the account transactions and the journal lines, then compares both
// ways: each stored row against its sum, and each sum against the stored rows. Transactions name
// their currency by text, so one whose name has no row in `currencies` drops out of the join and
// is not counted.
Violations currency_balances_match(db::Database& db) {
  Violations out;
  using Key = std::pair<std::int64_t, std::int64_t>;  // account, currency
  // A new key starts at 0.0, so each source can be added whether or not an earlier one named that
  // account and currency.
  std::map<Key, double> expected;
  for (const auto& [account, currency, initial] : rows<std::int64_t, std::int64_t, double>(
           db, "SELECT id, currency_id, initial_balance FROM accounts WHERE currency_id IS NOT NULL", out))
    expected[{account, currency}] += initial;
  // A sale payment's deposit into the account that its posting debits (the cash account)
  // moves nothing itself: the posting's line moves that balance, once.
  for (const auto& [account, currency, move] : rows<std::int64_t, std::int64_t, double>(
           db,
           "SELECT t.account_id, c.id, IF(t.transaction_type = 'deposit', t.amount, -t.amount) "
           "FROM account_transactions t JOIN currencies c ON c.name = t.currency "
           "LEFT JOIN (SELECT DISTINCT CONCAT('Payment for Sale #', e.reference_id) AS notes, e.entry_date, "
           "l.account_id FROM journal_entries e JOIN journal_entry_lines l ON l.journal_entry_id = e.id "
           "WHERE e.reference_type = 'sale_payment' AND l.debit_amount > 0) posted "
           "ON posted.notes = t.notes AND posted.entry_date = t.transaction_date AND posted.account_id = t.account_id "
           "WHERE t.transaction_type IN ('deposit', 'withdraw') AND posted.account_id IS NULL",
           out))
    expected[{account, currency}] += move;

  // Lines that their own transaction already moved: in a deposit's entry the lines on the
  // account its debit line names, in a withdrawal's the credit line's.
  const std::string_view moved_by_transaction =
      "(e.reference_type = 'account_deposit' AND l.account_id = (SELECT f.account_id FROM journal_entry_lines f "
      "WHERE f.journal_entry_id = e.id AND f.debit_amount > 0 ORDER BY f.id LIMIT 1)) "
      "OR (e.reference_type = 'account_withdraw' AND l.account_id = (SELECT f.account_id FROM journal_entry_lines f "
      "WHERE f.journal_entry_id = e.id AND f.debit_amount <= 0 AND f.credit_amount > 0 ORDER BY f.id LIMIT 1))";
  // If a deposit's entry debits 10 to account 4 and credits 10 to account 1, the line on 4 is
  // skipped, as the transaction already gave +10, and the line on 1 counts as -10. Counting both
  // lines would give account 4 the deposit twice.
  for (const auto& [account, currency, move] : rows<std::int64_t, std::int64_t, double>(
           db,
           "SELECT l.account_id, l.currency_id, IF(l.debit_amount > 0, l.debit_amount, -l.credit_amount) "
           "FROM journal_entry_lines l JOIN journal_entries e ON e.id = l.journal_entry_id WHERE NOT (" +
               std::string(moved_by_transaction) + ")",
           out))
    expected[{account, currency}] += move;

  // Remembers which pairs have a row, so that the last loop can find movements that reached no
  // stored balance.
  std::set<Key> stored_keys;
  for (const auto& [account, currency, balance] : rows<std::int64_t, std::int64_t, double>(
           db, "SELECT account_id, currency_id, balance FROM account_currency_balances", out)) {
    stored_keys.insert({account, currency});
    // A row that nothing moved must hold zero. Asking contains() first keeps operator[] from
    // adding the key to the map.
    double want = expected.contains({account, currency}) ? expected[{account, currency}] : 0.0;
    if (std::abs(balance - want) > kCent)
      out.push_back("account " + std::to_string(account) + " in currency " + std::to_string(currency) + " holds " +
                    number(balance) + ", its movements give " + number(want));
  }
  // A missing row is accepted while its movements cancel out, for instance +5 and -5.
  for (const auto& [key, want] : expected)
    if (!stored_keys.contains(key) && std::abs(want) > kCent)
      out.push_back("account " + std::to_string(key.first) + " in currency " + std::to_string(key.second) +
                    " has no balance row, its movements give " + number(want));
  return out;
}

// Sums `base_amount`, since the lines of one entry may be in different currencies and their own
// amounts would not compare. The side comes from the line: a positive debit makes it a debit,
// otherwise a positive credit makes it a credit, and a line with neither counts on no side. The
// LEFT JOIN keeps an entry without lines, which passes as 0 against 0.
Violations posted_entries_balance(db::Database& db) {
  Violations out;
  for (const auto& [id, type, debits, credits] : rows<std::int64_t, std::string, double, double>(
           db,
           "SELECT e.id, e.reference_type, "
           "COALESCE(SUM(IF(l.debit_amount > 0, l.base_amount, 0)), 0), "
           "COALESCE(SUM(IF(l.debit_amount <= 0 AND l.credit_amount > 0, l.base_amount, 0)), 0) "
           "FROM journal_entries e LEFT JOIN journal_entry_lines l ON l.journal_entry_id = e.id "
           "WHERE e.reference_type IS NOT NULL AND e.reference_type <> 'manual' GROUP BY e.id, e.reference_type",
           out))
    if (std::abs(debits - credits) > kCent)
      out.push_back("entry " + std::to_string(id) + " (" + type + ") debits " + number(debits) + ", credits " +
                    number(credits));
  return out;
}

// Both sides are in base units: 10 boxes at ratio 12 hold 120, and a missing unit counts as ratio
// 1. The floor at zero matters for a batch of -2: with nothing sold, 0 > -2 would report it, while
// 0 > 0 does not; a sale line of 1 on it is still reported. The 1e-9 only absorbs the rounding of
// doubles.
Violations batches_not_oversold(db::Database& db) {
  Violations out;
  // A purchase line may be stored with a quantity of zero or below (the purchase commands
  // take quantities as sent); such a batch holds nothing that a sale could take.
  for (const auto& [id, bought, taken] : rows<std::int64_t, double, double>(
           db,
           "SELECT pi.id, pi.amount * COALESCE(pu.ratio, 1), COALESCE((SELECT SUM(si.amount * COALESCE(su.ratio, 1)) "
           "FROM sale_items si LEFT JOIN units su ON su.id = si.unit_id WHERE si.purchase_item_id = pi.id), 0) "
           "FROM purchase_items pi LEFT JOIN units pu ON pu.id = pi.unit_id",
           out))
    if (taken > std::max(bought, 0.0) + 1e-9)
      out.push_back("batch " + std::to_string(id) + " holds " + number(bought) + ", sale lines took " + number(taken));
  return out;
}

// A sale without payments has to store a paid amount of zero, as COALESCE makes its empty sum 0.
Violations document_totals_match(db::Database& db) {
  Violations out;
  for (const auto& [id, paid, payments] :
       rows<std::int64_t, double, double>(db,
                                          "SELECT s.id, s.paid_amount, COALESCE((SELECT SUM(p.amount) FROM "
                                          "sale_payments p WHERE p.sale_id = s.id), 0) "
                                          "FROM sales s",
                                          out))
    if (std::abs(paid - payments) > kCent)
      out.push_back("sale " + std::to_string(id) + " paid " + number(paid) + ", its payments " + number(payments));
  // Lines and costs are summed in separate subqueries. Joined together, a cost of 10 on a purchase
  // with two lines would count as 20.
  for (const auto& [id, total, parts] : rows<std::int64_t, double, double>(
           db,
           "SELECT p.id, p.total_amount, "
           "COALESCE((SELECT SUM(i.total) FROM purchase_items i WHERE i.purchase_id = p.id), 0) + "
           "COALESCE((SELECT SUM(c.amount) FROM purchase_additional_costs c WHERE c.purchase_id = p.id), 0) "
           "FROM purchases p",
           out))
    if (std::abs(total - parts) > kCent)
      out.push_back("purchase " + std::to_string(id) + " totals " + number(total) + ", its lines and costs " +
                    number(parts));
  return out;
}

// Looks for the missing parents itself instead of relying on foreign keys, which a session can
// switch off, as invariants_test.cpp does. A NULL reference names nothing and passes.
Violations no_orphans(db::Database& db) {
  struct Reference {
    const char* child;
    const char* column;
    const char* parent;
  };
  static constexpr Reference kReferences[] = {
      {"sale_items", "sale_id", "sales"},
      {"sale_items", "purchase_item_id", "purchase_items"},
      {"sale_service_items", "sale_id", "sales"},
      {"sale_additional_costs", "sale_id", "sales"},
      {"sale_payments", "sale_id", "sales"},
      {"purchase_items", "purchase_id", "purchases"},
      {"purchase_additional_costs", "purchase_id", "purchases"},
      {"purchase_payments", "purchase_id", "purchases"},
      {"journal_entry_lines", "journal_entry_id", "journal_entries"},
      {"journal_entry_lines", "account_id", "accounts"},
      {"account_transactions", "account_id", "accounts"},
      {"account_currency_balances", "account_id", "accounts"},
      {"expenses", "account_id", "accounts"},
  };
  Violations out;
  for (const auto& ref : kReferences) {
    // Table and column names come from the fixed list above.
    const std::string sql = std::string("SELECT COUNT(*) FROM ") + ref.child + " c WHERE c." + ref.column +
                            " IS NOT NULL AND NOT EXISTS (SELECT 1 FROM " + ref.parent + " p WHERE p.id = c." +
                            ref.column + ")";
    // COUNT(*) answers one row, so this runs once, or not at all when the query failed and rows()
    // has already reported it.
    for (const auto& [count] : rows<std::int64_t>(db, sql, out))
      if (count > 0)
        out.push_back(std::to_string(count) + " " + ref.child + " rows name a missing " + ref.parent + " row (" +
                      ref.column + ")");
  }
  return out;
}

// Opens no transaction around the checks, so commands still writing on other connections could
// show up as violations. Call it when they have finished.
Violations check_books(db::Database& db) {
  // A check runs here only if it is listed, and its lines come out in this order. The labels are
  // part of the text that invariants_test.cpp expects.
  static constexpr std::pair<const char*, Violations (*)(db::Database&)> kChecks[] = {
      {"stored balance", stored_balances_match}, {"currency balance", currency_balances_match},
      {"posted entry", posted_entries_balance},  {"batch stock", batches_not_oversold},
      {"document total", document_totals_match}, {"reference", no_orphans},
  };
  Violations all;
  for (const auto& [name, check] : kChecks)
    for (auto& line : check(db)) all.push_back(std::string(name) + ": " + std::move(line));
  return all;
}

}  // namespace korvel::ledger
