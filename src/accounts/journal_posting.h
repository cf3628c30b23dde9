#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "db/database.h"
#include "records/rows.h"
#include "util/result.h"

// Posting a double-entry journal entry: numbering, header, lines, and each line's
// move of its account's per-currency balance. Runs on the caller's open database
// inside the caller's transaction scope; never opens one.
namespace korvel::accounts {

// "J" and the sequence number, zero-padded to at least six digits (J000001, J1000000).
std::string entry_number_text(std::int64_t sequence);

// The number after the highest "J…" entry number (J000001 on an empty table).
// Failure "Failed to generate entry number: " + cause.
Result<std::string> next_entry_number(db::Database& db);

// (debit if debit > 0, else credit) × exchange rate, unrounded.
double line_base_amount(const records::JournalEntryLineRow& line);
// What the line does to its account's per-currency balance: +debit when debit > 0, else −credit.
double line_balance_delta(const records::JournalEntryLineRow& line);

// Stores one line of entry `entry_id` with its base amount and moves its balance.
// Failures: "Failed to insert journal entry line: " + cause, then the balance texts.
Result<void> add_journal_line(db::Database& db, std::int64_t entry_id, const records::JournalEntryLineRow& line);

// Numbers and stores an entry and its lines in order; answers the new entry's id.
// Failures: "Failed to generate entry number: ", "Failed to insert journal entry: ",
// "Failed to fetch entry ID: " + cause, "Failed to retrieve entry ID", then the line texts.
Result<std::int64_t> post_journal_entry(db::Database& db, std::string_view entry_date,
                                        const std::optional<std::string>& description,
                                        const std::optional<std::string>& reference_type,
                                        std::optional<std::int64_t> reference_id,
                                        std::span<const records::JournalEntryLineRow> lines);

}  // namespace korvel::accounts
