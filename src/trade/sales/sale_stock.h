#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string_view>

#include "db/database.h"
#include "records/rows.h"
#include "util/result.h"

namespace korvel::trade {

inline constexpr std::string_view kInsufficientSaleStock = "موجودی دسته کافی نیست (Insufficient batch stock)";

// Base quantity per batch, keyed by purchase line id.
using BatchQuantities = std::map<std::int64_t, double>;

// Refuses a line drawn from a batch whose amount is negative: it would hand stock
// back to the batch instead of taking it.
Result<void> check_batch_amounts(std::span<const records::SaleItemRow> items);

// Locks the batches the lines draw on until the caller's scope ends, in id order so
// that two tills never wait on each other in a circle. It must be the scope's first
// statement: the first plain read fixes what the scope sees, and it has to come
// after the other till's lines have committed.
Result<void> lock_batches(db::Database& db, std::span<const records::SaleItemRow> items);

// The base quantity this sale's stored lines take from each batch.
Result<BatchQuantities> sale_base_by_batch(db::Database& db, std::int64_t sale_id);

// The lines' base quantities, summed per batch in line order, against what each batch
// has left (counted as get_batch_remaining_stock counts it, for all the batches in one
// statement) plus `given_back`, the quantity the lines being replaced hold. Lines
// without a batch are not checked.
Result<void> check_batch_demand(db::Database& db, std::span<const records::SaleItemRow> items,
                                const BatchQuantities& given_back);

}  // namespace korvel::trade
