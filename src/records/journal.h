/*
 * Describes a journal entry header and its lines as two separate records, joined by
 * journal_entry_id. The header holds no list of lines and no totals, so whether debits and credits
 * balance can't be seen from it and isn't checked here. Both types only list their members for the
 * JSON writer.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// The header of a double-entry journal entry.
struct JournalEntry {
  std::int64_t id = 0;
  std::string entry_number;  // "J" and six digits
  std::string entry_date;
  std::optional<std::string> description;
  // The type and id of the reference are independent optionals; nothing in this struct forces both
  // to be set or both to be empty.
  std::optional<std::string> reference_type;
  std::optional<std::int64_t> reference_id;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &JournalEntry::id),
        field("entry_number", &JournalEntry::entry_number),
        field("entry_date", &JournalEntry::entry_date),
        field("description", &JournalEntry::description),
        field("reference_type", &JournalEntry::reference_type),
        field("reference_id", &JournalEntry::reference_id),
        field("created_at", &JournalEntry::created_at),
        field("updated_at", &JournalEntry::updated_at),
    };
  }
};

// One debit or credit line of a journal entry.
struct JournalEntryLine {
  std::int64_t id = 0;
  std::int64_t journal_entry_id = 0;
  std::int64_t account_id = 0;
  std::int64_t currency_id = 0;
  // Debit and credit are two members rather than one signed amount. Both keys are written for a
  // line, so a debit of 50 appears as debit_amount 50 beside credit_amount 0.
  double debit_amount = 0;
  double credit_amount = 0;
  double exchange_rate = 0;
  // Stored with the line instead of being worked out from the amounts and exchange_rate on output,
  // so it has to be filled before writing.
  double base_amount = 0;
  std::optional<std::string> description;
  std::string created_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &JournalEntryLine::id),
        field("journal_entry_id", &JournalEntryLine::journal_entry_id),
        field("account_id", &JournalEntryLine::account_id),
        field("currency_id", &JournalEntryLine::currency_id),
        field("debit_amount", &JournalEntryLine::debit_amount),
        field("credit_amount", &JournalEntryLine::credit_amount),
        field("exchange_rate", &JournalEntryLine::exchange_rate),
        field("base_amount", &JournalEntryLine::base_amount),
        field("description", &JournalEntryLine::description),
        field("created_at", &JournalEntryLine::created_at),
    };
  }
};

}  // namespace korvel::records
