// Discount codes: how codes and types are normalised, and the order of the checks
// that accept or refuse a code for an order.
#include <string>
#include <vector>

#include "trade/sale_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

class DiscountCodes : public SaleTest {
 protected:
  json payload(std::string code, std::string type = "percent", double value = 20, double min_purchase = 0) {
    return {{"code", code}, {"type", type}, {"value", value}, {"min_purchase", min_purchase}};
  }
  json create(const json& p) { return ok("create_discount_code", {{"payload", p}}); }
  // Takes JSON and not a string so that a test can also pass null, meaning no search.
  std::vector<std::string> codes(const json& search) {
    std::vector<std::string> out;
    for (const auto& row : ok("get_discount_codes", {{"search", search}})) out.push_back(row["code"]);
    return out;
  }
  // Asks the database for the day, in UTC, so that the test does not depend on the time zone of
  // the machine it runs on.
  std::string day(int offset) {
    auto rows = db().query("SELECT DATE_FORMAT(UTC_DATE() + INTERVAL ? DAY, '%Y-%m-%d')", db::params(offset),
                           db::single<std::string>());
    return rows.value().front();
  }
};

TEST_F(DiscountCodes, CodesAndTypesAreStoredNormalised) {
  // Blanks go from both ends, the no-break space and the tab included, and the code is put in
  // upper case.
  const json made = create(payload(" \u00A0summer20 \t", "PERCENT"));
  EXPECT_EQ(made["code"], "SUMMER20");
  EXPECT_EQ(made["type"], "percent");
  EXPECT_EQ(made["use_count"], 0);
  EXPECT_TRUE(made["valid_from"].is_null() && made["max_uses"].is_null());

  struct Case {
    std::string code, type, stored_code, stored_type;
  };
  // Upper case follows full Unicode rules: ß grows into SS, the single character ǆ becomes Ǆ, and
  // Persian letters, which have no case, stay as they are. For the type only the word percent, in
  // whatever letter case, gives percent. Everything else becomes fixed, even " percent", as the
  // type is not trimmed.
  for (const Case& c : std::vector<Case>{{"straße", "Percent", "STRASSE", "percent"},
                                         {"تخفیف", "Fixed", "تخفیف", "fixed"},
                                         {"ǆ-one", "", "Ǆ-ONE", "fixed"},
                                         {"half", "amount", "HALF", "fixed"},
                                         {"pct", " percent", "PCT", "fixed"}}) {
    const json row = create(payload(c.code, c.type));
    EXPECT_EQ(row["code"], c.stored_code) << c.code;
    EXPECT_EQ(row["type"], c.stored_type) << c.type;
  }

  // The same code after normalisation is refused in Dari and adds no row.
  EXPECT_EQ(refused("create_discount_code", {{"payload", payload("Summer20")}}), "این کد تخفیف قبلاً ثبت شده است");
  // SUMMER20 and the five codes of the table above.
  EXPECT_EQ(count("sale_discount_codes"), 6);

  // An update normalises the same way; a clash is the database's own text.
  const json renamed = ok("update_discount_code", {{"id", made["id"]}, {"payload", payload(" winter ", "fixed", 5)}});
  EXPECT_EQ(renamed["code"], "WINTER");
  EXPECT_EQ(renamed["type"], "fixed");
  // An update keeps the creation time while code, type and value change.
  EXPECT_EQ(renamed["created_at"], made["created_at"]);
  // "half" becomes HALF, which another row already holds.
  const std::string clash = refused("update_discount_code", {{"id", made["id"]}, {"payload", payload("half")}});
  EXPECT_TRUE(clash.starts_with("Failed to update discount code: ") && clash.find("Duplicate entry") != clash.npos)
      << clash;
  // Updating an unknown id changes no row and is noticed only when the row is read back, hence the
  // wording.
  EXPECT_EQ(refused("update_discount_code", {{"id", 999}, {"payload", payload("other")}}),
            "Failed to load updated discount code");

  // U+3000 is the ideographic space; it is trimmed like the others, which leaves no code.
  for (const char* blank : {"", "   ", "\u3000"}) {
    EXPECT_EQ(refused("create_discount_code", {{"payload", payload(blank)}}), "Code is required");
    EXPECT_EQ(refused("update_discount_code", {{"id", made["id"]}, {"payload", payload(blank)}}), "Code is required");
    EXPECT_EQ(refused("validate_discount_code", {{"code", blank}, {"subtotal", 10}}), "Code is required");
  }
  // A fractional max_uses is turned down while the arguments are read, so the answer is the
  // general one for invalid arguments and no row is added.
  EXPECT_TRUE(refused("create_discount_code",
                      {{"payload",
                        json{{"code", "X"}, {"type", "fixed"}, {"value", 1}, {"min_purchase", 0}, {"max_uses", 2.5}}}})
                  .starts_with("invalid args `payload` for command `create_discount_code`"));

  EXPECT_EQ(ok("delete_discount_code", {{"id", made["id"]}}), "OK");
  // Deleting is idempotent: a second call for the same id still answers OK, and the count drops by
  // one only, from 6 to 5.
  EXPECT_EQ(ok("delete_discount_code", {{"id", made["id"]}}), "OK");
  EXPECT_EQ(count("sale_discount_codes"), 5);
}

