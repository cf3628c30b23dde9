/*
 * Lists, creates, updates and deletes customers and suppliers through one set of helpers. The
 * public functions pick kCustomers or kSuppliers and forward their arguments; the helpers build
 * the SQL and the messages from that PartyTable. Creates and updates read the row back by id, so
 * the caller also receives the values the database filled in. Lists go through store::locked_page,
 * the other operations through store::with_open_database. A change to a helper therefore affects
 * both kinds of party.
 */
#include "trade/catalogue/parties.h"

#include <array>
#include <string_view>

#include "store/locked_database.h"
#include "store/one_row.h"
#include "store/paged_list.h"

namespace korvel::trade {
namespace {

using records::Party;

// Passed to the paged list as its sort columns. The array sits at namespace scope, so it lives as
// long as the constant lists that refer to it.
constexpr std::array<std::string_view, 2> kSortColumns = {"created_at", "full_name"};

// One table of parties with its nouns and the statements made from them.
struct PartyTable {
  // Drives the listing and also supplies the table name for the insert, update, delete and
  // read-back statements. That name is pasted into the SQL, as a placeholder cannot stand for a
  // table, so it has to come from the constants below and not from caller input.
  store::PagedList list;
  std::string_view noun;     // "customer"
  std::string_view deleted;  // "Customer deleted successfully"
};

// Must keep the order of the members in map_party. Member pointers carry no column names, so a
// column added, dropped or moved here needs the same change there.
constexpr std::string_view kColumns = "id, full_name, phone, address, email, notes, created_at, updated_at";

// filter_slots has to equal the number of placeholders in filter, here three for name, phone and
// email. The table name doubles as the plural noun; the singular one is held in PartyTable.
constexpr store::PagedList party_list(std::string_view table) {
  return {
      .table = table,
      .columns = kColumns,
      .filter = "WHERE (full_name LIKE ? OR phone LIKE ? OR email LIKE ?)",
      .filter_slots = 3,
      .sort_columns = kSortColumns,
      .default_order = "ORDER BY created_at DESC",
      .noun = table,
  };
}

// The remaining difference between the two kinds: table, singular noun and delete message. Both
// tables need the columns in kColumns.
constexpr PartyTable kCustomers = {party_list("customers"), "customer", "Customer deleted successfully"};
constexpr PartyTable kSuppliers = {party_list("suppliers"), "supplier", "Supplier deleted successfully"};

// One mapping serves the paged list and the read-back, because both select kColumns. The two time
// columns go through db::stamp.
auto map_party() {
  return db::columns<Party>(&Party::id, &Party::full_name, &Party::phone, &Party::address, &Party::email, &Party::notes,
                            db::stamp(&Party::created_at), db::stamp(&Party::updated_at));
}

// The tail must start with a space, since it follows the table name directly: "customers" and "
// WHERE id = ?" give "FROM customers WHERE id = ?".
std::string select_from(const PartyTable& t, std::string_view tail) {
  return "SELECT " + std::string(kColumns) + " FROM " + std::string(t.list.table) + std::string(tail);
}

// The first row of a read-back, or "Failed to retrieve {created|updated} {noun}".
Result<Party> read_back(db::Database& db, const PartyTable& t, const std::string& sql, db::Params params,
                        std::string_view made) {
  // Copied into a std::string so that it can be joined with the literals. For a new customer the
  // two messages become "Failed to fetch customer: " and "Failed to retrieve created customer".
  const std::string noun(t.noun);
  return store::read_one(db, sql, std::move(params), map_party(), "Failed to fetch " + noun + ": ",
                         "Failed to retrieve " + std::string(made) + " " + noun);
}

PartyPage list_parties(db::DbState& state, const PartyTable& t, const store::PageRequest& request) {
  return store::locked_page(state, t.list, request, map_party());
}

// The statement names five columns; id and the two time columns are left to the database, and the
// read-back is what brings them to the caller.
Result<Party> create_party(db::DbState& state, const PartyTable& t, const std::string& full_name,
                           const std::string& phone, const std::string& address,
                           const std::optional<std::string>& email, const std::optional<std::string>& notes) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<Party> {
    const std::string table(t.list.table);
    const std::string failed = "Failed to insert " + std::string(t.noun) + ": ";
    // The same prefix is given twice, so a failed insert and a failure to learn the new id read
    // alike to the caller.
    return store::insert_then_read(
        db, "INSERT INTO " + table + " (full_name, phone, address, email, notes) VALUES (?, ?, ?, ?, ?)",
        db::params(full_name, phone, address, email, notes), failed, failed,
        [&](std::int64_t id) { return read_back(db, t, select_from(t, " WHERE id = ?"), db::params(id), "created"); });
  });
}

