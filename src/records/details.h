/*
 * Bundles a header record with its lines so that write() emits them as one JSON array without
 * keys. Because elements() is defined instead of fields(), the writer takes its positional branch,
 * and position alone tells the reader what a part is.
 */
#pragma once

#include <tuple>
#include <vector>

#include "records/describe.h"
#include "records/journal.h"
#include "records/purchase.h"
#include "records/sale.h"

namespace korvel::records {

// The detail answers are JSON arrays whose elements the interface reads by position.

struct SaleDetail {
  Sale sale;
  std::vector<SaleItem> items;
  std::vector<SaleServiceItem> service_items;

  // Reordering this tuple changes the meaning of the output. An empty list still takes its place
  // as [], so later positions don't shift.
  static constexpr auto elements() {
    return std::tuple{&SaleDetail::sale, &SaleDetail::items, &SaleDetail::service_items};
  }
};

struct PurchaseDetail {
  Purchase purchase;
  std::vector<PurchaseItem> items;

  static constexpr auto elements() { return std::tuple{&PurchaseDetail::purchase, &PurchaseDetail::items}; }
};

struct JournalEntryDetail {
  JournalEntry entry;
  std::vector<JournalEntryLine> lines;

  static constexpr auto elements() { return std::tuple{&JournalEntryDetail::entry, &JournalEntryDetail::lines}; }
};

}  // namespace korvel::records
