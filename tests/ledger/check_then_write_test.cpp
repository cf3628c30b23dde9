// Tills that check and then write at one moment, each with a connection of its own: a
// delete that counts what refers to its row against a till adding such a row, two
// registrations of one name, two fills of an empty chart of accounts, a purchase's
// delete against an expense moved between the drawers its payments came from, a page's
// table init beside another till's open transaction, and the accounts page's chart fill
// beside another till's category write. Each side answers only its business text,
// the server breaks no deadlock, and the inits never wait.
// KORVEL_CHECK_THEN_WRITE_TRIALS sets the number of trials of each race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "commands/dispatch.h"
#include "ledger/books_fixture.h"
#include "ledger/deadlocks.h"
#include "ledger/invariants.h"
#include "ledger/tills.h"
#include "store/category_tree_lock.h"
#include "store/locked_database.h"

namespace korvel::ledger {
namespace {

using nlohmann::json;

constexpr const char* kAfghani = "افغانی";

int trials() {
  const char* text = std::getenv("KORVEL_CHECK_THEN_WRITE_TRIALS");
  return text != nullptr && *text != '\0' ? std::atoi(text) : 30;
}

// Two tills over the books.
class CheckThenWrite : public TillsOverBooks<2> {
 protected:
  std::int64_t insert(const std::string& sql) {
    auto id = insert_row(books_->checker(), sql);
    EXPECT_TRUE(id.has_value()) << (id ? "" : id.error());
    return id.value_or(0);
  }
};

// A command that makes a line of a product, and the count a delete of that product
// then names.
struct ProductUse {
  const char* command;
  const char* counted;  // "purchase(s)" or "sale(s)"
  json (*args)(std::int64_t product, std::int64_t sale);
};

json purchase(std::int64_t product) {
  return {{"supplierId", 1},
          {"date", "2024-06-01"},
          {"notes", nullptr},
          {"currencyId", 1},
          {"additionalCosts", json::array()},
          {"items", json::array({{product, 2, 60, 1, nullptr, nullptr, nullptr, nullptr, nullptr}})}};
}

json sale(std::int64_t product) {
  return {{"customerId", 1},
          {"date", "2024-06-01"},
          {"notes", nullptr},
          {"currencyId", 1},
          {"exchangeRate", 1},
          {"paidAmount", 0},
          {"additionalCosts", json::array()},
          {"items", json::array({{product, 1, 4.5, 1, nullptr, "retail", nullptr, 0}})},
          {"serviceItems", json::array()},
          {"orderDiscountType", nullptr},
          {"orderDiscountValue", 0}};
}

json sale_line(std::int64_t product) {
  return {{"productId", product},      {"unitId", 1},          {"perPrice", 4.5},         {"amount", 1},
          {"purchaseItemId", nullptr}, {"saleType", "retail"}, {"discountType", nullptr}, {"discountValue", 0}};
}

TEST_F(CheckThenWrite, DeletingAProductWhileATillAddsALineOfItAnswersOnlyBusinessTexts) {
  Books& books = *books_;
  const std::int64_t sale_id =
      insert("INSERT INTO sales (customer_id, date, currency_id, total_amount) VALUES (1, '2024-06-01', 1, 0)");
  const std::int64_t sale_line_id =
      insert("INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total) VALUES (" +
             std::to_string(sale_id) + ", 2, 1, 4.5, 1, 4.5)");

  const ProductUse uses[] = {
      {"create_purchase_item", "purchase(s)",
       [](std::int64_t product, std::int64_t) {
         return json{{"purchaseId", 1}, {"productId", product}, {"unitId", 2}, {"perPrice", 60}, {"amount", 1}};
       }},
      // Line 2 of the seeded purchase moves to the product.
      {"update_purchase_item", "purchase(s)",
       [](std::int64_t product, std::int64_t) {
         return json{{"id", 2}, {"productId", product}, {"unitId", 1}, {"perPrice", 3}, {"amount", 200}};
       }},
      {"create_purchase", "purchase(s)", [](std::int64_t product, std::int64_t) { return purchase(product); }},
      {"create_sale_item", "sale(s)",
       [](std::int64_t product, std::int64_t sale) {
         json line = sale_line(product);
         line["saleId"] = sale;
         return line;
       }},
      {"update_sale_item", "sale(s)",
       [](std::int64_t product, std::int64_t line_id) {
         json line = sale_line(product);
         line["id"] = line_id;
         return line;
       }},
      {"create_sale", "sale(s)", [](std::int64_t product, std::int64_t) { return sale(product); }},
  };

  int broken = 0;
  for (const auto& use : uses) {
    Tally tally;
    const std::string in_use = std::string("Cannot delete product: it is used in 1 ") + use.counted;
    const std::string_view kept[] = {in_use};
    // The product went first: the line's insert names no row.
    const std::string_view gone[] = {"Cannot add or update a child row"};
    const std::int64_t owner = std::string_view(use.command) == "update_sale_item" ? sale_line_id : sale_id;
    for (int trial = 0; trial < trials(); ++trial) {
      const std::int64_t product = insert("INSERT INTO products (name) VALUES ('contested')");
      bool deleted = false, used = false;
      on_every_till(tills_, [&](std::size_t i, commands::AppState& app) {
        if (i == static_cast<std::size_t>(trial % 2)) {
          // Every other trial the deleting till first reads the product page, as a till does
          // before it deletes, so that either side may come first.
          if (trial % 4 >= 2) (void)commands::dispatch_command(app, "get_products", R"({"page":1,"perPage":10})");
          auto answer = commands::dispatch_command(app, "delete_product", json{{"id", product}}.dump());
          deleted = answer.has_value();
          tally.note("delete_product", answer, kept);
        } else {
          auto answer = commands::dispatch_command(app, use.command, use.args(product, owner).dump());
          used = answer.has_value();
          tally.note(use.command, answer, gone);
        }
      });
      if (deleted == used) ++broken;  // both answered ok, or both refused
    }
    tally.print((std::string("deleting a product while a till runs ") + use.command + ":").c_str());
    EXPECT_EQ(tally.others(), 0) << use.command << ": refusals that were no business refusals";
  }
  EXPECT_EQ(broken, 0) << "trials where both sides answered ok or both were refused";
  EXPECT_EQ(check_books(books.checker()), Violations{});
}

// Two registrations that share a user name or an e-mail address.
struct Registration {
  const char* shared;
  json (*args)(int trial, std::size_t till);
};

TEST_F(CheckThenWrite, TwoTillsRegisteringOneNameAtOnceMakeOneAccount) {
  const Registration cases[] = {
      {"user name",
       [](int trial, std::size_t till) {
         return json{{"username", "cashier" + std::to_string(trial)},
                     {"email", "till" + std::to_string(till) + "-" + std::to_string(trial) + "@shop"},
                     {"password", "secret1"}};
       }},
      {"e-mail address",
       [](int trial, std::size_t till) {
         return json{{"username", "clerk" + std::to_string(trial) + "-" + std::to_string(till)},
                     {"email", "clerk" + std::to_string(trial) + "@shop"},
                     {"password", "secret1"}};
       }},
  };
  for (const auto& registration : cases) {
    Tally tally;
    int wrong = 0;
    for (int trial = 0; trial < trials(); ++trial) {
      int registered = 0, refused = 0;
      on_every_till(tills_, [&](std::size_t i, commands::AppState& app) {
        auto answer = commands::dispatch_command(app, "register_user", registration.args(trial, i).dump());
        tally.note("register_user", answer, {});
        if (!answer) return;
        const json response = json::parse(*answer);
        if (response.at("success").get<bool>()) {
          ++registered;
        } else if (response.at("message") == "Username or email already exists") {
          ++refused;
        }
      });
      if (registered != 1 || refused != 1) ++wrong;
    }
    tally.print((std::string("two registrations sharing a ") + registration.shared + ":").c_str());
    EXPECT_EQ(tally.others(), 0) << registration.shared;
    EXPECT_EQ(wrong, 0) << registration.shared << ": trials without exactly one account and one refusal";
  }
}

TEST_F(CheckThenWrite, TwoTillsFillingAnEmptyChartWriteItOnce) {
  Books& books = *books_;
  Tally tally;
  int wrong = 0;
  const std::string_view filled[] = {"Standard COA categories initialized successfully",
                                     "COA categories already initialized"};
  const int rounds = std::max(1, trials() / 3);
  for (int round = 0; round < rounds; ++round) {
    ASSERT_TRUE(books.checker().execute("UPDATE accounts SET coa_category_id = NULL").has_value());
    ASSERT_TRUE(books.checker().execute("DELETE FROM coa_categories").has_value());
    std::map<std::string, int> answers;
    std::mutex lock;
    on_every_till(tills_, [&](std::size_t, commands::AppState& app) {
      auto answer = commands::dispatch_command(app, "init_standard_coa_categories", "{}");
      tally.note("init_standard_coa_categories", answer, {});
      std::lock_guard hold(lock);
      if (answer) ++answers[json::parse(*answer).get<std::string>()];
    });
    if (answers[std::string(filled[0])] != 1 || answers[std::string(filled[1])] != 1) ++wrong;
  }
  tally.print("two tills filling an empty chart of accounts:");
  EXPECT_EQ(tally.others(), 0);
  EXPECT_EQ(wrong, 0) << "rounds without one fill and one \"already initialized\"";
}

TEST_F(CheckThenWrite, DeletingAPurchaseWhileATillMovesAnExpenseBetweenItsDrawersMeetsNoDeadlock) {
  Books& books = *books_;
  constexpr std::int64_t kMainCash = 1, kShopTill = 4;
  auto pay_from = [](std::int64_t purchase, std::int64_t account) {
    return json{{"purchaseId", purchase}, {"accountId", account}, {"amount", 1}, {"currency", kAfghani}, {"rate", 1},
                {"date", "2024-06-01"},   {"notes", nullptr}};
  };
  auto expense_on = [](std::int64_t account) {
    return json{{"expenseTypeId", 1}, {"accountId", account}, {"amount", 1},       {"currency", kAfghani},  {"rate", 1},
                {"total", 1},         {"date", "2024-06-01"}, {"billNo", nullptr}, {"description", "power"}};
  };
  // Two tills move an expense each while the third deletes the purchase.
  auto third = books.another_till();
  ASSERT_TRUE(third.has_value()) << third.error();
  tills_.push_back(std::move(*third));
  std::int64_t expenses[2] = {};
  for (auto& expense : expenses) {
    auto made = commands::dispatch_command(books.app(), "create_expense", expense_on(kMainCash).dump());
    ASSERT_TRUE(made.has_value()) << made.error();
    expense = json::parse(*made).at("id").get<std::int64_t>();
  }
  const std::string database = *books.options().database;

  Tally tally;
  int deadlocks = 0;
  for (int trial = 0; trial < trials(); ++trial) {
    const std::int64_t bought = insert(
        "INSERT INTO purchases (supplier_id, date, currency_id, total_amount, batch_number) VALUES (1, "
        "'2024-06-01', 1, 2, 'RACE-" +
        std::to_string(trial) + "')");
    // Paid from the till's drawer first, then from the main cash: payment order is not id order.
    for (const std::int64_t account : {kShopTill, kMainCash}) {
      auto paid = commands::dispatch_command(books.app(), "create_purchase_payment", pay_from(bought, account).dump());
      ASSERT_TRUE(paid.has_value()) << paid.error();
    }
    const std::int64_t before = deadlocks_so_far(books.checker());
    on_every_till(tills_, [&](std::size_t i, commands::AppState& app) {
      if (i == 0) {
        tally.note("delete_purchase", commands::dispatch_command(app, "delete_purchase", json{{"id", bought}}.dump()),
                   {});
      } else {
        json moved = expense_on(trial % 2 == 0 ? kShopTill : kMainCash);
        moved["id"] = expenses[i - 1];
        tally.note("update_expense", commands::dispatch_command(app, "update_expense", moved.dump()), {});
      }
    });
    if (deadlocked_here(books.checker(), before, database)) ++deadlocks;
  }
  tally.print("deleting a purchase while a till moves an expense between its drawers:");
  std::printf("  trials where the server broke a deadlock: %d of %d\n", deadlocks, trials());
  EXPECT_EQ(tally.others(), 0) << "refusals";
  EXPECT_EQ(deadlocks, 0);
  EXPECT_EQ(check_books(books.checker()), Violations{});
}

// A page's table init, the table and column it keeps wide, and a narrower type that
// makes the init change it.
struct TableInit {
  const char* command;
  const char* table;
  const char* column;
};

constexpr TableInit kInits[] = {
    {"init_products_table", "products", "image_path"},
    {"init_users_table", "users", "profile_picture"},
    {"init_employees_table", "employees", "photo_path"},
    {"init_company_settings_table", "company_settings", "logo"},
};

std::string text_of(const Result<std::string>& answer) { return answer ? *answer : answer.error(); }

// Runs `sql` on the till's own connection.
Result<std::int64_t> on_till(commands::AppState& app, const std::string& sql) {
  return store::with_open_database(app.db, [&](db::Database& db) -> Result<std::int64_t> {
    KORVEL_TRY(auto rows, db.query(sql, {}, db::single<std::int64_t>()));
    return rows.empty() ? 0 : rows.front();
  });
}

std::string column_type(db::Database& db, const TableInit& init) {
  auto types = db.query(
      "SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND "
      "COLUMN_NAME = ?",
      db::params(init.table, init.column), db::single<std::string>());
  return types && !types->empty() ? types->front() : "";
}

TEST_F(CheckThenWrite, OpeningAPageBesideAnotherTillsOpenTransactionWaitsForNothing) {
  Books& books = *books_;
  commands::AppState& till = *tills_[0];
  // A wait for the table would end in a second with a lock wait time-out, not hang the test.
  ASSERT_TRUE(store::with_open_database(till.db, [](db::Database& db) {
                return db.execute("SET SESSION lock_wait_timeout = 1");
              }).has_value());
  const std::string alters =
      "SELECT CAST(VARIABLE_VALUE AS SIGNED) FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = "
      "'COM_ALTER_TABLE'";
  db::Database reader(books.options());
  ASSERT_TRUE(reader.open().has_value());

  const int rounds = std::max(1, trials() / 6);
  for (const auto& init : kInits) {
    // Another till reads the table in a transaction it keeps open, as a backup's dump or a long report does.
    auto scope = reader.begin();
    ASSERT_TRUE(scope.has_value()) << scope.error();
    ASSERT_TRUE(reader.execute(std::string("SELECT COUNT(*) FROM ") + init.table).has_value());
    int changed = 0;
    for (int round = 0; round < rounds; ++round) {
      auto before = on_till(till, alters);
      auto answer = commands::dispatch_command(till, init.command, "{}");
      auto after = on_till(till, alters);
      ASSERT_TRUE(before && after);
      EXPECT_EQ(text_of(answer), "\"OK\"") << init.command;
      if (*after != *before) ++changed;
    }
    std::printf("  %-28s with another till's transaction open: %d of %d opens ran an ALTER\n", init.command, changed,
                rounds);
    EXPECT_EQ(changed, 0) << init.command << " changed a column that already had its type";
    ASSERT_TRUE(scope->commit().has_value());

    // A column of another type is still changed, once nothing holds the table.
    ASSERT_TRUE(books.checker()
                    .execute(std::string("ALTER TABLE ") + init.table + " MODIFY COLUMN " + init.column + " TEXT")
                    .has_value());
    auto answer = commands::dispatch_command(till, init.command, "{}");
    EXPECT_EQ(text_of(answer), "\"OK\"") << init.command;
    EXPECT_EQ(column_type(books.checker(), init), "mediumtext") << init.command;
  }
}

TEST_F(CheckThenWrite, OpeningTheAccountsPageWhileAnotherTillWritesACategoryWaitsForNothing) {
  // The shop's chart holds its categories. Another till is inside a category write: it
  // holds the tree's lock and, stopped there (asleep, or cut off unnoticed), keeps it.
  db::Database writer(books_->options());
  ASSERT_TRUE(writer.open().has_value());
  const auto held = [&] {
    auto rows = writer.query("SELECT IS_USED_LOCK(?) = CONNECTION_ID()", db::params(store::kCategoryTreeLock),
                             db::single<std::optional<std::int64_t>>());
    return rows && !rows->empty() && rows->front() == 1;
  };
  // The lock is the server's, not this database's: the writer waits its turn behind other suites' writes.
  auto taken = writer.query("SELECT GET_LOCK(?, 60)", db::params(store::kCategoryTreeLock),
                            db::single<std::optional<std::int64_t>>());
  ASSERT_TRUE(taken && !taken->empty() && taken->front() == 1) << "the writer could not take the tree's lock";

  const int rounds = std::max(1, trials() / 6);
  int answered = 0;
  for (int round = 0; round < rounds; ++round) {
    auto answer = commands::dispatch_command(*tills_[round % 2], "init_standard_coa_categories", "{}");
    EXPECT_EQ(text_of(answer), "\"COA categories already initialized\"");
    // Answered while the lock was still the writer's: the open never waited for it to go.
    if (answer && held()) ++answered;
  }
  std::printf("  accounts page opens beside a held tree lock: %d of %d answered while it was held\n", answered, rounds);
  EXPECT_EQ(answered, rounds);
}

}  // namespace
}  // namespace korvel::ledger
