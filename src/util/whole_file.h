#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <expected>

#include "util/result.h"

namespace korvel::util {

// A temporary file beside its target (mode 0600), removed unless it was renamed over
// the target, so that the target is either the old file or the whole new one.
class TempFile {
 public:
  explicit TempFile(const std::filesystem::path& target);
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  int fd() const { return fd_; }
  // The errno of a failed creation, else 0.
  int error() const { return error_; }

  // Flushes the file to disk and renames it over `target`; the errno of a failure, else 0.
  int commit(const std::filesystem::path& target);
  // The same, but never over a file that exists: then EEXIST, and the target stays.
  int commit_new(const std::filesystem::path& target);

 private:
  std::string name_;
  int fd_ = -1;
  int error_ = 0;
  bool kept_ = false;

  int flush_and_close();
};

// The whole content of a regular file, or the errno of the failure (EISDIR for a folder).
std::expected<std::string, int> read_file(const std::filesystem::path& file);

// Replaces `target` with `text` as a whole: written beside it, flushed, renamed over it.
// The file is readable by its owner only. The failure is the system's text.
Result<void> replace_file(const std::filesystem::path& target, std::string_view text);

}  // namespace korvel::util
