#pragma once

#include <cstdint>

namespace korvel::test {

// A port on 127.0.0.1 that nobody listened on a moment ago.
std::uint16_t free_port();

// Whether 127.0.0.1:`port` accepts a connection within five seconds.
bool wait_until_accepting(std::uint16_t port);

}  // namespace korvel::test
