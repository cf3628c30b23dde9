#pragma once

#include "shell/assets.h"

namespace korvel::shell {

// tests/shell/fixture/, embedded the way the program embeds the interface.
const AssetTable& fixture_assets();

}  // namespace korvel::shell
