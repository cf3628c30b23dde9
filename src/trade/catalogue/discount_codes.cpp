/*
 * Keeps the sale_discount_codes table and decides whether a code applies to an order. Create and
 * update send the payload through normalise and payload_params, write the row, then read it back
 * with read_code, so the caller gets what the table holds rather than an echo of its input.
 * Validation normalises the typed code the same way, which lets the lookup meet the stored form,
 * and then tests the row's terms one after another. It reads the use count without raising it. The
 * work of the public functions runs inside with_open_database, which hands them the database to
 * use.
 */
#include "trade/catalogue/discount_codes.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "db/record_row.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "store/one_row.h"
#include "trade/catalogue/discount_code_text.h"
#include "util/text.h"

namespace korvel::trade {
namespace {

using records::DiscountCode;
using records::DiscountCodePayload;
using store::with_open_database;

// Ends in a space because callers append WHERE or ORDER BY straight onto it.
constexpr std::string_view kSelect =
    "SELECT id, code, type, value, min_purchase, valid_from, valid_to, max_uses, use_count, created_at "
    "FROM sale_discount_codes ";

// The stored form of a payload: code and type normalised, the rest as sent.
struct NormalisedPayload {
  std::string code;
  std::string type;
};

// Runs before any SQL in create and update, so bad input leaves the table untouched. For example "
// save10 " with type "PERCENT" becomes "SAVE10" and "percent", while type "amount" becomes
// "fixed". The emptiness test comes after trimming, so a code made of blanks is refused too.
Result<NormalisedPayload> normalise(const DiscountCodePayload& payload) {
  KORVEL_TRY(std::string code, normalise_discount_code(payload.code));
  if (code.empty()) return fail("Code is required");
  return NormalisedPayload{std::move(code), normalise_discount_type(payload.type)};
}

// The order must match the placeholders of the INSERT and the first seven of the UPDATE, which
// appends the id as its eighth. Only code and type come from the normalised form.
db::Params payload_params(const NormalisedPayload& n, const DiscountCodePayload& p) {
  return db::params(n.code, n.type, p.value, p.min_purchase, p.valid_from, p.valid_to, p.max_uses);
}

// Keeps two outcomes apart: a failed query is an error, a missing row is a successful empty
// optional. Callers choose their own message for the latter.
Result<std::optional<DiscountCode>> read_code(db::Database& db, std::int64_t id) {
  KORVEL_TRY(auto rows, db.query(std::string(kSelect) + "WHERE id = ?", db::params(id), db::as_record<DiscountCode>()));
  if (rows.empty()) return std::optional<DiscountCode>();
  return std::optional<DiscountCode>(std::move(rows.front()));
}

// Recognises a uniqueness clash from the error text alone. "duplicate" is matched in any letter
// case, the other two marks exactly as written. The lambda takes unsigned char because
// std::tolower is undefined for negative char values, which non-ASCII bytes can be.
bool names_duplicate(const std::string& error) {
  std::string lower = error;
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("duplicate") != std::string::npos || error.find("UNIQUE") != std::string::npos ||
         error.find("1062") != std::string::npos;
}

// The row a validation reads: the code's terms and its use so far.
struct CodeTerms {
  std::string type;
  double value = 0;
  double min_purchase = 0;
  // An absent date leaves that side of the period open, and an absent max_uses means no limit.
  std::optional<std::string> valid_from;
  std::optional<std::string> valid_to;
  std::optional<std::int32_t> max_uses;
  std::int32_t use_count = 0;
};

}  // namespace

Result<std::vector<DiscountCode>> get_discount_codes(db::DbState& state, const std::optional<std::string>& search) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::vector<DiscountCode>> {
    // An absent search and one of blanks both give an empty view and so list the whole table.
    // Otherwise the text is matched anywhere in the code: "AVE" is bound as "%AVE%" and finds
    // "SAVE10".
    const std::string_view trimmed = search ? trim_blanks(*search) : std::string_view();
    auto rows = trimmed.empty()
                    ? db.query(std::string(kSelect) + "ORDER BY code ASC", {}, db::as_record<DiscountCode>())
                    : db.query(std::string(kSelect) + "WHERE code LIKE ? ORDER BY code ASC",
                               db::params("%" + std::string(trimmed) + "%"), db::as_record<DiscountCode>());
    if (!rows) return fail("Failed to list discount codes: " + rows.error());
    return std::move(*rows);
  });
}

