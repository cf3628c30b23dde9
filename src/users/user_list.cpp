/*
 * Describes the users table to the shared paged list and answers one page of it. get_users passes
 * the paging, search and sort choices on, and map_user turns each row into a user.
 */
#include "users/user_list.h"

#include <array>
#include <string_view>

#include "store/paged_list.h"
#include "users/users.h"

namespace korvel::users {
namespace {

// Column names cannot be bound as parameters, so sorting picks from this list; password_hash is
// not in it.
constexpr std::array<std::string_view, 7> kSortColumns = {"username", "email",     "full_name", "phone",
                                                          "role",     "is_active", "created_at"};

// filter_slots must equal the number of question marks in filter, and the columns must keep the
// order map_user reads by position, with full_name fourth.
constexpr store::PagedList kUsers = {
    .table = "users",
    .columns = kUserColumns,
    .filter = "WHERE (username LIKE ? OR email LIKE ? OR full_name LIKE ? OR phone LIKE ?)",
    .filter_slots = 4,
    .sort_columns = kSortColumns,
    .default_order = "ORDER BY created_at DESC",
    .noun = "users",
};

}  // namespace

Result<records::PaginatedResponse<records::User>> get_users(db::DbState& state, std::int64_t page,
                                                            std::int64_t per_page,
                                                            const std::optional<std::string>& search,
                                                            const std::optional<std::string>& sort_by,
                                                            const std::optional<std::string>& sort_order) {
  return store::locked_page(state, kUsers, {page, per_page, search, sort_by, sort_order}, map_user);
}

}  // namespace korvel::users
