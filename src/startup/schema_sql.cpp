/*
 * Holds the table definitions and seed rows as compile-time arrays and hands them out as read-only
 * spans. init_schema walks schema_tables to find, create and seed what a database lacks, and the
 * seeding functions turn the other spans into INSERT parameters. The arrays depend on each other
 * in two ways: a table must come after the tables its foreign keys name, and each unit names its
 * group by the same text as the group list. Nothing here runs SQL or keeps changing state, so the
 * spans can be read at any time.
 */
#include "startup/schema_sql.h"

#include <algorithm>
#include <array>

namespace korvel::startup {

namespace {

// Engine and character set are stated on every table: a server started with
// --no-defaults would otherwise make latin1 tables that cannot hold Dari text.
#define KORVEL_TABLE_OPTIONS " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci"

// Order matters: a foreign key needs its target table first, so purchase_items follows purchases,
// products and units. coa_categories may refer to itself, and sales.discount_code_id has no
// foreign key, so sale_discount_codes can come later. Adjacent literals join into one string, with
// the options macro closing each statement. An edit here reaches only databases that lack the
// table; others need a migration too, as users.profile_picture has. Migrations also change some
// types written here: sales.date starts as TEXT and can become VARCHAR(255). UNIQUE text columns
// are VARCHAR, or take a prefix such as month(100), because MySQL cannot index a whole TEXT
// column.
constexpr std::array<TableDefinition, 31> kTables{{
    {"users",
     "CREATE TABLE IF NOT EXISTS users (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  username VARCHAR(255) NOT NULL UNIQUE,\n"
     "  email VARCHAR(255) NOT NULL UNIQUE,\n"
     "  password_hash TEXT NOT NULL,\n"
     "  full_name VARCHAR(255) NULL,\n"
     "  phone VARCHAR(255) NULL,\n"
     "  role VARCHAR(64) NOT NULL DEFAULT 'user',\n"
     "  is_active TINYINT(1) NOT NULL DEFAULT 1,\n"
     "  profile_picture MEDIUMTEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"currencies",
     "CREATE TABLE IF NOT EXISTS currencies (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  name VARCHAR(255) NOT NULL UNIQUE,\n"
     "  base INT NOT NULL DEFAULT 0,\n"
     "  rate DOUBLE NOT NULL DEFAULT 1.0,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"suppliers",
     "CREATE TABLE IF NOT EXISTS suppliers (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  full_name TEXT NOT NULL,\n"
     "  phone TEXT NOT NULL,\n"
     "  address TEXT NOT NULL,\n"
     "  email TEXT NULL,\n"
     "  notes TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"customers",
     "CREATE TABLE IF NOT EXISTS customers (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  full_name TEXT NOT NULL,\n"
     "  phone TEXT NOT NULL,\n"
     "  address TEXT NOT NULL,\n"
     "  email TEXT NULL,\n"
     "  notes TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"unit_groups",
     "CREATE TABLE IF NOT EXISTS unit_groups (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  name VARCHAR(255) NOT NULL UNIQUE,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"units",
     "CREATE TABLE IF NOT EXISTS units (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  name TEXT NOT NULL,\n"
     "  group_id BIGINT NULL,\n"
     "  ratio DOUBLE NOT NULL DEFAULT 1.0,\n"
     "  is_base INT NOT NULL DEFAULT 0,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (group_id) REFERENCES unit_groups(id) ON DELETE SET NULL\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"products",
     "CREATE TABLE IF NOT EXISTS products (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  name TEXT NOT NULL,\n"
     "  description TEXT NULL,\n"
     "  price DOUBLE NULL,\n"
     "  currency_id BIGINT NULL,\n"
     "  supplier_id BIGINT NULL,\n"
     "  stock_quantity DOUBLE NULL,\n"
     "  unit TEXT NULL,\n"
     "  image_path MEDIUMTEXT NULL,\n"
     "  bar_code TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (currency_id) REFERENCES currencies(id),\n"
     "  FOREIGN KEY (supplier_id) REFERENCES suppliers(id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"purchases",
     "CREATE TABLE IF NOT EXISTS purchases (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  supplier_id BIGINT NOT NULL,\n"
     "  date TEXT NOT NULL,\n"
     "  notes TEXT NULL,\n"
     "  currency_id BIGINT NULL,\n"
     "  total_amount DOUBLE NOT NULL DEFAULT 0,\n"
     "  additional_cost DOUBLE NOT NULL DEFAULT 0,\n"
     "  batch_number TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (supplier_id) REFERENCES suppliers(id),\n"
     "  FOREIGN KEY (currency_id) REFERENCES currencies(id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"purchase_items",
     "CREATE TABLE IF NOT EXISTS purchase_items (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  purchase_id BIGINT NOT NULL,\n"
     "  product_id BIGINT NOT NULL,\n"
     "  unit_id BIGINT NOT NULL,\n"
     "  per_price DOUBLE NOT NULL,\n"
     "  amount DOUBLE NOT NULL,\n"
     "  total DOUBLE NOT NULL,\n"
     "  per_unit DOUBLE NULL,\n"
     "  cost_price DOUBLE NULL,\n"
     "  wholesale_price DOUBLE NULL,\n"
     "  retail_price DOUBLE NULL,\n"
     "  expiry_date TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (purchase_id) REFERENCES purchases(id) ON DELETE CASCADE,\n"
     "  FOREIGN KEY (product_id) REFERENCES products(id),\n"
     "  FOREIGN KEY (unit_id) REFERENCES units(id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"purchase_additional_costs",
     "CREATE TABLE IF NOT EXISTS purchase_additional_costs (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  purchase_id BIGINT NOT NULL,\n"
     "  name TEXT NOT NULL,\n"
     "  amount DOUBLE NOT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (purchase_id) REFERENCES purchases(id) ON DELETE CASCADE\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"coa_categories",
     "CREATE TABLE IF NOT EXISTS coa_categories (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  parent_id BIGINT NULL,\n"
     "  name TEXT NOT NULL,\n"
     "  code VARCHAR(255) NOT NULL UNIQUE,\n"
     "  category_type TEXT NOT NULL,\n"
     "  level INT NOT NULL DEFAULT 0,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (parent_id) REFERENCES coa_categories(id) ON DELETE SET NULL\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"accounts",
     "CREATE TABLE IF NOT EXISTS accounts (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  name TEXT NOT NULL,\n"
     "  currency_id BIGINT NULL,\n"
     "  coa_category_id BIGINT NULL,\n"
     "  account_code VARCHAR(255) NULL UNIQUE,\n"
     "  account_type TEXT NULL,\n"
     "  initial_balance DOUBLE NOT NULL DEFAULT 0,\n"
     "  current_balance DOUBLE NOT NULL DEFAULT 0,\n"
     "  is_active INT NOT NULL DEFAULT 1,\n"
     "  notes TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (currency_id) REFERENCES currencies(id),\n"
     "  FOREIGN KEY (coa_category_id) REFERENCES coa_categories(id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"purchase_payments",
     "CREATE TABLE IF NOT EXISTS purchase_payments (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  purchase_id BIGINT NOT NULL,\n"
     "  account_id BIGINT NULL,\n"
     "  amount DOUBLE NOT NULL,\n"
     "  currency TEXT NOT NULL,\n"
     "  rate DOUBLE NOT NULL,\n"
     "  total DOUBLE NOT NULL,\n"
     "  date TEXT NOT NULL,\n"
     "  notes TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (purchase_id) REFERENCES purchases(id) ON DELETE CASCADE,\n"
     "  FOREIGN KEY (account_id) REFERENCES accounts(id) ON DELETE SET NULL\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"sales",
     "CREATE TABLE IF NOT EXISTS sales (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  customer_id BIGINT NOT NULL,\n"
     "  date TEXT NOT NULL,\n"
     "  notes TEXT NULL,\n"
     "  currency_id BIGINT NULL,\n"
     "  exchange_rate DOUBLE NOT NULL DEFAULT 1,\n"
     "  total_amount DOUBLE NOT NULL DEFAULT 0,\n"
     "  base_amount DOUBLE NOT NULL DEFAULT 0,\n"
     "  paid_amount DOUBLE NOT NULL DEFAULT 0,\n"
     "  additional_cost DOUBLE NOT NULL DEFAULT 0,\n"
     "  order_discount_type TEXT NULL,\n"
     "  order_discount_value DOUBLE NOT NULL DEFAULT 0,\n"
     "  order_discount_amount DOUBLE NOT NULL DEFAULT 0,\n"
     "  discount_code_id BIGINT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (customer_id) REFERENCES customers(id),\n"
     "  FOREIGN KEY (currency_id) REFERENCES currencies(id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"sale_items",
     "CREATE TABLE IF NOT EXISTS sale_items (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  sale_id BIGINT NOT NULL,\n"
     "  product_id BIGINT NOT NULL,\n"
     "  unit_id BIGINT NOT NULL,\n"
     "  per_price DOUBLE NOT NULL,\n"
     "  amount DOUBLE NOT NULL,\n"
     "  total DOUBLE NOT NULL,\n"
     "  purchase_item_id BIGINT NULL,\n"
     "  sale_type TEXT NULL,\n"
     "  discount_type TEXT NULL,\n"
     "  discount_value DOUBLE NOT NULL DEFAULT 0,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (sale_id) REFERENCES sales(id) ON DELETE CASCADE,\n"
     "  FOREIGN KEY (product_id) REFERENCES products(id),\n"
     "  FOREIGN KEY (unit_id) REFERENCES units(id),\n"
     "  FOREIGN KEY (purchase_item_id) REFERENCES purchase_items(id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"sale_payments",
     "CREATE TABLE IF NOT EXISTS sale_payments (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  sale_id BIGINT NOT NULL,\n"
     "  account_id BIGINT NULL,\n"
     "  currency_id BIGINT NULL,\n"
     "  exchange_rate DOUBLE NOT NULL DEFAULT 1,\n"
     "  amount DOUBLE NOT NULL,\n"
     "  base_amount DOUBLE NOT NULL DEFAULT 0,\n"
     "  date TEXT NOT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (sale_id) REFERENCES sales(id) ON DELETE CASCADE,\n"
     "  FOREIGN KEY (account_id) REFERENCES accounts(id),\n"
     "  FOREIGN KEY (currency_id) REFERENCES currencies(id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"sale_additional_costs",
     "CREATE TABLE IF NOT EXISTS sale_additional_costs (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  sale_id BIGINT NOT NULL,\n"
     "  name TEXT NOT NULL,\n"
     "  amount DOUBLE NOT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (sale_id) REFERENCES sales(id) ON DELETE CASCADE\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"services",
     "CREATE TABLE IF NOT EXISTS services (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  name VARCHAR(255) NOT NULL,\n"
     "  price DOUBLE NOT NULL DEFAULT 0,\n"
     "  currency_id BIGINT NULL,\n"
     "  description TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (currency_id) REFERENCES currencies(id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"sale_service_items",
     "CREATE TABLE IF NOT EXISTS sale_service_items (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  sale_id BIGINT NOT NULL,\n"
     "  service_id BIGINT NOT NULL,\n"
     "  name TEXT NOT NULL,\n"
     "  price DOUBLE NOT NULL,\n"
     "  quantity DOUBLE NOT NULL DEFAULT 1,\n"
     "  total DOUBLE NOT NULL,\n"
     "  discount_type TEXT NULL,\n"
     "  discount_value DOUBLE NOT NULL DEFAULT 0,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (sale_id) REFERENCES sales(id) ON DELETE CASCADE,\n"
     "  FOREIGN KEY (service_id) REFERENCES services(id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"sale_discount_codes",
     "CREATE TABLE IF NOT EXISTS sale_discount_codes (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  code VARCHAR(255) NOT NULL UNIQUE,\n"
     "  type VARCHAR(32) NOT NULL,\n"
     "  value DOUBLE NOT NULL DEFAULT 0,\n"
     "  min_purchase DOUBLE NOT NULL DEFAULT 0,\n"
     "  valid_from TEXT NULL,\n"
     "  valid_to TEXT NULL,\n"
     "  max_uses INT NULL,\n"
     "  use_count INT NOT NULL DEFAULT 0,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"expense_types",
     "CREATE TABLE IF NOT EXISTS expense_types (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  name VARCHAR(255) NOT NULL UNIQUE,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"expenses",
     "CREATE TABLE IF NOT EXISTS expenses (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  expense_type_id BIGINT NOT NULL,\n"
     "  account_id BIGINT NULL,\n"
     "  amount DOUBLE NOT NULL,\n"
     "  currency TEXT NOT NULL,\n"
     "  rate DOUBLE NOT NULL DEFAULT 1.0,\n"
     "  total DOUBLE NOT NULL,\n"
     "  date TEXT NOT NULL,\n"
     "  bill_no TEXT NULL,\n"
     "  description TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (expense_type_id) REFERENCES expense_types(id),\n"
     "  FOREIGN KEY (account_id) REFERENCES accounts(id) ON DELETE SET NULL\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"employees",
     "CREATE TABLE IF NOT EXISTS employees (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  full_name TEXT NOT NULL,\n"
     "  phone TEXT NOT NULL,\n"
     "  email TEXT NULL,\n"
     "  address TEXT NOT NULL,\n"
     "  position TEXT NULL,\n"
     "  hire_date TEXT NULL,\n"
     "  base_salary DOUBLE NULL,\n"
     "  photo_path TEXT NULL,\n"
     "  notes TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"salaries",
     "CREATE TABLE IF NOT EXISTS salaries (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  employee_id BIGINT NOT NULL,\n"
     "  year INT NOT NULL,\n"
     "  month TEXT NOT NULL,\n"
     "  amount DOUBLE NOT NULL,\n"
     "  deductions DOUBLE NOT NULL DEFAULT 0,\n"
     "  notes TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (employee_id) REFERENCES employees(id) ON DELETE CASCADE,\n"
     "  UNIQUE KEY (employee_id, year, month(100))\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"deductions",
     "CREATE TABLE IF NOT EXISTS deductions (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  employee_id BIGINT NOT NULL,\n"
     "  year INT NOT NULL DEFAULT 1403,\n"
     "  month VARCHAR(255) NOT NULL DEFAULT 'حمل',\n"
     "  currency TEXT NOT NULL,\n"
     "  rate DOUBLE NOT NULL DEFAULT 1.0,\n"
     "  amount DOUBLE NOT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (employee_id) REFERENCES employees(id) ON DELETE CASCADE\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"company_settings",
     "CREATE TABLE IF NOT EXISTS company_settings (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  name TEXT NOT NULL,\n"
     "  logo MEDIUMTEXT NULL,\n"
     "  phone TEXT NULL,\n"
     "  address TEXT NULL,\n"
     "  font TEXT NULL,\n"
     "  auto_backup_dir TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"account_currency_balances",
     "CREATE TABLE IF NOT EXISTS account_currency_balances (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  account_id BIGINT NOT NULL,\n"
     "  currency_id BIGINT NOT NULL,\n"
     "  balance DOUBLE NOT NULL DEFAULT 0,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (account_id) REFERENCES accounts(id) ON DELETE CASCADE,\n"
     "  FOREIGN KEY (currency_id) REFERENCES currencies(id),\n"
     "  UNIQUE KEY (account_id, currency_id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"journal_entries",
     "CREATE TABLE IF NOT EXISTS journal_entries (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  entry_number VARCHAR(255) NOT NULL UNIQUE,\n"
     "  entry_date TEXT NOT NULL,\n"
     "  description TEXT NULL,\n"
     "  reference_type TEXT NULL,\n"
     "  reference_id BIGINT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"journal_entry_lines",
     "CREATE TABLE IF NOT EXISTS journal_entry_lines (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  journal_entry_id BIGINT NOT NULL,\n"
     "  account_id BIGINT NOT NULL,\n"
     "  currency_id BIGINT NOT NULL,\n"
     "  debit_amount DOUBLE NOT NULL DEFAULT 0,\n"
     "  credit_amount DOUBLE NOT NULL DEFAULT 0,\n"
     "  exchange_rate DOUBLE NOT NULL DEFAULT 1,\n"
     "  base_amount DOUBLE NOT NULL DEFAULT 0,\n"
     "  description TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (journal_entry_id) REFERENCES journal_entries(id) ON DELETE CASCADE,\n"
     "  FOREIGN KEY (account_id) REFERENCES accounts(id),\n"
     "  FOREIGN KEY (currency_id) REFERENCES currencies(id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"currency_exchange_rates",
     "CREATE TABLE IF NOT EXISTS currency_exchange_rates (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  from_currency_id BIGINT NOT NULL,\n"
     "  to_currency_id BIGINT NOT NULL,\n"
     "  rate DOUBLE NOT NULL,\n"
     "  date TEXT NOT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (from_currency_id) REFERENCES currencies(id),\n"
     "  FOREIGN KEY (to_currency_id) REFERENCES currencies(id)\n"
     ")" KORVEL_TABLE_OPTIONS},
    {"account_transactions",
     "CREATE TABLE IF NOT EXISTS account_transactions (\n"
     "  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
     "  account_id BIGINT NOT NULL,\n"
     "  transaction_type TEXT NOT NULL,\n"
     "  amount DOUBLE NOT NULL,\n"
     "  currency TEXT NOT NULL,\n"
     "  rate DOUBLE NOT NULL,\n"
     "  total DOUBLE NOT NULL,\n"
     "  transaction_date TEXT NOT NULL,\n"
     "  is_full INT NOT NULL DEFAULT 0,\n"
     "  notes TEXT NULL,\n"
     "  created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP,\n"
     "  FOREIGN KEY (account_id) REFERENCES accounts(id) ON DELETE CASCADE\n"
     ")" KORVEL_TABLE_OPTIONS},
}};

#undef KORVEL_TABLE_OPTIONS

// Dari texts use keheh (U+06A9) and Farsi yeh (U+06CC); two unit names join
// their parts with a zero-width non-joiner.
constexpr std::array<CurrencySeed, 5> kCurrencies{{
    {"افغانی", 1, 1.0},
    {"دالر", 0, 1.0},
    {"کلدار", 0, 1.0},
    {"یورو", 0, 1.0},
    {"تومان", 0, 1.0},
}};

// Count, weight, length and volume. The units below repeat these texts as their group, and the
// seeding looks the group up by that text and not by id. Rename a group here without renaming it
// there and the lookup finds no row, so its units are left out with no error: changing the first
// name alone would lose the piece, the box and the carton. The names must also differ from each
// other, since unit_groups.name is UNIQUE and INSERT IGNORE drops a repeat silently.
constexpr std::array<std::string_view, 4> kUnitGroups{"تعداد", "وزن", "طول", "حجم"};

constexpr std::array<UnitSeed, 9> kUnits{{
    {"عدد", "تعداد", 1.0, 1},
    {"جعبه", "تعداد", 12.0, 0},
    {"کارتن", "تعداد", 120.0, 0},
    {"کیلوگرم", "وزن", 1.0, 1},
    {"گرم", "وزن", 0.001, 0},
    {"متر", "طول", 1.0, 1},
    {"سانتی\u200cمتر", "طول", 0.01, 0},
    {"لیتر", "حجم", 1.0, 1},
    {"میلی\u200cلیتر", "حجم", 0.001, 0},
}};

}  // namespace

// Means "company". It fills company_settings.name, which is NOT NULL, while the logo, phone,
// address and font of the seeded row start as NULL. A changed text shows up only where
// company_settings is newly created, as an existing row is not rewritten. A const at namespace
// scope is private to its file unless it was declared extern before, so the header's declaration
// has to be in view here for schema.cpp to link to it. The value is a constant expression, ready
// before any code runs.
const std::string_view kCompanySeedName = "شرکت";

// The span views the static array without copying it, so it stays valid for the whole run and the
// caller frees nothing. Its order is the order of creation, so a caller that creates tables must
// not sort it. existing_tables uses the same span to build its query, with 31 names giving 31
// placeholders; a table added to the array is therefore checked, created and offered to seed_table
// with no other list to extend. Seed rows still need a branch in seed_table.
std::span<const TableDefinition> schema_tables() { return kTables; }

// Gives the definition for one table, for a caller that wants a single CREATE statement instead of
// the whole schema. An unknown name answers nullptr and not an error. create_sale_discount_codes
// uses the result without a check, so the entry "sale_discount_codes" must keep that exact name; a
// rename has to change both places together. The pointer leads into the static array: it stays
// valid for the whole run and is not the caller's to free.
const TableDefinition* find_table(std::string_view name) {
  // The projection compares each entry's `name` with the argument, by content and not by address.
  // The match is exact and case-sensitive: "units" finds the sixth entry, while "Units" or "units
  // " finds none. The search is linear and stops at the first match, so a second entry with the
  // same name would never be reached. Declaring the result as `const auto*` needs a standard
  // library whose std::array iterators are plain pointers; with a class as iterator this line
  // would not compile.
  const auto* found = std::ranges::find(kTables, name, &TableDefinition::name);
  // A failed search yields end(), one past the last entry, which must not be dereferenced. Turning
  // it into nullptr gives callers a value they can test without knowing the array.
  return found == kTables.end() ? nullptr : found;
}

// Five rows of name, base and rate, which seed_currencies_table flattens into one INSERT with 5 *
// 3 = 15 parameters in that field order. Exactly one row, the afghani, has base 1, and a new
// currency should keep base 0 so that one base remains. Each rate starts at 1.0, the base
// currency's included. The names must differ, because currencies.name is UNIQUE and IGNORE would
// drop a repeat without an error.
std::span<const CurrencySeed> seed_currencies() { return kCurrencies; }
// The elements are bare names, so the four groups become `(?), (?), (?), (?)` with one parameter
// each. The list must not become empty: the statement would then end after VALUES, which is a
// syntax error and would fail init_schema. The same holds for the currencies. The ids come from
// AUTO_INCREMENT, so code should find a group by its name and not by its place in this list.
std::span<const std::string_view> seed_unit_groups() { return kUnitGroups; }
// Unlike the other two lists, this one is written with a statement for each unit, nine in all,
// since each needs its own group lookup. They share one transaction in init_schema: if the fifth
// fails, the four before it are rolled back with it. units.name has no UNIQUE key, so INSERT
// IGNORE would not stop a second set of rows; what prevents one is that init_schema seeds a table
// only when it has just found it missing.
std::span<const UnitSeed> seed_units() { return kUnits; }

}  // namespace korvel::startup
