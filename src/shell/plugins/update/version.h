#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace korvel::shell::update {

// A semantic version; build metadata is dropped, it carries no precedence.
struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> prerelease;
};

// "20.0.2", "v20.1.0", "21.0.0-beta.2+build.5".
Result<Version> parse_version(std::string_view text);

// Semantic-version precedence: negative, zero or positive.
int compare(const Version& a, const Version& b);

}  // namespace korvel::shell::update
