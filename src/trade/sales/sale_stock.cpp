/*
 * Decides whether the batches a sale draws on can cover its lines, with all quantities converted
 * to base units. A writer first locks the batches, then reads what the sale already holds, and
 * passes that to the demand check before it replaces any line. The check compares a running sum
 * per batch with what is left plus what is given back. Nothing here changes stock: what is left is
 * derived from the purchase and sale lines, so storing or deleting a sale line is what moves it.
 */
#include "trade/sales/sale_stock.h"

#include <set>
#include <string>

#include "db/row_mapping.h"
#include "records/stock.h"

namespace korvel::trade {

Result<void> check_batch_amounts(std::span<const records::SaleItemRow> items) {
  // Only lines with a batch are tested; a zero amount passes, and so does a negative amount on a
  // line without a batch.
  for (const auto& item : items)
    if (item.purchase_item_id && item.amount < 0) return fail("Sale item amount must not be negative");
  return {};
}

namespace {

// "?, ?, …" for the ids, and the ids as parameters.
std::string placeholders(const std::set<std::int64_t>& ids, db::Params& params) {
  std::string list;
  // One loop builds both the marks and the parameters, so their counts and order agree. An empty
  // set would give an empty IN list, so callers must have at least one id.
  for (const std::int64_t id : ids) {
    list += list.empty() ? "?" : ", ?";
    params.emplace_back(id);
  }
  return list;
}

std::set<std::int64_t> batches_of(std::span<const records::SaleItemRow> items) {
  std::set<std::int64_t> ids;
  for (const auto& item : items)
    if (item.purchase_item_id) ids.insert(*item.purchase_item_id);
  return ids;
}

// What each batch has left in base units, as get_batch_remaining_stock counts it,
// for all the batches in one statement; a batch without a row is missing.
Result<BatchQuantities> batch_remainders(db::Database& db, const std::set<std::int64_t>& ids) {
  struct Batch {
    std::int64_t id = 0;
    double bought = 0;
    double sold = 0;
  };
  db::Params params;
  const std::string list = placeholders(ids, params);
  // The list stands twice in the statement, so the ids are bound twice: 3 and 7 become 3, 7, 3, 7.
  // The copy keeps the insert from reading the container it is growing.
  db::Params again = params;
  params.insert(params.end(), again.begin(), again.end());
  // Sales are summed per batch before the join, so each purchase line gives one row however often
  // it was sold. A batch with no sales counts 0 sold, and a missing unit or ratio counts as 1.
  KORVEL_TRY_PREFIX(
      auto rows,
      db.query("SELECT pi.id, pi.amount * COALESCE(u.ratio, 1), COALESCE(sold.base, 0) FROM purchase_items pi "
               "LEFT JOIN units u ON u.id = pi.unit_id LEFT JOIN (SELECT si.purchase_item_id, "
               "SUM(si.amount * COALESCE(us.ratio, 1)) AS base FROM sale_items si LEFT JOIN units us ON us.id = "
               "si.unit_id WHERE si.purchase_item_id IN (" +
                   list + ") GROUP BY si.purchase_item_id) sold ON sold.purchase_item_id = pi.id WHERE pi.id IN (" +
                   list + ")",
               std::move(params), db::columns<Batch>(&Batch::id, &Batch::bought, &Batch::sold)),
      "Failed to get purchase item: ");
  BatchQuantities left;
  for (const auto& row : rows) {
    const double remaining = row.bought - row.sold;
    // A batch sold beyond its purchase counts as 0, not as a negative rest: 10 bought and 12 sold
    // leave 0.
    left[row.id] = remaining > 0 ? records::round_to_micro(remaining) : 0.0;
  }
  return left;
}

// Each unit's ratio to its group's base unit, 1 for a unit with no row or no ratio.
Result<BatchQuantities> unit_ratios(db::Database& db, std::span<const records::SaleItemRow> items) {
  struct Ratio {
    std::int64_t id = 0;
    double ratio = 1;
  };
  // Only units of lines with a batch matter. check_batch_demand returns early when there are none,
  // so this set is not empty when the query is built.
  std::set<std::int64_t> ids;
  for (const auto& item : items)
    if (item.purchase_item_id) ids.insert(item.unit_id);
  db::Params params;
  const std::string list = placeholders(ids, params);
  KORVEL_TRY_PREFIX(auto rows,
                    db.query("SELECT id, COALESCE(ratio, 1) FROM units WHERE id IN (" + list + ")", std::move(params),
                             db::columns<Ratio>(&Ratio::id, &Ratio::ratio)),
                    "Failed to get unit ratio: ");
  BatchQuantities ratios;
  for (const auto& row : rows) ratios[row.id] = row.ratio;
  return ratios;
}

}  // namespace

Result<void> lock_batches(db::Database& db, std::span<const records::SaleItemRow> items) {
  const std::set<std::int64_t> ids = batches_of(items);
  // Without batches there is nothing to lock, and the query would have an empty IN list.
  if (ids.empty()) return {};
  db::Params params;
  const std::string list = placeholders(ids, params);
  // A batch id without a row is not reported here; check_batch_demand refuses it later.
  KORVEL_TRY_PREFIX(auto locked,
                    db.query("SELECT id FROM purchase_items WHERE id IN (" + list + ") ORDER BY id FOR UPDATE",
                             std::move(params), db::single<std::int64_t>()),
                    "Failed to lock batches: ");
  (void)locked;
  return {};
}

// Must run before the sale's lines are deleted, or there would be nothing to give back. Batches
// the sale does not use have no entry, which check_batch_demand reads as 0.
Result<BatchQuantities> sale_base_by_batch(db::Database& db, std::int64_t sale_id) {
  struct Taken {
    std::int64_t batch = 0;
    double base = 0;
  };
  KORVEL_TRY_PREFIX(auto rows,
                    db.query("SELECT si.purchase_item_id, SUM(si.amount * COALESCE(u.ratio, 1)) FROM sale_items si "
                             "LEFT JOIN units u ON u.id = si.unit_id "
                             "WHERE si.sale_id = ? AND si.purchase_item_id IS NOT NULL GROUP BY si.purchase_item_id",
                             db::params(sale_id), db::columns<Taken>(&Taken::batch, &Taken::base)),
                    "Failed to get sale items: ");
  BatchQuantities taken;
  for (const auto& row : rows) taken[row.batch] = row.base;
  return taken;
}

Result<void> check_batch_demand(db::Database& db, std::span<const records::SaleItemRow> items,
                                const BatchQuantities& given_back) {
  const std::set<std::int64_t> ids = batches_of(items);
  if (ids.empty()) return {};
  KORVEL_TRY(const BatchQuantities left, batch_remainders(db, ids));
  KORVEL_TRY(const BatchQuantities ratios, unit_ratios(db, items));
  // Looks a key up without inserting it, with a fallback for what the queries did not return: 0
  // for quantities, 1 for ratios.
  auto of = [](const BatchQuantities& map, std::int64_t id, double otherwise) {
    const auto found = map.find(id);
    return found == map.end() ? otherwise : found->second;
  };
  BatchQuantities demand;
  for (const auto& item : items) {
    if (!item.purchase_item_id) continue;
    const std::int64_t batch = *item.purchase_item_id;
    if (!left.contains(batch)) return fail("Purchase item not found");
    // The sum carries over earlier lines of the same batch, so two lines that fit singly can still
    // fail together. With 10 left and 4 given back, 2 units of ratio 6 take 12 and pass; 3 more
    // base units make 15 and exceed 14.
    const double wanted = of(demand, batch, 0.0) + item.amount * of(ratios, item.unit_id, 1.0);
    // The small tolerance absorbs binary rounding: 0.1 plus 0.2 comes out slightly above 0.3 and
    // would otherwise be refused with 0.3 left.
    if (wanted > of(given_back, batch, 0.0) + left.at(batch) + 1e-9) return fail(std::string(kInsufficientSaleStock));
    demand[batch] = wanted;
  }
  return {};
}

}  // namespace korvel::trade
