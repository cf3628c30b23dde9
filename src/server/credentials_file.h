#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "records/small_answers.h"
#include "util/result.h"

namespace korvel::server {

inline constexpr std::string_view kCredentialsFileName = "puter_credentials.json";

// Where the AI service's credentials are kept: "puter_credentials.json" in the per-user
// application folder; in the current directory when there is none; the bare name when
// neither can be had.
std::filesystem::path credentials_file_path(const std::optional<std::filesystem::path>& app_folder);

// The file's text: pretty JSON of "app_id" and "auth_token" (the token as given).
std::string credentials_file_text(const records::PuterCredentials& credentials);

// Writes the record with its token sealed, replacing the whole file (mode 0600) at once;
// missing folders are made (mode 0700). "Failed to create directory: {}" or
// "Failed to write credentials: {}".
Result<void> write_credentials_file(const std::filesystem::path& file, const records::PuterCredentials& credentials);

// Why the record could not be read back.
struct CredentialsFileFailure {
  bool missing;      // no file, or not UTF-8 text
  std::string text;  // otherwise: "Failed to parse credentials: {}"
};

// The stored record, its token opened (a token that does not open is taken as it is).
std::expected<records::PuterCredentials, CredentialsFileFailure> read_credentials_file(
    const std::filesystem::path& file);

}  // namespace korvel::server
