// Customers and suppliers are twins: every case runs on both tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "trade/catalogue/parties.h"
#include "trade/catalogue_fixture.h"

namespace korvel::trade {
namespace {

using Opt = std::optional<std::string>;

// Function pointers let one test body drive both sets of functions, which works only while their
// signatures stay identical. The table name is joined into SQL text, and the noun is the word
// expected in the messages.
struct Twin {
  const char* table;
  const char* noun;
  Result<records::Party> (*create)(db::DbState&, const std::string&, const std::string&, const std::string&, const Opt&,
                                   const Opt&);
  Result<records::Party> (*update)(db::DbState&, std::int64_t, const std::string&, const std::string&,
                                   const std::string&, const Opt&, const Opt&);
  Result<std::string> (*remove)(db::DbState&, std::int64_t);
};

const Twin kTwins[] = {
    {"customers", "customer", &create_customer, &update_customer, &delete_customer},
    {"suppliers", "supplier", &create_supplier, &update_supplier, &delete_supplier},
};

class PartiesTest : public test::CatalogueTest, public ::testing::WithParamInterface<Twin> {};

// Nothing is trimmed, required or unique: empty texts are stored, outer spaces stay, and the same
// name and phone may be created twice.
TEST_P(PartiesTest, CreateKeepsTextsAsSentAndAnswersItsOwnRow) {
  const Twin& t = GetParam();
  auto blanks = t.create(state_, "", "", "", std::nullopt, std::nullopt);
  ASSERT_TRUE(blanks.has_value()) << blanks.error();
  EXPECT_EQ(blanks->full_name, "");

  auto first = t.create(state_, "  Ali  ", "0700", "Kabul", Opt("a@x"), Opt("n"));
  auto second = t.create(state_, "  Ali  ", "0700", "Herat", std::nullopt, std::nullopt);
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_GT(second->id, first->id);
  // The two rows share name and phone, so the address shows that create answers the row it has
  // just inserted and not the first one that matches.
  EXPECT_EQ(second->address, "Herat");
  EXPECT_EQ(first->full_name, "  Ali  ");
  EXPECT_EQ(first->email, "a@x");
  EXPECT_EQ(second->email, std::nullopt);
}

TEST_P(PartiesTest, UpdateWritesEveryFieldAndAMissingIdIsNamed) {
  const Twin& t = GetParam();
  auto made = t.create(state_, "Ali", "0700", "Kabul", Opt("a@x"), Opt("n"));
  ASSERT_TRUE(made.has_value()) << made.error();
  // Moves both times into the past, as an update within the same second as the insert would leave
  // no visible difference. Assignments run from left to right, so updated_at receives the 2020
  // value just given to created_at.
  run(std::string("UPDATE ") + t.table + " SET created_at = '2020-01-01 00:00:00', updated_at = created_at");
  // Each field is overwritten, so an absent email clears the stored "a@x" instead of keeping it.
  auto changed = t.update(state_, made->id, "Ali K", "0701", "Kabul", std::nullopt, Opt("m"));
  ASSERT_TRUE(changed.has_value()) << changed.error();
  EXPECT_EQ(changed->email, std::nullopt);
  EXPECT_EQ(changed->notes, "m");
  EXPECT_EQ(changed->created_at, "2020-01-01 00:00:00");
  // These are texts, but year-first dates with fixed widths sort in the order of time.
  EXPECT_GT(changed->updated_at, "2020-01-01 00:00:00");
  // An unknown id is noticed only when the row is read back, hence the message about retrieving
  // it.
  EXPECT_EQ(t.update(state_, 987654, "x", "", "", std::nullopt, std::nullopt).error(),
            std::string("Failed to retrieve updated ") + t.noun);
}

TEST_P(PartiesTest, DeleteIsRefusedWhileReferenced) {
  const Twin& t = GetParam();
  auto kept = t.create(state_, "used", "", "", std::nullopt, std::nullopt);
  auto free = t.create(state_, "free", "", "", std::nullopt, std::nullopt);
  ASSERT_TRUE(kept.has_value() && free.has_value());
  // The two tables are referred to from different places: a customer by a sale, a supplier by a
  // product or by a purchase.
  if (std::string(t.table) == "customers") {
    add_sale(kept->id);
  } else {
    run("INSERT INTO products (name, supplier_id) VALUES ('p', " + std::to_string(kept->id) + ")");
    auto by_product = t.remove(state_, kept->id);
    ASSERT_FALSE(by_product.has_value());
    // The product has to go before the purchase is added, so that the refusal checked below is due
    // to the purchase alone.
    run("DELETE FROM products");
    run("INSERT INTO purchases (supplier_id, date) VALUES (" + std::to_string(kept->id) + ", '2026-01-01')");
  }
  auto refused = t.remove(state_, kept->id);
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().starts_with(std::string("Failed to delete ") + t.noun + ": ")) << refused.error();
  EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + t.table + " WHERE id = ?", db::params(kept->id)), 1);

  // Raises the first letter of the noun by ASCII arithmetic and appends the rest: 'c' - 'a' + 'A'
  // is 'C', which gives "Customer deleted successfully".
  const std::string deleted =
      std::string(1, static_cast<char>(t.noun[0] - 'a' + 'A')) + (t.noun + 1) + " deleted successfully";
  EXPECT_EQ(t.remove(state_, free->id).value(), deleted);
  // Deleting an id that does not exist answers the same success as a real deletion, so the answer
  // does not tell whether a row was removed.
  EXPECT_EQ(t.remove(state_, 987654).value(), deleted);
  EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + t.table + " WHERE id = ?", db::params(free->id)), 0);
}

// The table name becomes the suffix of each test's name, where googletest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Twins, PartiesTest, ::testing::ValuesIn(kTwins),
                         [](const auto& info) { return std::string(info.param.table); });

}  // namespace
}  // namespace korvel::trade
