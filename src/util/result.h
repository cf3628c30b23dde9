#pragma once

#include <expected>
#include <string>
#include <utility>

namespace korvel {

// Every operation that can fail answers a value or the text of its failure.
template <class T>
using Result = std::expected<T, std::string>;

// Shorthand for the failing side: `return fail("Failed to open: " + why);`
inline std::unexpected<std::string> fail(std::string text) { return std::unexpected<std::string>(std::move(text)); }

}  // namespace korvel

// Passes a failure up unchanged, optionally with a prefix in front of it:
//   KORVEL_TRY(auto rows, db.query(...));            // the failure as it is
//   KORVEL_TRY_PREFIX(auto rows, db.query(...), "Failed to fetch sale: ");
#define KORVEL_CONCAT_INNER(a, b) a##b
#define KORVEL_CONCAT(a, b) KORVEL_CONCAT_INNER(a, b)
#define KORVEL_TRY_PREFIX_IMPL(tmp, decl, expr, prefix)               \
  auto tmp = (expr);                                                  \
  if (!tmp) return ::korvel::fail(std::string(prefix) + tmp.error()); \
  decl = std::move(*tmp)
#define KORVEL_TRY_PREFIX(decl, expr, prefix) \
  KORVEL_TRY_PREFIX_IMPL(KORVEL_CONCAT(korvel_try_, __LINE__), decl, expr, prefix)
#define KORVEL_TRY(decl, expr) KORVEL_TRY_PREFIX(decl, expr, "")

// The same for an operation that answers nothing but may fail (a Result<void>, an
// affected-row count):
//   KORVEL_CHECK(lock_batches(db, ids));
//   KORVEL_CHECK_PREFIX(scope.commit(), "Failed to insert sale: ");
#define KORVEL_CHECK_PREFIX(expr, prefix)                                           \
  do {                                                                              \
    if (auto korvel_check = (expr); !korvel_check)                                  \
      return ::korvel::fail(std::string(prefix) + std::move(korvel_check).error()); \
  } while (0)
#define KORVEL_CHECK(expr) KORVEL_CHECK_PREFIX(expr, "")
#define KORVEL_TRY_STEP(expr, prefix) KORVEL_CHECK_PREFIX(expr, prefix)
