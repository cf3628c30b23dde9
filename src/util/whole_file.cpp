/*
 * Reads whole files, and replaces them by way of a temporary file beside the target.
 * replace_file() writes all the text to a TempFile and then commits it, so a reader opening the
 * target name finds the old content or the new, not a half-written mix. A TempFile that was never
 * committed removes its file on destruction.
 */
#include "util/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvel::util {

namespace fs = std::filesystem;

TempFile::TempFile(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // "/a/b.txt" gives the pattern "/a/.b.txt.XXXXXX", whose X's mkostemp fills in place. The shared
  // folder keeps both names on one file system, as rename() and link() need.
  name_ = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
  if (fd_ < 0) error_ = errno;
}

TempFile::~TempFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!kept_ && error_ == 0) ::unlink(name_.c_str());
}

int TempFile::flush_and_close() {
  // Flushing comes before the rename or link, so the target name is not given to data that has yet
  // to reach the disk.
  if (::fsync(fd_) != 0) return errno;
  const int closed = ::close(fd_);
  fd_ = -1;
  return closed != 0 ? errno : 0;
}

int TempFile::commit(const fs::path& target) {
  if (const int error = flush_and_close(); error != 0) return error;
  if (::rename(name_.c_str(), target.c_str()) != 0) return errno;
  kept_ = true;
  return 0;
}

int TempFile::commit_new(const fs::path& target) {
  if (const int error = flush_and_close(); error != 0) return error;
  // link() refuses an existing name, so a file made meanwhile by someone else wins.
  if (::link(name_.c_str(), target.c_str()) != 0) return errno;
  // kept_ stays false, so the destructor removes the temporary name while the target name keeps
  // the data.
  return 0;
}

std::expected<std::string, int> read_file(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(errno);
  std::string text;
  char chunk[16384];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return std::unexpected(error);
    }
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

Result<void> replace_file(const fs::path& target, std::string_view text) {
  TempFile temp(target);
  if (temp.fd() < 0) return fail(std::strerror(temp.error()));
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(temp.fd(), text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    written += static_cast<std::size_t>(n);
  }
  if (const int error = temp.commit(target); error != 0) return fail(std::strerror(error));
  return {};
}

}  // namespace korvel::util
