#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::backup {

// Backups are plain SQL dumps of the database named by the connection settings of the
// process environment, made by the dump tool with its own connection. A dump is written
// to a temporary file beside its target and renamed over it only when the tool succeeded
// and its output is complete, so a failed dump never replaces a good backup.

// A time-stamped dump "db-backup-%Y-%m-%d_%H%M%S.sql" in the data folder; answers its path.
Result<std::string> backup_database();

// The day's dump "db-backup-%Y-%m-%d.sql" in `custom_dir` (trimmed; created with its
// parents) or, when that is absent or blank, in the default backups folder; answers its path.
Result<std::string> create_daily_backup(const std::optional<std::string>& custom_dir);

// A dump into the file the user picked; answers the path unchanged. No folder is created.
Result<std::string> save_backup_to_path(std::string_view dest_path);

// The default daily backups folder: "backups" in the data folder. The data folder is
// created when missing; the backups folder itself is not.
Result<std::string> get_backups_dir();

// Replays a dump through the client, leaving out everything about the `users` table, so
// the users and passwords in force stay as they are. The dump is loaded beside the books
// and swapped in only when all of it ran: a restore that fails changes nothing, and a file
// that is not a whole dump is refused before anything is touched.
Result<std::string> restore_database(std::string_view backup_path);

// Backup file names from a local time.
enum class BackupStamp { DateTime, Date };
std::string backup_file_name(const std::tm& local, BackupStamp stamp);

}  // namespace korvel::backup
