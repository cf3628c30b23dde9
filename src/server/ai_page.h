#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::server {

// The AI chat page built into the program: it loads the AI service's SDK from `sdk_url`
// and posts the credentials the SDK leaves in local storage to the server at
// 127.0.0.1:`port`.
std::string embedded_ai_page(std::string_view sdk_url, std::uint16_t port);

// Where an "ai.html" may replace the built-in page, in order: the current folder, its
// parent, the resource folder, the program's folder and its "resources" folder. A place
// whose folder cannot be had is left out.
std::vector<std::filesystem::path> ai_page_candidates(const std::optional<std::filesystem::path>& resource_dir);

// The page to serve: the first candidate that exists, read as UTF-8 text, or else the
// built-in page; the page lines of the log say which.
std::string find_ai_page(const std::vector<std::filesystem::path>& candidates, std::string_view sdk_url,
                         std::uint16_t port);

}  // namespace korvel::server
