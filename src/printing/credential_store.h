#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::printing {

// The user's own credential store: one file in the program's data folder, readable by
// its owner only, holding texts by service and account name. It keeps what it is given;
// callers seal secrets before they store them.
struct CredentialEntry {
  std::string_view service;
  std::string_view account;
};

struct CredentialValue {
  CredentialEntry entry;
  std::string_view text;
};

std::filesystem::path credential_store_path();

// The entry's text; nothing when the store or the entry does not exist; the store's
// description of any other failure (unreadable or damaged file).
Result<std::optional<std::string>> read_credential(const CredentialEntry& entry);

// Writes all the values in one replacement of the file, so that either all or none are
// stored; other entries stay. The failure is the store's description.
Result<void> write_credentials(std::span<const CredentialValue> values);

}  // namespace korvel::printing
