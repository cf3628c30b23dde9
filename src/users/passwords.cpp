#include "users/passwords.h"

#include <crypt.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

namespace korvel::users {
namespace {

constexpr unsigned long kCost = 12;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kMaxPasswordBytes = 72;  // what bcrypt reads of a password
constexpr std::size_t kHashLength = 60;
constexpr std::size_t kSettingLength = 29;  // "$2b$12$" and the 22 salt characters

std::string system_error(int code) { return std::strerror(code); }

bool is_bcrypt_char(char c) {
  return c == '.' || c == '/' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// "$2a$", "$2b$" or "$2y$", a two-digit cost 04-31, "$" and 53 characters of bcrypt's base-64.
// Checked here because crypt would compute any other scheme it recognises in the text.
Result<void> check_bcrypt_form(std::string_view hash) {
  if (hash.size() != kHashLength) return fail("invalid bcrypt hash length " + std::to_string(hash.size()));
  if (hash[0] != '$' || hash[1] != '2' || (hash[2] != 'a' && hash[2] != 'b' && hash[2] != 'y') || hash[3] != '$')
    return fail("invalid bcrypt prefix");
  if (hash[4] < '0' || hash[4] > '9' || hash[5] < '0' || hash[5] > '9' || hash[6] != '$')
    return fail("invalid bcrypt cost");
  const int cost = (hash[4] - '0') * 10 + (hash[5] - '0');
  if (cost < 4 || cost > 31) return fail("invalid bcrypt cost " + std::to_string(cost));
  for (char c : hash.substr(7))
    if (!is_bcrypt_char(c)) return fail("invalid bcrypt hash character");
  return {};
}

// crypt stops at the first zero byte and refuses overlong phrases, while bcrypt itself only
// reads the first 72 bytes: cut the password there so every length behaves alike.
std::string bcrypt_phrase(std::string_view password) {
  return std::string(password.substr(0, std::min(password.size(), kMaxPasswordBytes)));
}

Result<std::string> run_crypt(const std::string& phrase, const char* setting) {
  auto data = std::make_unique<crypt_data>();
  errno = 0;
  const char* out = crypt_rn(phrase.c_str(), setting, data.get(), sizeof(crypt_data));
  if (out == nullptr || out[0] == '*') return fail(system_error(errno != 0 ? errno : EINVAL));
  return std::string(out);
}

}  // namespace

Result<std::string> hash_password(std::string_view password) {
  const std::string prefix = "Failed to hash password: ";
  if (password.find('\0') != std::string_view::npos) return fail(prefix + "password contains a zero byte");

  std::array<char, kSaltBytes> salt{};
  std::size_t filled = 0;
  while (filled < salt.size()) {
    const ssize_t got = getrandom(salt.data() + filled, salt.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(prefix + system_error(errno));
    }
    filled += static_cast<std::size_t>(got);
  }

  std::array<char, CRYPT_GENSALT_OUTPUT_SIZE> setting{};
  if (crypt_gensalt_rn("$2b$", kCost, salt.data(), static_cast<int>(salt.size()), setting.data(),
                       static_cast<int>(setting.size())) == nullptr)
    return fail(prefix + system_error(errno != 0 ? errno : EINVAL));

  KORVEL_TRY_PREFIX(std::string hash, run_crypt(bcrypt_phrase(password), setting.data()), prefix);
  if (hash.size() != kHashLength) return fail(prefix + "unexpected hash form");
  return hash;
}

Result<bool> verify_password(std::string_view password, std::string_view hash) {
  const std::string prefix = "Password verification error: ";
  if (auto formed = check_bcrypt_form(hash); !formed) return fail(prefix + formed.error());
  // A zero byte cannot be part of any password that hash_password accepted.
  if (password.find('\0') != std::string_view::npos) return false;

  const std::string setting(hash.substr(0, kSettingLength));
  KORVEL_TRY_PREFIX(std::string computed, run_crypt(bcrypt_phrase(password), setting.c_str()), prefix);
  if (computed.size() != kHashLength) return fail(prefix + "unexpected hash form");

  // Compare the digests only (crypt may write the salt's last character in its canonical form),
  // without stopping at the first difference.
  unsigned char diff = 0;
  for (std::size_t i = kSettingLength; i < kHashLength; ++i) diff |= static_cast<unsigned char>(computed[i] ^ hash[i]);
  return diff == 0;
}

}  // namespace korvel::users
