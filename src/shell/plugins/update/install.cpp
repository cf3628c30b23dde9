/*
 * Swaps a program file for new bytes through a temporary file in the same folder, because a rename
 * is atomic only within one filesystem. A failure up to and including the rename removes the
 * temporary and leaves the target as it was.
 */
#include "shell/plugins/update/install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace korvel::shell::update {

namespace {

std::string reason() { return std::strerror(errno); }

}  // namespace

Result<void> replace_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
  const std::string temporary = target.string() + ".update-XXXXXX";
  std::string name = temporary;
  // mkstemp fills in the X's inside name, so the later steps must use name, not temporary.
  int fd = mkstemp(name.data());
  if (fd < 0) return fail("Failed to install the update: cannot create " + temporary + ": " + reason());

  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Taken before close and unlink, which may change errno.
      std::string why = reason();
      close(fd);
      unlink(name.c_str());
      return fail("Failed to install the update: cannot write " + name + ": " + why);
    }
    written += static_cast<std::size_t>(n);
  }
  // mkstemp creates the file with mode 0600, hence the fchmod. Syncing before the rename keeps a
  // crash from leaving the target's name on unwritten data.
  if (fchmod(fd, 0755) != 0 || fsync(fd) != 0) {
    std::string why = reason();
    close(fd);
    unlink(name.c_str());
    return fail("Failed to install the update: " + why);
  }
  close(fd);
  if (std::rename(name.c_str(), target.c_str()) != 0) {
    std::string why = reason();
    unlink(name.c_str());
    return fail("Failed to install the update: cannot replace " + target.string() + ": " + why);
  }
  return {};
}

}  // namespace korvel::shell::update
