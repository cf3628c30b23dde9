#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/rows.h"

namespace korvel::trade {

// What create_sale and update_sale receive: the sale's header, its lines and costs.
struct SaleRequest {
  std::int64_t customer_id = 0;
  std::string date;
  std::optional<std::string> notes;
  std::optional<std::int64_t> currency_id;
  double exchange_rate = 0;
  double paid_amount = 0;
  std::vector<records::AdditionalCostRow> additional_costs;
  std::vector<records::SaleItemRow> items;
  std::vector<records::SaleServiceItemRow> service_items;
  std::optional<std::string> order_discount_type;
  double order_discount_value = 0;
};

}  // namespace korvel::trade
