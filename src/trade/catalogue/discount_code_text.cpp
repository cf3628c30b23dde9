/*
 * Brings discount codes, type names, numbers and the current date to one fixed text form each.
 * Codes go through ICU because upper-casing beyond ASCII needs Unicode rules and may change the
 * length. The other functions need no ICU and have no failure result: an unknown type, for
 * instance, becomes "fixed".
 */
#include "trade/catalogue/discount_code_text.h"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <array>
#include <charconv>
#include <climits>
#include <ctime>
#include <vector>

#include "util/text.h"

namespace korvel::trade {

namespace {

Result<std::string> icu_failure(UErrorCode status) {
  return fail(std::string("Failed to read discount code: ") + u_errorName(status));
}

}  // namespace

Result<std::string> normalise_discount_code(std::string_view code) {
  const std::string_view trimmed = trim_blanks(code);
  if (trimmed.empty()) return std::string();
  // ICU counts in int32_t; a quarter of that range leaves room for the upper-case buffer of three
  // times the length plus one.
  if (trimmed.size() > INT32_MAX / 4) return icu_failure(U_BUFFER_OVERFLOW_ERROR);
  const auto length = static_cast<int32_t>(trimmed.size());

  // UTF-8 to UTF-16, upper-cased in the root locale (no Turkish dotless i), and back.
  UErrorCode status = U_ZERO_ERROR;
  // UTF-16 never needs more units than UTF-8 has bytes, so this holds the text and its terminator.
  std::vector<UChar> wide(trimmed.size() + 1);
  int32_t wide_length = 0;
  // Malformed UTF-8 sets a failure status here instead of being replaced, so such a code is
  // refused.
  u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &wide_length, trimmed.data(), length, &status);
  if (U_FAILURE(status)) return icu_failure(status);

  // Upper-casing may lengthen the text (ß -> SS): ask for the size, then write.
  std::vector<UChar> upper(static_cast<std::size_t>(wide_length) * 3 + 1);
  int32_t upper_length =
      u_strToUpper(upper.data(), static_cast<int32_t>(upper.size()), wide.data(), wide_length, "", &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    // ICU does nothing when called with a failed status, so it is cleared before the second try;
    // upper_length already holds the size needed.
    status = U_ZERO_ERROR;
    upper.resize(static_cast<std::size_t>(upper_length) + 1);
    upper_length =
        u_strToUpper(upper.data(), static_cast<int32_t>(upper.size()), wide.data(), wide_length, "", &status);
  }
  if (U_FAILURE(status)) return icu_failure(status);

  // One UTF-16 unit becomes at most 3 bytes, and a surrogate pair 4 bytes for its two units.
  std::string out(static_cast<std::size_t>(upper_length) * 3 + 1, '\0');
  int32_t out_length = 0;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &out_length, upper.data(), upper_length, &status);
  if (U_FAILURE(status)) return icu_failure(status);
  out.resize(static_cast<std::size_t>(out_length));
  return out;
}

// Folds ASCII case only and trims nothing: "Percent" gives "percent", while " percent" and
// "percentage" give "fixed".
std::string normalise_discount_type(std::string_view type) {
  constexpr std::string_view kPercent = "percent";
  if (type.size() != kPercent.size()) return "fixed";
  for (std::size_t i = 0; i < type.size(); ++i) {
    char c = type[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kPercent[i]) return "fixed";
  }
  return "percent";
}

// Writes the fewest digits that read back as the same double, without an exponent: 15.0 gives "15"
// and 1e21 gives a 1 with 21 zeros.
std::string shortest_fixed_text(double value) {
  std::array<char, 400> buffer{};  // the widest fixed form of a double fits
  const auto done = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), done.ptr);
}

// The day changes at midnight UTC, so it can differ from the local date. gmtime_r fills the
// caller's own struct, where gmtime would share a static one between threads.
std::string today_utc() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  std::array<char, 16> text{};
  const std::size_t n = std::strftime(text.data(), text.size(), "%Y-%m-%d", &parts);
  return std::string(text.data(), n);
}

}  // namespace korvel::trade
