// Two programs on one database creating purchases at once: the named lock keeps
// their batch numbers apart and each answer is its own new row.
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "trade/purchase_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

struct TwoTills : PurchaseFixture {};

TEST_F(TwoTills, HundredPurchasesGetHundredBatchNumbers) {
  constexpr int kEach = 50;
  commands::AppState other;
  other.session.sign_in({1, "second till"});
  ASSERT_TRUE(commands::dispatch_command(other, "db_open", R"({"dbName":"db"})").has_value());

  std::vector<json> answers[2];
  auto till = [&](commands::AppState& state, std::vector<json>& out, int price) {
    for (int i = 0; i < kEach; ++i) {
      // One supplier and date for all: only the lock tells the rows apart.
      const json args = purchase_args(json::array({line(tea, piece, price, i + 1)}));
      auto answer = commands::dispatch_command(state, "create_purchase", args.dump());
      out.push_back(answer ? json::parse(*answer) : json(answer.error()));
    }
  };
  std::thread first(till, std::ref(app), std::ref(answers[0]), 1);
  std::thread second(till, std::ref(other), std::ref(answers[1]), 1000);
  first.join();
  second.join();

  std::set<std::string> numbers;
  std::set<std::int64_t> ids;
  for (int t = 0; t < 2; ++t) {
    for (int i = 0; i < kEach; ++i) {
      const json& answer = answers[t][static_cast<std::size_t>(i)];
      ASSERT_TRUE(answer.is_object()) << answer;
      numbers.insert(answer["batch_number"].get<std::string>());
      ids.insert(answer["id"].get<std::int64_t>());
      // The answer is the row this till wrote: its own line total.
      EXPECT_EQ(answer["total_amount"], (t == 0 ? 1.0 : 1000.0) * (i + 1));
      EXPECT_EQ(scalar("SELECT total FROM purchase_items WHERE purchase_id = " + answer["id"].dump()),
                json((t == 0 ? 1.0 : 1000.0) * (i + 1)).dump());
    }
  }
  EXPECT_EQ(numbers.size(), 2u * kEach);
  EXPECT_EQ(ids.size(), 2u * kEach);
  EXPECT_EQ(*numbers.rbegin(), "BATCH-000100");
}

}  // namespace
}  // namespace korvel::test
