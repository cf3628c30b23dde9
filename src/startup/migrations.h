#pragma once

#include <cstdint>
#include <string>

#include "util/result.h"

namespace korvel::db {
class Database;
}

namespace korvel::startup {

// The bodies of the column and data migrations, on an open database. The
// commands in table_init.h lock the shared state and run these. A column is added
// or changed only when it is missing or of another type (see change_column), so
// opening a page never waits behind another till's open transaction.

// Adds the discount columns of sales, sale items and sale service items that are
// missing; every failure (a missing table) is passed over.
void add_sales_discount_columns(db::Database& db);

// Adds `users.profile_picture` and makes it MEDIUMTEXT; failures are passed over.
void add_users_profile_picture(db::Database& db);

// Makes `employees.photo_path` MEDIUMTEXT, room for a photo kept as a data URL;
// a failure is passed over.
void widen_employee_photo(db::Database& db);

// Makes `products.image_path` MEDIUMTEXT, room for a picture as a data URL; failures
// are passed over.
void widen_products_image_path(db::Database& db);

// The indexes that let the newest-first lists read one page without sorting the whole
// table; failures (a missing table) are passed over.
void add_list_order_indexes(db::Database& db);

// The indexes that give the sales list its two newest-first orders without a sort,
// and the stock list its sums of sale lines per batch without a temporary table.
// `sales.date` first becomes VARCHAR(255) when it is TEXT and every stored date fits
// (a TEXT column takes only a prefix index, which cannot give an order). Run by
// `add_report_date_indexes`; failures are passed over.
void add_big_list_indexes(db::Database& db);

// Adds `company_settings.auto_backup_dir` and makes `logo` MEDIUMTEXT. A column
// that already exists is passed over; any other failure is answered as its text.
Result<void> add_company_settings_columns(db::Database& db);

// Creates `sale_discount_codes` when it is missing.
Result<void> create_sale_discount_codes(db::Database& db);

// Adds the prefix indexes on the dates that the reports filter by range (`sales`,
// `purchases` and `expenses` by `date`, `account_transactions` by `transaction_date`):
// the dates are TEXT "YYYY-MM-DD", so their first ten characters are the whole key.
// An index already there is left as it is; failures (a missing table or column) are
// passed over: the indexes only make the reports faster. Ends with
// `add_big_list_indexes`.
void add_report_date_indexes(db::Database& db);

// Copies every non-zero account balance into `account_currency_balances` and
// gives sales without a currency the base one; answers how many balances it wrote.
Result<std::int64_t> migrate_account_balances_and_sales(db::Database& db);

}  // namespace korvel::startup
