#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/details.h"
#include "records/journal.h"
#include "records/paginated_response.h"
#include "records/rows.h"
#include "util/result.h"

// The journal: one entry with its lines, a page of entries, manual entries, and
// replacing an entry's lines.
namespace korvel::accounts {

Result<records::JournalEntryDetail> get_journal_entry(db::DbState& state, std::int64_t id);

// Newest entry date first, then the higher id.
Result<records::PaginatedResponse<records::JournalEntry>> get_journal_entries(db::DbState& state, std::int64_t page,
                                                                              std::int64_t per_page);

// Posts the entry with its lines as sent (numbered, lines applied to the balances).
Result<records::JournalEntry> create_journal_entry(db::DbState& state, std::string entry_date,
                                                   std::optional<std::string> description,
                                                   std::optional<std::string> reference_type,
                                                   std::optional<std::int64_t> reference_id,
                                                   std::vector<records::JournalEntryLineRow> lines);

// Undoes and deletes the entry's lines and stores and applies the new ones in their
// place, as deleting the lines and creating them anew would; the header stays.
Result<records::JournalEntry> update_journal_entry(db::DbState& state, std::int64_t entry_id,
                                                   std::vector<records::JournalEntryLineRow> new_lines);

}  // namespace korvel::accounts
