/*
 * Reads the company settings row with the lowest id, and saves new values over it or as the first
 * row. Both entry points run inside with_open_database and share one reader, so a save answers
 * with what the table really stores. A save runs in one transaction: take the named lock, count
 * the rows, update or insert, read back, commit. The lock has to come before the count, since the
 * count decides which statement runs.
 */
#include "startup/company_settings_table.h"

#include <cstdint>

#include "db/row_mapping.h"
#include "store/locked_database.h"

namespace korvel::startup {
namespace {

using records::CompanySettings;

// The column order is tied to the member order in map_settings; change both together.
constexpr std::string_view kSelectFirst =
    "SELECT id, name, logo, phone, address, font, auto_backup_dir, created_at, updated_at FROM company_settings "
    "ORDER BY id LIMIT 1";

// Members are filled by position from kSelectFirst, so swapping two text columns in only one of
// the lists would mix up their values without an error.
const auto map_settings = db::columns<CompanySettings>(
    &CompanySettings::id, &CompanySettings::name, &CompanySettings::logo, &CompanySettings::phone,
    &CompanySettings::address, &CompanySettings::font, &CompanySettings::auto_backup_dir,
    db::stamp(&CompanySettings::created_at), db::stamp(&CompanySettings::updated_at));

// The first row; `prefix` names the read in a failure.
Result<CompanySettings> read_first(db::Database& db, std::string_view prefix) {
  KORVEL_TRY_PREFIX(auto rows, db.query(kSelectFirst, {}, map_settings), prefix);
  // An empty table is a failure for readers; no default settings are made up.
  if (rows.empty()) return fail("No company settings found");
  return std::move(rows.front());
}

}  // namespace

Result<CompanySettings> get_company_settings(db::DbState& state) {
  return store::with_open_database(
      state, [](db::Database& db) { return read_first(db, "Failed to fetch company settings: "); });
}

Result<CompanySettings> update_company_settings(db::DbState& state, const CompanySettingsUpdate& values) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<CompanySettings> {
    // One list serves both the UPDATE and the INSERT, so both must name the six columns in this
    // order. The UPDATE's id comes from its subquery and needs no parameter.
    const db::Params params =
        db::params(values.name, values.logo, values.phone, values.address, values.font, values.auto_backup_dir);

    // The count, the write and its read-back stand or fall together, in a retrying scope.
    // The named lock makes two tills saving at once on an empty table one insert and one
    // update, never two rows.
    return db.in_transaction(
        "Failed to update company settings: ", [&](db::Transaction& scope) -> Result<CompanySettings> {
          KORVEL_CHECK_PREFIX(db.lock_for_scope("korvel_company_settings", 10), "Failed to update company settings: ");
          // An unknown count is a failure, not an empty table: inserting then would add a second row.
          KORVEL_TRY_PREFIX(auto counts,
                            db.query("SELECT COUNT(*) FROM company_settings", {}, db::single<std::int64_t>()),
                            "Failed to update company settings: ");
          const bool has_row = !counts.empty() && counts.front() > 0;
          // Chosen before the write so that a failing commit is reported under the same wording as
          // the statement it belongs to.
          const std::string_view failed =
              has_row ? "Failed to update company settings: " : "Failed to insert company settings: ";
          if (has_row) {
            // The inner SELECT is wrapped as _cs because MySQL refuses a subquery that reads the
            // table being updated directly. It orders by id as kSelectFirst does: with ids 3 and 7
            // present, row 3 is both written and read back.
            KORVEL_TRY_PREFIX(
                auto changed,
                db.execute("UPDATE company_settings SET name = ?, logo = ?, phone = ?, address = ?, font = ?, "
                           "auto_backup_dir = ?, updated_at = CURRENT_TIMESTAMP WHERE id = (SELECT id FROM "
                           "(SELECT id FROM company_settings ORDER BY id LIMIT 1) AS _cs)",
                           params),
                "Failed to update company settings: ");
            (void)changed;
          } else {
            KORVEL_TRY_PREFIX(
                auto inserted,
                db.execute("INSERT INTO company_settings (name, logo, phone, address, font, auto_backup_dir) "
                           "VALUES (?, ?, ?, ?, ?, ?)",
                           params),
                "Failed to insert company settings: ");
            (void)inserted;
          }
          // Read before the commit, so a failed read-back returns early and leaves the write
          // uncommitted.
          KORVEL_TRY(CompanySettings stored, read_first(db, "Failed to fetch updated company settings: "));
          if (auto committed = scope.commit(); !committed) return fail(std::string(failed) + committed.error());
          return stored;
        });
  });
}

}  // namespace korvel::startup
