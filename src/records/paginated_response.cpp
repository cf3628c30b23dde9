#include "records/paginated_response.h"

#include <cmath>
#include <limits>

namespace korvel::records {

std::int64_t total_pages(std::int64_t total, std::int64_t per_page) {
  double pages = std::ceil(static_cast<double>(total) / static_cast<double>(per_page));
  if (std::isnan(pages)) return 0;
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  constexpr double kLimit = 9223372036854775808.0;
  if (pages >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (pages < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(pages);
}

}  // namespace korvel::records
