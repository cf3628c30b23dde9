/*
 * Draws a random command with random arguments, to be run against the books. next_operation()
 * reads the ids now in the database into a World, picks a Kind by weight and lets its maker build
 * the JSON through Draw. The makers see only the World and the Draw: they query nothing and run
 * nothing. All randomness comes from the caller's generator, so within one build the same seed
 * over the same rows gives the same operation.
 */
#include "ledger/operations.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/command_table.h"

namespace korvel::ledger {

namespace {

using json = nlohmann::json;
using Ids = std::vector<std::int64_t>;

// The rows an operation may name, read afresh before each draw.
struct World {
  Ids accounts, customers, suppliers, products, units, expense_types, expenses, purchases, purchase_items,
      purchase_payments, sales, sale_items, sale_payments, journal_entries, discount_codes;
};

// The fixed order matters for repeating a run: Draw::id() picks by position, and without ORDER BY
// the server may list the same rows differently.
Result<Ids> ids(db::Database& db, const char* table) {
  // Table names come from the fixed list in read_world.
  return db.query(std::string("SELECT id FROM ") + table + " ORDER BY id", {}, db::single<std::int64_t>());
}

Result<World> read_world(db::Database& db) {
  World w;
  // A list left out of this table would stay empty, and Draw::id() would then make up every id for
  // it.
  const std::pair<Ids World::*, const char*> tables[] = {
      {&World::accounts, "accounts"},
      {&World::customers, "customers"},
      {&World::suppliers, "suppliers"},
      {&World::products, "products"},
      {&World::units, "units"},
      {&World::expense_types, "expense_types"},
      {&World::expenses, "expenses"},
      {&World::purchases, "purchases"},
      {&World::purchase_items, "purchase_items"},
      {&World::purchase_payments, "purchase_payments"},
      {&World::sales, "sales"},
      {&World::sale_items, "sale_items"},
      {&World::sale_payments, "sale_payments"},
      {&World::journal_entries, "journal_entries"},
      {&World::discount_codes, "sale_discount_codes"},
  };
  for (const auto& [member, table] : tables) {
    KORVEL_TRY(w.*member, ids(db, table));
  }
  return w;
}

// Keeps a reference to the caller's generator, which must outlive it. Each draw moves that
// generator on, so adding, removing or reordering draws in a maker changes what a seed produces
// from there on.
class Draw {
 public:
  explicit Draw(std::mt19937_64& rng) : rng_(rng) {}

  // From 0 to n - 1. The test for zero avoids a division by zero and takes nothing from the
  // generator.
  std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : rng_() % n; }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  // An id that exists, now and then one that does not.
  std::int64_t id(const Ids& ids) {
    // Made-up ids run from 900000 to 900099, which counts on no table having ids that high. An
    // empty list goes straight here, so commands on a table without rows are still drawn and can
    // show how they answer a missing row.
    if (ids.empty() || chance(0.05)) return static_cast<std::int64_t>(900000 + below(100));
    return ids[below(ids.size())];
  }
  json optional_id(const Ids& ids) { return chance(0.15) ? json(nullptr) : json(id(ids)); }

  // Zero, cents, everyday figures, and figures far above any balance or stock.
  double amount() {
    // Half of the draws come from this list, so its edge values, among them zero, a single cent
    // and a negative, turn up often.
    static constexpr std::array<double, 12> kFixed{0, 0.01, 0.1, 0.5, 1, 2.25, 10, 33.33, 99.99, 250, 1e6, -5};
    if (chance(0.5)) return kFixed[below(kFixed.size())];
    // Whole cents from 0.00 to 1999.99: a draw of 12345 gives 123.45.
    return static_cast<double>(below(200000)) / 100.0;
  }
  double rate() {
    // The repeated 1 makes it half of the draws. The rate is drawn apart from the currency, so the
    // two need not fit each other.
    static constexpr std::array<double, 4> kRates{1, 1, 70, 0.5};
    return kRates[below(kRates.size())];
  }
  // The first name comes up in 70 draws of 100, the second in 27 (0.3 × 0.9) and the last in 3.
  std::string currency() { return chance(0.7) ? "افغانی" : (chance(0.9) ? "دالر" : "نبود"); }
  std::int64_t currency_id() { return chance(0.7) ? 1 : 2; }
  std::string date() {
    static constexpr std::array<const char*, 4> kDates{"2024-05-01", "2024-05-02", "2024-06-15", "2025-01-01"};
    return kDates[below(kDates.size())];
  }
  json discount_type() {
    // "other" is there beside the null and the two named types to show what a command does with a
    // type that is neither.
    static const std::array<json, 4> kTypes{json(nullptr), json("percent"), json("fixed"), json("other")};
    return kTypes[below(kTypes.size())];
  }

