#include "startup/settings.h"

#include <array>
#include <system_error>
#include <vector>

#include "startup/env_file.h"
#include "util/data_folder.h"
#include "util/environment.h"
#include "util/text.h"

namespace korvel::startup {

namespace fs = std::filesystem;

const std::string_view kEnvTemplate =
    "# MySQL Database Configuration\n"
    "MYSQL_HOST=127.0.0.1\n"
    "MYSQL_PORT=3306\n"
    "MYSQL_USER=\n"
    "MYSQL_PASSWORD=\n"
    "MYSQL_DATABASE=korvel\n"
    "\n"
    "# Application Configuration\n"
    "APP_NAME=Tessaro App\n"
    "APP_VERSION=0.1.0\n"
    "LOG_LEVEL=INFO\n"
    "DEV_MODE=true\n";

namespace {

constexpr std::array<const char*, 5> kKeys = {db::kMysqlHost, db::kMysqlPort, db::kMysqlUser, db::kMysqlPassword,
                                              db::kMysqlDatabase};

}  // namespace

records::EnvConfig get_env_config() {
  records::EnvConfig settings;
  std::error_code error;
  settings.has_env_file = fs::exists(fs::symlink_status(util::data_folder_env_path(), error));
  settings.host = env_text_or(db::kMysqlHost, db::kDefaultHost);
  settings.port = db::port_from_text(env_text(db::kMysqlPort));
  settings.user = env_text_or(db::kMysqlUser, "");
  settings.password = env_text_or(db::kMysqlPassword, "");
  settings.database = env_text_or(db::kMysqlDatabase, db::kDefaultDatabase);
  return settings;
}

Result<void> set_connection_env(const std::string (&values)[5]) {
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    if (auto set = set_env(kKeys[k], values[k]); !set) return set;
  }
  return {};
}

std::string rewrite_env_text(std::string_view base, const std::string (&values)[5]) {
  std::vector<std::string> lines;
  while (!base.empty()) {
    const auto end = base.find('\n');
    std::string_view line = base.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    base = end == std::string_view::npos ? std::string_view{} : base.substr(end + 1);
  }

  std::array<bool, kKeys.size()> found{};
  for (std::string& line : lines) {
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
      const std::string prefix = std::string(kKeys[k]) + "=";
      if (line.starts_with(prefix)) {
        line = prefix + values[k];
        found[k] = true;
        break;
      }
    }
  }
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    if (!found[k]) lines.push_back(std::string(kKeys[k]) + "=" + values[k]);
  }

  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

Result<void> save_env_config(std::string_view host, std::uint16_t port, std::string_view user,
                             std::string_view password, std::string_view database) {
  const std::string values[5] = {std::string(host), std::to_string(port), std::string(user), std::string(password),
                                 std::string(database)};
  // A line break would add or split settings when the file is read back; the environment cannot hold a NUL.
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    if (values[k].find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return fail(std::string("Invalid value for ") + kKeys[k] + ": line breaks and NUL characters are not allowed");
    }
  }

  const fs::path folder = util::data_folder_path();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail("Failed to create config dir: " + error.message());

  const fs::path file = folder / ".env";
  std::string base(kEnvTemplate);
  if (fs::exists(fs::symlink_status(file, error))) {
    // An unreadable file, or one that is not UTF-8, gives way to the template.
    if (auto text = read_whole_file(file); text && is_valid_utf8(*text)) base = std::move(*text);
  }

  if (auto written = util::write_private_file(file, rewrite_env_text(base, values)); !written) {
    return fail("Failed to write .env: " + written.error());
  }
  // On the environment's one writer, with this command waiting: the reload can add variables.
  change_environment([&] {
    (void)load_env_file(file);
    (void)set_connection_env(values);
  });
  return {};
}

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                       byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string get_mysql_connection_string() {
  const records::EnvConfig settings = get_env_config();
  std::string credentials = percent_encode(settings.user);
  if (!settings.password.empty()) credentials += ":" + percent_encode(settings.password);
  return "mysql://" + credentials + "@" + settings.host + ":" + std::to_string(settings.port) + "/" + settings.database;
}

}  // namespace korvel::startup
