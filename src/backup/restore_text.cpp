/*
 * Reads a dump file in blocks, cuts it into lines and gathers those the restore filter keeps. Each
 * line is checked for UTF-8 and compared with the dump tool's closing line before the filter sees
 * it. The text is returned only after the whole file has been read and its last non-blank line was
 * the closing one, so a caller never gets part of a dump.
 */
#include "backup/restore_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

#include "backup/restore_filter.h"
#include "backup/tools.h"
#include "util/text.h"

namespace korvel::backup {

// A CR before a line feed goes with it; a last line without a line feed counts.
Result<std::string> read_restore_text(std::string_view path_text) {
  KORVEL_TRY_PREFIX(const std::filesystem::path path, path_from_text(path_text), "Failed to open backup file: ");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("Failed to open backup file: " + system_error_text(errno));

  RestoreFilter filter;
  std::string text;
  std::string pending;
  // A file cut short (a full disk, an interrupted copy) ends before the closing line.
  bool complete = false;
  // Each non-blank line sets `complete` anew, so a closing line followed by more statements does
  // not count. The filter carries state from line to line and must see them in file order.
  auto take_line = [&](std::string_view line) -> Result<void> {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!is_valid_utf8(line)) return fail("Failed to read backup file: stream did not contain valid UTF-8");
    if (const std::string_view trimmed = trim_blanks(line); !trimmed.empty())
      complete = trimmed.starts_with(kDumpCompletedLine);
    if (filter.keep(line)) {
      text += line;
      text += '\n';
    }
    return {};
  };

  std::array<char, 8192> buffer{};
  Result<void> status;
  while (status) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      status = fail("Failed to read backup file: " + system_error_text(errno));
      break;
    }
    if (got == 0) {
      // What is left at the end of the file is a last line without a line feed.
      if (!pending.empty()) status = take_line(pending);
      break;
    }
    // A read can end inside a line or a multi-byte character, so the unfinished rest waits here
    // and validity is judged on whole lines only.
    pending.append(buffer.data(), static_cast<std::size_t>(got));
    std::size_t start = 0;
    // With "ab\ncd\nef" pending, the loop takes "ab" and "cd" and leaves start at 6; the erase
    // then keeps "ef" for the next read.
    for (std::size_t end; status && (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
      status = take_line(std::string_view(pending).substr(start, end - start));
    pending.erase(0, start);
  }
  ::close(fd);
  if (!status) return fail(std::move(status.error()));
  if (!complete) return fail("Failed to read backup file: the dump is incomplete");
  return text;
}

}  // namespace korvel::backup
