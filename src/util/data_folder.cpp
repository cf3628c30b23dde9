/*
 * Works out where the program's own folder lies and writes owner-only files and folders. The path
 * is computed afresh from the environment on each call and nothing is created by that;
 * ensure_data_folder() is the step that makes the folder. write_private_file() does not create
 * parents, so the folder has to exist first.
 */
#include "util/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "util/environment.h"

namespace korvel::util {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFolderName = "tessaro-app";
}

fs::path data_folder_path() {
  // Only an absolute $XDG_DATA_HOME counts; a relative one is to be ignored.
  if (auto xdg = env_text("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
    return fs::path(*xdg) / kFolderName;
  }
  // A HOME of "/h" gives "/h/.local/share/tessaro-app"; an empty HOME counts as unset.
  if (auto home = env_text("HOME"); home && !home->empty()) return fs::path(*home) / ".local" / "share" / kFolderName;
  return fs::path(".") / kFolderName;
}

Result<fs::path> ensure_data_folder() {
  fs::path folder = data_folder_path();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail("Failed to create data directory: " + error.message());
  return folder;
}

fs::path data_folder_env_path() { return data_folder_path() / ".env"; }

Result<void> write_private_file(const fs::path& file, std::string_view text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(std::strerror(errno));
  const auto failed = [fd] {
    // close() may change errno, so the cause is kept first.
    const int saved = errno;
    ::close(fd);
    return fail(std::strerror(saved));
  };
  // O_CREAT leaves an existing file's mode as it was.
  if (::fchmod(fd, 0600) != 0) return failed();
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed();
    written += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close, so its result counts too.
  if (::close(fd) != 0) return fail(std::strerror(errno));
  return {};
}

Result<void> create_private_folders(const fs::path& folder) {
  fs::path made;
  for (const fs::path& part : folder) {
    // "/a/b" tries "/", "/a" and "/a/b" in turn. EEXIST also comes back for a plain file, which is
    // why the end result is checked below.
    made /= part;
    if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return fail(std::strerror(errno));
  }
  std::error_code error;
  if (!fs::is_directory(folder, error)) return fail(std::strerror(ENOTDIR));
  return {};
}

}  // namespace korvel::util
