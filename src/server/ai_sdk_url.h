#pragma once

#include <string>
#include <string_view>

namespace korvel::server {

// The address of the AI service's browser SDK: KORVEL_AI_SDK_URL when it is set to an
// https address (or an http address on 127.0.0.1, where tests serve their own), else the
// configured one.
std::string resolve_ai_sdk_url(std::string_view configured);

}  // namespace korvel::server
