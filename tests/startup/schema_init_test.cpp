// init_schema on real databases: the tables it makes, their seeds, and what a
// second or an interrupted run does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "schema_fixture.h"
#include "users/passwords.h"

namespace korvel::test {
namespace {

using Columns = std::map<std::string, std::string>;

// Column name, type, nullable and default of every table, in column order.
const Columns kExpectedColumns{
    {"users",
     "id bigint(20) no -\n"
     "username varchar(255) no -\n"
     "email varchar(255) no -\n"
     "password_hash text no -\n"
     "full_name varchar(255) yes NULL\n"
     "phone varchar(255) yes NULL\n"
     "role varchar(64) no 'user'\n"
     "is_active tinyint(1) no 1\n"
     "profile_picture mediumtext yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"currencies",
     "id bigint(20) no -\n"
     "name varchar(255) no -\n"
     "base int(11) no 0\n"
     "rate double no 1\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"suppliers",
     "id bigint(20) no -\n"
     "full_name text no -\n"
     "phone text no -\n"
     "address text no -\n"
     "email text yes NULL\n"
     "notes text yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"customers",
     "id bigint(20) no -\n"
     "full_name text no -\n"
     "phone text no -\n"
     "address text no -\n"
     "email text yes NULL\n"
     "notes text yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"unit_groups",
     "id bigint(20) no -\n"
     "name varchar(255) no -\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"units",
     "id bigint(20) no -\n"
     "name text no -\n"
     "group_id bigint(20) yes NULL\n"
     "ratio double no 1\n"
     "is_base int(11) no 0\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"products",
     "id bigint(20) no -\n"
     "name text no -\n"
     "description text yes NULL\n"
     "price double yes NULL\n"
     "currency_id bigint(20) yes NULL\n"
     "supplier_id bigint(20) yes NULL\n"
     "stock_quantity double yes NULL\n"
     "unit text yes NULL\n"
     "image_path mediumtext yes NULL\n"
     "bar_code text yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"purchases",
     "id bigint(20) no -\n"
     "supplier_id bigint(20) no -\n"
     "date text no -\n"
     "notes text yes NULL\n"
     "currency_id bigint(20) yes NULL\n"
     "total_amount double no 0\n"
     "additional_cost double no 0\n"
     "batch_number text yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"purchase_items",
     "id bigint(20) no -\n"
     "purchase_id bigint(20) no -\n"
     "product_id bigint(20) no -\n"
     "unit_id bigint(20) no -\n"
     "per_price double no -\n"
     "amount double no -\n"
     "total double no -\n"
     "per_unit double yes NULL\n"
     "cost_price double yes NULL\n"
     "wholesale_price double yes NULL\n"
     "retail_price double yes NULL\n"
     "expiry_date text yes NULL\n"
     "created_at datetime yes current_timestamp()"},
    {"purchase_additional_costs",
     "id bigint(20) no -\n"
     "purchase_id bigint(20) no -\n"
     "name text no -\n"
     "amount double no -\n"
     "created_at datetime yes current_timestamp()"},
    {"coa_categories",
     "id bigint(20) no -\n"
     "parent_id bigint(20) yes NULL\n"
     "name text no -\n"
     "code varchar(255) no -\n"
     "category_type text no -\n"
     "level int(11) no 0\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"accounts",
     "id bigint(20) no -\n"
     "name text no -\n"
     "currency_id bigint(20) yes NULL\n"
     "coa_category_id bigint(20) yes NULL\n"
     "account_code varchar(255) yes NULL\n"
     "account_type text yes NULL\n"
     "initial_balance double no 0\n"
     "current_balance double no 0\n"
     "is_active int(11) no 1\n"
     "notes text yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"purchase_payments",
     "id bigint(20) no -\n"
     "purchase_id bigint(20) no -\n"
     "account_id bigint(20) yes NULL\n"
     "amount double no -\n"
     "currency text no -\n"
     "rate double no -\n"
     "total double no -\n"
     "date text no -\n"
     "notes text yes NULL\n"
     "created_at datetime yes current_timestamp()"},
    // The sale date is made a VARCHAR after the tables are made, so that the sales
    // list can be read newest first from an index.
    {"sales",
     "id bigint(20) no -\n"
     "customer_id bigint(20) no -\n"
     "date varchar(255) no -\n"
     "notes text yes NULL\n"
     "currency_id bigint(20) yes NULL\n"
     "exchange_rate double no 1\n"
     "total_amount double no 0\n"
     "base_amount double no 0\n"
     "paid_amount double no 0\n"
     "additional_cost double no 0\n"
     "order_discount_type text yes NULL\n"
     "order_discount_value double no 0\n"
     "order_discount_amount double no 0\n"
     "discount_code_id bigint(20) yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"sale_items",
     "id bigint(20) no -\n"
     "sale_id bigint(20) no -\n"
     "product_id bigint(20) no -\n"
     "unit_id bigint(20) no -\n"
     "per_price double no -\n"
     "amount double no -\n"
     "total double no -\n"
     "purchase_item_id bigint(20) yes NULL\n"
     "sale_type text yes NULL\n"
     "discount_type text yes NULL\n"
     "discount_value double no 0\n"
     "created_at datetime yes current_timestamp()"},
    {"sale_payments",
     "id bigint(20) no -\n"
     "sale_id bigint(20) no -\n"
     "account_id bigint(20) yes NULL\n"
     "currency_id bigint(20) yes NULL\n"
     "exchange_rate double no 1\n"
     "amount double no -\n"
     "base_amount double no 0\n"
     "date text no -\n"
     "created_at datetime yes current_timestamp()"},
    {"sale_additional_costs",
     "id bigint(20) no -\n"
     "sale_id bigint(20) no -\n"
     "name text no -\n"
     "amount double no -\n"
     "created_at datetime yes current_timestamp()"},
    {"services",
     "id bigint(20) no -\n"
     "name varchar(255) no -\n"
     "price double no 0\n"
     "currency_id bigint(20) yes NULL\n"
     "description text yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"sale_service_items",
     "id bigint(20) no -\n"
     "sale_id bigint(20) no -\n"
     "service_id bigint(20) no -\n"
     "name text no -\n"
     "price double no -\n"
     "quantity double no 1\n"
     "total double no -\n"
     "discount_type text yes NULL\n"
     "discount_value double no 0\n"
     "created_at datetime yes current_timestamp()"},
    {"sale_discount_codes",
     "id bigint(20) no -\n"
     "code varchar(255) no -\n"
     "type varchar(32) no -\n"
     "value double no 0\n"
     "min_purchase double no 0\n"
     "valid_from text yes NULL\n"
     "valid_to text yes NULL\n"
     "max_uses int(11) yes NULL\n"
     "use_count int(11) no 0\n"
     "created_at datetime yes current_timestamp()"},
    {"expense_types",
     "id bigint(20) no -\n"
     "name varchar(255) no -\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"expenses",
     "id bigint(20) no -\n"
     "expense_type_id bigint(20) no -\n"
     "account_id bigint(20) yes NULL\n"
     "amount double no -\n"
     "currency text no -\n"
     "rate double no 1\n"
     "total double no -\n"
     "date text no -\n"
     "bill_no text yes NULL\n"
     "description text yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"employees",
     "id bigint(20) no -\n"
     "full_name text no -\n"
     "phone text no -\n"
     "email text yes NULL\n"
     "address text no -\n"
     "position text yes NULL\n"
     "hire_date text yes NULL\n"
     "base_salary double yes NULL\n"
     "photo_path mediumtext yes NULL\n"
     "notes text yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"salaries",
     "id bigint(20) no -\n"
     "employee_id bigint(20) no -\n"
     "year int(11) no -\n"
     "month text no -\n"
     "amount double no -\n"
     "deductions double no 0\n"
     "notes text yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"deductions",
     "id bigint(20) no -\n"
     "employee_id bigint(20) no -\n"
     "year int(11) no 1403\n"
     "month varchar(255) no 'حمل'\n"
     "currency text no -\n"
     "rate double no 1\n"
     "amount double no -\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"company_settings",
     "id bigint(20) no -\n"
     "name text no -\n"
     "logo mediumtext yes NULL\n"
     "phone text yes NULL\n"
     "address text yes NULL\n"
     "font text yes NULL\n"
     "auto_backup_dir text yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"account_currency_balances",
     "id bigint(20) no -\n"
     "account_id bigint(20) no -\n"
     "currency_id bigint(20) no -\n"
     "balance double no 0\n"
     "updated_at datetime yes current_timestamp()"},
    {"journal_entries",
     "id bigint(20) no -\n"
     "entry_number varchar(255) no -\n"
     "entry_date text no -\n"
     "description text yes NULL\n"
     "reference_type text yes NULL\n"
     "reference_id bigint(20) yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
    {"journal_entry_lines",
     "id bigint(20) no -\n"
     "journal_entry_id bigint(20) no -\n"
     "account_id bigint(20) no -\n"
     "currency_id bigint(20) no -\n"
     "debit_amount double no 0\n"
     "credit_amount double no 0\n"
     "exchange_rate double no 1\n"
     "base_amount double no 0\n"
     "description text yes NULL\n"
     "created_at datetime yes current_timestamp()"},
    {"currency_exchange_rates",
     "id bigint(20) no -\n"
     "from_currency_id bigint(20) no -\n"
     "to_currency_id bigint(20) no -\n"
     "rate double no -\n"
     "date text no -\n"
     "created_at datetime yes current_timestamp()"},
    {"account_transactions",
     "id bigint(20) no -\n"
     "account_id bigint(20) no -\n"
     "transaction_type text no -\n"
     "amount double no -\n"
     "currency text no -\n"
     "rate double no -\n"
     "total double no -\n"
     "transaction_date text no -\n"
     "is_full int(11) no 0\n"
     "notes text yes NULL\n"
     "created_at datetime yes current_timestamp()\n"
     "updated_at datetime yes current_timestamp()"},
};

// Runs init_schema against a real, freshly created database and compares what information_schema
// reports with the expected tables. SetUp opens the database but makes no schema, so each test
// calls make_schema() itself and can first prepare settings, server defaults or a conflicting
// table. columns() and table_names() return their results in the same shape and order as
// kExpectedColumns, so tests can compare whole values instead of picking out single columns.
class InitSchemaTest : public SchemaTest {
 protected:
  // Builds one text per table in the format of kExpectedColumns. A required column without a
  // default gives SQL NULL, which IFNULL turns into "-", as in "username varchar(255) no -". For a
  // nullable column the server reports the word NULL itself, hence "phone varchar(255) yes NULL".
  // Without the IFNULL, CONCAT_WS would skip the NULL and drop the last field.
  Columns columns() {
    Columns out;
    // The order by ordinal_position matters, because the lines are appended in the order they
    // arrive and the expected texts list columns in table order.
    auto rows = db().query(
        "SELECT table_name, CONCAT_WS(' ', column_name, column_type, LOWER(is_nullable), IFNULL(column_default, '-')) "
        "FROM information_schema.columns WHERE table_schema = DATABASE() ORDER BY table_name, ordinal_position",
        {}, db::tuple_of<std::string, std::string>());
    // error() is evaluated only when the check fails, so a successful result is never asked for
    // its error.
    EXPECT_TRUE(rows.has_value()) << rows.error();
    // EXPECT_TRUE records the failure but does not leave the function, so this return keeps the
    // loop from dereferencing a failed result. The caller then compares against an empty map and
    // fails as well.
    if (!rows) return out;
    for (const auto& [table, line] : *rows) {
      auto& text = out[table];
      // The newline goes before each line except the first, so the text has no trailing newline,
      // just like the expected literals.
      text += (text.empty() ? "" : "\n") + line;
    }
    return out;
  }

  // Sorted bytewise to match the key order of a std::map of strings. "_" (0x5F) sorts before "s"
  // (0x73), so "account_transactions" comes before "accounts"; the server's collation may order
  // them differently.
  std::vector<std::string> table_names() {
    return sorted_texts("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()");
  }
};

// Compares the table names first and the columns second, so an extra table is caught too, which
// the loop over the expected entries alone would not notice.
TEST_F(InitSchemaTest, FreshDatabaseGetsEveryTableWithItsColumns) {
  make_schema();
  std::vector<std::string> expected_names;
  for (const auto& [table, _] : kExpectedColumns) expected_names.push_back(table);
  // A std::map silently keeps just one of two entries with the same key, so this count also
  // catches a table listed twice in kExpectedColumns. A new table means changing this number and
  // the other counts of 31 in the tests below.
  EXPECT_EQ(kExpectedColumns.size(), 31u);
  EXPECT_EQ(table_names(), expected_names);

  // Not const, because the loop below uses operator[]. A table that was not made yields an empty
  // text there and shows up as an ordinary mismatch instead of an exception.
  auto actual = columns();
  // The table name is streamed into the message because the column text itself does not say which
  // table it belongs to.
  for (const auto& [table, expected] : kExpectedColumns) EXPECT_EQ(actual[table], expected) << table;

  // Every id is the auto-increment primary key.
  EXPECT_EQ(count("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = DATABASE() "
                  "AND column_name = 'id' AND column_key = 'PRI' AND extra LIKE '%auto_increment%'"),
            31);
  // Only three tables stamp updated_at on every change.
  EXPECT_EQ(texts("SELECT table_name FROM information_schema.columns WHERE table_schema = DATABASE() "
                  "AND column_name = 'updated_at' AND extra LIKE '%on update%' ORDER BY table_name"),
            (std::vector<std::string>{"sales", "services", "users"}));
}

// Pins down the complete set of foreign keys and unique indexes, so adding, dropping or changing
// one in the schema requires the same change here.
TEST_F(InitSchemaTest, KeysAndDeleteRules) {
  make_schema();
  // Detail rows such as purchase_items or journal_entry_lines go with their parent (CASCADE),
  // while shared records such as currencies, products or units cannot be deleted while in use
  // (RESTRICT). The four SET NULL rules sit on columns that are nullable in kExpectedColumns,
  // which that rule requires. sale_payments.account_id is RESTRICT although
  // purchase_payments.account_id is SET NULL. New lines must go in byte order, where "|" sorts
  // after lowercase letters and "_", so "sale_items|" comes before "sales|".
  EXPECT_EQ(sorted_texts("SELECT CONCAT_WS('|', k.table_name, k.column_name, k.referenced_table_name, "
                         "k.referenced_column_name, r.delete_rule, r.update_rule) "
                         "FROM information_schema.key_column_usage k JOIN information_schema.referential_constraints r "
                         "ON r.constraint_schema = k.constraint_schema AND r.constraint_name = k.constraint_name "
                         "AND r.table_name = k.table_name "
                         "WHERE k.table_schema = DATABASE() AND k.referenced_table_name IS NOT NULL"),
            (std::vector<std::string>{
                "account_currency_balances|account_id|accounts|id|CASCADE|RESTRICT",
                "account_currency_balances|currency_id|currencies|id|RESTRICT|RESTRICT",
                "account_transactions|account_id|accounts|id|CASCADE|RESTRICT",
                "accounts|coa_category_id|coa_categories|id|RESTRICT|RESTRICT",
                "accounts|currency_id|currencies|id|RESTRICT|RESTRICT",
                "coa_categories|parent_id|coa_categories|id|SET NULL|RESTRICT",
                "currency_exchange_rates|from_currency_id|currencies|id|RESTRICT|RESTRICT",
                "currency_exchange_rates|to_currency_id|currencies|id|RESTRICT|RESTRICT",
                "deductions|employee_id|employees|id|CASCADE|RESTRICT",
                "expenses|account_id|accounts|id|SET NULL|RESTRICT",
                "expenses|expense_type_id|expense_types|id|RESTRICT|RESTRICT",
                "journal_entry_lines|account_id|accounts|id|RESTRICT|RESTRICT",
                "journal_entry_lines|currency_id|currencies|id|RESTRICT|RESTRICT",
                "journal_entry_lines|journal_entry_id|journal_entries|id|CASCADE|RESTRICT",
                "products|currency_id|currencies|id|RESTRICT|RESTRICT",
                "products|supplier_id|suppliers|id|RESTRICT|RESTRICT",
                "purchase_additional_costs|purchase_id|purchases|id|CASCADE|RESTRICT",
                "purchase_items|product_id|products|id|RESTRICT|RESTRICT",
                "purchase_items|purchase_id|purchases|id|CASCADE|RESTRICT",
                "purchase_items|unit_id|units|id|RESTRICT|RESTRICT",
                "purchase_payments|account_id|accounts|id|SET NULL|RESTRICT",
                "purchase_payments|purchase_id|purchases|id|CASCADE|RESTRICT",
                "purchases|currency_id|currencies|id|RESTRICT|RESTRICT",
                "purchases|supplier_id|suppliers|id|RESTRICT|RESTRICT",
                "salaries|employee_id|employees|id|CASCADE|RESTRICT",
                "sale_additional_costs|sale_id|sales|id|CASCADE|RESTRICT",
                "sale_items|product_id|products|id|RESTRICT|RESTRICT",
                "sale_items|purchase_item_id|purchase_items|id|RESTRICT|RESTRICT",
                "sale_items|sale_id|sales|id|CASCADE|RESTRICT",
                "sale_items|unit_id|units|id|RESTRICT|RESTRICT",
                "sale_payments|account_id|accounts|id|RESTRICT|RESTRICT",
                "sale_payments|currency_id|currencies|id|RESTRICT|RESTRICT",
                "sale_payments|sale_id|sales|id|CASCADE|RESTRICT",
                "sale_service_items|sale_id|sales|id|CASCADE|RESTRICT",
                "sale_service_items|service_id|services|id|RESTRICT|RESTRICT",
                "sales|currency_id|currencies|id|RESTRICT|RESTRICT",
                "sales|customer_id|customers|id|RESTRICT|RESTRICT",
                "services|currency_id|currencies|id|RESTRICT|RESTRICT",
                "units|group_id|unit_groups|id|SET NULL|RESTRICT",
            }));

  // Folds each unique index into one line, with its columns in index order and a prefix length in
  // parentheses where there is one. salaries.month is a TEXT column, which needs such a prefix to
  // be indexed, giving "employee_id,year,month(100)": one salary per employee, year and month,
  // with months compared on their first 100 characters. accounts.account_code is nullable, and a
  // unique index accepts several NULLs, so accounts without a code do not collide.
  EXPECT_EQ(
      sorted_texts("SELECT CONCAT(table_name, '|', GROUP_CONCAT(CONCAT(column_name, IFNULL(CONCAT('(', sub_part, ')'), "
                   "'')) ORDER BY seq_in_index)) FROM information_schema.statistics "
                   "WHERE table_schema = DATABASE() AND non_unique = 0 AND index_name <> 'PRIMARY' "
                   "GROUP BY table_name, index_name"),
      (std::vector<std::string>{
          "account_currency_balances|account_id,currency_id",
          "accounts|account_code",
          "coa_categories|code",
          "currencies|name",
          "expense_types|name",
          "journal_entries|entry_number",
          "salaries|employee_id,year,month(100)",
          "sale_discount_codes|code",
          "unit_groups|name",
          "users|email",
          "users|username",
      }));
}

// A server whose defaults are latin1 (as one started with --no-defaults) must still
// get InnoDB tables that hold Dari text.
TEST_F(InitSchemaTest, TablesAreInnoDbUtf8mb4WhateverTheServerDefaults) {
  // Has to run before make_schema(), because a table takes the database's character set when it is
  // created without one of its own. Changing the default later would not affect existing tables.
  run("ALTER DATABASE `" + name() + "` CHARACTER SET latin1 COLLATE latin1_swedish_ci");
  // A session setting holds for the connection that ran it, so the schema must be made through the
  // same db(). A table made without an explicit engine would now become MyISAM, which does not
  // enforce foreign keys.
  run("SET SESSION default_storage_engine = MyISAM");
  make_schema();
  // Checks engine and collation in one count, so a table that is wrong in either respect brings
  // the result below 31.
  EXPECT_EQ(count("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() "
                  "AND engine = 'InnoDB' AND table_collation LIKE 'utf8mb4%'"),
            31);
  // Looks at the columns as well, since a column can carry a character set that differs from its
  // table's default. Numeric and date columns have a NULL character set and are left out.
  EXPECT_EQ(count("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = DATABASE() "
                  "AND character_set_name IS NOT NULL AND character_set_name <> 'utf8mb4'"),
            0);
  // Reads one Dari name back to show that the text survived the round trip, not just that the
  // metadata is right. Exactly one seeded unit has the ratio 0.01, and its name contains a
  // zero-width non-joiner (U+200C), which must come back too.
  EXPECT_EQ(texts("SELECT name FROM units WHERE ratio = 0.01"), std::vector<std::string>{"سانتی\u200cمتر"});
}

// Compares complete rows in id order, so the order in which the seeds are inserted is checked
// along with their text.
TEST_F(InitSchemaTest, SeedRowsByteForByte) {
  make_schema();
  // The first currency is the one with base 1. All five start with rate 1, so the seeds hold no
  // real exchange rates.
  EXPECT_EQ(texts("SELECT CONCAT_WS('|', name, base, rate) FROM currencies ORDER BY id"),
            (std::vector<std::string>{"افغانی|1|1", "دالر|0|1", "کلدار|0|1", "یورو|0|1", "تومان|0|1"}));
  // These four names are what the units below are matched to, so renaming a group here also
  // changes the expected unit rows.
  EXPECT_EQ(texts("SELECT name FROM unit_groups ORDER BY id"),
            (std::vector<std::string>{"تعداد", "وزن", "طول", "حجم"}));
  // Each group has one base unit with ratio 1, and the other ratios count in that unit: the carton
  // is 120 pieces and the gram 0.001 of a kilogram. The inner join would drop a unit without a
  // group, so the nine rows also show that each expected unit was linked.
  EXPECT_EQ(texts("SELECT CONCAT_WS('|', u.name, g.name, u.ratio, u.is_base) FROM units u "
                  "JOIN unit_groups g ON g.id = u.group_id ORDER BY u.id"),
            (std::vector<std::string>{
                "عدد|تعداد|1|1",
                "جعبه|تعداد|12|0",
                "کارتن|تعداد|120|0",
                "کیلوگرم|وزن|1|1",
                "گرم|وزن|0.001|0",
                "متر|طول|1|1",
                "سانتی\u200cمتر|طول|0.01|0",
                "لیتر|حجم|1|1",
                "میلی\u200cلیتر|حجم|0.001|0",
            }));
  // CONCAT_WS skips NULL arguments, so without the IFNULL calls an unset column would vanish from
  // the text. The five dashes stand for logo, phone, address, font and auto_backup_dir, in that
  // order.
  EXPECT_EQ(texts("SELECT CONCAT_WS('|', id, name, IFNULL(logo, '-'), IFNULL(phone, '-'), IFNULL(address, '-'), "
                  "IFNULL(font, '-'), IFNULL(auto_backup_dir, '-')) FROM company_settings"),
            std::vector<std::string>{"1|شرکت|-|-|-|-|-"});
  // The year and month defaults on this table are column defaults for later inserts; they do not
  // mean that a row is seeded.
  EXPECT_EQ(count("SELECT COUNT(*) FROM deductions"), 0);

  // No Arabic kaf (U+0643) or yeh (U+064A, U+0649) in any seeded text.
  for (const auto* sql : {"SELECT name FROM currencies", "SELECT name FROM unit_groups", "SELECT name FROM units",
                          "SELECT name FROM company_settings"}) {
    // The Persian and Arabic forms of these letters look alike but are different code points, so
    // text stored with one is not found by a byte comparison with the other.
    for (const auto& text : texts(sql)) {
      // A byte search is enough here: in valid UTF-8 the encoding of one character cannot match
      // starting in the middle of another.
      EXPECT_EQ(text.find("\u0643"), std::string::npos) << text;
      EXPECT_EQ(text.find("\u064A"), std::string::npos) << text;
      EXPECT_EQ(text.find("\u0649"), std::string::npos) << text;
    }
  }
}

// Sets the environment variables before the schema is made, since the first user is inserted
// during that call. They are process-wide, so they are cleared right afterwards to keep later
// tests on the defaults.
TEST_F(InitSchemaTest, FirstUserTakesItsSignInFromTheSettings) {
  ::setenv(startup::kFirstUserEmailVar, "owner@example.org", 1);
  ::setenv(startup::kFirstUserPasswordVar, "s3cret-pass", 1);
  // A failing ASSERT inside make_schema() returns from that helper, not from this test, so the two
  // unsetenv calls below run either way.
  make_schema();
  ::unsetenv(startup::kFirstUserEmailVar);
  ::unsetenv(startup::kFirstUserPasswordVar);

  // full_name and phone are read as optionals because both columns are nullable and the first user
  // is expected to have neither.
  auto users = db().query("SELECT username, email, password_hash, role, is_active, full_name, phone FROM users", {},
                          db::tuple_of<std::string, std::string, std::string, std::string, std::int64_t,
                                       std::optional<std::string>, std::optional<std::string>>());
  // Fatal, unlike the checks further down, because the next lines dereference the result.
  ASSERT_TRUE(users.has_value()) << users.error();
  // Also fatal: front() on an empty vector is undefined. It shows as well that exactly one user is
  // seeded.
  ASSERT_EQ(users->size(), 1u);
  // The names refer into the row held by users, so that result has to outlive the checks below.
  const auto& [username, email, hash, role, active, full_name, phone] = users->front();
  // The username is fixed; only the email and the password come from the settings.
  EXPECT_EQ(username, "testuser");
  EXPECT_EQ(email, "owner@example.org");
  EXPECT_EQ(role, "admin");
  EXPECT_EQ(active, 1);
  EXPECT_FALSE(full_name.has_value());
  EXPECT_FALSE(phone.has_value());
  // A bcrypt string has 60 characters: the 7 of "$2b$12$", then 22 of salt and 31 of hash.
  EXPECT_EQ(hash.size(), 60u);
  // Fixes the bcrypt variant 2b and the cost 12, which means 2^12 = 4096 rounds of key setup.
  // Raising the cost means changing this prefix.
  EXPECT_EQ(hash.substr(0, 7), "$2b$12$");
  // Comparing with a Result<bool> tells a plain mismatch from an error. The local variable users
  // does not get in the way, because name lookup before "::" considers only namespaces and types.
  EXPECT_EQ(users::verify_password("s3cret-pass", hash), Result<bool>(true));
  // "123" is the default password, so this shows that the configured one replaces it. The expected
  // value is a successful check that answers false, not an error.
  EXPECT_EQ(users::verify_password("123", hash), Result<bool>(false));
}

// Needs no database, so it is a plain TEST. One variable is unset and the other set to an empty
// string, which covers both cases in one call: an empty value counts as not set.
TEST(FirstUserSettings, UnsetOrEmptyTakesTheDefaults) {
  ::unsetenv(startup::kFirstUserEmailVar);
  ::setenv(startup::kFirstUserPasswordVar, "", 1);
  auto settings = startup::first_user_settings();
  ::unsetenv(startup::kFirstUserPasswordVar);
  EXPECT_EQ(settings.email, "admin@korvel.local");
  EXPECT_EQ(settings.password, "123");
}

// Guards repeated starts on an existing database: a table made again, a column altered or a seed
// inserted twice would show up here.
TEST_F(InitSchemaTest, SecondRunChangesNothing) {
  make_schema();
  // Taken after the first run, so it already includes the seeds. The snapshot holds the column
  // definitions and a checksum per table, so a single added or edited row makes the texts differ.
  auto before = snapshot();
  make_schema();
  EXPECT_EQ(snapshot(), before);
}

// A first run that stopped after some tables is completed; tables that were
// there keep their rows, and only the new ones are seeded.
TEST_F(InitSchemaTest, InterruptedSchemaIsCompletedWithoutDuplicateSeeds) {
  // Starts from a complete schema and removes the later tables, which leaves the six kept ones
  // with their seeds. The only foreign key among those six points from units to unit_groups, so
  // nothing kept refers to a dropped table.
  make_schema();
  // Keep users, currencies, suppliers, customers, unit_groups and units; drop the rest.
  auto tables = texts(
      "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() AND table_name NOT IN "
      "('users', 'currencies', 'suppliers', 'customers', 'unit_groups', 'units')");
  // The names come in no particular order, and dropping purchases before purchase_items, for
  // example, would be refused while the checks are on.
  run("SET FOREIGN_KEY_CHECKS = 0");
  for (const auto& table : tables) run("DROP TABLE `" + table + "`");
  // Turned back on before the schema is completed, so the foreign keys made next are checked as in
  // a normal run.
  run("SET FOREIGN_KEY_CHECKS = 1");
  // texts() returns an empty list if its query fails, and then nothing would have been dropped.
  // Stopping here keeps the rest from passing on a schema that was never interrupted.
  ASSERT_EQ(table_names().size(), 6u);

  make_schema();
  EXPECT_EQ(table_names().size(), 31u);
  // Compares the whole map at once, including the change of sales.date to VARCHAR, which has to be
  // applied again to the new sales table.
  EXPECT_EQ(columns(), kExpectedColumns);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM currencies"), 5);
  EXPECT_EQ(count("SELECT COUNT(*) FROM unit_groups"), 4);
  // units has no unique index on its name, so the database itself would accept a second set of
  // seeds. This count is what would reveal it.
  EXPECT_EQ(count("SELECT COUNT(*) FROM units"), 9);
  // company_settings was among the dropped tables, so its single row has to be seeded again, with
  // id 1.
  EXPECT_EQ(count("SELECT COUNT(*) FROM company_settings WHERE id = 1 AND name = 'شرکت'"), 1);
}

// Rows the user removed from a table that exists are not brought back: not the
// first user, not the units.
TEST_F(InitSchemaTest, ExistingTablesAreNeverReseeded) {
  // Walks through three cases on one database: tables emptied but still there, a table dropped and
  // made again, and a table made again after part of the data it depends on was removed. Each step
  // builds on the state left by the one before.
  make_schema();
  run("DELETE FROM users");
  // Allowed because purchase_items and sale_items, whose foreign keys to units are RESTRICT, are
  // still empty.
  run("DELETE FROM units");
  run("DROP TABLE company_settings");
  make_schema();
  // The table is empty but exists, and existence is what counts: seeding on an empty table would
  // bring back users that were deleted on purpose.
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM units"), 0);
  // The contrast to the two checks above: this table was dropped, so it is new in the second run
  // and gets its row.
  EXPECT_EQ(count("SELECT COUNT(*) FROM company_settings"), 1);

  // A users table made anew gets its first user even though other tables existed.
  run("DROP TABLE users");
  make_schema();
  // No foreign key points at users, so it could be dropped with the checks on.
  EXPECT_EQ(texts("SELECT CONCAT(username, '|', role) FROM users"), std::vector<std::string>{"testuser|admin"});
  EXPECT_EQ(count("SELECT COUNT(*) FROM currencies"), 5);

  // A units table made anew gets no row for a unit whose group is gone.
  run("SET FOREIGN_KEY_CHECKS = 0");
  // purchase_items and sale_items refer to units, so this drop needs the checks off, even though
  // both tables are empty.
  run("DROP TABLE units");
  run("SET FOREIGN_KEY_CHECKS = 1");
  // The removed group is the one of the litre and the millilitre. units is gone at this point, so
  // the delete has no unit rows to set to NULL.
  run("DELETE FROM unit_groups WHERE name = 'حجم'");
  make_schema();
  // Nine seeded units less the two of the removed group leaves 7.
  EXPECT_EQ(count("SELECT COUNT(*) FROM units"), 7);
  // group_id is nullable, so units without a group could have been inserted. This shows that they
  // were skipped instead.
  EXPECT_EQ(count("SELECT COUNT(*) FROM units WHERE group_id IS NULL"), 0);
}

// The prepared unit_groups is left as it is because a table of that name exists. Its id is INT
// while units.group_id is BIGINT, and InnoDB requires matching integer types in a foreign key, so
// creating units fails.
TEST_F(InitSchemaTest, FailingStatementIsNamedAndEarlierTablesStay) {
  // A unit_groups whose id cannot be referenced by units.group_id.
  run("CREATE TABLE unit_groups (id INT PRIMARY KEY, name VARCHAR(255)) ENGINE=InnoDB");
  // Calls init_schema directly, because make_schema() would treat the expected error as a test
  // failure.
  auto made = startup::init_schema(db());
  ASSERT_FALSE(made.has_value());
  EXPECT_TRUE(made.error().starts_with("Schema statement failed: ")) << made.error();
  // The message also carries the failing statement after " | ", so a log entry shows which table
  // could not be made.
  EXPECT_NE(made.error().find(" | CREATE TABLE IF NOT EXISTS units ("), std::string::npos) << made.error();
  // Creating a table commits at once, so the tables made before units cannot be rolled back. A
  // later run can continue from them, as the interrupted case above shows.
  EXPECT_EQ(table_names(), (std::vector<std::string>{"currencies", "customers", "suppliers", "unit_groups", "users"}));
  // The seeds are there despite the error, so seeding does not wait until the whole schema has
  // been made.
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM currencies"), 5);
}

// Uses no fixture, since SetUp would open the database. The object here is constructed but open()
// is not called, so the first look at the existing tables already fails.
TEST(InitSchema, CheckFailureIsReported) {
  db::Database closed(fresh_database());
  auto made = startup::init_schema(closed);
  ASSERT_FALSE(made.has_value());
  // The text has two parts: a prefix that tells this failure from "Schema statement failed: ", and
  // the database layer's own message, passed on unchanged.
  EXPECT_EQ(made.error(), "Failed to check schema: Database is not open. Please open it first.");
}

}  // namespace
}  // namespace korvel::test
