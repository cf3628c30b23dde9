/*
 * Stores dated rates for a pair of currencies and looks them up by pair, either as the one rate in
 * force or as the whole history. The pair is ordered: a rate from A to B is not used for B to A.
 * Creating a rate and reading the history share one select, while the lookup builds its own
 * because its date condition is optional.
 */
#include "accounts/exchange_rates.h"

#include <string_view>
#include <utility>

#include "db/record_row.h"
#include "store/locked_database.h"
#include "store/one_row.h"

namespace korvel::accounts {
namespace {

using records::ExchangeRate;
using store::with_open_database;

// Ends inside the WHERE clause with a trailing space, so a tail can add another AND or go straight
// to ORDER BY. The pair's two ids are bound first, before any parameter of the tail.
constexpr std::string_view kSelectRate =
    "SELECT id, from_currency_id, to_currency_id, rate, date, created_at FROM currency_exchange_rates "
    "WHERE from_currency_id = ? AND to_currency_id = ? ";

std::string select_rate(std::string_view tail) { return std::string(kSelectRate) + std::string(tail); }

}  // namespace

Result<double> get_exchange_rate(db::DbState& state, std::int64_t from_currency_id, std::int64_t to_currency_id,
                                 std::optional<std::string> date) {
  return with_open_database(state, [&](db::Database& db) -> Result<double> {
    std::string sql = "SELECT rate FROM currency_exchange_rates WHERE from_currency_id = ? AND to_currency_id = ? ";
    db::Params params = db::params(from_currency_id, to_currency_id);
    // The condition and its parameter are added together, which keeps the placeholders and the
    // bound values in step.
    if (date) {
      sql += "AND date <= ? ";
      params.push_back(*date);
    }
    // Newest first with one row gives the rate in force: with rates dated the 1st and the 10th,
    // asking for the 5th drops the later one and answers that of the 1st.
    sql += "ORDER BY date DESC LIMIT 1";
    KORVEL_TRY_PREFIX(auto rows, db.query(sql, std::move(params), db::single<double>()),
                      "Failed to fetch exchange rate: ");
    // A pair without a matching rate answers 1, which the caller cannot tell from a stored rate of
    // 1; a failed query is still an error.
    return rows.empty() ? 1.0 : rows.front();
  });
}

Result<ExchangeRate> create_exchange_rate(db::DbState& state, std::int64_t from_currency_id,
                                          std::int64_t to_currency_id, double rate, std::string date) {
  return with_open_database(state, [&](db::Database& db) -> Result<ExchangeRate> {
    return store::insert_then_read(
        db, "INSERT INTO currency_exchange_rates (from_currency_id, to_currency_id, rate, date) VALUES (?, ?, ?, ?)",
        db::params(from_currency_id, to_currency_id, rate, date),
        "Failed to insert exchange rate: ", "Failed to fetch exchange rate: ", [&](std::int64_t id) {
          // The shared select already names the pair, so both ids are bound again ahead of the new
          // row's id.
          return store::read_one(db, select_rate("AND id = ?"), db::params(from_currency_id, to_currency_id, id),
                                 db::as_record<ExchangeRate>(),
                                 "Failed to fetch exchange rate: ", "Failed to retrieve created exchange rate");
        });
  });
}

Result<std::vector<ExchangeRate>> get_exchange_rate_history(db::DbState& state, std::int64_t from_currency_id,
                                                            std::int64_t to_currency_id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::vector<ExchangeRate>> {
    // A pair with no rates gives an empty list, not an error and not the lookup's default of 1.
    KORVEL_TRY_PREFIX(auto rows,
                      db.query(select_rate("ORDER BY date DESC"), db::params(from_currency_id, to_currency_id),
                               db::as_record<ExchangeRate>()),
                      "Failed to fetch exchange rate history: ");
    return rows;
  });
}

}  // namespace korvel::accounts
