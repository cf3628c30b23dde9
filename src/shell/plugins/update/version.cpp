/*
 * Parses semantic versions and orders them. parse_version cuts the text into three numbers and a
 * list of pre-release identifiers, and compare ranks two such results. Identifiers stay text, and
 * compare decides for each pair whether to treat them as numbers.
 */
#include "shell/plugins/update/version.h"

#include <charconv>

namespace korvel::shell::update {

namespace {

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// from_chars stops at the first non-digit and reports values above 64 bits, so both its end and
// its error are tested. "0" passes, but "01" is refused for its leading zero.
Result<std::uint64_t> number(std::string_view part, std::string_view whole) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (!all_digits(part) || error != std::errc() || end != part.data() + part.size() ||
      (part.size() > 1 && part[0] == '0')) {
    return fail("Invalid version: " + std::string(whole));
  }
  return value;
}

}  // namespace

Result<Version> parse_version(std::string_view text) {
  const std::string_view whole = text;
  if (text.starts_with('v')) text.remove_prefix(1);
  // The build part goes first, so a dash inside it, as in "1.0.0+a-b", is not taken for a
  // pre-release. "v21.0.0-beta.2+build.5" leaves core "21.0.0" and pre "beta.2".
  if (auto plus = text.find('+'); plus != std::string_view::npos) text = text.substr(0, plus);
  std::string_view core = text;
  std::string_view pre;
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    core = text.substr(0, dash);
    pre = text.substr(dash + 1);
    if (pre.empty()) return fail("Invalid version: " + std::string(whole));
  }
  auto first = core.find('.');
  auto second = first == std::string_view::npos ? first : core.find('.', first + 1);
  if (second == std::string_view::npos) return fail("Invalid version: " + std::string(whole));

  Version version;
  KORVEL_TRY(version.major, number(core.substr(0, first), whole));
  KORVEL_TRY(version.minor, number(core.substr(first + 1, second - first - 1), whole));
  KORVEL_TRY(version.patch, number(core.substr(second + 1), whole));
  while (!pre.empty()) {
    auto dot = pre.find('.');
    std::string_view id = pre.substr(0, dot);
    if (id.empty()) return fail("Invalid version: " + std::string(whole));
    version.prerelease.emplace_back(id);
    pre = dot == std::string_view::npos ? std::string_view() : pre.substr(dot + 1);
    // Without this, "1.0.0-beta." would pass, since the loop ends on an empty rest.
    if (dot != std::string_view::npos && pre.empty()) return fail("Invalid version: " + std::string(whole));
  }
  return version;
}

int compare(const Version& a, const Version& b) {
  for (auto [x, y] : {std::pair{a.major, b.major}, std::pair{a.minor, b.minor}, std::pair{a.patch, b.patch}}) {
    if (x != y) return x < y ? -1 : 1;
  }
  // A release outranks its pre-releases.
  if (a.prerelease.empty() || b.prerelease.empty()) {
    // Gives 1 when only a is a release, -1 when only b is, and 0 when both are.
    return static_cast<int>(a.prerelease.empty()) - static_cast<int>(b.prerelease.empty());
  }
  for (std::size_t i = 0; i < a.prerelease.size() && i < b.prerelease.size(); ++i) {
    const std::string& x = a.prerelease[i];
    const std::string& y = b.prerelease[i];
    const bool xn = all_digits(x), yn = all_digits(y);
    if (xn && yn) {
      // Length decides before text, so "9" comes before "10", and digits too long for 64 bits need
      // no conversion.
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (x != y) return x < y ? -1 : 1;
    } else if (xn != yn) {
      return xn ? -1 : 1;  // numeric identifiers rank lower
    } else if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  // With all shared identifiers equal, the longer list ranks higher: "beta" comes before "beta.2".
  if (a.prerelease.size() == b.prerelease.size()) return 0;
  return a.prerelease.size() < b.prerelease.size() ? -1 : 1;
}

}  // namespace korvel::shell::update
