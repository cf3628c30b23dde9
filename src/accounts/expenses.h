#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/expense.h"
#include "records/paginated_response.h"
#include "util/result.h"

// Expenses, each optionally paid from an account: the amount is taken from the account's
// balance in the expense's currency with a withdrawal row; an update or a deletion gives
// that payment back first (row removed, amount restored), so the account's figures always
// match the expenses that remain. No journal entry is booked.
namespace korvel::accounts {

Result<records::Expense> create_expense(db::DbState& state, std::int64_t expense_type_id,
                                        std::optional<std::int64_t> account_id, double amount, std::string currency,
                                        double rate, double total, std::string date, std::optional<std::string> bill_no,
                                        std::optional<std::string> description);
Result<records::Expense> get_expense(db::DbState& state, std::int64_t id);
// Searched in currency, date, bill number and description.
Result<records::PaginatedResponse<records::Expense>> get_expenses(db::DbState& state, std::int64_t page,
                                                                  std::int64_t per_page,
                                                                  std::optional<std::string> search,
                                                                  std::optional<std::string> sort_by,
                                                                  std::optional<std::string> sort_order);
Result<records::Expense> update_expense(db::DbState& state, std::int64_t id, std::int64_t expense_type_id,
                                        std::optional<std::int64_t> account_id, double amount, std::string currency,
                                        double rate, double total, std::string date, std::optional<std::string> bill_no,
                                        std::optional<std::string> description);
Result<std::string> delete_expense(db::DbState& state, std::int64_t id);

}  // namespace korvel::accounts
