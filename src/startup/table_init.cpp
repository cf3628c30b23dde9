#include "startup/table_init.h"

#include "startup/migrations.h"
#include "store/locked_database.h"

namespace korvel::startup {

namespace {

constexpr std::string_view kOk = "OK";

}  // namespace

Result<std::string> init_table_check_open(db::DbState& state) {
  return store::with_open_database(state, [](db::Database&) -> Result<std::string> { return std::string(kOk); });
}

Result<std::string> init_sales_table(db::DbState& state) {
  return store::with_open_database(state, [](db::Database& db) -> Result<std::string> {
    add_sales_discount_columns(db);
    return std::string(kOk);
  });
}

Result<std::string> init_users_table(db::DbState& state) {
  return store::with_open_database(state, [](db::Database& db) -> Result<std::string> {
    add_users_profile_picture(db);
    return std::string(kOk);
  });
}

Result<std::string> init_products_table(db::DbState& state) {
  return store::with_open_database(state, [](db::Database& db) -> Result<std::string> {
    widen_products_image_path(db);
    add_list_order_indexes(db);
    return std::string(kOk);
  });
}

Result<std::string> init_parties_table(db::DbState& state) {
  return store::with_open_database(state, [](db::Database& db) -> Result<std::string> {
    add_list_order_indexes(db);
    return std::string(kOk);
  });
}

Result<std::string> init_employees_table(db::DbState& state) {
  return store::with_open_database(state, [](db::Database& db) -> Result<std::string> {
    widen_employee_photo(db);
    return std::string(kOk);
  });
}

Result<std::string> init_company_settings_table(db::DbState& state) {
  return store::with_open_database(state, [](db::Database& db) -> Result<std::string> {
    if (auto done = add_company_settings_columns(db); !done) return fail(std::move(done.error()));
    return std::string(kOk);
  });
}

Result<std::string> init_sale_discount_codes_table(db::DbState& state) {
  return store::with_open_database(state, [](db::Database& db) -> Result<std::string> {
    if (auto done = create_sale_discount_codes(db); !done) return fail(std::move(done.error()));
    return std::string(kOk);
  });
}

Result<std::string> migrate_existing_data(db::DbState& state) {
  return store::with_open_database(state, [](db::Database& db) -> Result<std::string> {
    KORVEL_TRY(auto migrated, migrate_account_balances_and_sales(db));
    return "Migration completed. Migrated " + std::to_string(migrated) + " account balances.";
  });
}

}  // namespace korvel::startup
