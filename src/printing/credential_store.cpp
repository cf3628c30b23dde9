/*
 * Keeps texts in a two-level JSON object, service and then account, saved as one file. Nothing is
 * held in memory between calls: a read parses the whole file again, and a write changes the parsed
 * object and puts all of it back, which is how entries it does not name are carried over.
 */
#include "printing/credential_store.h"

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "util/data_folder.h"
#include "util/text.h"
#include "util/whole_file.h"

namespace korvel::printing {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStoreFile = "credential_store.json";

// The whole store: an object of services, each an object of accounts and their texts.
// A missing file is an empty store.
Result<nlohmann::json> load_store() {
  auto text = util::read_file(credential_store_path());
  if (!text) {
    // Only ENOENT counts as empty; another error, such as a denied permission, is reported to the
    // reader.
    if (text.error() == ENOENT) return nlohmann::json::object();
    return fail(std::strerror(text.error()));
  }
  if (!is_valid_utf8(*text)) return fail("the credential store is damaged: it is not UTF-8 text");
  // With exceptions off, a syntax error gives a discarded value. That is not an object either, so
  // the next check catches both broken JSON and a valid top-level array.
  auto store = nlohmann::json::parse(*text, nullptr, false);
  if (!store.is_object()) return fail("the credential store is damaged: it is not a JSON object");
  return store;
}

}  // namespace

fs::path credential_store_path() { return util::data_folder_path() / kStoreFile; }

Result<std::optional<std::string>> read_credential(const CredentialEntry& entry) {
  KORVEL_TRY(const nlohmann::json store, load_store());
  const auto service = store.find(std::string(entry.service));
  if (service == store.end()) return std::optional<std::string>{};
  if (!service->is_object()) return fail("the credential store is damaged: a service is not an object");
  const auto account = service->find(std::string(entry.account));
  if (account == service->end()) return std::optional<std::string>{};
  if (!account->is_string()) return fail("the credential store is damaged: an entry is not a text");
  return std::optional<std::string>(account->get<std::string>());
}

Result<void> write_credentials(std::span<const CredentialValue> values) {
  // A damaged store cannot be read anyway; writing starts it afresh.
  nlohmann::json store = load_store().value_or(nlohmann::json::object());
  for (const CredentialValue& value : values) {
    // The index operator inserts null for a new service; the next line makes it an object before
    // an account is added.
    auto& service = store[std::string(value.entry.service)];
    if (!service.is_object()) service = nlohmann::json::object();
    service[std::string(value.entry.account)] = std::string(value.text);
  }
  const fs::path file = credential_store_path();
  if (auto folder = util::create_private_folders(file.parent_path()); !folder) return fail(folder.error());
  return util::replace_file(file, store.dump(2) + "\n");
}

}  // namespace korvel::printing