Result<DiscountCode> create_discount_code(db::DbState& state, const DiscountCodePayload& payload) {
  return with_open_database(state, [&](db::Database& db) -> Result<DiscountCode> {
    KORVEL_TRY(auto normal, normalise(payload));
    // Insert and read back in one scope: a failed read-back leaves no code behind.
    return db.in_transaction("Failed to create discount code: ", [&](db::Transaction& scope) -> Result<DiscountCode> {
      auto inserted = db.execute(
          "INSERT INTO sale_discount_codes (code, type, value, min_purchase, valid_from, valid_to, max_uses, "
          "use_count) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
          payload_params(normal, payload));
      if (!inserted) {
        // A clash with an existing code gets its own message, which says in Persian that this
        // discount code is already registered. Other failures keep the database's text.
        if (names_duplicate(inserted.error())) return fail("این کد تخفیف قبلاً ثبت شده است");
        return fail("Failed to create discount code: " + inserted.error());
      }
      // Asked for directly after the insert, as a further insert on this connection would change
      // the answer.
      KORVEL_TRY(const std::int64_t id,
                 store::last_insert_id(db, "Failed to get discount code id: ", "Failed to get new discount code id"));
      KORVEL_TRY_PREFIX(auto code, read_code(db, id), "Failed to fetch created discount code: ");
      if (!code) return fail("Failed to load created discount code");
      KORVEL_CHECK_PREFIX(scope.commit(), "Failed to create discount code: ");
      return std::move(*code);
    });
  });
}

// Replaces the code's terms but leaves use_count out of the SET list, so uses so far survive an
// edit. Lowering max_uses to 5 on a code used 7 times therefore makes the next validation refuse
// it.
Result<DiscountCode> update_discount_code(db::DbState& state, std::int64_t id, const DiscountCodePayload& payload) {
  return with_open_database(state, [&](db::Database& db) -> Result<DiscountCode> {
    KORVEL_TRY(auto normal, normalise(payload));
    db::Params params = payload_params(normal, payload);
    params.push_back(db::to_value(id));
    return store::write_then_read(db,
                                  "UPDATE sale_discount_codes SET code = ?, type = ?, value = ?, min_purchase = ?, "
                                  "valid_from = ?, valid_to = ?, max_uses = ? WHERE id = ?",
                                  params, "Failed to update discount code: ", [&]() -> Result<DiscountCode> {
                                    KORVEL_TRY_PREFIX(auto code, read_code(db, id),
                                                      "Failed to fetch updated discount code: ");
                                    // An UPDATE that matches no row is not an SQL error, so an
                                    // unknown id shows up here as an empty read-back.
                                    if (!code) return fail("Failed to load updated discount code");
                                    return std::move(*code);
                                  });
  });
}

// use_count is not consulted, so a code that has been used can be deleted as well.
Result<std::string> delete_discount_code(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return store::delete_by_id(db, "DELETE FROM sale_discount_codes WHERE id = ?", id,
                               "Failed to delete discount code: ", "OK");
  });
}

// The first test that fails supplies the message, in the order minimum purchase, start, end, uses.
Result<records::DiscountValidation> validate_discount_code(db::DbState& state, std::string_view code, double subtotal) {
  return with_open_database(state, [&](db::Database& db) -> Result<records::DiscountValidation> {
    KORVEL_TRY(std::string normal, normalise_discount_code(code));
    if (normal.empty()) return fail("Code is required");
    // The column is upper-cased and trimmed in the query as well, so a row stored as " save10 "
    // still matches "SAVE10". The member list must follow the order of the selected columns.
    KORVEL_TRY_PREFIX(auto rows,
                      db.query("SELECT type, value, min_purchase, valid_from, valid_to, max_uses, use_count "
                               "FROM sale_discount_codes WHERE UPPER(TRIM(code)) = ? LIMIT 1",
                               db::params(normal),
                               db::columns<CodeTerms>(&CodeTerms::type, &CodeTerms::value, &CodeTerms::min_purchase,
                                                      &CodeTerms::valid_from, &CodeTerms::valid_to,
                                                      &CodeTerms::max_uses, &CodeTerms::use_count)),
                      "Failed to lookup discount code: ");
    if (rows.empty()) return fail("Discount code not found");
    const CodeTerms& terms = rows.front();

    // The minimum is inclusive: with 100, a subtotal of 99.5 is refused and 100 passes.
    if (terms.min_purchase > subtotal)
      return fail("Minimum purchase for this code is " + shortest_fixed_text(terms.min_purchase));
    // Taken once, so both bounds are judged against the same UTC day. Year, month and day at fixed
    // width make plain string comparison follow the calendar, and a bound in that form includes
    // its own day.
    const std::string today = today_utc();
    if (terms.valid_from && *terms.valid_from > today) return fail("Discount code is not yet valid");
    if (terms.valid_to && *terms.valid_to < today) return fail("Discount code has expired");
    // With max_uses 5, a count of 4 still passes and 5 is refused.
    if (terms.max_uses && terms.use_count >= *terms.max_uses) return fail("Discount code has reached maximum uses");
    // The stored type is normalised again, so a row holding "Percent" still answers "percent".
    return records::DiscountValidation{normalise_discount_type(terms.type), terms.value};
  });
}

}  // namespace korvel::trade
