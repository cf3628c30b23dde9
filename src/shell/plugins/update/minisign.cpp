/*
 * Checks a minisign signature with libsodium, on data held in memory. verify_minisign unwraps two
 * layers of Base64: the whole key or signature file first, then the single lines inside it. It
 * checks lengths, algorithm and key id before any cryptography, then the signature over the data,
 * then the one over the trusted comment. The first check that does not hold ends it with a
 * failure.
 */
#include "shell/plugins/update/minisign.h"

#include <sodium.h>

#include <array>
#include <string>
#include <vector>

namespace korvel::shell::update {

namespace {

constexpr std::size_t kKeyIdSize = 8;
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// Decoded Base64 is shorter than its text, so a buffer of the text's size is enough and is cut to
// the real size afterwards. Spaces and line breaks are skipped; any other foreign character fails.
Result<std::string> from_base64(std::string_view text, std::string_view what) {
  std::string out(text.size(), '\0');
  std::size_t size = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), " \r\n",
                        &size, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return fail("Invalid base64 in " + std::string(what));
  }
  out.resize(size);
  return out;
}

// The lines are views into text, so the string behind it must outlive them. A final newline adds
// no empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

Result<void> verify_minisign(std::string_view data, std::string_view signature, std::string_view public_key) {
  if (sodium_init() < 0) return fail("Signature check unavailable: libsodium failed to start");

  KORVEL_TRY(std::string key_file, from_base64(public_key, "the public key"));
  auto key_lines = lines_of(key_file);
  if (key_lines.size() < 2) return fail("Invalid public key: expected a comment line and a key line");
  KORVEL_TRY(std::string key, from_base64(key_lines[1], "the public key"));
  // A key is 2 bytes of algorithm, 8 of key id and 32 of Ed25519 key, 42 in all. The fixed length
  // is what lets the offsets below be used without further checks.
  if (key.size() != 2 + kKeyIdSize + crypto_sign_PUBLICKEYBYTES || key.compare(0, 2, "Ed") != 0) {
    return fail("Invalid public key: not an Ed25519 minisign key");
  }

  KORVEL_TRY(std::string sig_file, from_base64(signature, "the signature"));
  auto sig_lines = lines_of(sig_file);
  if (sig_lines.size() < 4 || !sig_lines[2].starts_with(kTrustedPrefix)) {
    return fail("Invalid signature: expected four lines with a trusted comment");
  }
  KORVEL_TRY(std::string sig, from_base64(sig_lines[1], "the signature"));
  KORVEL_TRY(std::string global, from_base64(sig_lines[3], "the signature"));
  // The signature line holds 2 + 8 + 64 = 74 bytes; the global signature is the bare 64.
  if (sig.size() != 2 + kKeyIdSize + crypto_sign_BYTES || global.size() != crypto_sign_BYTES) {
    return fail("Invalid signature: wrong length");
  }
  // "ED" signs a BLAKE2b hash of the data, "Ed" the data itself. The public key is marked "Ed" in
  // both cases.
  const bool prehashed = sig.compare(0, 2, "ED") == 0;
  if (!prehashed && sig.compare(0, 2, "Ed") != 0) return fail("Invalid signature: unknown algorithm");
  // The key id only gives a clearer message for a mismatched key; the proof is the verification
  // below.
  if (sig.compare(2, kKeyIdSize, key, 2, kKeyIdSize) != 0) {
    return fail("The signature was made with another key than the configured public key");
  }

  const unsigned char* pk = bytes(key) + 2 + kKeyIdSize;
  const unsigned char* sig_bytes = bytes(sig) + 2 + kKeyIdSize;
  int status;
  if (prehashed) {
    // The digest must have the full 64 bytes, as that is the length minisign signs.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       nullptr, 0);
    status = crypto_sign_verify_detached(sig_bytes, digest.data(), digest.size(), pk);
  } else {
    status =
        crypto_sign_verify_detached(sig_bytes, reinterpret_cast<const unsigned char*>(data.data()), data.size(), pk);
  }
  if (status != 0) return fail("Signature verification failed: the update does not match its signature");

  // The trusted comment is signed together with the signature itself.
  std::string signed_comment(reinterpret_cast<const char*>(sig_bytes), crypto_sign_BYTES);
  // The signed text is the 64 signature bytes followed by the comment without its prefix, so a
  // comment cannot be moved to another signature.
  signed_comment += sig_lines[2].substr(kTrustedPrefix.size());
  if (crypto_sign_verify_detached(bytes(global), bytes(signed_comment), signed_comment.size(), pk) != 0) {
    return fail("Signature verification failed: the trusted comment does not match");
  }
  return {};
}

}  // namespace korvel::shell::update
