/*
 * Keeps a single credentials record on disk as JSON whose token is sealed. Writing seals the
 * token, formats the text, makes the folder and replaces the file; reading parses the text and
 * opens the token again. Failures come back as values whose text names the step that failed.
 */
#include "server/credentials_file.h"

#include "json/writer.h"
#include "printing/protected_text.h"
#include "server/credentials_json.h"
#include "util/data_folder.h"
#include "util/text.h"
#include "util/whole_file.h"

namespace korvel::server {

namespace fs = std::filesystem;

fs::path credentials_file_path(const std::optional<fs::path>& app_folder) {
  if (app_folder && !app_folder->empty()) return *app_folder / kCredentialsFileName;
  std::error_code error;
  const fs::path current = fs::current_path(error);
  if (!error) return current / kCredentialsFileName;
  return fs::path(kCredentialsFileName);
}

std::string credentials_file_text(const records::PuterCredentials& credentials) {
  std::string text = "{\n  \"app_id\": ";
  json::append_text(text, credentials.app_id);
  text += ",\n  \"auth_token\": ";
  json::append_text(text, credentials.auth_token);
  text += "\n}";
  return text;
}

Result<void> write_credentials_file(const fs::path& file, const records::PuterCredentials& credentials) {
  // Sealing comes first, so a failure here leaves the folder and any earlier file untouched.
  KORVEL_TRY_PREFIX(std::string sealed, printing::protect_text(credentials.auth_token),
                    "Failed to write credentials: ");
  const std::string text = credentials_file_text({credentials.app_id, std::move(sealed)});
  // A bare file name has no parent, and then there is no folder to make.
  if (file.has_parent_path()) {
    if (auto made = util::create_private_folders(file.parent_path()); !made) {
      return fail("Failed to create directory: " + made.error());
    }
  }
  if (auto written = util::replace_file(file, text); !written) {
    return fail("Failed to write credentials: " + written.error());
  }
  return {};
}

std::expected<records::PuterCredentials, CredentialsFileFailure> read_credentials_file(const fs::path& file) {
  const auto text = util::read_file(file);
  // A file that is there but cannot be read is reported as missing too, which the server answers
  // with 404.
  if (!text || !is_valid_utf8(*text)) return std::unexpected(CredentialsFileFailure{true, {}});
  // Text after the record is an error here, whereas the server's request body is read with
  // AfterValue::ignored.
  auto record = read_puter_credentials(*text, AfterValue::nothing);
  if (!record) {
    return std::unexpected(CredentialsFileFailure{false, "Failed to parse credentials: " + record.error().text});
  }
  record->auth_token = printing::open_or_keep(record->auth_token);
  return std::move(*record);
}

}  // namespace korvel::server
