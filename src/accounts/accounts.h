#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/account.h"
#include "util/result.h"

// Money accounts: list, read, create, change, delete.
namespace korvel::accounts {

// Every account, by name, inactive ones included.
Result<std::vector<records::Account>> get_accounts(db::DbState& state);
Result<records::Account> get_account(db::DbState& state, std::int64_t id);

// Stores the account with its initial balance as stored balance and, when a currency is
// named, as its balance in that currency; a code blank in white space is stored as NULL.
Result<records::Account> create_account(db::DbState& state, std::string name, std::optional<std::int64_t> currency_id,
                                        std::optional<std::int64_t> coa_category_id,
                                        std::optional<std::string> account_code,
                                        std::optional<std::string> account_type, double initial_balance,
                                        std::optional<std::string> notes);

// Rewrites every editable field and recomputes the stored balance; per-currency balances stay.
Result<records::Account> update_account(db::DbState& state, std::int64_t id, std::string name,
                                        std::optional<std::int64_t> currency_id,
                                        std::optional<std::int64_t> coa_category_id,
                                        std::optional<std::string> account_code,
                                        std::optional<std::string> account_type, double initial_balance, bool is_active,
                                        std::optional<std::string> notes);

Result<std::string> delete_account(db::DbState& state, std::int64_t id);

}  // namespace korvel::accounts
