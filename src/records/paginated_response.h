#pragma once

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "records/describe.h"

namespace korvel::records {

// ceil(total / per_page) computed in doubles and saturated into 64 bits:
// 0/0 gives 0, a positive total over per_page 0 gives INT64_MAX, and a
// negative per_page gives 0 or below. Never divides integers, never fails.
std::int64_t total_pages(std::int64_t total, std::int64_t per_page);

// One page of a paged list; page and per_page are echoed as the caller sent them.
template <class X>
struct PaginatedResponse {
  std::vector<X> items;
  std::int64_t total = 0;
  std::int64_t page = 0;
  std::int64_t per_page = 0;
  std::int64_t total_pages = 0;

  static constexpr auto fields() {
    return std::tuple{
        field("items", &PaginatedResponse::items),
        field("total", &PaginatedResponse::total),
        field("page", &PaginatedResponse::page),
        field("per_page", &PaginatedResponse::per_page),
        field("total_pages", &PaginatedResponse::total_pages),
    };
  }
};

// Builds a page with total_pages filled in by the one rule.
template <class X>
PaginatedResponse<X> make_page(std::vector<X> items, std::int64_t total, std::int64_t page, std::int64_t per_page) {
  return {std::move(items), total, page, per_page, total_pages(total, per_page)};
}

}  // namespace korvel::records
