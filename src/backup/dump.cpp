/*
 * Makes SQL dumps of the configured database by running the external dump tool. The public
 * functions differ only in how they choose the target and word their errors; each reads the
 * connection settings first and then hands over to dump_to. That function sends the tool's output
 * to a temporary file, checks the exit status and the closing line, and only then commits the file
 * to the target.
 */
#include "backup/backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "backup/tools.h"
#include "util/data_folder.h"
#include "util/process.h"
#include "util/text.h"
#include "util/whole_file.h"

namespace korvel::backup {

namespace fs = std::filesystem;

namespace {

// Each backup command reports the same three failures in its own words.
struct DumpTexts {
  std::string_view create;     // the file cannot be made (prefix of the system's text)
  std::string_view run;        // the tool cannot be started (prefix of the system's text)
  std::string_view failed;     // the tool failed or its dump is incomplete
  bool failed_detail = false;  // whether `failed` is followed by what went wrong
};

constexpr DumpTexts kBackupTexts{"Failed to create backup file: ", "Failed to run mysqldump: ", "mysqldump failed"};
// Only the daily texts carry a detail, so a cut-off dump reads "mysqldump failed: the dump is
// incomplete" here and plain "mysqldump failed" in the other two.
constexpr DumpTexts kDailyTexts{"Failed to create backup: ", "mysqldump failed: ", "mysqldump failed: ", true};
constexpr DumpTexts kSaveTexts{"Failed to create file: ", "Failed to run mysqldump: ", "mysqldump failed"};

std::unexpected<std::string> with_prefix(std::string_view prefix, std::string_view cause) {
  return fail(std::string(prefix) + std::string(cause));
}

std::unexpected<std::string> dump_failed(const DumpTexts& texts, std::string_view detail) {
  return texts.failed_detail ? with_prefix(texts.failed, detail) : fail(std::string(texts.failed));
}

// Whether the file's last non-empty line is the dump tool's closing line.
bool dump_is_complete(int fd) {
  // Only the last 512 bytes are read, however large the dump: a file of 2000 bytes is read from
  // offset 1488, one of 300 bytes from 0. An empty file counts as incomplete.
  std::array<char, 512> tail{};
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size <= 0) return false;
  const off_t start = size > static_cast<off_t>(tail.size()) ? size - static_cast<off_t>(tail.size()) : 0;
  const ssize_t got = ::pread(fd, tail.data(), static_cast<std::size_t>(size - start), start);
  if (got <= 0) return false;
  std::string_view text = trim_blanks(std::string_view(tail.data(), static_cast<std::size_t>(got)));
  const std::size_t line_start = text.rfind('\n');
  // Without a line feed in the tail, the whole tail is taken as the last line. If that line began
  // before the tail, the text starts in its middle and does not match the closing line.
  const std::string_view last = line_start == std::string_view::npos ? text : text.substr(line_start + 1);
  return last.starts_with(kDumpCompletedLine);
}

// Dumps the database into `target` through a temporary file; answers `target` as text.
Result<std::string> dump_to(const ToolConnection& conn, const fs::path& target, const DumpTexts& texts) {
  // The temporary file is made from the target's path before the tool is looked for, so a folder
  // that cannot be written to is reported under `create` without starting anything.
  util::TempFile temp(target);
  if (temp.fd() < 0) return with_prefix(texts.create, system_error_text(temp.error()));

  KORVEL_TRY_PREFIX(fs::path tool, find_tool({"mariadb-dump", "mysqldump"}), texts.run);
  // The option file is deleted when `options` is destroyed, so it has to stay in scope until run()
  // has returned; the tool reads the password from it.
  KORVEL_TRY_PREFIX(PasswordOptionFile options, PasswordOptionFile::create(conn.password), texts.run);
  util::RunSpec command;
  command.program = tool;
  command.args = tool_args(conn, options, {"--single-transaction", "--quick", "--lock-tables=false"});
  command.out = util::FromFd{temp.fd()};
  KORVEL_TRY_PREFIX(util::ExitStatus status, run(command), texts.run);

  // Both checks come before the commit, because a tool can exit with success while its output
  // lacks the closing line. Returning from either one leaves the target as it was.
  if (!status.success()) return dump_failed(texts, status.describe());
  if (!dump_is_complete(temp.fd())) return dump_failed(texts, "the dump is incomplete");
  if (const int error = temp.commit(target); error != 0) return with_prefix(texts.create, system_error_text(error));
  return target.string();
}

std::tm local_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

}  // namespace

// The longer format gives 17 characters, well within the 64-byte buffer; strftime would return 0
// if the text did not fit. The date form is the same all day, so a second daily backup in the same
// folder replaces the first.
std::string backup_file_name(const std::tm& local, BackupStamp stamp) {
  std::array<char, 64> text{};
  const char* format = stamp == BackupStamp::DateTime ? "%Y-%m-%d_%H%M%S" : "%Y-%m-%d";
  const std::size_t n = std::strftime(text.data(), text.size(), format, &local);
  return "db-backup-" + std::string(text.data(), n) + ".sql";
}

Result<std::string> backup_database() {
  KORVEL_TRY(ToolConnection conn, tool_connection_from_env());
  KORVEL_TRY(fs::path folder, util::ensure_data_folder());
  return dump_to(conn, folder / backup_file_name(local_now(), BackupStamp::DateTime), kBackupTexts);
}

Result<std::string> create_daily_backup(const std::optional<std::string>& custom_dir) {
  KORVEL_TRY(ToolConnection conn, tool_connection_from_env());
  // The data folder is ensured even when a custom folder is given, so a failure there ends the
  // daily backup in either case.
  KORVEL_TRY(fs::path data_folder, util::ensure_data_folder());
  const std::string_view custom = custom_dir ? trim_blanks(*custom_dir) : std::string_view();
  KORVEL_TRY_PREFIX(const fs::path folder, custom.empty() ? data_folder / "backups" : path_from_text(custom),
                    "Failed to create backups dir: ");

  std::error_code error;
  // A folder that already exists is not an error here, so only a real failure to create one sets
  // `error`.
  fs::create_directories(folder, error);
  if (error) return fail("Failed to create backups dir: " + error.message());
  return dump_to(conn, folder / backup_file_name(local_now(), BackupStamp::Date), kDailyTexts);
}

Result<std::string> save_backup_to_path(std::string_view dest_path) {
  KORVEL_TRY(ToolConnection conn, tool_connection_from_env());
  // An empty path is refused with the system's text for a missing file, before a temporary file is
  // attempted.
  if (dest_path.empty()) return with_prefix(kSaveTexts.create, system_error_text(ENOENT));
  KORVEL_TRY_PREFIX(const fs::path dest, path_from_text(dest_path), kSaveTexts.create);
  KORVEL_TRY(std::string written, dump_to(conn, dest, kSaveTexts));
  (void)written;
  return std::string(dest_path);
}

Result<std::string> get_backups_dir() {
  KORVEL_TRY(fs::path folder, util::ensure_data_folder());
  return (folder / "backups").string();
}

}  // namespace korvel::backup
