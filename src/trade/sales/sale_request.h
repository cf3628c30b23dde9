#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/rows.h"
#include "trade/sales/sale_stock.h"
#include "util/result.h"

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

// What create_sale and update_sale refuse before they read or write anything.
inline Result<void> check_sale_request(const SaleRequest& request) {
  if (request.items.empty() && request.service_items.empty())
    return fail("Sale must have at least one product item or service item");
  return check_batch_amounts(request.items);
}

}  // namespace korvel::trade
