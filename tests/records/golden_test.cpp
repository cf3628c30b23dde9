// The JSON form of every record and response shape, as exact texts.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/records.h"

namespace korvel::records {
namespace {

// Holds the JSON text of the records and responses to exact literals, so key names, key order,
// number forms and the choice between null and a missing key are all fixed. A test builds records
// by position, serialises them while filling a table, and hands the table to expect_all for
// comparison. Because the initialisers are positional, reordering the fields of a record shifts
// the values here, sometimes without a compile error. The page count has its own table of edge
// values at the end.
struct Golden {
  const char* what;
  // Filled while the table is being built, so to_json has run for all its rows before the first
  // comparison.
  std::string written;
  // Mostly raw literals, in which a backslash is a character of the JSON itself and not a C++
  // escape.
  const char* expected;
};

void expect_all(const std::vector<Golden>& cases) {
  // EXPECT, not ASSERT, so one wrong shape does not hide the others in the table; the label tells
  // which one failed.
  for (const auto& c : cases) EXPECT_EQ(c.written, c.expected) << c.what;
}

// One fixed stamp for both created_at and updated_at keeps the texts independent of the clock.
const std::string kAt = "2024-03-05 14:07:09";
// JSON has no form for this value; the cases that use it expect null.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The two empty optionals are treated differently: phone, in fifth place, is written as null,
// while profile_picture, in eighth, leaves its key out. The user comes back by value, so a test
// can alter its own without touching another's.
User sample_user() {
  return {7, "sara", "sara@example.com", "Sara K", std::nullopt, "admin", 1, std::nullopt, kAt, kAt};
}

TEST(RecordJson, SalesAndPurchases) {
  // Empty braces stand for absent optionals and come out as null. Whole numbers given to
  // floating-point fields gain a fraction, so 100 is written 100.0, while ids stay plain integers.
  Sale bare{1, 4, "2024-03-05", {}, {}, 1, 100, 100, 0, 0, {}, 0, 0, {}, kAt, kAt};
  Sale full{2,        4,    "2024-03-06", "a \"b\" \\ c\nd\te\x01 / یادداشت",
            3,        70.5, 1234.5,       87032.25,
            -0.0,     1e17, "percent",    10,
            0.000001, {},   kAt,          kAt};
  // An empty string is not an absent value: the second discount code has valid_to "" and keeps it,
  // where the first writes null. Decimal fractions use short forms, so 0.1 stays 0.1 instead of
  // showing its binary expansion. Totals come out as they were handed in; the sale line's 22.5 is
  // 12.5 * 2 - 2.5, worked out by hand in the test.
  expect_all({
      {"Sale without optional values", to_json(bare),
       R"({"id":1,"customer_id":4,"date":"2024-03-05","notes":null,"currency_id":null,"exchange_rate":1.0,)"
       R"("total_amount":100.0,"base_amount":100.0,"paid_amount":0.0,"additional_cost":0.0,)"
       R"("order_discount_type":null,"order_discount_value":0.0,"order_discount_amount":0.0,)"
       R"("discount_code_id":null,"created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"Sale with texts and number forms", to_json(full),
       R"({"id":2,"customer_id":4,"date":"2024-03-06","notes":"a \"b\" \\ c\nd\te\u0001 / یادداشت",)"
       R"("currency_id":3,"exchange_rate":70.5,"total_amount":1234.5,"base_amount":87032.25,"paid_amount":-0.0,)"
       R"("additional_cost":1e+17,"order_discount_type":"percent","order_discount_value":10.0,)"
       R"("order_discount_amount":1e-6,"discount_code_id":null,"created_at":"2024-03-05 14:07:09",)"
       R"("updated_at":"2024-03-05 14:07:09"})"},
      {"SaleItem", to_json(SaleItem{5, 2, 9, 1, 12.5, 2, 22.5, 40, "retail", "fixed", 2.5, kAt}),
       R"({"id":5,"sale_id":2,"product_id":9,"unit_id":1,"per_price":12.5,"amount":2.0,"total":22.5,)"
       R"("purchase_item_id":40,"sale_type":"retail","discount_type":"fixed","discount_value":2.5,)"
       R"("created_at":"2024-03-05 14:07:09"})"},
      {"SaleServiceItem", to_json(SaleServiceItem{6, 2, 3, "نصب", 50, 1, 50, {}, 0, kAt}),
       R"({"id":6,"sale_id":2,"service_id":3,"name":"نصب","price":50.0,"quantity":1.0,"total":50.0,)"
       R"("discount_type":null,"discount_value":0.0,"created_at":"2024-03-05 14:07:09"})"},
      {"SalePayment", to_json(SalePayment{8, 2, {}, 1, 1, 0.1, 0.1, "2024-03-06", kAt}),
       R"({"id":8,"sale_id":2,"account_id":null,"currency_id":1,"exchange_rate":1.0,"amount":0.1,)"
       R"("base_amount":0.1,"date":"2024-03-06","created_at":"2024-03-05 14:07:09"})"},
      {"SaleAdditionalCost", to_json(SaleAdditionalCost{3, 2, "transport", 15, kAt}),
       R"({"id":3,"sale_id":2,"name":"transport","amount":15.0,"created_at":"2024-03-05 14:07:09"})"},
      {"DiscountCode without limits", to_json(DiscountCode{1, "SPRING", "percent", 10, 0, {}, {}, {}, 3, kAt}),
       R"({"id":1,"code":"SPRING","type":"percent","value":10.0,"min_purchase":0.0,"valid_from":null,)"
       R"("valid_to":null,"max_uses":null,"use_count":3,"created_at":"2024-03-05 14:07:09"})"},
      {"DiscountCode with limits", to_json(DiscountCode{2, "FIX", "fixed", 5, 100, "2024-01-01", "", 20, 0, kAt}),
       R"({"id":2,"code":"FIX","type":"fixed","value":5.0,"min_purchase":100.0,"valid_from":"2024-01-01",)"
       R"("valid_to":"","max_uses":20,"use_count":0,"created_at":"2024-03-05 14:07:09"})"},
      {"Purchase", to_json(Purchase{4, 2, "2024-02-01", {}, 1, 1030, 30, "BATCH-000004", kAt, kAt}),
       R"({"id":4,"supplier_id":2,"date":"2024-02-01","notes":null,"currency_id":1,"total_amount":1030.0,)"
       R"("additional_cost":30.0,"batch_number":"BATCH-000004","created_at":"2024-03-05 14:07:09",)"
       R"("updated_at":"2024-03-05 14:07:09"})"},
      {"PurchaseItem without optional prices",
       to_json(PurchaseItem{40, 4, 9, 1, 10, 100, 1000, {}, {}, {}, {}, {}, kAt}),
       R"({"id":40,"purchase_id":4,"product_id":9,"unit_id":1,"per_price":10.0,"amount":100.0,"total":1000.0,)"
       R"("per_unit":null,"cost_price":null,"wholesale_price":null,"retail_price":null,"expiry_date":null,)"
       R"("created_at":"2024-03-05 14:07:09"})"},
      {"PurchaseItem with optional prices",
       to_json(PurchaseItem{41, 4, 9, 2, 120, 5, 600, 12, 118.5, 130, 150, "2025-12-31", kAt}),
       R"({"id":41,"purchase_id":4,"product_id":9,"unit_id":2,"per_price":120.0,"amount":5.0,"total":600.0,)"
       R"("per_unit":12.0,"cost_price":118.5,"wholesale_price":130.0,"retail_price":150.0,)"
       R"("expiry_date":"2025-12-31","created_at":"2024-03-05 14:07:09"})"},
      {"PurchasePayment", to_json(PurchasePayment{9, 4, {}, 500, "USD", 70, 35000, "2024-02-02", {}, kAt}),
       R"({"id":9,"purchase_id":4,"account_id":null,"amount":500.0,"currency":"USD","rate":70.0,)"
       R"("total":35000.0,"date":"2024-02-02","notes":null,"created_at":"2024-03-05 14:07:09"})"},
      {"PurchaseAdditionalCost", to_json(PurchaseAdditionalCost{2, 4, "freight", 30, kAt}),
       R"({"id":2,"purchase_id":4,"name":"freight","amount":30.0,"created_at":"2024-03-05 14:07:09"})"},
  });
}

TEST(RecordJson, AccountsJournalCurrenciesAndExpenses) {
  // Flags held as booleans, such as is_active and is_full, are written true or false. The division
  // by zero gives infinity, which has no JSON number and becomes null, so a reader of rate must
  // expect null although the field is not optional. An expense that has lost its account keeps its
  // other values and only account_id turns null.
  expect_all({
      {"Account", to_json(Account{3, "Cash", 1, {}, "1010", "Asset", 0, 1500, true, {}, kAt, kAt}),
       R"({"id":3,"name":"Cash","currency_id":1,"coa_category_id":null,"account_code":"1010",)"
       R"("account_type":"Asset","initial_balance":0.0,"current_balance":1500.0,"is_active":true,"notes":null,)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"AccountTransaction",
       to_json(AccountTransaction{5, 3, "withdraw", 10, "AFN", 1, 10, "2024-03-05", false, "Sale #2", kAt, kAt}),
       R"({"id":5,"account_id":3,"transaction_type":"withdraw","amount":10.0,"currency":"AFN","rate":1.0,)"
       R"("total":10.0,"transaction_date":"2024-03-05","is_full":false,"notes":"Sale #2",)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"AccountCurrencyBalance", to_json(AccountCurrencyBalance{1, 3, 2, -25.75, kAt}),
       R"({"id":1,"account_id":3,"currency_id":2,"balance":-25.75,"updated_at":"2024-03-05 14:07:09"})"},
      {"CoaCategory", to_json(CoaCategory{12, 4, "Bank", "1120", "Asset", 2, kAt, kAt}),
       R"({"id":12,"parent_id":4,"name":"Bank","code":"1120","category_type":"Asset","level":2,)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"JournalEntry without reference", to_json(JournalEntry{1, "J000001", "2024-03-05", {}, {}, {}, kAt, kAt}),
       R"({"id":1,"entry_number":"J000001","entry_date":"2024-03-05","description":null,"reference_type":null,)"
       R"("reference_id":null,"created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"JournalEntryLine", to_json(JournalEntryLine{2, 1, 3, 1, 0, 99.99, 1, 99.99, {}, kAt}),
       R"({"id":2,"journal_entry_id":1,"account_id":3,"currency_id":1,"debit_amount":0.0,"credit_amount":99.99,)"
       R"("exchange_rate":1.0,"base_amount":99.99,"description":null,"created_at":"2024-03-05 14:07:09"})"},
      {"Currency", to_json(Currency{1, "AFN", true, 1, kAt, kAt}),
       R"({"id":1,"name":"AFN","base":true,"rate":1.0,"created_at":"2024-03-05 14:07:09",)"
       R"("updated_at":"2024-03-05 14:07:09"})"},
      {"ExchangeRate with a rate from a division by zero", to_json(ExchangeRate{1, 2, 1, 1.0 / 0.0, "2024-03-05", kAt}),
       R"({"id":1,"from_currency_id":2,"to_currency_id":1,"rate":null,"date":"2024-03-05",)"
       R"("created_at":"2024-03-05 14:07:09"})"},
      {"Expense whose account was deleted",
       to_json(Expense{7, 2, {}, 12.5, "USD", 70, 875, "2024-03-01", "B-17", {}, kAt, kAt}),
       R"({"id":7,"expense_type_id":2,"account_id":null,"amount":12.5,"currency":"USD","rate":70.0,)"
       R"("total":875.0,"date":"2024-03-01","bill_no":"B-17","description":null,)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"ExpenseType", to_json(ExpenseType{2, "Rent", kAt, kAt}),
       R"({"id":2,"name":"Rent","created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
  });
}

TEST(RecordJson, UsersAndStaff) {
  User with_picture = sample_user();
  with_picture.profile_picture = "data:image/png;base64,AA==";
  User empty_picture = sample_user();
  // A picture that is present but empty still writes its key, unlike the absent picture of
  // sample_user().
  empty_picture.profile_picture = "";
  // For a user this is an integer, so it is written 0 or 1 and not false or true as it is for an
  // account.
  empty_picture.is_active = 0;
  // When the picture is written, its key stands between is_active and created_at. Month names are
  // plain text and years plain integers, with no conversion to another calendar.
  expect_all({
      {"User without picture", to_json(sample_user()),
       R"({"id":7,"username":"sara","email":"sara@example.com","full_name":"Sara K","phone":null,"role":"admin",)"
       R"("is_active":1,"created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"User with picture", to_json(with_picture),
       R"({"id":7,"username":"sara","email":"sara@example.com","full_name":"Sara K","phone":null,"role":"admin",)"
       R"("is_active":1,"profile_picture":"data:image/png;base64,AA==","created_at":"2024-03-05 14:07:09",)"
       R"("updated_at":"2024-03-05 14:07:09"})"},
      {"User with an empty picture", to_json(empty_picture),
       R"({"id":7,"username":"sara","email":"sara@example.com","full_name":"Sara K","phone":null,"role":"admin",)"
       R"("is_active":0,"profile_picture":"","created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"Employee", to_json(Employee{3, "Ali", "0700", {}, "Kabul", "Clerk", "2023-01-01", 15000, {}, {}, kAt, kAt}),
       R"({"id":3,"full_name":"Ali","phone":"0700","email":null,"address":"Kabul","position":"Clerk",)"
       R"("hire_date":"2023-01-01","base_salary":15000.0,"photo_path":null,"notes":null,)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"Salary", to_json(Salary{4, 3, 1403, "حمل", 15000, 0, {}, kAt, kAt}),
       R"({"id":4,"employee_id":3,"year":1403,"month":"حمل","amount":15000.0,"deductions":0.0,"notes":null,)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"Deduction", to_json(Deduction{5, 3, 1403, "ثور", "USD", 70, 2.5, kAt, kAt}),
       R"({"id":5,"employee_id":3,"year":1403,"month":"ثور","currency":"USD","rate":70.0,"amount":2.5,)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
  });
}

TEST(RecordJson, CatalogueAndStock) {
  // The figures agree with each other: 100 bought at 10 cost 1000, and the 62.5 left at 10 are
  // worth 625. Without a retail price the revenue is also 625, which leaves a profit and margin of
  // 0. Missing product and unit rows show as empty names, not as null.
  StockByBatch stock{9,   "",  40, 4, "BATCH-000004", "2024-02-01", {}, "", 100, 62.5, 10, 1000, 10, {}, 12,
                     625, 625, 0,  0};
  // Small numbers switch form between sizes: 0.001 is written out here, while the 0.000001 of the
  // sales test takes an exponent. Customer and Supplier are given the same values and expect the
  // same text, so a key changed in one must be changed in the other to keep them alike.
  expect_all({
      {"Product", to_json(Product{9, "Tea", {}, 120, 1, {}, {}, "kg", {}, "123", kAt, kAt}),
       R"({"id":9,"name":"Tea","description":null,"price":120.0,"currency_id":1,"supplier_id":null,)"
       R"("stock_quantity":null,"unit":"kg","image_path":null,"bar_code":"123","created_at":"2024-03-05 14:07:09",)"
       R"("updated_at":"2024-03-05 14:07:09"})"},
      {"ProductBatch", to_json(ProductBatch{40, 4, {}, "2024-02-01", {}, 10, 12, {}, 15, 100, 1, 37.333333}),
       R"({"purchase_item_id":40,"purchase_id":4,"batch_number":null,"purchase_date":"2024-02-01",)"
       R"("expiry_date":null,"per_price":10.0,"per_unit":12.0,"wholesale_price":null,"retail_price":15.0,)"
       R"("amount":100.0,"unit_id":1,"remaining_quantity":37.333333})"},
      {"StockByBatch with missing product and unit rows", to_json(stock),
       R"({"product_id":9,"product_name":"","purchase_item_id":40,"purchase_id":4,"batch_number":"BATCH-000004",)"
       R"("purchase_date":"2024-02-01","expiry_date":null,"unit_name":"","amount":100.0,)"
       R"("remaining_quantity":62.5,"per_price":10.0,"total_purchase_cost":1000.0,"cost_price":10.0,)"
       R"("retail_price":null,"wholesale_price":12.0,"stock_value":625.0,"potential_revenue_retail":625.0,)"
       R"("potential_profit":0.0,"margin_percent":0.0})"},
      {"Unit without a group", to_json(Unit{1, "piece", {}, 1, false, {}, kAt, kAt}),
       R"({"id":1,"name":"piece","group_id":null,"ratio":1.0,"is_base":false,"group_name":null,)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"Unit in a group", to_json(Unit{2, "gram", 2, 0.001, true, "weight", kAt, kAt}),
       R"({"id":2,"name":"gram","group_id":2,"ratio":0.001,"is_base":true,"group_name":"weight",)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"UnitGroup", to_json(UnitGroup{2, "Rent", kAt, kAt}),
       R"({"id":2,"name":"Rent","created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"Service", to_json(Service{3, "Repair", 0, {}, "on site", kAt, kAt}),
       R"({"id":3,"name":"Repair","price":0.0,"currency_id":null,"description":"on site",)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"Customer", to_json(Customer{4, "Karim", "0799", "Herat", {}, "VIP", kAt, kAt}),
       R"({"id":4,"full_name":"Karim","phone":"0799","address":"Herat","email":null,"notes":"VIP",)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"Supplier", to_json(Supplier{4, "Karim", "0799", "Herat", {}, "VIP", kAt, kAt}),
       R"({"id":4,"full_name":"Karim","phone":"0799","address":"Herat","email":null,"notes":"VIP",)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
  });
}

TEST(RecordJson, ResponseShapes) {
  // The rows are given as finished JSON text and appear in the answer as nested arrays, not as a
  // quoted string. Escaping them again would turn a\"b into something else.
  DbQueryResult query{{"id", "name", "at"}, {R"([[1,"a\"b",null],[-2,1.5,{"a":[true],"b":1}]])"}};
  // A detail is written as an array by position: the sale, its product lines, then its service
  // lines. The empty third list must still appear as [], or a reader would find fewer places than
  // it expects.
  SaleDetail sale_detail{Sale{1, 4, "2024-03-05", {}, {}, 1, 100, 100, 0, 0, {}, 0, 0, {}, kAt, kAt},
                         {SaleItem{5, 1, 9, 1, 50, 2, 100, {}, {}, {}, 0, kAt}},
                         {}};
  // The values follow the alphabetical order of the keys, starting with account_balance. That
  // balance is not a number and becomes null, yet is_balanced and difference come out just as
  // given, so nothing is worked out again while writing.
  BalanceReconciliation reconciled{kNaN, 3, 1, 0, true, 1500, 0, 1500};
  // A page holds 10 of 25 rows, hence 3 pages, and the page number is echoed even when it is -4.
  // With per_page 0 the page count is the largest signed 64-bit value, and rows_affected reaches
  // the largest unsigned one, so both must be written digit by digit, without passing through a
  // double. A refused login writes its user as null instead of dropping the key. Stored
  // credentials form a pair in an array, and missing ones are a bare null.
  expect_all({
      {"PaginatedResponse of User", to_json(make_page(std::vector<User>{sample_user()}, 25, 1, 10)),
       R"({"items":[{"id":7,"username":"sara","email":"sara@example.com","full_name":"Sara K","phone":null,)"
       R"("role":"admin","is_active":1,"created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"}],)"
       R"("total":25,"page":1,"per_page":10,"total_pages":3})"},
      {"PaginatedResponse past the end, page echoed", to_json(make_page(std::vector<Party>{}, 25, -4, 10)),
       R"({"items":[],"total":25,"page":-4,"per_page":10,"total_pages":3})"},
      {"PaginatedResponse with per_page 0", to_json(make_page(std::vector<Sale>{}, 3, 1, 0)),
       R"({"items":[],"total":3,"page":1,"per_page":0,"total_pages":9223372036854775807})"},
      {"DbQueryResult", to_json(query),
       R"({"columns":["id","name","at"],"rows":[[1,"a\"b",null],[-2,1.5,{"a":[true],"b":1}]]})"},
      {"DbQueryResult without rows", to_json(DbQueryResult{{"id"}}), R"({"columns":["id"],"rows":[]})"},
      {"DbExecuteResult", to_json(DbExecuteResult{std::numeric_limits<std::uint64_t>::max()}),
       R"({"rows_affected":18446744073709551615})"},
      {"LoginResponse refused", to_json(LoginResponse{false, std::nullopt, "Invalid credentials"}),
       R"({"success":false,"user":null,"message":"Invalid credentials"})"},
      {"LoginResponse accepted", to_json(LoginResponse{true, sample_user(), "ok"}),
       R"({"success":true,"user":{"id":7,"username":"sara","email":"sara@example.com","full_name":"Sara K",)"
       R"("phone":null,"role":"admin","is_active":1,"created_at":"2024-03-05 14:07:09",)"
       R"("updated_at":"2024-03-05 14:07:09"},"message":"ok"})"},
      {"EnvConfig", to_json(EnvConfig{true, "127.0.0.1", 3306, "root", "p\\w", "korvel"}),
       R"({"has_env_file":true,"host":"127.0.0.1","port":3306,"user":"root","password":"p\\w","database":"korvel"})"},
      {"CompanySettings as seeded", to_json(CompanySettings{1, "شرکت", {}, {}, {}, {}, {}, kAt, kAt}),
       R"({"id":1,"name":"شرکت","logo":null,"phone":null,"address":null,"font":null,"auto_backup_dir":null,)"
       R"("created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"})"},
      {"ProductStock without a unit", to_json(ProductStock{9, 240, {}}),
       R"({"product_id":9,"total_base":240.0,"total_in_unit":null})"},
      {"ProductStock in a unit", to_json(ProductStock{9, 240, 20}),
       R"({"product_id":9,"total_base":240.0,"total_in_unit":20.0})"},
      {"SaleDetail without service lines", to_json(sale_detail),
       R"([{"id":1,"customer_id":4,"date":"2024-03-05","notes":null,"currency_id":null,"exchange_rate":1.0,)"
       R"("total_amount":100.0,"base_amount":100.0,"paid_amount":0.0,"additional_cost":0.0,)"
       R"("order_discount_type":null,"order_discount_value":0.0,"order_discount_amount":0.0,)"
       R"("discount_code_id":null,"created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"},)"
       R"([{"id":5,"sale_id":1,"product_id":9,"unit_id":1,"per_price":50.0,"amount":2.0,"total":100.0,)"
       R"("purchase_item_id":null,"sale_type":null,"discount_type":null,"discount_value":0.0,)"
       R"("created_at":"2024-03-05 14:07:09"}],[]])"},
      {"PurchaseDetail", to_json(PurchaseDetail{Purchase{4, 2, "2024-02-01", {}, {}, 0, 0, {}, kAt, kAt}, {}}),
       R"([{"id":4,"supplier_id":2,"date":"2024-02-01","notes":null,"currency_id":null,"total_amount":0.0,)"
       R"("additional_cost":0.0,"batch_number":null,"created_at":"2024-03-05 14:07:09",)"
       R"("updated_at":"2024-03-05 14:07:09"},[]])"},
      {"JournalEntryDetail",
       to_json(JournalEntryDetail{
           JournalEntry{1, "J000001", "2024-03-05", "x", "manual", {}, kAt, kAt},
           {JournalEntryLine{2, 1, 3, 1, 5, 0, 1, 5, {}, kAt}, JournalEntryLine{3, 1, 4, 1, 0, 5, 1, 5, "y", kAt}}}),
       R"([{"id":1,"entry_number":"J000001","entry_date":"2024-03-05","description":"x",)"
       R"("reference_type":"manual","reference_id":null,"created_at":"2024-03-05 14:07:09",)"
       R"("updated_at":"2024-03-05 14:07:09"},[{"id":2,"journal_entry_id":1,"account_id":3,"currency_id":1,)"
       R"("debit_amount":5.0,"credit_amount":0.0,"exchange_rate":1.0,"base_amount":5.0,"description":null,)"
       R"("created_at":"2024-03-05 14:07:09"},{"id":3,"journal_entry_id":1,"account_id":4,"currency_id":1,)"
       R"("debit_amount":0.0,"credit_amount":5.0,"exchange_rate":1.0,"base_amount":5.0,"description":"y",)"
       R"("created_at":"2024-03-05 14:07:09"}]])"},
      {"DiscountValidation", to_json(DiscountValidation{"percent", 10}), R"(["percent",10.0])"},
      {"DiscountValidation not finite", to_json(DiscountValidation{"fixed", kNaN}), R"(["fixed",null])"},
      {"credentials not stored", to_json(std::optional<PuterCredentials>{}), "null"},
      {"credentials stored", to_json(std::optional<PuterCredentials>{{"app-1", "tok\"en"}}), R"(["app-1","tok\"en"])"},
      {"reconciliation in byte order of its keys", to_json(reconciled),
       R"({"account_balance":null,"account_id":3,"currency_id":1,"difference":0.0,"is_balanced":true,)"
       R"("journal_balance":1500.0,"journal_credits":0.0,"journal_debits":1500.0})"},
      {"empty list", to_json(std::vector<SaleItem>{}), "[]"},
      {"two records", to_json(std::vector<NamedRow>{{1, "a", kAt, kAt}, {2, "b", kAt, kAt}}),
       R"([{"id":1,"name":"a","created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"},)"
       R"({"id":2,"name":"b","created_at":"2024-03-05 14:07:09","updated_at":"2024-03-05 14:07:09"}])"},
  });
}

