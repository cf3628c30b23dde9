#pragma once

#include <cstdint>
#include <string>

#include "db/database.h"
#include "records/sale.h"
#include "util/result.h"

namespace korvel::trade {

// "Sale deleted successfully", also when no sale had the id. Its lines, costs and
// payments go with it; its journal entry and account bookings stay.
Result<std::string> delete_sale(db::DbState& state, std::int64_t id);

}  // namespace korvel::trade
