/*
 * Prepares what is needed to run the database's command-line tools: the connection, the password,
 * the arguments and the program's path. The connection comes from the environment, and the
 * password goes into a temporary option file instead of the argument list. tool_args joins the two
 * into a command line, so the PasswordOptionFile must outlive the process that reads it. find_tool
 * looks for the program beside this one and then along PATH.
 */
#include "backup/tools.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "db/env_connect_options.h"

namespace korvel::backup {

namespace fs = std::filesystem;

std::string system_error_text(int code) { return std::strerror(code); }

// System calls take the path as a C string and would stop at a NUL, opening a different, shorter
// path; such text is refused as an invalid argument.
Result<fs::path> path_from_text(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return fail(system_error_text(EINVAL));
  return fs::path(text);
}

Result<ToolConnection> tool_connection_from_env() {
  const db::ConnectOptions opts = db::mysql_opts_from_env();
  if (!opts.database || opts.database->empty()) return fail("MYSQL_DATABASE not set");
  return ToolConnection{opts.host, opts.port, opts.user.value_or(""), opts.password.value_or(""), *opts.database};
}

// Quotes a value for an option file, so that blanks at its ends or a # inside it stay part of the
// value. For example, a"b\c becomes "a\"b\\c".
std::string quote_option_value(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

Result<PasswordOptionFile> PasswordOptionFile::create(std::string_view password) {
  PasswordOptionFile file;
  // With no password there is no file: path() stays empty and tool_args leaves the option out.
  if (password.empty()) return file;

  const char* tmp = std::getenv("TMPDIR");
  fs::path folder = tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::path("/tmp");
  // mkstemps replaces the six X characters in place; its second argument, 4, is the length of
  // ".cnf", which stays as it is.
  std::string name = (folder / "korvel-client-XXXXXX.cnf").string();
  // mkstemp creates the file with mode 0600, so only this user can read the password.
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return fail("cannot create the option file: " + system_error_text(errno));
  // The path is stored before anything is written, so each failure below destroys `file` and
  // thereby deletes the partly written file.
  file.path_ = name;

  const std::string text = "[client]\npassword=" + quote_option_value(password) + "\n";
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close() may change errno, so the write's error is saved first.
      const int error = errno;
      ::close(fd);
      return fail("cannot write the option file: " + system_error_text(error));
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return fail("cannot write the option file: " + system_error_text(errno));
  return file;
}

// An optional that was moved from still holds a value, so it is reset; otherwise both destructors
// could try to unlink a file.
PasswordOptionFile::PasswordOptionFile(PasswordOptionFile&& other) noexcept : path_(std::move(other.path_)) {
  other.path_.reset();
}

PasswordOptionFile::~PasswordOptionFile() {
  if (path_) ::unlink(path_->c_str());
}

std::vector<std::string> tool_args(const ToolConnection& conn, const PasswordOptionFile& option_file,
                                   std::initializer_list<std::string_view> options) {
  std::vector<std::string> args;
  // The tools take the extra option file only as their very first argument.
  if (option_file.path()) args.push_back("--defaults-extra-file=" + option_file.path()->string());
  // The database goes last, after the caller's options, as the tools' positional argument. The
  // password is never put here, since other users may be able to see a process's arguments.
  args.insert(args.end(), {"-h", conn.host, "-P", std::to_string(conn.port), "-u", conn.user});
  for (std::string_view option : options) args.emplace_back(option);
  args.push_back(conn.database);
  return args;
}

namespace {

// This program's own folder comes first, so a tool placed beside it wins over an installed one. A
// PATH of "/usr/bin::bin:/opt/db" adds only /usr/bin and /opt/db.
std::vector<fs::path> tool_folders() {
  std::vector<fs::path> folders;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error && self.has_parent_path()) folders.push_back(self.parent_path());
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view entry = rest.substr(0, colon);
    // An empty or relative entry would mean the current directory, which is not searched.
    if (!entry.empty() && entry.front() == '/') folders.emplace_back(entry);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

// Directories can pass the X_OK check too, hence the test for a regular file; stat follows
// symbolic links, so a link to a tool is accepted.
bool is_executable_file(const fs::path& candidate) {
  struct stat info {};
  return ::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0;
}

}  // namespace

// Folders take precedence over names: the second name in an earlier folder is chosen before the
// first name in a later one.
Result<fs::path> find_tool(std::initializer_list<std::string_view> names) {
  for (const fs::path& folder : tool_folders()) {
    for (std::string_view name : names) {
      fs::path candidate = folder / name;
      if (is_executable_file(candidate)) return candidate;
    }
  }
  return fail(system_error_text(ENOENT));
}

}  // namespace korvel::backup
