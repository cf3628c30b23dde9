#pragma once
// What must hold of the books after every step, whatever the commands did or refused.
// Each check reads the database on its own connection and answers one line per
// violation (empty when the books are consistent).
#include <string>
#include <vector>

#include "db/database.h"

namespace korvel::ledger {

using Violations = std::vector<std::string>;

// Every account's `current_balance` equals its computed balance (initial balance plus
// deposit totals less withdrawal totals).
Violations stored_balances_match(db::Database& db);

// Every per-currency balance equals its opening amount (the initial balance, in the
// account's own currency) plus what moved it: its account transactions in that currency
// (+amount for a deposit, −amount for a withdrawal), and the journal lines on it (+debit,
// else −credit), each movement once: in a deposit's or withdrawal's own entry the lines on
// the depositing or withdrawing account are its transaction's (whether the command moved
// the balance by the line or by the transaction), and a sale payment's deposit into the
// account its posting debits is that line's.
Violations currency_balances_match(db::Database& db);

// Every journal entry that a command posts (reference types other than "manual" and none)
// has base debits equal to its base credits, to the cent.
Violations posted_entries_balance(db::Database& db);

// No batch's remaining quantity (its purchase quantity in base units less what sale lines
// took from it, in base units) is below zero; a batch bought with a quantity of zero or
// below (stored as sent) has nothing to take.
Violations batches_not_oversold(db::Database& db);

// A sale's `paid_amount` is the sum of its payments' amounts; a purchase's total is its
// lines' totals plus its additional costs.
Violations document_totals_match(db::Database& db);

// No line, payment, cost, transaction or balance refers to a row that is not there.
Violations no_orphans(db::Database& db);

// All of the above, each violation prefixed with its check's name.
Violations check_books(db::Database& db);

}  // namespace korvel::ledger
