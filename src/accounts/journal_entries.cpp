/*
 * Reads journal entries, posts new ones and replaces the lines of existing ones, keeping the
 * account balances equal to what the stored lines add up to. Creation leaves numbering, locking
 * and line storage to post_journal_entry(). Replacement locks the entry row, reads its old lines,
 * locks the accounts of old and new lines, reverses and deletes the old lines, then adds the new
 * ones through add_journal_line(). Both writers read the header back and commit last, so a failure
 * on the way returns before the commit.
 */
#include "accounts/journal_entries.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "accounts/account_locks.h"
#include "accounts/balances.h"
#include "accounts/journal_posting.h"
#include "db/record_row.h"
#include "store/locked_database.h"
#include "store/one_row.h"
#include "store/paged_list.h"

namespace korvel::accounts {
namespace {

using records::JournalEntry;
using records::JournalEntryLineRow;
using store::with_open_database;

constexpr std::string_view kSelectEntry =
    "SELECT id, entry_number, entry_date, description, reference_type, reference_id, created_at, updated_at "
    "FROM journal_entries WHERE id = ?";

// `failure` is the prefix for a query that fails, `none` the whole message when no entry has the
// id, so callers can word a missing row to suit what they were doing.
Result<JournalEntry> read_entry(db::Database& db, std::int64_t id, std::string_view failure, std::string_view none) {
  return store::read_one(db, kSelectEntry, db::params(id), db::as_record<JournalEntry>(), failure, none);
}

// Newest date first; the builder adds the id as the last key.
constexpr store::PagedList kEntryList{
    .table = "journal_entries",
    .columns = "id, entry_number, entry_date, description, reference_type, reference_id, created_at, updated_at",
    .default_order = "ORDER BY entry_date DESC",
    .noun = "journal entries",
};

// The entry's stored lines, read under the entry's lock.
Result<std::vector<JournalEntryLineRow>> stored_lines(db::Database& db, std::int64_t entry_id) {
  // Loads just the four columns needed to lock the accounts and reverse the balances. The exchange
  // rate and description are not filled from the table, so these rows must not be stored again or
  // passed to line_base_amount(). The query takes no lock of its own and relies on the entry row
  // being locked already.
  KORVEL_TRY_PREFIX(auto old_lines,
                    db.query("SELECT account_id, currency_id, debit_amount, credit_amount FROM journal_entry_lines "
                             "WHERE journal_entry_id = ?",
                             db::params(entry_id),
                             db::columns<JournalEntryLineRow>(
                                 &JournalEntryLineRow::account_id, &JournalEntryLineRow::currency_id,
                                 &JournalEntryLineRow::debit_amount, &JournalEntryLineRow::credit_amount)),
                    "Failed to fetch existing lines: ");
  return old_lines;
}

// Takes each stored line back off its account's balance and deletes the lines.
Result<void> undo_lines(db::Database& db, std::int64_t entry_id, std::span<const JournalEntryLineRow> old_lines) {
  for (const auto& line : old_lines) {
    // Negating line_balance_delta() reverses exactly what add_journal_line() applied: a stored
    // debit of 50 had added 50 and now moves the balance by -50; a stored credit of 30 had taken
    // 30 and now moves it by +30.
    if (auto moved = move_account_currency_balance(db, line.account_id, line.currency_id, -line_balance_delta(line));
        !moved)
      return fail(std::move(moved.error()));
  }
  // Deletes by entry id, not line by line, so `old_lines` has to be the entry's full set; a line
  // missing from it would vanish with its balance effect left behind.
  KORVEL_TRY_PREFIX(auto deleted,
                    db.execute("DELETE FROM journal_entry_lines WHERE journal_entry_id = ?", db::params(entry_id)),
                    "Failed to delete existing lines: ");
  (void)deleted;
  return {};
}

}  // namespace

Result<records::JournalEntryDetail> get_journal_entry(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) -> Result<records::JournalEntryDetail> {
    // The header is read first, so an unknown id ends here with its own message instead of
    // returning an entry without lines.
    KORVEL_TRY(JournalEntry entry, read_entry(db, id, "Failed to fetch journal entry: ", "Journal entry not found"));
    KORVEL_TRY_PREFIX(auto lines,
                      db.query("SELECT id, journal_entry_id, account_id, currency_id, debit_amount, credit_amount, "
                               "exchange_rate, base_amount, description, created_at FROM journal_entry_lines "
                               "WHERE journal_entry_id = ?",
                               db::params(id), db::as_record<records::JournalEntryLine>()),
                      "Failed to fetch journal entry lines: ");
    return records::JournalEntryDetail{std::move(entry), std::move(lines)};
  });
}

