/*
 * Keeps units of measure and their groups, and answers what ratio a unit has to its base unit. The
 * commands taking a DbState open the database through store::with_open_database(), while
 * get_unit_ratio() works on a database the caller already holds. Writes to units pass
 * check_ratio() first and then read the row back through the same joined select that the listing
 * uses, so both give records of the same shape.
 */
#include "trade/catalogue/units.h"

#include <string_view>

#include "db/row_mapping.h"
#include "store/locked_database.h"
#include "store/one_row.h"

namespace korvel::trade {
namespace {

using records::Unit;
using records::UnitGroup;

// The unit columns are read by position in this order, which is not the record's.
constexpr std::string_view kSelectUnits =
    "SELECT u.id, u.name, u.created_at, u.updated_at, u.group_id, u.ratio, u.is_base, g.name FROM units u "
    "LEFT JOIN unit_groups g ON u.group_id = g.id ";

// Must list its members in the column order of kSelectUnits. The last one, group_name, comes from
// the left join, so a unit without a group still yields a row.
auto map_unit() {
  return db::columns<Unit>(&Unit::id, &Unit::name, db::stamp(&Unit::created_at), db::stamp(&Unit::updated_at),
                           &Unit::group_id, &Unit::ratio, &Unit::is_base, &Unit::group_name);
}

// Both group queries below select id, name, created_at, updated_at in this order; a change here
// has to be made in both.
auto map_group() {
  return db::columns<UnitGroup>(&UnitGroup::id, &UnitGroup::name, db::stamp(&UnitGroup::created_at),
                                db::stamp(&UnitGroup::updated_at));
}

// Appends `tail` to the joined select, which already ends in a space, and returns the first row.
// `made` is the word put in the error when no row matches: "created" gives "Failed to retrieve
// created unit".
Result<Unit> read_unit(db::Database& db, std::string_view tail, db::Params params, std::string_view made) {
  KORVEL_TRY_PREFIX(auto rows, db.query(std::string(kSelectUnits) + std::string(tail), std::move(params), map_unit()),
                    "Failed to fetch unit: ");
  if (rows.empty()) return fail("Failed to retrieve " + std::string(made) + " unit");
  return std::move(rows.front());
}

Result<void> check_ratio(double ratio, std::string_view failure) {
  // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, and so is NaN <=
  // 0.
  if (!(ratio > 0)) return fail(std::string(failure) + "ratio must be greater than 0");
  return {};
}

}  // namespace

// Two cases give 1.0: COALESCE covers a unit whose ratio is NULL, and the empty check covers an id
// with no row. Callers can therefore multiply by the result without testing it.
Result<double> get_unit_ratio(db::Database& db, std::int64_t unit_id) {
  KORVEL_TRY_PREFIX(
      auto ratios,
      db.query("SELECT COALESCE(ratio, 1) FROM units WHERE id = ?", db::params(unit_id), db::single<double>()),
      "Failed to get unit ratio: ");
  return ratios.empty() ? 1.0 : ratios.front();
}

Result<std::vector<Unit>> get_units(db::DbState& state) {
  return store::with_open_database(state, [](db::Database& db) -> Result<std::vector<Unit>> {
    KORVEL_TRY_PREFIX(auto units, db.query(std::string(kSelectUnits) + "ORDER BY u.name ASC", {}, map_unit()),
                      "Failed to fetch units: ");
    return units;
  });
}

// The ratio is checked before the INSERT, with the same prefix as a failed insert, so both read
// alike to the caller.
Result<Unit> create_unit(db::DbState& state, const std::string& name, const std::optional<std::int64_t>& group_id,
                         double ratio, bool is_base) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<Unit> {
    if (auto ok = check_ratio(ratio, "Failed to insert unit: "); !ok) return fail(std::move(ok.error()));
    // The callback gets the new row's id and reads the unit back, since the timestamps and the
    // group's name are not among the inserted values.
    return store::insert_then_read(db, "INSERT INTO units (name, group_id, ratio, is_base) VALUES (?, ?, ?, ?)",
                                   db::params(name, group_id, ratio, is_base),
                                   "Failed to insert unit: ", "Failed to insert unit: ", [&](std::int64_t id) {
                                     return read_unit(db, "WHERE u.id = ?", db::params(id), "created");
                                   });
  });
}

// Overwrites all four fields, so a nullopt group_id takes the unit out of its group. A changed
// ratio also changes how existing amounts in this unit convert, because get_unit_ratio() reads the
// current value.
Result<Unit> update_unit(db::DbState& state, std::int64_t id, const std::string& name,
                         const std::optional<std::int64_t>& group_id, double ratio, bool is_base) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<Unit> {
    if (auto ok = check_ratio(ratio, "Failed to update unit: "); !ok) return fail(std::move(ok.error()));
    // The id is bound last, matching its place in the WHERE clause. If the read-back finds no such
    // unit, the error is "Failed to retrieve updated unit".
    return store::write_then_read(
        db,
        "UPDATE units SET name = ?, group_id = ?, ratio = ?, is_base = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?",
        db::params(name, group_id, ratio, is_base, id),
        "Failed to update unit: ", [&] { return read_unit(db, "WHERE u.id = ?", db::params(id), "updated"); });
  });
}

// Once the row is gone, get_unit_ratio() answers 1.0 for this id.
Result<std::string> delete_unit(db::DbState& state, std::int64_t id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return store::delete_by_id(db, "DELETE FROM units WHERE id = ?", id,
                               "Failed to delete unit: ", "Unit deleted successfully");
  });
}

Result<std::vector<UnitGroup>> get_unit_groups(db::DbState& state) {
  return store::with_open_database(state, [](db::Database& db) -> Result<std::vector<UnitGroup>> {
    KORVEL_TRY_PREFIX(
        auto groups,
        db.query("SELECT id, name, created_at, updated_at FROM unit_groups ORDER BY name ASC", {}, map_group()),
        "Failed to fetch unit groups: ");
    return groups;
  });
}

// Only the name is supplied; the read-back brings in the id and the timestamps. Its columns must
// stay in the order map_group() expects.
Result<UnitGroup> create_unit_group(db::DbState& state, const std::string& name) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<UnitGroup> {
    return store::insert_then_read(
        db, "INSERT INTO unit_groups (name) VALUES (?)", db::params(name),
        "Failed to insert unit group: ", "Failed to fetch unit group: ", [&](std::int64_t id) {
          return store::read_one(db, "SELECT id, name, created_at, updated_at FROM unit_groups WHERE id = ?",
                                 db::params(id), map_group(),
                                 "Failed to fetch unit group: ", "Failed to retrieve created unit group");
        });
  });
}

}  // namespace korvel::trade
