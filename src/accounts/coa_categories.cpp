#include "accounts/coa_categories.h"

#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "db/record_row.h"
#include "store/category_tree_lock.h"
#include "store/locked_database.h"
#include "store/one_row.h"

namespace korvel::accounts {
namespace {

using records::CoaCategory;
using store::with_open_database;

constexpr std::string_view kSelectCategory =
    "SELECT id, parent_id, name, code, category_type, level, created_at, updated_at FROM coa_categories ";

Result<std::vector<CoaCategory>> select_categories(db::Database& db, std::string_view tail, db::Params params,
                                                   std::string_view failure) {
  KORVEL_TRY_PREFIX(
      auto rows,
      db.query(std::string(kSelectCategory) + std::string(tail), std::move(params), db::as_record<CoaCategory>()),
      failure);
  return rows;
}

// 0 at the top; one below the parent otherwise (1 when the parent does not exist:
// the write that follows then fails on the foreign key).
Result<std::int64_t> level_under(db::Database& db, std::optional<std::int64_t> parent_id) {
  if (!parent_id) return 0;
  KORVEL_TRY_PREFIX(
      auto levels,
      db.query("SELECT level FROM coa_categories WHERE id = ?", db::params(*parent_id), db::single<std::int64_t>()),
      "Failed to fetch parent level: ");
  return levels.empty() ? 1 : levels.front() + 1;
}

// Each category's children, from one read of the whole table.
using Children = std::multimap<std::int64_t, std::int64_t>;
Result<Children> read_children(db::Database& db) {
  KORVEL_TRY_PREFIX(auto links,
                    db.query("SELECT id, parent_id FROM coa_categories WHERE parent_id IS NOT NULL", {},
                             db::tuple_of<std::int64_t, std::int64_t>()),
                    "Failed to fetch parent level: ");
  Children children;
  for (const auto& [child, parent] : links) children.emplace(parent, child);
  return children;
}

// Visits every category below `root` once, parents before their children, with its depth
// below `root` (1 for a child); stops at the first failing visit. Ends on cyclic parents too.
template <class Visit>
Result<void> walk_below(const Children& children, std::int64_t root, Visit&& visit) {
  std::set<std::int64_t> seen{root};
  std::vector<std::pair<std::int64_t, std::int64_t>> pending{{root, 0}};
  while (!pending.empty()) {
    const auto [at, depth] = pending.back();
    pending.pop_back();
    auto [first, last] = children.equal_range(at);
    for (auto it = first; it != last; ++it) {
      if (!seen.insert(it->second).second) continue;
      if (auto visited = visit(it->second, depth + 1); !visited) return visited;
      pending.emplace_back(it->second, depth + 1);
    }
  }
  return {};
}

bool is_in_branch(const Children& children, std::int64_t root, std::int64_t candidate) {
  bool found = candidate == root;
  (void)walk_below(children, root, [&](std::int64_t id, std::int64_t) -> Result<void> {
    found = found || id == candidate;
    return {};
  });
  return found;
}

// Gives every category below `root` its parent's level + 1.
Result<void> renumber_below(db::Database& db, const Children& children, std::int64_t root, std::int64_t root_level) {
  return walk_below(children, root, [&](std::int64_t id, std::int64_t depth) -> Result<void> {
    KORVEL_TRY_PREFIX(
        auto changed,
        db.execute("UPDATE coa_categories SET level = ? WHERE id = ?", db::params(root_level + depth, id)),
        "Failed to update COA category: ");
    (void)changed;
    return {};
  });
}

Result<std::int64_t> count_where(db::Database& db, std::string_view sql, std::int64_t id, std::string_view failure) {
  KORVEL_TRY_PREFIX(auto counts, db.query(sql, db::params(id), db::single<std::int64_t>()), failure);
  return counts.empty() ? 0 : counts.front();
}

}  // namespace

Result<std::vector<CoaCategory>> get_coa_categories(db::DbState& state) {
  return with_open_database(state, [&](db::Database& db) {
    return select_categories(db, "ORDER BY level, code", {}, "Failed to fetch COA categories: ");
  });
}

Result<CoaCategory> create_coa_category(db::DbState& state, std::optional<std::int64_t> parent_id, std::string name,
                                        std::string code, std::string category_type) {
  return with_open_database(state, [&](db::Database& db) -> Result<CoaCategory> {
    return store::prepared_insert_then_read(
        db, "INSERT INTO coa_categories (parent_id, name, code, category_type, level) VALUES (?, ?, ?, ?, ?)",
        [&]() -> Result<db::Params> {
          // Under the tree's lock the parent's level is the one a move of it left, and a
          // delete of the parent waits until this child is counted.
          KORVEL_CHECK(store::lock_category_tree(db, "Failed to insert COA category: "));
          KORVEL_TRY(std::int64_t level, level_under(db, parent_id));
          return db::params(parent_id, name, code, category_type, level);
        },
        "Failed to insert COA category: ", "Failed to fetch COA category: ",
        [&](std::int64_t id) -> Result<CoaCategory> {
          KORVEL_TRY(auto rows,
                     select_categories(db, "WHERE id = ?", db::params(id), "Failed to fetch COA category: "));
          if (rows.empty()) return fail("Failed to retrieve created COA category");
          return std::move(rows.front());
        });
  });
}

Result<CoaCategory> update_coa_category(db::DbState& state, std::int64_t id, std::optional<std::int64_t> parent_id,
                                        std::string name, std::string code, std::string category_type) {
  return with_open_database(state, [&](db::Database& db) -> Result<CoaCategory> {
    return db.in_transaction("Failed to update COA category: ", [&](db::Transaction& scope) -> Result<CoaCategory> {
      // The tree first: two tills moving two categories under each other would each pass
      // the check on the tree the other had not changed yet, and make a loop.
      KORVEL_CHECK(store::lock_category_tree(db, "Failed to update COA category: "));
      KORVEL_TRY(Children children, read_children(db));
      if (parent_id && is_in_branch(children, id, *parent_id))
        return fail("Cannot move a category under itself or its descendants");
      KORVEL_TRY(std::int64_t level, level_under(db, parent_id));
      KORVEL_TRY_PREFIX(auto changed,
                        db.execute("UPDATE coa_categories SET parent_id = ?, name = ?, code = ?, category_type = ?, "
                                   "level = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                                   db::params(parent_id, name, code, category_type, level, id)),
                        "Failed to update COA category: ");
      (void)changed;
      if (auto renumbered = renumber_below(db, children, id, level); !renumbered)
        return fail(std::move(renumbered.error()));
      KORVEL_TRY(auto rows, select_categories(db, "WHERE id = ?", db::params(id), "Failed to fetch COA category: "));
      if (rows.empty()) return fail("COA category not found");
      if (auto committed = scope.commit(); !committed)
        return fail("Failed to update COA category: " + committed.error());
      return std::move(rows.front());
    });
  });
}

Result<std::string> delete_coa_category(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return db.in_transaction("Failed to delete COA category: ", [&](db::Transaction& scope) -> Result<std::string> {
      // The tree's lock keeps a child from being added between the count and the delete;
      // the row's lock waits for an account that is being given this category and keeps
      // the next one waiting until the row is gone.
      KORVEL_CHECK(store::lock_category_tree(db, "Failed to delete COA category: "));
      KORVEL_TRY(auto found, store::lock_row(db, "coa_categories", id, "Failed to delete COA category: "));
      (void)found;
      KORVEL_TRY(auto children, count_where(db, "SELECT COUNT(*) FROM coa_categories WHERE parent_id = ?", id,
                                            "Failed to check children: "));
      if (children > 0) return fail("Cannot delete category with child categories");
      KORVEL_TRY(auto accounts, count_where(db, "SELECT COUNT(*) FROM accounts WHERE coa_category_id = ?", id,
                                            "Failed to check accounts: "));
      if (accounts > 0) return fail("Cannot delete category with assigned accounts");
      KORVEL_TRY_PREFIX(auto deleted, db.execute("DELETE FROM coa_categories WHERE id = ?", db::params(id)),
                        "Failed to delete COA category: ");
      (void)deleted;
      KORVEL_CHECK_PREFIX(scope.commit(), "Failed to delete COA category: ");
      return std::string("COA category deleted successfully");
    });
  });
}

}  // namespace korvel::accounts