Result<records::PaginatedResponse<JournalEntry>> get_journal_entries(db::DbState& state, std::int64_t page,
                                                                     std::int64_t per_page) {
  // Search and sorting are left unset, in keeping with kEntryList, which declares no filter and no
  // sortable columns.
  return store::locked_page(state, kEntryList, {.page = page, .per_page = per_page}, db::as_record<JournalEntry>());
}

// The reference type is stored as sent, and it decides whether the entry can be edited later:
// update_journal_entry() accepts only entries whose type is NULL or "manual".
Result<JournalEntry> create_journal_entry(db::DbState& state, std::string entry_date,
                                          std::optional<std::string> description,
                                          std::optional<std::string> reference_type,
                                          std::optional<std::int64_t> reference_id,
                                          std::vector<JournalEntryLineRow> lines) {
  return with_open_database(state, [&](db::Database& db) -> Result<JournalEntry> {
    return db.in_transaction("Failed to insert journal entry: ", [&](db::Transaction& scope) -> Result<JournalEntry> {
      KORVEL_TRY(std::int64_t id, post_journal_entry(db, entry_date, description, reference_type, reference_id, lines));
      // Reads the stored header to return the generated number and the timestamps, which the
      // caller did not supply.
      KORVEL_TRY(JournalEntry entry,
                 read_entry(db, id, "Failed to fetch journal entry: ", "Failed to retrieve created journal entry"));
      if (auto committed = scope.commit(); !committed)
        return fail("Failed to insert journal entry: " + committed.error());
      return entry;
    });
  });
}

Result<JournalEntry> update_journal_entry(db::DbState& state, std::int64_t entry_id,
                                          std::vector<JournalEntryLineRow> new_lines) {
  return with_open_database(state, [&](db::Database& db) -> Result<JournalEntry> {
    return db.in_transaction("Failed to update journal entry: ", [&](db::Transaction& scope) -> Result<JournalEntry> {
      // The entry's row first: a second save of it waits here until the first has
      // committed, then reads and gives back the lines that one stored.
      KORVEL_TRY_PREFIX(auto kinds,
                        db.query("SELECT reference_type FROM journal_entries WHERE id = ? FOR UPDATE",
                                 db::params(entry_id), db::single<std::optional<std::string>>()),
                        "Failed to fetch existing lines: ");
      // An entry that a deposit, withdrawal, sale or payment posted stands with its document:
      // rewriting its lines would move balances away from the transactions behind them.
      if (!kinds.empty() && kinds.front() && *kinds.front() != "manual")
        return fail("Only manual journal entries can be edited");
      // Read only after the entry row is locked: lines fetched earlier could be replaced by
      // another save, and undoing them would then reverse amounts that are no longer stored.
      KORVEL_TRY(const auto old_lines, stored_lines(db, entry_id));
      // Then every account the old and the new lines move, in the one order.
      std::vector<std::optional<std::int64_t>> accounts;
      // Old accounts are included because a new set of lines may drop one of them, and its balance
      // still moves when its line is undone. An account may appear here several times.
      for (const auto& line : old_lines) accounts.emplace_back(line.account_id);
      for (const auto& line : new_lines) accounts.emplace_back(line.account_id);
      KORVEL_CHECK(lock_accounts(db, accounts));
      // Old lines are undone before new ones are added, because the deletion covers every line of
      // the entry and would take the new ones too. With a balance of 200, replacing a debit of 50
      // by one of 80 goes to 150 and then 230.
      if (auto undone = undo_lines(db, entry_id, old_lines); !undone) return fail(std::move(undone.error()));
      for (const auto& line : new_lines) {
        if (auto added = add_journal_line(db, entry_id, line); !added) return fail(std::move(added.error()));
      }
      // The lines live in another table, so the header's updated_at would not show the edit
      // without this statement.
      KORVEL_TRY_PREFIX(
          auto touched,
          db.execute("UPDATE journal_entries SET updated_at = CURRENT_TIMESTAMP WHERE id = ?", db::params(entry_id)),
          "Failed to update journal entry: ");
      (void)touched;
      // An id with no entry passes the reference type check above, since there is no type to
      // refuse. If no earlier step has failed for it, this read does, before the commit.
      KORVEL_TRY(JournalEntry entry, read_entry(db, entry_id, "Failed to fetch updated journal entry: ",
                                                "Failed to retrieve updated journal entry"));
      if (auto committed = scope.commit(); !committed)
        return fail("Failed to update journal entry: " + committed.error());
      return entry;
    });
  });
}

}  // namespace korvel::accounts
