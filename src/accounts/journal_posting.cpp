/*
 * Posts a journal entry: it locks the accounts concerned, draws the next number, inserts the
 * header and then stores the lines one by one, moving a balance with each. The same line functions
 * serve the replacement of an entry's lines, so posting and undoing agree on a line's effect.
 * Nothing here commits; that is left to the caller's transaction.
 */
#include "accounts/journal_posting.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "accounts/account_locks.h"
#include "accounts/balances.h"
#include "store/last_insert_id.h"

namespace korvel::accounts {
namespace {

// Held from the number's draw to the scope's end: no other till draws the same one.
constexpr std::string_view kEntryNumberLock = "korvel_journal_entry_number";
constexpr int kEntryNumberLockSeconds = 20;

}  // namespace

std::string entry_number_text(std::int64_t sequence) {
  char buffer[32];
  // The width of six is a minimum, so longer numbers are not cut. The longest 64-bit value takes
  // 20 characters with its sign, which fits the buffer together with the "J" and the terminator.
  const int size = std::snprintf(buffer, sizeof buffer, "J%06lld", static_cast<long long>(sequence));
  return std::string(buffer, static_cast<std::size_t>(size));
}

// The lock must precede the query, or two callers could read the same maximum. The maximum is
// taken over numbers, not text, because as text "J999999" sorts above "J1000000". With J000041 as
// the highest, 41 + 1 gives J000042.
Result<std::string> next_entry_number(db::Database& db) {
  KORVEL_CHECK_PREFIX(db.lock_for_scope(kEntryNumberLock, kEntryNumberLockSeconds),
                      "Failed to generate entry number: ");
  // Only numbers that begin with a capital "J" count; BINARY keeps "j…" out of the sequence.
  KORVEL_TRY_PREFIX(auto rows,
                    db.query("SELECT COALESCE(MAX(CAST(SUBSTR(entry_number, 2) AS INTEGER)), 0) + 1 "
                             "FROM journal_entries WHERE entry_number LIKE BINARY 'J%'",
                             {}, db::single<std::int64_t>()),
                    "Failed to generate entry number: ");
  return entry_number_text(rows.empty() ? 1 : rows.front());
}

// Positive for both sides: a debit of 100 at rate 1.5 gives 150, a credit of 40 at rate 2 gives
// 80.
double line_base_amount(const records::JournalEntryLineRow& line) {
  return (line.debit_amount > 0 ? line.debit_amount : line.credit_amount) * line.exchange_rate;
}

// Picks the side by the same test as line_base_amount(), so a line with both amounts counts as its
// debit alone. The result is in the line's own currency; the exchange rate plays no part.
double line_balance_delta(const records::JournalEntryLineRow& line) {
  return line.debit_amount > 0 ? line.debit_amount : -line.credit_amount;
}

Result<void> add_journal_line(db::Database& db, std::int64_t entry_id, const records::JournalEntryLineRow& line) {
  KORVEL_TRY_PREFIX(
      auto inserted,
      db.execute("INSERT INTO journal_entry_lines (journal_entry_id, account_id, currency_id, "
                 "debit_amount, credit_amount, exchange_rate, base_amount, description) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 db::params(entry_id, line.account_id, line.currency_id, line.debit_amount, line.credit_amount,
                            line.exchange_rate, line_base_amount(line), line.description)),
      "Failed to insert journal entry line: ");
  (void)inserted;
  return move_account_currency_balance(db, line.account_id, line.currency_id, line_balance_delta(line));
}

Result<std::int64_t> post_journal_entry(db::Database& db, std::string_view entry_date,
                                        const std::optional<std::string>& description,
                                        const std::optional<std::string>& reference_type,
                                        std::optional<std::int64_t> reference_id,
                                        std::span<const records::JournalEntryLineRow> lines) {
  // The lines' accounts before anything refers to them; a caller that locked them already loses nothing.
  std::vector<std::optional<std::int64_t>> accounts;
  for (const auto& line : lines) accounts.emplace_back(line.account_id);
  KORVEL_CHECK(lock_accounts(db, accounts));
  KORVEL_TRY(std::string number, next_entry_number(db));
  KORVEL_TRY_PREFIX(auto inserted,
                    db.execute("INSERT INTO journal_entries (entry_number, entry_date, description, reference_type, "
                               "reference_id) VALUES (?, ?, ?, ?, ?)",
                               db::params(number, entry_date, description, reference_type, reference_id)),
                    "Failed to insert journal entry: ");
  (void)inserted;
  // Fetched before the loop, because the lines are inserts too and would come between the header
  // and its id.
  KORVEL_TRY(const std::int64_t entry_id,
             store::last_insert_id(db, "Failed to fetch entry ID: ", "Failed to retrieve entry ID"));
  for (const auto& line : lines) {
    if (auto added = add_journal_line(db, entry_id, line); !added) return fail(std::move(added.error()));
  }
  return entry_id;
}

}  // namespace korvel::accounts
