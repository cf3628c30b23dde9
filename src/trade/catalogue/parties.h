/*
 * Declares paged listing, creation, update and deletion for customers and for suppliers. The two
 * groups have matching signatures, and their lists share one page type built on Party. Creates and
 * updates hand back the row as stored, so a caller can show it without a second request.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/paginated_response.h"
#include "records/party.h"
#include "util/result.h"

namespace korvel::trade {

// Customers and suppliers: two tables of one shape, one implementation over the table
// and its nouns. Optional texts absent are stored NULL; nothing else is checked.
using PartyPage = Result<records::PaginatedResponse<records::Party>>;

// The search text is looked for in full name, phone and email, and a match in one of them is
// enough. Without a chosen sort the newest customers come first. Sorting is offered by created_at
// and full_name.
PartyPage get_customers(db::DbState& state, std::int64_t page, std::int64_t per_page,
                        const std::optional<std::string>& search, const std::optional<std::string>& sort_by,
                        const std::optional<std::string>& sort_order);
Result<records::Customer> create_customer(db::DbState& state, const std::string& full_name, const std::string& phone,
                                          const std::string& address, const std::optional<std::string>& email,
                                          const std::optional<std::string>& notes);
// Writes every field given here, so pass the current email and notes along when they should stay;
// an absent one clears the stored text.
Result<records::Customer> update_customer(db::DbState& state, std::int64_t id, const std::string& full_name,
                                          const std::string& phone, const std::string& address,
                                          const std::optional<std::string>& email,
                                          const std::optional<std::string>& notes);
// On success the text is a ready message, "Customer deleted successfully"; suppliers have their
// own wording.
Result<std::string> delete_customer(db::DbState& state, std::int64_t id);

PartyPage get_suppliers(db::DbState& state, std::int64_t page, std::int64_t per_page,
                        const std::optional<std::string>& search, const std::optional<std::string>& sort_by,
                        const std::optional<std::string>& sort_order);
Result<records::Supplier> create_supplier(db::DbState& state, const std::string& full_name, const std::string& phone,
                                          const std::string& address, const std::optional<std::string>& email,
                                          const std::optional<std::string>& notes);
Result<records::Supplier> update_supplier(db::DbState& state, std::int64_t id, const std::string& full_name,
                                          const std::string& phone, const std::string& address,
                                          const std::optional<std::string>& email,
                                          const std::optional<std::string>& notes);
Result<std::string> delete_supplier(db::DbState& state, std::int64_t id);

}  // namespace korvel::trade