// All three are signed, because zero and negative page sizes are valid input here and can give a
// negative count.
struct PagesCase {
  std::int64_t total;
  std::int64_t per_page;
  std::int64_t pages;
};

TEST(TotalPages, RoundsUpAndSaturatesAtItsEdges) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // A remainder rounds up: 25 / 10 is 2.5 and gives 3, and 25 / -10 is -2.5 and gives -2, which is
  // also upwards. Division by zero does not trap: 0 / 0 gives 0, a positive total gives the
  // largest value and a negative one the smallest. For kMax / 2 the usual integer trick of adding
  // per_page - 1 first would overflow; the exact half ends in .5 and rounds up to
  // 4611686018427387904.
  const PagesCase cases[] = {
      {0, 10, 0},
      {25, 10, 3},
      {20, 10, 2},
      {1, 10, 1},
      {10, 1, 10},
      {0, 0, 0},
      {5, 0, kMax},
      {25, -10, -2},
      {0, -10, 0},
      {kMax, 1, kMax},
      {kMax, 2, 4611686018427387904},
      {-5, 0, std::numeric_limits<std::int64_t>::min()},
  };
  // These rows have no label, so the two inputs are printed to name the one that failed.
  for (const auto& c : cases) EXPECT_EQ(total_pages(c.total, c.per_page), c.pages) << c.total << " / " << c.per_page;
}

}  // namespace
}  // namespace korvel::records
