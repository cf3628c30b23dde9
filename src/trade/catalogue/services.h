/*
 * Declares how services are listed a page at a time, looked up, created, updated and deleted. Each
 * call takes the shared DbState and hands back either its value or an error text through Result.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/paginated_response.h"
#include "records/service.h"
#include "util/result.h"

namespace korvel::trade {

// Search text, sort field and sort order may each be absent; page and page size must be given.
Result<records::PaginatedResponse<records::Service>> get_services(db::DbState& state, std::int64_t page,
                                                                  std::int64_t per_page,
                                                                  const std::optional<std::string>& search,
                                                                  const std::optional<std::string>& sort_by,
                                                                  const std::optional<std::string>& sort_order);
// "Service not found" for an id with no service.
Result<records::Service> get_service(db::DbState& state, std::int64_t id);
// Only the currency and the description may be absent. Success carries the whole Service record,
// not just its id.
Result<records::Service> create_service(db::DbState& state, const std::string& name, double price,
                                        const std::optional<std::int64_t>& currency_id,
                                        const std::optional<std::string>& description);
// Takes the same fields as create_service(), so a caller changing one of them still passes the
// others.
Result<records::Service> update_service(db::DbState& state, std::int64_t id, const std::string& name, double price,
                                        const std::optional<std::int64_t>& currency_id,
                                        const std::optional<std::string>& description);
// There is no record left to return, so success carries a text.
Result<std::string> delete_service(db::DbState& state, std::int64_t id);

}  // namespace korvel::trade
