// Reading payloads and positional rows: the refusal texts, and what is read.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "records/discount_code_payload.h"
#include "records/json_value.h"
#include "records/rows.h"
#include "records/thermal_receipt.h"

namespace korvel::records {
namespace {

using Reader = std::function<std::string(const nlohmann::json&)>;

// The reader's refusal, or "" when it accepts the value.
template <class F>
Reader refusal_of(F read) {
  // The lambda keeps its own copy of read, so the Reader stays usable after refusal_of returns.
  // Wrapping in std::function hides each reader's result type, which lets readers of receipts,
  // codes and rows share one table.
  return [read](const nlohmann::json& value) -> std::string {
    auto result = read(value);
    // error() is asked for only when the result is false. An accepted value comes back as empty
    // text, so a table row expecting "" would mean acceptance.
    return result ? "" : result.error();
  };
}

// These live at namespace scope because Refusal keeps a reference to its Reader, not a copy. A
// temporary Reader in a table row would be gone by the time the loop calls it.
const Reader kReceipt = refusal_of(read_thermal_receipt_payload);
const Reader kCode = refusal_of(read_discount_code_payload);
const Reader kSaleItems = refusal_of(read_sale_item_rows);
const Reader kServiceItems = refusal_of(read_sale_service_item_rows);
const Reader kPurchaseItems = refusal_of(read_purchase_item_rows);
const Reader kCosts = refusal_of(read_additional_cost_rows);
const Reader kLines = refusal_of(read_journal_entry_line_rows);

// One row of the refusal table. It owns nothing: the texts are bare pointers and the reader is a
// reference, so whatever a row points at must outlive the table.
struct Refusal {
  const char* what;
  const Reader& reader;
  // JSON source text, parsed only when the loop reaches the row.
  const char* json;
  // The whole refusal text, compared exactly and not as a prefix.
  const char* reason;
};

// The raw string needs the delimiter j because the name ends in a parenthesis followed by a quote,
// which would close a plain raw string in the middle of the item.
constexpr const char* kItem = R"j({"name":"Tea (kg)","quantity":2,"unit_price":1.5,"line_total":3})j";

// Builds a receipt with all ten keys and changes one of them, so a refusal can only come from that
// key. The value is JSON source, so text has to bring its own quotes. By default nlohmann::json
// keeps object keys sorted, so the result lists them alphabetically and not in the order written
// here.
std::string receipt_with(const std::string& replace_key, const std::string& value) {
  nlohmann::json receipt = nlohmann::json::parse(
      R"({"company_name":null,"sale_id":7,"sale_date":"2024-03-05","total_amount":120,"paid_amount":100,)"
      R"("order_discount_amount":0,"notes":null,"customer_name":"Karim","items":[],"currency_label":"AFN"})");
  // Empty text is not valid JSON, so it is free to mean "remove the key". A key that is present
  // but null is asked for with "null", as items_null does below.
  if (value.empty())
    receipt.erase(replace_key);
  else
    receipt[replace_key] = nlohmann::json::parse(value);
  // Numbers keep their kind through dump and the second parse: 7.0 is written with its decimal
  // point and does not turn into the integer 7.
  return receipt.dump();
}

// The discount code counterpart of receipt_with. It can replace or add a key but not remove one,
// since empty text makes parse throw here.
std::string code_with(const std::string& key, const std::string& value) {
  nlohmann::json code = nlohmann::json::parse(
      R"({"code":"SPRING","type":"percent","value":10,"min_purchase":0,"valid_from":null,"valid_to":null,)"
      R"("max_uses":null})");
  code[key] = nlohmann::json::parse(value);
  return code.dump();
}

TEST(PayloadReaders, RefusalTexts) {
  // These strings are named locals because the table stores their c_str() pointers. Written inline
  // in a row, each would be destroyed before the loop reads it.
  const std::string no_customer = receipt_with("customer_name", "");
  const std::string float_id = receipt_with("sale_id", "7.0");
  // This is 2^63, one more than the largest i64. The parser still holds it as an unsigned integer,
  // so the refusal speaks of an invalid value and not of an invalid type.
  const std::string huge_id = receipt_with("sale_id", "9223372036854775808");
  const std::string items_map = receipt_with("items", R"({"a":1})");
  const std::string item_number = receipt_with("items", "[5]");
  // The first item is complete and the second is empty, so the refusal shows that reading goes on
  // past a good first item.
  const std::string item_empty =
      receipt_with("items", R"([{"name":"x","quantity":1,"unit_price":1,"line_total":1},{}])");
  const std::string item_short = receipt_with("items", R"([["x",2]])");
  const std::string items_null = receipt_with("items", "null");
  const std::string uses_float = code_with("max_uses", "2.5");
  // 3000000000 is above the i32 limit of 2147483647 but fits in 64 bits, so it arrives as an
  // integer and fails on its range. The next line does the same below the lower limit.
  const std::string uses_big = code_with("max_uses", "3000000000");
  const std::string uses_small = code_with("max_uses", "-3000000000");
  const std::string text_type = code_with("value", R"("a\"b\n\u0001ç")");
  const std::string type_number = code_with("type", "true");

  // A wrong kind of value gives "invalid type", a number out of range "invalid value", and a wrong
  // element count "invalid length". Elements are checked before the count: [null,"1"] is refused
  // for its text, not for having 2 of 10 elements. Keys are visited in sorted order, so
  // {"value":"10","code":5} is refused for code although value is written first. A wrong value
  // wins over a missing field, and {} is refused for sale_id because company_name may be absent.
  const Refusal cases[] = {
      {"receipt null", kReceipt, "null", "invalid type: null, expected struct ThermalReceiptPayload"},
      {"receipt number", kReceipt, "5", "invalid type: integer `5`, expected struct ThermalReceiptPayload"},
      {"receipt text", kReceipt, R"("x")", R"(invalid type: string "x", expected struct ThermalReceiptPayload)"},
      {"receipt empty object", kReceipt, "{}", "missing field `sale_id`"},
      {"receipt without customer", kReceipt, no_customer.c_str(), "missing field `customer_name`"},
      {"receipt wrong value before missing field", kReceipt, R"({"total_amount":"12"})",
       R"(invalid type: string "12", expected f64)"},
      {"receipt sale_id with a decimal point", kReceipt, float_id.c_str(),
       "invalid type: floating point `7.0`, expected i64"},
      {"receipt sale_id above i64", kReceipt, huge_id.c_str(),
       "invalid value: integer `9223372036854775808`, expected i64"},
      {"receipt array of 9", kReceipt, R"([null,1,"d",1,1,0,null,"c",[]])",
       "invalid length 9, expected struct ThermalReceiptPayload with 10 elements"},
      {"receipt array of 11", kReceipt, R"([null,1,"d",1,1,0,null,"c",[],"AFN",1])",
       "invalid length 11, expected fewer elements in array"},
      {"receipt array, wrong element before the end", kReceipt, R"([null,"1"])",
       R"(invalid type: string "1", expected i64)"},
      {"receipt items as object", kReceipt, items_map.c_str(), "invalid type: map, expected a sequence"},
      {"receipt items null", kReceipt, items_null.c_str(), "invalid type: null, expected a sequence"},
      {"receipt item as number", kReceipt, item_number.c_str(),
       "invalid type: integer `5`, expected struct ThermalReceiptItem"},
      {"receipt item empty object", kReceipt, item_empty.c_str(), "missing field `name`"},
      {"receipt item short array", kReceipt, item_short.c_str(),
       "invalid length 2, expected struct ThermalReceiptItem with 4 elements"},
      {"code empty object", kCode, "{}", "missing field `code`"},
      {"code key in another case", kCode, R"({"Code":"X","type":"fixed","value":1,"min_purchase":0})",
       "missing field `code`"},
      {"code wrong value reported by key order", kCode, R"({"value":"10","code":5})",
       "invalid type: integer `5`, expected a string"},
      {"code max_uses fraction", kCode, uses_float.c_str(), "invalid type: floating point `2.5`, expected i32"},
      {"code max_uses above i32", kCode, uses_big.c_str(), "invalid value: integer `3000000000`, expected i32"},
      {"code max_uses below i32", kCode, uses_small.c_str(), "invalid value: integer `-3000000000`, expected i32"},
      {"code value as text, escaped in the reason", kCode, text_type.c_str(),
       "invalid type: string \"a\\\"b\\n\\u{1}ç\", expected f64"},
      {"code type boolean", kCode, type_number.c_str(), "invalid type: boolean `true`, expected a string"},
      {"code boolean", kCode, "true", "invalid type: boolean `true`, expected struct DiscountCodePayload"},
      {"code array of 6", kCode, R"(["A","fixed",1,0,null,null])",
       "invalid length 6, expected struct DiscountCodePayload with 7 elements"},
      {"code array, wrong element first", kCode, R"(["A",5])", "invalid type: integer `5`, expected a string"},
      {"sale items null", kSaleItems, "null", "invalid type: null, expected a sequence"},
      {"sale item of 7", kSaleItems, "[[1,1,1,1,null,null,null]]", "invalid length 7, expected a tuple of size 8"},
      {"sale item without discount value", kSaleItems, "[[1,1,1,1,null,null,null,null]]",
       "invalid type: null, expected f64"},
      {"sale item as object", kSaleItems, R"([{"product_id":1}])", "invalid type: map, expected a tuple of size 8"},
      {"third sale item refused", kSaleItems,
       R"([[1,1,1,1,null,null,null,0],[2,1,1,1,null,null,null,0],[3,1.5,1,1,null,null,null,0]])",
       "invalid type: floating point `1.5`, expected i64"},
      {"service item of 5", kServiceItems, R"([[1,"x",1,1,null]])", "invalid length 5, expected a tuple of size 6"},
      {"purchase item of 10", kPurchaseItems, "[[1,1,1,1,null,null,null,null,null,null]]",
       "invalid length 10, expected fewer elements in array"},
      {"purchase item expiry as number", kPurchaseItems, "[[1,1,1,1,null,null,null,null,20250101]]",
       "invalid type: integer `20250101`, expected a string"},
      {"cost as object", kCosts, R"([{"name":"x","amount":1}])", "invalid type: map, expected a tuple of size 2"},
      {"cost as text", kCosts, R"(["ab"])", R"(invalid type: string "ab", expected a tuple of size 2)"},
      {"journal line of 5", kLines, "[[1,1,5,0,1]]", "invalid length 5, expected a tuple of size 6"},
      {"journal lines as object", kLines, R"({"lines":[]})", "invalid type: map, expected a sequence"},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch, and what names the row that failed. A
  // row whose own JSON is malformed throws instead and ends the test there.
  for (const auto& c : cases) EXPECT_EQ(c.reader(nlohmann::json::parse(c.json)), c.reason) << c.what;
}

TEST(PayloadReaders, ReceiptInBothForms) {
  // The first piece is made a std::string because two bare literals or pointers cannot be joined
  // with +. The text leaves out company_name and notes, adds an unknown key holding a nested
  // object, and lists one item as an object and one as an array.
  auto object = read_thermal_receipt_payload(nlohmann::json::parse(
      std::string(R"({"sale_id":7,"sale_date":"2024-03-05","total_amount":120,"paid_amount":99.5,)") +
      R"("order_discount_amount":0,"customer_name":"Karim","currency_label":"","unknown":{"x":[1]},"items":[)" + kItem +
      R"(,["Repair",1,50,50]]})"));
  // ASSERT stops the test here on a refusal, since the lines below read through the result.
  ASSERT_TRUE(object) << object.error();
  EXPECT_FALSE(object->company_name);
  EXPECT_FALSE(object->notes);
  EXPECT_EQ(object->sale_id, 7);
  // The JSON holds the integer 120. Amounts accept whole numbers and give them back as doubles.
  EXPECT_EQ(object->total_amount, 120.0);
  EXPECT_EQ(object->paid_amount, 99.5);
  // Empty text counts as a value that is present, unlike the two absent fields above.
  EXPECT_EQ(object->currency_label, "");
  ASSERT_EQ(object->items.size(), 2u);
  EXPECT_EQ(object->items[0].name, "Tea (kg)");
  EXPECT_EQ(object->items[0].quantity, 2.0);
  EXPECT_EQ(object->items[0].unit_price, 1.5);
  EXPECT_EQ(object->items[0].line_total, 3.0);
  // The second item was given as ["Repair",1,50,50], so both forms can be mixed within one list.
  EXPECT_EQ(object->items[1].name, "Repair");

  // In the positional form the place alone decides the field: company_name comes first, sale_id
  // second, notes seventh, items ninth and currency_label tenth. Reordering the reader's fields
  // would break callers that send arrays.
  auto array =
      read_thermal_receipt_payload(nlohmann::json::parse(R"(["Co",8,"2024-03-06",10,0,1.5," note ","Ali",[],"USD"])"));
  ASSERT_TRUE(array) << array.error();
  EXPECT_EQ(array->company_name, "Co");
  EXPECT_EQ(array->sale_id, 8);
  EXPECT_EQ(array->notes, " note ");  // kept exactly as sent
  EXPECT_TRUE(array->items.empty());
  EXPECT_EQ(array->currency_label, "USD");
}

TEST(PayloadReaders, DiscountCodeIgnoresUnknownKeysAndTakesNullAsNoLimit) {
  // id and use_count hold values of unlikely types to show that unknown keys are skipped without
  // being checked. valid_to is left out while max_uses is null, and both must read as empty.
  auto code = read_discount_code_payload(nlohmann::json::parse(
      R"({"id":"not an id","use_count":[],"code":" spring ","type":"PERCENT","value":10,"min_purchase":0,)"
      R"("valid_from":"2024-01-01","max_uses":null})"));
  ASSERT_TRUE(code) << code.error();
  // Neither the spaces around the code nor the capitals of the type are changed by the reader, so
  // any tidying has to happen after it.
  EXPECT_EQ(code->code, " spring ");
  EXPECT_EQ(code->type, "PERCENT");
  EXPECT_EQ(code->value, 10.0);
  EXPECT_EQ(code->valid_from, "2024-01-01");
  EXPECT_FALSE(code->valid_to);
  EXPECT_FALSE(code->max_uses);

  // Here valid_to is the sixth element and max_uses the seventh. The null before them is
  // valid_from, which still has to take up its place.
  auto array = read_discount_code_payload(nlohmann::json::parse(R"(["A","fixed",5,100,null,"2024-12-31",3])"));
  ASSERT_TRUE(array) << array.error();
  EXPECT_EQ(array->max_uses, 3);
  EXPECT_EQ(array->valid_to, "2024-12-31");
}

TEST(RowReaders, ReadOptionalElementsAsNull) {
  // The fifth to seventh elements may be null, as in the first row. The eighth, discount_value,
  // must be a number even when there is no discount, so that row sends 0.
  auto sale = read_sale_item_rows(
      nlohmann::json::parse(R"([[9,1,12.5,2,null,null,null,0],[9,2,10,1,40,"retail","percent",5]])"));
  ASSERT_TRUE(sale) << sale.error();
  // The size is asserted first because the checks below index both rows.
  ASSERT_EQ(sale->size(), 2u);
  EXPECT_FALSE((*sale)[0].purchase_item_id);
  EXPECT_EQ((*sale)[0].per_price, 12.5);
  EXPECT_EQ((*sale)[1].purchase_item_id, 40);
  EXPECT_EQ((*sale)[1].sale_type, "retail");
  EXPECT_EQ((*sale)[1].discount_value, 5.0);

  // The description is the sixth and last element. It may be null but not left out: a line of five
  // elements is refused in RefusalTexts.
  auto lines = read_journal_entry_line_rows(nlohmann::json::parse(R"([[3,1,5,0,1,null],[4,1,0,5,1,"x"]])"));
  ASSERT_TRUE(lines) << lines.error();
  EXPECT_FALSE((*lines)[0].description);
  EXPECT_EQ((*lines)[1].description, "x");

  // Nine elements, the most this row takes. The fifth, 12, is per_unit, the null after it is
  // cost_price, and the date at the end is expiry_date.
  auto purchase = read_purchase_item_rows(nlohmann::json::parse(R"([[9,1,10,100,12,null,13.5,null,"2025-01-01"]])"));
  ASSERT_TRUE(purchase) << purchase.error();
  EXPECT_EQ((*purchase)[0].per_unit, 12.0);
  EXPECT_FALSE((*purchase)[0].cost_price);
  EXPECT_EQ((*purchase)[0].expiry_date, "2025-01-01");

  // An empty list is accepted and gives no rows.
  auto costs = read_additional_cost_rows(nlohmann::json::parse("[]"));
  ASSERT_TRUE(costs);
  EXPECT_TRUE(costs->empty());
  auto services = read_sale_service_item_rows(nlohmann::json::parse(R"([[3,"Repair",50,1,null,0]])"));
  ASSERT_TRUE(services) << services.error();
  EXPECT_EQ((*services)[0].name, "Repair");
}

// The counterpart of Refusal for single values. The read_ functions return different types, so
// each is called while the table is built and only its text is kept.
struct ValueCase {
  const char* what;
  // Owned text, because reason() returns a temporary string.
  std::string reason;
  const char* expected;
};

// The same mapping as refusal_of, applied to a finished result: "" for success, otherwise the
// error text. R stands for whichever result type the reader returns.
template <class R>
std::string reason(const R& result) {
  return result ? "" : result.error();
}

TEST(JsonValueReaders, RefusalTexts) {
  using nlohmann::json;
  // The limits are tried from both sides: i32 takes 2147483647 and refuses 2147483648, and u16
  // refuses both 70000 and -1. Conversion goes one way only, so f64 takes the integer 120 but i64
  // refuses 1.5, and a boolean is not read from 1. Floats are quoted without an exponent and with
  // at least one decimal, so 1e20 becomes 100000000000000000000.0 and -0.0 keeps its sign.
  const ValueCase cases[] = {
      {"i64 fraction", reason(read_i64(json::parse("1.5"))), "invalid type: floating point `1.5`, expected i64"},
      {"i64 digits text", reason(read_i64(json::parse(R"("12")"))), R"(invalid type: string "12", expected i64)"},
      {"i64 at its limit", reason(read_i64(json::parse("9223372036854775807"))), ""},
      {"i64 negative limit", reason(read_i64(json::parse("-9223372036854775808"))), ""},
      {"i32 limit", reason(read_i32(json::parse("2147483647"))), ""},
      {"i32 above", reason(read_i32(json::parse("2147483648"))), "invalid value: integer `2147483648`, expected i32"},
      {"u16 above", reason(read_u16(json::parse("70000"))), "invalid value: integer `70000`, expected u16"},
      {"u16 negative", reason(read_u16(json::parse("-1"))), "invalid value: integer `-1`, expected u16"},
      {"u16 array", reason(read_u16(json::parse("[]"))), "invalid type: sequence, expected u16"},
      {"f64 takes an integer", reason(read_f64(json::parse("120"))), ""},
      {"f64 boolean", reason(read_f64(json::parse("false"))), "invalid type: boolean `false`, expected f64"},
      {"bool number", reason(read_bool(json::parse("1"))), "invalid type: integer `1`, expected a boolean"},
      {"text number", reason(read_text(json::parse("5"))), "invalid type: integer `5`, expected a string"},
      {"large float in plain digits", reason(read_i64(json::parse("1e20"))),
       "invalid type: floating point `100000000000000000000.0`, expected i64"},
      {"small float in plain digits", reason(read_i64(json::parse("-1e-7"))),
       "invalid type: floating point `-0.0000001`, expected i64"},
      // The shortest digits padded with zeros, not the double's exact decimal expansion.
      {"huge float in its shortest digits", reason(read_i64(json::parse("1e23"))),
       "invalid type: floating point `100000000000000000000000.0`, expected i64"},
      {"float with a fraction", reason(read_text(json::parse("-123.456"))),
       "invalid type: floating point `-123.456`, expected a string"},
      {"negative zero", reason(read_i32(json::parse("-0.0"))), "invalid type: floating point `-0.0`, expected i32"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.reason, c.expected) << c.what;
}

}  // namespace
}  // namespace korvel::records
