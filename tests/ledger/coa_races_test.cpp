// Tills writing the chart of accounts at one moment, each with a connection of its own:
// two categories moved under each other make no loop (one move is refused), a child added
// while its parent moves gets the level the move gave the parent, and a delete that meets
// a child's or an account's create answers a business text and leaves no category without
// its parent. The only refusals allowed are business refusals. KORVEL_COA_TRIALS sets the
// number of trials of each case.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "commands/dispatch.h"
#include "ledger/books_fixture.h"
#include "ledger/invariants.h"
#include "ledger/tills.h"

namespace korvel::ledger {
namespace {

using nlohmann::json;

constexpr int kTills = 3;
constexpr std::string_view kLoop = "Cannot move a category under itself or its descendants";
constexpr std::string_view kHasChildren = "Cannot delete category with child categories";
constexpr std::string_view kHasAccounts = "Cannot delete category with assigned accounts";
// A create whose category another till deleted just before: the key refuses the row that
// would name it, as it refuses any id that names no category.
constexpr std::string_view kGone = "Cannot add or update a child row";

int trials() {
  const char* text = std::getenv("KORVEL_COA_TRIALS");
  return text != nullptr && *text != '\0' ? std::atoi(text) : 30;
}

struct Stored {
  std::optional<std::int64_t> parent;
  std::int64_t level = 0;
};
using Tree = std::map<std::int64_t, Stored>;

Result<Tree> read_tree(db::Database& db) {
  KORVEL_TRY(auto rows, db.query("SELECT id, parent_id, level FROM coa_categories", {},
                                 db::tuple_of<std::int64_t, std::optional<std::int64_t>, std::int64_t>()));
  Tree tree;
  for (const auto& [id, parent, level] : rows) tree[id] = {parent, level};
  return tree;
}

bool in_loop(const Tree& tree, std::int64_t id) {
  std::set<std::int64_t> seen;
  for (std::optional<std::int64_t> at = id; at && tree.contains(*at); at = tree.at(*at).parent)
    if (!seen.insert(*at).second) return true;
  return false;
}

// What a trial's categories show: parents that lead round in a loop, levels that are not
// the parent's + 1 (0 at the top), children whose parent was deleted from under them.
struct Faults {
  int loops = 0, wrong_levels = 0, orphans = 0, server_refusals_1451 = 0, loop_refusals = 0;

  void look_at(const Tree& tree, const std::set<std::int64_t>& ids) {
    bool loop = false, wrong = false;
    for (const std::int64_t id : ids) {
      if (!tree.contains(id)) continue;
      if (in_loop(tree, id)) {
        loop = true;
        continue;
      }
      const auto& [parent, level] = tree.at(id);
      if (level != (parent ? tree.at(*parent).level + 1 : 0)) wrong = true;
    }
    loops += loop;
    wrong_levels += wrong;
  }
  void print(const char* title, int trials) const {
    std::printf(
        "%s, %d trials: %d with a loop, %d with a wrong level, %d with an orphan, %d answered ERROR 1451, "
        "%d moves refused as a loop\n",
        title, trials, loops, wrong_levels, orphans, server_refusals_1451, loop_refusals);
  }
};

json category(std::optional<std::int64_t> parent, const std::string& code) {
  return {{"parentId", parent ? json(*parent) : json(nullptr)},
          {"name", "n" + code},
          {"code", code},
          {"categoryType", "Asset"}};
}

json moved(std::int64_t id, std::int64_t parent, const std::string& code) {
  json out = category(parent, code);
  out["id"] = id;
  return out;
}

// One till's call of a trial; an empty command leaves that till idle.
struct Call {
  std::string command;
  json args;
  std::vector<std::string_view> business;
};

class CoaRaces : public TillsOverBooks<kTills> {
 protected:
  // A row written straight away on the test's own connection; answers its id.
  std::int64_t inserted(std::string_view sql, db::Params params) {
    auto& db = books_->checker();
    auto written = db.execute(sql, std::move(params));
    EXPECT_TRUE(written.has_value()) << written.error();
    auto ids = db.query("SELECT LAST_INSERT_ID()", {}, db::single<std::int64_t>());
    EXPECT_TRUE(ids.has_value()) << ids.error();
    return ids->front();
  }
  // A category with its level right.
  std::int64_t stored(std::optional<std::int64_t> parent, std::int64_t level, const std::string& code) {
    return inserted(
        "INSERT INTO coa_categories (parent_id, name, code, category_type, level) VALUES (?, 'stored', ?, 'Asset', ?)",
        db::params(parent, code, level));
  }

