#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/rows.h"

namespace korvel::trade {

// What create_purchase and update_purchase receive: the header, its lines and costs.
struct PurchaseRequest {
  std::int64_t supplier_id = 0;
  std::string date;
  std::optional<std::string> notes;
  std::optional<std::int64_t> currency_id;
  std::vector<records::AdditionalCostRow> additional_costs;
  std::vector<records::PurchaseItemRow> items;
};

}  // namespace korvel::trade