// Replaces all five fields, not just changed ones: leaving out email or notes overwrites the
// stored text with NULL. Callers must send the whole party. created_at stays as it was.
Result<Party> update_party(db::DbState& state, const PartyTable& t, std::int64_t id, const std::string& full_name,
                           const std::string& phone, const std::string& address,
                           const std::optional<std::string>& email, const std::optional<std::string>& notes) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<Party> {
    const std::string table(t.list.table);
    // The id is bound last, to match the WHERE at the end of the statement. updated_at is set by
    // the database clock, so its new value is known only from the read-back.
    return store::write_then_read(
        db,
        "UPDATE " + table +
            " SET full_name = ?, phone = ?, address = ?, email = ?, notes = ?, updated_at = CURRENT_TIMESTAMP "
            "WHERE id = ?",
        db::params(full_name, phone, address, email, notes, id), "Failed to update " + std::string(t.noun) + ": ",
        [&] { return read_back(db, t, select_from(t, " WHERE id = ?"), db::params(id), "updated"); });
  });
}

// No rows that refer to the party are counted beforehand, unlike in delete_product. A refusal by
// the database comes back behind the "Failed to delete" prefix.
Result<std::string> delete_party(db::DbState& state, const PartyTable& t, std::int64_t id) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return store::delete_by_id(db, "DELETE FROM " + std::string(t.list.table) + " WHERE id = ?", id,
                               "Failed to delete " + std::string(t.noun) + ": ", t.deleted);
  });
}

}  // namespace

// Page numbers and sort texts are passed on as they came, without a check at this level.
PartyPage get_customers(db::DbState& state, std::int64_t page, std::int64_t per_page,
                        const std::optional<std::string>& search, const std::optional<std::string>& sort_by,
                        const std::optional<std::string>& sort_order) {
  return list_parties(state, kCustomers, {page, per_page, search, sort_by, sort_order});
}

// The helper returns Result<Party>, so records::Customer has to remain Party itself or a type that
// result converts to. The same holds for records::Supplier below.
Result<records::Customer> create_customer(db::DbState& state, const std::string& full_name, const std::string& phone,
                                          const std::string& address, const std::optional<std::string>& email,
                                          const std::optional<std::string>& notes) {
  return create_party(state, kCustomers, full_name, phone, address, email, notes);
}

Result<records::Customer> update_customer(db::DbState& state, std::int64_t id, const std::string& full_name,
                                          const std::string& phone, const std::string& address,
                                          const std::optional<std::string>& email,
                                          const std::optional<std::string>& notes) {
  return update_party(state, kCustomers, id, full_name, phone, address, email, notes);
}

Result<std::string> delete_customer(db::DbState& state, std::int64_t id) { return delete_party(state, kCustomers, id); }

// The supplier functions mirror the customer ones and differ in the table constant alone; keep the
// two groups in step.
PartyPage get_suppliers(db::DbState& state, std::int64_t page, std::int64_t per_page,
                        const std::optional<std::string>& search, const std::optional<std::string>& sort_by,
                        const std::optional<std::string>& sort_order) {
  return list_parties(state, kSuppliers, {page, per_page, search, sort_by, sort_order});
}

Result<records::Supplier> create_supplier(db::DbState& state, const std::string& full_name, const std::string& phone,
                                          const std::string& address, const std::optional<std::string>& email,
                                          const std::optional<std::string>& notes) {
  return create_party(state, kSuppliers, full_name, phone, address, email, notes);
}

Result<records::Supplier> update_supplier(db::DbState& state, std::int64_t id, const std::string& full_name,
                                          const std::string& phone, const std::string& address,
                                          const std::optional<std::string>& email,
                                          const std::optional<std::string>& notes) {
  return update_party(state, kSuppliers, id, full_name, phone, address, email, notes);
}

Result<std::string> delete_supplier(db::DbState& state, std::int64_t id) { return delete_party(state, kSuppliers, id); }

}  // namespace korvel::trade