  // Runs the trial's calls on the tills at once; answers each till's answer.
  std::vector<Result<std::string>> race(Tally& tally, const std::vector<Call>& calls) {
    std::vector<Result<std::string>> answers(calls.size(), fail(std::string("idle")));
    on_every_till(tills_, [&](std::size_t i, commands::AppState& app) {
      if (i >= calls.size() || calls[i].command.empty()) return;
      answers[i] = commands::dispatch_command(app, calls[i].command, calls[i].args.dump());
      tally.note(calls[i].command, answers[i], calls[i].business);
    });
    return answers;
  }
};

// The ids a trial made: two top categories, each with a child.
struct Branches {
  std::int64_t a, a1, b, b1;
};

struct MoveCase {
  const char* title;
  bool opposite_move;  // the second till moves b under a as the first moves a under b
};

TEST_F(CoaRaces, MovesOfCategoriesMakeNoLoopAndAChildAddedMeanwhileGetsTheRightLevel) {
  const MoveCase cases[] = {
      {"moving two categories under each other while a third till adds a child", true},
      {"moving a category while another till adds a child under it", false},
  };
  for (const auto& c : cases) {
    Tally tally;
    Faults faults;
    const int n = trials();
    for (int t = 0; t < n; ++t) {
      const std::string tag = "-" + std::to_string(t) + (c.opposite_move ? "x" : "c");
      Branches br{};
      br.a = stored(std::nullopt, 0, "a" + tag);
      br.a1 = stored(br.a, 1, "a1" + tag);
      br.b = stored(std::nullopt, 0, "b" + tag);
      br.b1 = stored(br.b, 1, "b1" + tag);
      const std::vector<Call> calls = {
          {"update_coa_category", moved(br.a, br.b, "a" + tag), {kLoop}},
          c.opposite_move ? Call{"update_coa_category", moved(br.b, br.a, "b" + tag), {kLoop}} : Call{},
          {"create_coa_category", category(br.a, "new" + tag), {}},
      };
      const auto answers = race(tally, calls);
      std::set<std::int64_t> ids{br.a, br.a1, br.b, br.b1};
      if (answers[2]) ids.insert(json::parse(*answers[2]).at("id").get<std::int64_t>());
      for (const auto& answer : answers)
        if (!answer && answer.error() == kLoop) ++faults.loop_refusals;
      auto tree = read_tree(books_->checker());
      ASSERT_TRUE(tree.has_value()) << tree.error();
      faults.look_at(*tree, ids);
    }
    faults.print(c.title, n);
    tally.print(c.title);
    EXPECT_EQ(faults.loops, 0) << c.title;
    EXPECT_EQ(faults.wrong_levels, 0) << c.title;
    // Of two moves under each other exactly one can stand.
    EXPECT_EQ(faults.loop_refusals, c.opposite_move ? n : 0) << c.title;
    EXPECT_EQ(tally.answered["create_coa_category"], n) << c.title;
    EXPECT_EQ(tally.others(), 0) << c.title << ": refusals that were no business refusals";
  }
}

struct DeleteCase {
  const char* title;
  const char* command;
  json (*args)(std::int64_t category, const std::string& tag, std::int64_t spare_account);
  std::string_view refusal;  // what the delete answers when the create came first
};

TEST_F(CoaRaces, DeletingACategoryWhileATillAddsToItAnswersOnlyBusinessTextsAndLeavesNoOrphan) {
  const DeleteCase cases[] = {
      {"deleting a category while a till adds a child to it", "create_coa_category",
       [](std::int64_t leaf, const std::string& tag, std::int64_t) { return category(leaf, "child" + tag); },
       kHasChildren},
      {"deleting a category while a till adds an account to it", "create_account",
       [](std::int64_t leaf, const std::string& tag, std::int64_t) {
         return json{{"name", "acct" + tag},   {"currencyId", 1},     {"coaCategoryId", leaf}, {"accountCode", nullptr},
                     {"accountType", "Asset"}, {"initialBalance", 0}, {"notes", nullptr}};
       },
       kHasAccounts},
      {"deleting a category while a till moves an account into it", "update_account",
       [](std::int64_t leaf, const std::string& tag, std::int64_t spare) {
         return json{{"id", spare},           {"name", "moved" + tag},  {"currencyId", nullptr},
                     {"coaCategoryId", leaf}, {"accountCode", nullptr}, {"accountType", "Asset"},
                     {"initialBalance", 0},   {"isActive", true},       {"notes", nullptr}};
       },
       kHasAccounts},
  };
  for (const auto& c : cases) {
    Tally tally;
    Faults faults;
    const int n = trials();
    for (int t = 0; t < n; ++t) {
      const std::string tag = "-" + std::to_string(t) + c.command;
      const std::int64_t top = stored(std::nullopt, 0, "top" + tag);
      const std::int64_t leaf = stored(top, 1, "leaf" + tag);
      // An account of no category, for a till to move into the leaf.
      const std::int64_t spare = inserted("INSERT INTO accounts (name, account_type) VALUES ('spare', 'Asset')", {});
      const std::vector<Call> calls = {
          {"delete_coa_category", {{"id", leaf}}, {c.refusal}},
          {c.command, c.args(leaf, tag, spare), {kGone}},
      };
      const auto answers = race(tally, calls);
      if (!answers[0] && answers[0].error().find("1451") != std::string::npos) ++faults.server_refusals_1451;
      // Exactly one side stands: the delete, or the create that refers to the category.
      EXPECT_NE(answers[0].has_value(), answers[1].has_value()) << c.title << ", trial " << t;
      std::set<std::int64_t> ids{top, leaf};
      if (answers[1] && std::string_view(c.command) == "create_coa_category") {
        const std::int64_t child = json::parse(*answers[1]).at("id").get<std::int64_t>();
        ids.insert(child);
        auto tree = read_tree(books_->checker());
        ASSERT_TRUE(tree.has_value()) << tree.error();
        if (!tree->at(child).parent) ++faults.orphans;
        faults.look_at(*tree, ids);
      }
    }
    faults.print(c.title, n);
    tally.print(c.title);
    EXPECT_EQ(faults.orphans, 0) << c.title;
    EXPECT_EQ(faults.wrong_levels, 0) << c.title;
    EXPECT_EQ(faults.server_refusals_1451, 0) << c.title;
    EXPECT_EQ(tally.others(), 0) << c.title << ": refusals that were no business refusals";
  }
  EXPECT_EQ(check_books(books_->checker()), Violations{});
}

}  // namespace
}  // namespace korvel::ledger