TEST_F(DiscountCodes, ListsBySearchInCodeOrder) {
  // Created out of alphabetical order, so the expected list can only come from sorting by code.
  for (const char* code : {"SUMMER20", "AUTUMN", "WINTER25", "ER2X"}) create(payload(code));
  const std::vector<std::string> all = {"AUTUMN", "ER2X", "SUMMER20", "WINTER25"};
  EXPECT_EQ(codes(nullptr), all);
  EXPECT_EQ(codes("  "), all);
  // The search is trimmed and ignores case. ER2 also sits inside SUMMER20 and WINTER25, so a match
  // may lie anywhere in the code.
  EXPECT_EQ(codes(" er2 "), (std::vector<std::string>{"ER2X", "SUMMER20", "WINTER25"}));
  // The underscore needs one more character after ER2, which X, 0 and 5 supply.
  EXPECT_EQ(codes("ER2_"), (std::vector<std::string>{"ER2X", "SUMMER20", "WINTER25"}));  // _ stays a wildcard
}

TEST_F(DiscountCodes, ValidationChecksInOrder) {
  const std::string today = day(0), yesterday = day(-1), tomorrow = day(1);
  json p = payload("SUMMER20", "percent", 20, 100);
  create(p);
  // The minimum is inclusive: a subtotal of exactly 100 passes and 99.99 does not. An accepted
  // code answers its type and value and leaves the discount itself to the caller.
  EXPECT_EQ(ok("validate_discount_code", {{"code", " summer20"}, {"subtotal", 100}}), json::array({"percent", 20}));
  EXPECT_EQ(refused("validate_discount_code", {{"code", "SUMMER20"}, {"subtotal", 99.99}}),
            "Minimum purchase for this code is 100");
  // Validation wants the whole code; unlike in the list, a part of one finds nothing.
  EXPECT_EQ(refused("validate_discount_code", {{"code", "SUMMER"}, {"subtotal", 500}}), "Discount code not found");

  struct Case {
    double min_purchase;
    json valid_from, valid_to, max_uses;
    std::string answer;  // empty: accepted
  };
  // The checks run in the order minimum purchase, start date, end date, uses, and the first to
  // fail gives the answer. The row with both dates wrong and no uses left therefore reports only
  // that the code is not yet valid. The code has been used 0 times, so a limit of 0 or -1 is
  // already reached while 1 still lets it through.
  const std::vector<Case> cases = {
      {120.5, nullptr, nullptr, nullptr, "Minimum purchase for this code is 120.5"},
      {0, today, today, nullptr, ""},  // both ends inclusive
      {0, tomorrow, nullptr, nullptr, "Discount code is not yet valid"},
      {0, nullptr, yesterday, nullptr, "Discount code has expired"},
      {500, nullptr, yesterday, nullptr, "Minimum purchase for this code is 500"},  // the minimum is checked first
      {0, tomorrow, yesterday, 0, "Discount code is not yet valid"},
      {0, nullptr, nullptr, 0, "Discount code has reached maximum uses"},
      {0, nullptr, nullptr, -1, "Discount code has reached maximum uses"},
      {0, nullptr, nullptr, 1, ""},
  };
  // The table holds a single code at this point, so the first row is the one the cases rewrite.
  const json id = ok("get_discount_codes", {{"search", nullptr}})[0]["id"];
  for (const Case& c : cases) {
    p["min_purchase"] = c.min_purchase;
    p["valid_from"] = c.valid_from;
    p["valid_to"] = c.valid_to;
    p["max_uses"] = c.max_uses;
    ok("update_discount_code", {{"id", id}, {"payload", p}});
    // A subtotal of 120 falls just short of the 120.5 minimum and clears a minimum of 0.
    const json args = {{"code", "summer20"}, {"subtotal", 120}};
    if (c.answer.empty()) {
      EXPECT_EQ(ok("validate_discount_code", args), json::array({"percent", 20})) << p.dump();
    } else {
      EXPECT_EQ(refused("validate_discount_code", args), c.answer) << p.dump();
    }
  }

  // A type written straight into the table is answered as one of the two words.
  run("UPDATE sale_discount_codes SET type = 'PerCent', max_uses = NULL, value = 150");
  // The stored type is normalised again on reading, and a value of 150 percent is handed on
  // uncapped. Clearing max_uses removes the limit left by the last case.
  EXPECT_EQ(ok("validate_discount_code", {{"code", "SUMMER20"}, {"subtotal", 120}}), json::array({"percent", 150}));
  run("UPDATE sale_discount_codes SET type = 'amount'");
  EXPECT_EQ(ok("validate_discount_code", {{"code", "SUMMER20"}, {"subtotal", 120}}), json::array({"fixed", 150}));
}

}  // namespace
}  // namespace korvel::test
