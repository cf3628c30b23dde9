#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::shell::update {

// The bytes of the archive's file named `name` (in any folder of the archive),
// stored or deflated, checked against its CRC-32.
Result<std::string> extract_from_zip(std::string_view archive, std::string_view name);

}  // namespace korvel::shell::update
