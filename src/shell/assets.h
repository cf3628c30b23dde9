#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::shell {

// One embedded file: its URL path and its brotli-compressed bytes.
struct AssetEntry {
  std::string_view key;
  const unsigned char* stored;
  std::size_t stored_size;
  std::size_t plain_size;
};

// The interface's files, fixed at build time (tools/embed_assets.cpp writes the
// entries sorted by key). Read-only: any number of requests may read at once.
class AssetTable {
 public:
  explicit AssetTable(std::span<const AssetEntry> sorted_entries) : entries_(sorted_entries) {}

  // The entry whose key is exactly `key`, or null. Allocates nothing.
  const AssetEntry* find(std::string_view key) const;
  // The plain bytes of `key`, decompressed into a new buffer on every call.
  Result<std::string> read(std::string_view key) const;

  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
};

// The built interface (ui/dist), defined by the generated source linked into the program.
const AssetTable& embedded_assets();

}  // namespace korvel::shell
