/*
 * Lists, reads, creates, updates and deletes services. Single rows come through read_service,
 * whether asked for directly or read back after a write, and the caller supplies the message for a
 * missing row. Listing uses its own aliased column list, yet map_service fits both because the
 * columns stand in the same order.
 */
#include "trade/catalogue/services.h"

#include <array>
#include <string_view>

#include "store/locked_database.h"
#include "store/one_row.h"
#include "store/paged_list.h"

namespace korvel::trade {
namespace {

using records::Service;

// Bare names without the table alias; alias_on_sort in kServices covers the prefix.
constexpr std::array<std::string_view, 3> kSortColumns = {"created_at", "price", "name"};

// Columns, filter and default order write the alias "s" out themselves, so a change of alias has
// to reach each of them. Two filter slots match the two placeholders, for name and description.
// Unlike products, services are listed by name when no sort is chosen.
constexpr store::PagedList kServices = {
    .table = "services",
    .alias = "s",
    .columns = "s.id, s.name, s.price, s.currency_id, s.description, s.created_at, s.updated_at",
    .filter = "WHERE (s.name LIKE ? OR s.description LIKE ?)",
    .filter_slots = 2,
    .sort_columns = kSortColumns,
    .alias_on_sort = true,
    .default_order = "ORDER BY s.name ASC",
    .noun = "services",
};

// Repeats the columns of kServices in the same order but without the alias, as this statement
// declares none. A new column belongs in both places and in map_service.
constexpr std::string_view kSelectById =
    "SELECT id, name, price, currency_id, description, created_at, updated_at FROM services WHERE id = ?";

auto map_service() {
  return db::columns<Service>(&Service::id, &Service::name, &Service::price, &Service::currency_id,
                              &Service::description, db::stamp(&Service::created_at), db::stamp(&Service::updated_at));
}

// The service of `id`, or `missing` when there is none.
Result<Service> read_service(db::Database& db, std::int64_t id, std::string_view missing) {
  return store::read_one(db, kSelectById, db::params(id), map_service(), "Failed to fetch service: ", missing);
}

}  // namespace

Result<records::PaginatedResponse<Service>> get_services(db::DbState& state, std::int64_t page, std::int64_t per_page,
                                                         const std::optional<std::string>& search,
                                                         const std::optional<std::string>& sort_by,
                                                         const std::optional<std::string>& sort_order) {
  return store::locked_page(state, kServices, {page, per_page, search, sort_by, sort_order}, map_service());
}

// Here a missing row is an ordinary answer, "Service not found", while after a write the same
// lookup reports a failed retrieval.
Result<Service> get_service(db::DbState& state, std::int64_t id) {
  return store::with_open_database(state, [&](db::Database& db) { return read_service(db, id, "Service not found"); });
}

// The two prefixes separate a failed insert from a failure to learn the new row's id. The
// read-back then supplies the id and times.
Result<Service> create_service(db::DbState& state, const std::string& name, double price,
                               const std::optional<std::int64_t>& currency_id,
                               const std::optional<std::string>& description) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<Service> {
    return store::insert_then_read(
        db, "INSERT INTO services (name, price, currency_id, description) VALUES (?, ?, ?, ?)",
        db::params(name, price, currency_id, description), "Failed to insert service: ", "Failed to fetch service ID: ",
        [&](std::int64_t id) { return read_service(db, id, "Failed to retrieve created service"); });
  });
}

// Replaces all four fields; an absent currency or description becomes NULL. The id is bound last
// for the WHERE clause, and an id without a row ends in "Failed to retrieve updated service".
Result<Service> update_service(db::DbState& state, std::int64_t id, const std::string& name, double price,
                               const std::optional<std::int64_t>& currency_id,
                               const std::optional<std::string>& description) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<Service> {
    return store::write_then_read(
        db,
        "UPDATE services SET name = ?, price = ?, currency_id = ?, description = ?, updated_at = CURRENT_TIMESTAMP "
        "WHERE id = ?",
        db::params(name, price, currency_id, description, id),
        "Failed to update service: ", [&] { return read_service(db, id, "Failed to retrieve updated service"); });
  });
}

// Sends the delete without counting rows that refer to the service first.
Result<std::string> delete_service(db::DbState& state, std::int64_t id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return store::delete_by_id(db, "DELETE FROM services WHERE id = ?", id,
                               "Failed to delete service: ", "Service deleted successfully");
  });
}

}  // namespace korvel::trade
