#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/currency.h"
#include "util/result.h"

// The currencies, one of them the base currency.
namespace korvel::accounts {

// The base currency first, the others by name.
Result<std::vector<records::Currency>> get_currencies(db::DbState& state);
// A new base currency takes the flag from every other; a refused create keeps the old base.
Result<records::Currency> create_currency(db::DbState& state, std::string name, bool base, double rate);
// As base, the currency takes the flag from every other; a refused update keeps the old base.
Result<records::Currency> update_currency(db::DbState& state, std::int64_t id, std::string name, bool base,
                                          double rate);
Result<std::string> delete_currency(db::DbState& state, std::int64_t id);

}  // namespace korvel::accounts
