#include "startup/chart_of_accounts.h"

#include <array>

#include "store/category_tree_lock.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"

namespace korvel::startup {

namespace {

struct StandardCategory {
  std::string_view code;
  std::string_view name;
  std::string_view type;
  int level;  // 0 at the top; a row's parent is the last row one level up
};

// In insertion order, each row after its parent. Names use keheh (U+06A9), Farsi
// yeh (U+06CC) and a zero-width non-joiner where two parts join without a space.
constexpr std::array<StandardCategory, 57> kStandardChart{{
    {"1", "دارایی\u200cها", "Asset", 0},
    {"11", "دارایی\u200cهای جاری", "Asset", 1},
    {"111", "موجودی نقد", "Asset", 2},
    {"112", "بانک\u200cها", "Asset", 2},
    {"113", "حساب\u200cهای دریافتنی", "Asset", 2},
    {"114", "پیش\u200cپرداخت\u200cها", "Asset", 2},
    {"115", "موجودی کالا", "Asset", 2},
    {"12", "دارایی\u200cهای ثابت", "Asset", 1},
    {"121", "زمین و ساختمان", "Asset", 2},
    {"122", "ماشین\u200cآلات و تجهیزات", "Asset", 2},
    {"123", "وسایل نقلیه", "Asset", 2},
    {"124", "اثاثیه و لوازم", "Asset", 2},
    {"125", "استهلاک انباشته", "Asset", 2},
    {"13", "سایر دارایی\u200cها", "Asset", 1},
    {"131", "سرمایه\u200cگذاری\u200cها", "Asset", 2},
    {"132", "دارایی\u200cهای نامشهود", "Asset", 2},
    {"2", "بدهی\u200cها", "Liability", 0},
    {"21", "بدهی\u200cهای جاری", "Liability", 1},
    {"211", "حساب\u200cهای پرداختنی", "Liability", 2},
    {"212", "وام\u200cهای کوتاه\u200cمدت", "Liability", 2},
    {"213", "پیش\u200cدریافت\u200cها", "Liability", 2},
    {"214", "بدهی\u200cهای مالیاتی", "Liability", 2},
    {"215", "حقوق و دستمزد پرداختنی", "Liability", 2},
    {"22", "بدهی\u200cهای بلندمدت", "Liability", 1},
    {"221", "وام\u200cهای بلندمدت", "Liability", 2},
    {"222", "اوراق قرضه", "Liability", 2},
    {"3", "حقوق صاحبان سهام", "Equity", 0},
    {"31", "سرمایه", "Equity", 1},
    {"311", "سرمایه اولیه", "Equity", 2},
    {"312", "افزایش سرمایه", "Equity", 2},
    {"32", "سود انباشته", "Equity", 1},
    {"321", "سود سال جاری", "Equity", 2},
    {"322", "سود سال\u200cهای قبل", "Equity", 2},
    {"33", "ذخایر", "Equity", 1},
    {"4", "درآمدها", "Revenue", 0},
    {"41", "درآمدهای عملیاتی", "Revenue", 1},
    {"411", "فروش کالا", "Revenue", 2},
    {"412", "فروش خدمات", "Revenue", 2},
    {"42", "درآمدهای دیگر", "Revenue", 1},
    {"421", "درآمد سود بانکی", "Revenue", 2},
    {"422", "درآمد سود سرمایه\u200cگذاری", "Revenue", 2},
    {"423", "سایر درآمدها", "Revenue", 2},
    {"5", "هزینه\u200cها", "Expense", 0},
    {"51", "هزینه\u200cهای عملیاتی", "Expense", 1},
    {"511", "بهای تمام شده کالای فروش رفته", "Expense", 2},
    {"512", "هزینه خرید", "Expense", 2},
    {"513", "هزینه حقوق و دستمزد", "Expense", 2},
    {"514", "هزینه اجاره", "Expense", 2},
    {"515", "هزینه آب و برق", "Expense", 2},
    {"516", "هزینه حمل و نقل", "Expense", 2},
    {"517", "هزینه تبلیغات", "Expense", 2},
    {"518", "هزینه استهلاک", "Expense", 2},
    {"52", "هزینه\u200cهای اداری", "Expense", 1},
    {"521", "هزینه\u200cهای عمومی", "Expense", 2},
    {"53", "هزینه\u200cهای مالی", "Expense", 1},
    {"531", "هزینه بهره", "Expense", 2},
    {"54", "سایر هزینه\u200cها", "Expense", 1},
}};

constexpr int kLevels = 3;

// Whether the chart holds any category.
Result<bool> chart_filled(db::Database& db) {
  KORVEL_TRY_PREFIX(auto counts, db.query("SELECT COUNT(*) FROM coa_categories", {}, db::single<std::int64_t>()),
                    "Failed to check categories: ");
  return !counts.empty() && counts.front() > 0;
}

Result<std::string> fill_standard_chart(db::Database& db) {
  // The accounts page calls this on every open: a filled chart is answered from a count
  // without the tree's lock, so that an open never waits for another till's category
  // write. Such a count answers as one taken just before that write would.
  KORVEL_TRY(const bool filled, chart_filled(db));
  if (filled) return std::string("COA categories already initialized");
  // One scope over the count and the whole tree: a run that fails half-way leaves
  // the chart empty, so the next call writes the tree in full. Two tills filling an
  // empty chart at once take turns under the tree's lock: the second counts the first's tree.
  return db.in_transaction("Failed to check categories: ", [&](db::Transaction& scope) -> Result<std::string> {
    KORVEL_CHECK(store::lock_category_tree(db, "Failed to check categories: "));
    KORVEL_TRY(const bool filled_meanwhile, chart_filled(db));
    if (filled_meanwhile) return std::string("COA categories already initialized");

    // The ids written in this run, by level; nothing is looked up by code.
    std::array<std::int64_t, kLevels> last_id{};
    for (const auto& category : kStandardChart) {
      std::optional<std::int64_t> parent;
      if (category.level > 0) parent = last_id[category.level - 1];
      KORVEL_TRY(last_id[category.level],
                 insert_coa_category(db, parent, category.name, category.code, category.type, category.level));
    }
    if (auto committed = scope.commit(); !committed)
      return fail("Failed to insert COA categories: " + committed.error());
    return std::string("Standard COA categories initialized successfully");
  });
}

}  // namespace

Result<std::int64_t> insert_coa_category(db::Database& db, std::optional<std::int64_t> parent_id, std::string_view name,
                                         std::string_view code, std::string_view category_type, std::int64_t level) {
  auto inserted =
      db.execute("INSERT INTO coa_categories (parent_id, name, code, category_type, level) VALUES (?, ?, ?, ?, ?)",
                 db::params(parent_id, name, code, category_type, level));
  if (!inserted) return fail("Failed to insert COA category " + std::string(code) + ": " + inserted.error());
  return store::last_insert_id(
      db, "Failed to get category ID: ", "Failed to retrieve category ID for " + std::string(code));
}

Result<std::string> init_standard_coa_categories(db::DbState& state) {
  return store::with_open_database(state, fill_standard_chart);
}

}  // namespace korvel::startup
