#pragma once

#include <filesystem>
#include <string>

namespace korvel::test {

// What a test looks at in a file a command wrote: its whole text, and its permission
// bits (0 when it cannot be read).
std::string file_text(const std::filesystem::path& file);
unsigned file_mode(const std::filesystem::path& path);

}  // namespace korvel::test
