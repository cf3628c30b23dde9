/*
 * Seals texts with libsodium's secret box and stores them as a marker followed by base64 of the
 * nonce and the sealed bytes. Sealing creates the key file when there is none, while opening only
 * reads it, so a missing key gives nothing instead of a fresh key that could open nothing. Both
 * directions make sure the library has started before they use the key.
 */
#include "printing/protected_text.h"

#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "util/data_folder.h"
#include "util/whole_file.h"

namespace korvel::printing {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = "sealed:";
constexpr std::string_view kKeyFile = "secret.key";
constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

std::string to_base64(const unsigned char* bytes, std::size_t length) {
  // The macro's length includes the closing NUL: 32 bytes need 44 characters, so 45 are reserved
  // and the resize below drops the last.
  std::string text(sodium_base64_ENCODED_LEN(length, kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, length, kVariant);
  text.resize(std::strlen(text.c_str()));
  return text;
}

std::optional<std::vector<unsigned char>> from_base64(std::string_view text) {
  // Base64 turns four characters into at most three bytes, so the text's own size is always room
  // enough; the real length is set afterwards.
  std::vector<unsigned char> bytes(text.size());
  std::size_t length = 0;
  // No characters are ignored and no end pointer is passed, so a stray character anywhere fails
  // the whole decode. This is why read_key strips line ends first.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr, kVariant) !=
      0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

bool sodium_ready() {
  // A local static runs its initialiser once, even with several threads arriving together.
  // sodium_init answers 1 when it was already started, hence the test for 0 or more.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

fs::path key_path() { return util::data_folder_path() / kKeyFile; }

Result<Key> read_key(const fs::path& file) {
  auto read = util::read_file(file);
  if (!read) return fail(std::strerror(read.error()));
  std::string text = std::move(*read);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const auto bytes = from_base64(text);
  if (!bytes || bytes->size() != crypto_secretbox_KEYBYTES)
    return fail("the key file " + file.string() + " is damaged");
  Key key;
  std::memcpy(key.data(), bytes->data(), key.size());
  return key;
}

// The key, made and written (mode 0600, never over another) when there is none yet.
Result<Key> key_for_sealing() {
  static std::mutex making;
  // Keeps threads of this process from making two keys at once; another process is dealt with at
  // commit_new.
  const std::lock_guard lock(making);
  const fs::path file = key_path();
  if (::access(file.c_str(), F_OK) == 0) return read_key(file);
  if (auto folder = util::create_private_folders(file.parent_path()); !folder) return fail(folder.error());
  Key key;
  randombytes_buf(key.data(), key.size());
  util::TempFile temp(file);
  if (temp.fd() < 0) return fail(std::strerror(temp.error()));
  const std::string text = to_base64(key.data(), key.size()) + "\n";
  if (::write(temp.fd(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    return fail(std::strerror(errno));
  }
  // EEXIST means another process placed its key first. That key must be used, since texts sealed
  // with the one made here could not be opened later.
  if (const int error = temp.commit_new(file); error == EEXIST) {
    return read_key(file);
  } else if (error != 0) {
    return fail(std::strerror(error));
  }
  return key;
}

}  // namespace

Result<std::string> protect_text(std::string_view plain) {
  if (!sodium_ready()) return fail("the cryptography library could not start");
  KORVEL_TRY(Key key, key_for_sealing());
  // Layout: 24 bytes of nonce, 16 of authentication tag, then as many as the plain text has; a
  // 10-byte text takes 50.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  unsigned char* nonce = sealed.data();
  // A nonce must not repeat under one key, so each sealing draws a new one; equal texts therefore
  // give different results.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), nonce, key.data());
  sodium_memzero(key.data(), key.size());
  return std::string(kMarker) + to_base64(sealed.data(), sealed.size());
}

std::optional<std::string> unprotect_text(std::string_view stored) {
  if (!stored.starts_with(kMarker) || !sodium_ready()) return std::nullopt;
  const auto sealed = from_base64(stored.substr(kMarker.size()));
  // Also protects the unsigned subtraction below, which would wrap for a shorter value. Exactly
  // this length is a sealed empty text.
  if (!sealed || sealed->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
  auto key = read_key(key_path());
  if (!key) return std::nullopt;
  std::string plain(sealed->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  const int opened = crypto_secretbox_open_easy(
      reinterpret_cast<unsigned char*>(plain.data()), sealed->data() + crypto_secretbox_NONCEBYTES,
      sealed->size() - crypto_secretbox_NONCEBYTES, sealed->data(), key->data());
  sodium_memzero(key->data(), key->size());
  if (opened != 0) return std::nullopt;
  return plain;
}

std::string open_or_keep(std::string_view stored) {
  auto plain = unprotect_text(stored);
  return plain ? std::move(*plain) : std::string(stored);
}

}  // namespace korvel::printing
