/*
 * Reads a file back byte for byte in binary mode, or its permission, setuid, setgid and sticky
 * bits through stat, which follows symbolic links.
 */
#include "support/file_checks.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace korvel::test {

std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

unsigned file_mode(const std::filesystem::path& path) {
  struct stat attributes {};
  if (::stat(path.c_str(), &attributes) != 0) return 0;
  return attributes.st_mode & 07777;
}

}  // namespace korvel::test