 private:
  std::mt19937_64& rng_;
};

// A line is an array read by position, so the order and the number of entries matter, the nulls
// included. Product and unit are drawn independently and may not belong together.
json purchase_lines(Draw& d, const World& w) {
  json items = json::array();
  for (std::uint64_t i = 0, n = 1 + d.below(3); i < n; ++i)
    items.push_back(
        {d.id(w.products), d.id(w.units), d.amount(), d.amount(), nullptr, nullptr, nullptr, nullptr, nullptr});
  return items;
}

json costs(Draw& d) {
  // Starting from json::array() makes a list without costs go out as []; a default json would go
  // out as null.
  json rows = json::array();
  if (d.chance(0.4)) rows.push_back({"Transport", d.amount()});
  return rows;
}

// The quantity is a whole number from 1 to 20 in 7 lines of 10, small enough to fit many batches,
// and otherwise any amount(). The batch is drawn apart from the product, so a line may name a
// batch of another product, a missing one or none.
json sale_lines(Draw& d, const World& w) {
  json items = json::array();
  // Gives 0 to 3 lines. A sale without lines needs below(3) to give 0 and the chance to miss,
  // about 1 in 30.
  for (std::uint64_t i = 0, n = d.below(3) + (d.chance(0.9) ? 1 : 0); i < n; ++i)
    items.push_back({d.id(w.products), d.id(w.units), d.amount(), d.chance(0.7) ? 1.0 + d.below(20) : d.amount(),
                     d.chance(0.9) ? json(d.id(w.purchase_items)) : json(nullptr), "retail", d.discount_type(),
                     d.amount()});
  return items;
}

// Half of the sales pay nothing up front, which leaves them to later payments; the others pay an
// amount unrelated to their lines, so it may exceed the total.
json sale_body(Draw& d, const World& w) {
  return {{"customerId", d.id(w.customers)},
          {"date", d.date()},
          {"notes", nullptr},
          {"currencyId", d.currency_id()},
          {"exchangeRate", d.rate()},
          {"paidAmount", d.chance(0.5) ? 0.0 : d.amount()},
          {"additionalCosts", costs(d)},
          {"items", sale_lines(d, w)},
          {"serviceItems", d.chance(0.2) ? json::array({{1, "Delivery", 50, 1, nullptr, 0}}) : json::array()},
          {"orderDiscountType", d.discount_type()},
          {"orderDiscountValue", d.amount()}};
}

json journal_lines(Draw& d, const World& w) {
  // Balanced lines as the journal screen sends them; sometimes not, as a careless caller might.
  double value = d.amount();
  double rate = d.rate();
  std::int64_t currency = d.currency_id();
  // Both lines share value, currency and rate, so 250 at rate 70 goes out as 250 debit and 250
  // credit. One time in ten the credit is drawn anew. The two accounts are drawn separately and
  // may be the same one.
  json lines = json::array({{d.id(w.accounts), currency, value, 0, rate, "debit"},
                            {d.id(w.accounts), currency, 0, d.chance(0.9) ? value : d.amount(), rate, "credit"}});
  return lines;
}

json money_move(Draw& d, const World& w) {
  return {{"accountId", d.id(w.accounts)}, {"amount", d.amount()},     {"currency", d.currency()}, {"rate", d.rate()},
          {"transactionDate", d.date()},   {"isFull", d.chance(0.05)}, {"notes", nullptr}};
}

// Amount and rate are drawn first because the total depends on them: 10 at rate 70 gives 700. One
// time in ten the total is an unrelated amount instead, so a command cannot count on the caller's
// arithmetic.
json expense_body(Draw& d, const World& w) {
  double amount = d.amount();
  double rate = d.rate();
  return {{"expenseTypeId", d.id(w.expense_types)},
          {"accountId", d.optional_id(w.accounts)},
          {"amount", amount},
          {"currency", d.currency()},
          {"rate", rate},
          {"total", d.chance(0.9) ? amount * rate : d.amount()},
          {"date", d.date()},
          {"billNo", nullptr},
          {"description", "ledger run"}};
}

json sale_item_body(Draw& d, const World& w) {
  return {{"productId", d.id(w.products)},
          {"unitId", d.id(w.units)},
          {"perPrice", d.amount()},
          {"amount", d.chance(0.7) ? 1.0 + d.below(30) : d.amount()},
          {"purchaseItemId", d.optional_id(w.purchase_items)},
          {"saleType", "retail"},
          {"discountType", d.discount_type()},
          {"discountValue", d.amount()}};
}

// Takes the body by value and sets one key, replacing it if present. It lets one body serve both
// forms: sale_item_body() gets "saleId" to create and "id" to update.
json with(json body, const char* key, json value) {
  body[key] = std::move(value);
  return body;
}

using Maker = std::function<json(Draw&, const World&)>;

struct Kind {
  const char* command;
  // A share relative to the kinds that are bound, not a percentage. With all of them bound the
  // weights add up to 91, so create_sale with 10 comes up about 11 times in 100.
  int weight;
  Maker make;
};

// Built on the first call and never changed, which bound_kinds() needs, as it keeps pointers to
// the elements. Sales and purchases are created more often than deleted (10 to 2 and 8 to 2), so
// rows build up for later draws to name. Reordering the list changes what a seed draws.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k{
      {"deposit_account", 8, money_move},
      {"withdraw_account", 8, money_move},
      {"create_journal_entry", 4,
       [](Draw& d, const World& w) {
         // The type "manual" keeps these entries out of posted_entries_balance(), which matters
         // because journal_lines() sometimes sends lines that do not balance.
         return json{{"entryDate", d.date()},
                     {"description", "ledger run"},
                     {"referenceType", "manual"},
                     {"referenceId", nullptr},
                     {"lines", journal_lines(d, w)}};
       }},
      {"update_journal_entry", 2,
       [](Draw& d, const World& w) {
         // Draws from all journal entries, so it may also pick one that another command posted.
         return json{{"entryId", d.id(w.journal_entries)}, {"newLines", journal_lines(d, w)}};
       }},
      {"create_expense", 6, expense_body},
      {"update_expense", 3, [](Draw& d, const World& w) { return with(expense_body(d, w), "id", d.id(w.expenses)); }},
      {"delete_expense", 2,
       [](Draw& d, const World& w) {
         return json{{"id", d.id(w.expenses)}};
       }},
      {"create_purchase", 8,
       [](Draw& d, const World& w) {
         return json{{"supplierId", d.id(w.suppliers)},
                     {"date", d.date()},
                     {"notes", nullptr},
                     {"currencyId", d.currency_id()},
                     {"additionalCosts", costs(d)},
                     {"items", purchase_lines(d, w)}};
       }},
      {"update_purchase", 3,
       [](Draw& d, const World& w) {
         return json{{"id", d.id(w.purchases)},
                     {"supplierId", d.id(w.suppliers)},
                     {"date", d.date()},
                     {"notes", nullptr},
                     {"currencyId", d.currency_id()},
                     {"additionalCosts", costs(d)},
                     {"items", purchase_lines(d, w)}};
       }},
      {"delete_purchase", 2,
       [](Draw& d, const World& w) {
         return json{{"id", d.id(w.purchases)}};
       }},
      {"create_purchase_item", 3,
       [](Draw& d, const World& w) {
         return json{{"purchaseId", d.id(w.purchases)},
                     {"productId", d.id(w.products)},
                     {"unitId", d.id(w.units)},
                     {"perPrice", d.amount()},
                     {"amount", d.amount()}};
       }},
      {"update_purchase_item", 2,
       [](Draw& d, const World& w) {
         return json{{"id", d.id(w.purchase_items)},
                     {"productId", d.id(w.products)},
                     {"unitId", d.id(w.units)},
                     {"perPrice", d.amount()},
                     {"amount", d.amount()}};
       }},
      {"delete_purchase_item", 1,
       [](Draw& d, const World& w) {
         return json{{"id", d.id(w.purchase_items)}};
       }},
      {"create_purchase_payment", 5,
       [](Draw& d, const World& w) {
         return json{{"purchaseId", d.id(w.purchases)},
                     {"accountId", d.optional_id(w.accounts)},
                     {"amount", d.amount()},
                     {"currency", d.currency()},
                     {"rate", d.rate()},
                     {"date", d.date()},
                     {"notes", nullptr}};
       }},
      {"update_purchase_payment", 2,
       [](Draw& d, const World& w) {
         // Unlike the create body, this one names no account.
         return json{{"id", d.id(w.purchase_payments)},
                     {"amount", d.amount()},
                     {"currency", d.currency()},
                     {"rate", d.rate()},
                     {"date", d.date()},
                     {"notes", nullptr}};
       }},
      {"delete_purchase_payment", 1,
       [](Draw& d, const World& w) {
         return json{{"id", d.id(w.purchase_payments)}};
       }},
      {"create_sale", 10, sale_body},
      {"update_sale", 3, [](Draw& d, const World& w) { return with(sale_body(d, w), "id", d.id(w.sales)); }},
      {"delete_sale", 2,
       [](Draw& d, const World& w) {
         return json{{"id", d.id(w.sales)}};
       }},
      {"create_sale_item", 3,
       [](Draw& d, const World& w) { return with(sale_item_body(d, w), "saleId", d.id(w.sales)); }},
      {"update_sale_item", 2,
       [](Draw& d, const World& w) { return with(sale_item_body(d, w), "id", d.id(w.sale_items)); }},
      {"delete_sale_item", 1,
       [](Draw& d, const World& w) {
         return json{{"id", d.id(w.sale_items)}};
       }},
      {"create_sale_payment", 6,
       [](Draw& d, const World& w) {
         // Gives the currency by id, where create_purchase_payment gives it by name. About 15 in
         // 100 of these payments name no account.
         return json{{"saleId", d.id(w.sales)},       {"accountId", d.optional_id(w.accounts)},
                     {"currencyId", d.currency_id()}, {"exchangeRate", d.rate()},
                     {"amount", d.amount()},          {"date", d.date()}};
       }},
      {"delete_sale_payment", 1,
       [](Draw& d, const World& w) {
         return json{{"id", d.id(w.sale_payments)}};
       }},
      {"create_discount_code", 1,
       [](Draw& d, const World&) {
         // Codes repeat on purpose: half are "TEN" and the rest lie between R0 and R49, so a run
         // also tries to create codes that exist. The use limit is null or 0 to 2, low enough to
         // be reached.
         return json{{"payload",
                      {{"code", d.chance(0.5) ? "TEN" : "R" + std::to_string(d.below(50))},
                       {"type", d.chance(0.5) ? "percent" : "fixed"},
                       {"value", d.amount()},
                       {"min_purchase", d.amount()},
                       {"valid_from", nullptr},
                       {"valid_to", nullptr},
                       {"max_uses", d.chance(0.5) ? json(nullptr) : json(d.below(3))}}}};
       }},
      {"validate_discount_code", 1,
       [](Draw& d, const World&) {
         // "TEN" is a code that create_discount_code also draws, while "FIVE" is one it never
         // makes.
         return json{{"code", d.chance(0.5) ? "TEN" : "FIVE"}, {"subtotal", d.amount()}};
       }},
      {"delete_discount_code", 1,
       [](Draw& d, const World& w) {
         return json{{"id", d.id(w.discount_codes)}};
       }},
  };
  return k;
}

