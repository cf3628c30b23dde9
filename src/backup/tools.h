#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace korvel::backup {

// The dump tool writes a line that begins with this last, when it has dumped everything.
inline constexpr std::string_view kDumpCompletedLine = "-- Dump completed";

// What the dump tool and the client are given to connect, from the five settings.
struct ToolConnection {
  std::string host;
  std::uint16_t port = 0;
  std::string user;      // empty when unset
  std::string password;  // empty when unset: then no password reaches the tools
  std::string database;
};

// The connection from the process environment; "MYSQL_DATABASE not set" without a name.
Result<ToolConnection> tool_connection_from_env();

// A temporary option file readable only by its owner that hands the password to a tool,
// removed when this goes. Holds nothing (and names no file) for an empty password.
class PasswordOptionFile {
 public:
  static Result<PasswordOptionFile> create(std::string_view password);
  PasswordOptionFile(PasswordOptionFile&& other) noexcept;
  PasswordOptionFile& operator=(PasswordOptionFile&&) = delete;
  PasswordOptionFile(const PasswordOptionFile&) = delete;
  PasswordOptionFile& operator=(const PasswordOptionFile&) = delete;
  ~PasswordOptionFile();

  const std::optional<std::filesystem::path>& path() const { return path_; }

 private:
  PasswordOptionFile() = default;
  std::optional<std::filesystem::path> path_;
};

// The option-file form of a value: in double quotes, with backslash escapes.
std::string quote_option_value(std::string_view value);

// A tool's arguments: the option file first (when there is one), then "-h", host, "-P",
// port, "-u", user, then `options`, then the database name.
std::vector<std::string> tool_args(const ToolConnection& conn, const PasswordOptionFile& option_file,
                                   std::initializer_list<std::string_view> options);

// A program by its bare names, tried in order in each folder: the running program's own
// folder first, then the folders of PATH. The error is the system's "not found" text.
Result<std::filesystem::path> find_tool(std::initializer_list<std::string_view> names);

// The system's text for an error number.
std::string system_error_text(int code);

// A path named by a caller. A zero byte is refused ("Invalid argument"): the system would
// cut the name there and reach another file.
Result<std::filesystem::path> path_from_text(std::string_view text);

}  // namespace korvel::backup
