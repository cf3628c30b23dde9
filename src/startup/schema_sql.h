#pragma once

#include <span>
#include <string_view>

namespace korvel::startup {

// One table of the application's schema: its name and the statement that creates it.
struct TableDefinition {
  std::string_view name;
  std::string_view create_sql;
};

// The 31 tables in creation order: each table's foreign keys refer only to tables
// before it (or to itself).
std::span<const TableDefinition> schema_tables();

// The definition of one table by name, or nullptr when the schema has no such table.
const TableDefinition* find_table(std::string_view name);

// Seed rows, written only into tables created by the same run of `init_schema`.
struct CurrencySeed {
  std::string_view name;
  int base;
  double rate;
};

struct UnitSeed {
  std::string_view name;
  std::string_view group;  // unit group, found by name
  double ratio;            // size in the group's base unit
  int is_base;
};

std::span<const CurrencySeed> seed_currencies();
std::span<const std::string_view> seed_unit_groups();
std::span<const UnitSeed> seed_units();

// The single company-settings row.
inline constexpr long long kCompanyRowId = 1;
extern const std::string_view kCompanySeedName;

// The first user; its e-mail and password are settings.
inline constexpr std::string_view kFirstUserName = "testuser";
inline constexpr std::string_view kFirstUserRole = "admin";

}  // namespace korvel::startup