// The kinds whose commands the table binds: a command still to come is left out of the
// draw until it is there.
const std::vector<const Kind*>& bound_kinds() {
  // Worked out once, on the first call, so a later change to the command table would not be seen.
  // If the table could not be had the list stays empty, and next_operation() reports that as a
  // failure.
  static const std::vector<const Kind*> bound = [] {
    std::vector<const Kind*> out;
    const auto& table = commands::command_table();
    for (const auto& kind : kinds())
      if (table && table->find(kind.command) != nullptr) out.push_back(&kind);
    return out;
  }();
  return bound;
}

}  // namespace

// Follows the order of kinds() and leaves out the unbound ones, so a caller can tell which
// commands a run is able to reach.
std::vector<std::string> drawn_commands() {
  std::vector<std::string> names;
  for (const Kind* kind : bound_kinds()) names.emplace_back(kind->command);
  return names;
}

Result<Operation> next_operation(std::mt19937_64& rng, db::Database& checker) {
  KORVEL_TRY(auto world, read_world(checker));
  Draw d(rng);
  int total = 0;
  for (const Kind* kind : bound_kinds()) total += kind->weight;
  if (total == 0) return fail("the command table binds none of the operations");
  // Walks the weights until the pick falls inside one. With all kinds bound, a pick of 17 passes
  // deposit_account (17 - 8 = 9) and withdraw_account (9 - 8 = 1), and 1 is below 4, so
  // create_journal_entry is drawn.
  int pick = static_cast<int>(d.below(static_cast<std::uint64_t>(total)));
  for (const Kind* kind : bound_kinds()) {
    // The maker runs only for the chosen kind, so the kinds passed over take nothing from the
    // generator.
    if (pick < kind->weight) return Operation{kind->command, kind->make(d, world).dump()};
    pick -= kind->weight;
  }
  // The pick is below the sum of the same weights, so the loop returns before it gets here.
  return fail("no operation drawn");
}

}  // namespace korvel::ledger
