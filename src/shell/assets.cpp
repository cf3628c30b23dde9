/*
 * Looks up embedded files by binary search and decompresses them on request. The table holds only
 * a view of the entries, which must outlive it and stay sorted by key, or lookups would miss
 * files.
 */
#include "shell/assets.h"

#include <brotli/decode.h>

#include <algorithm>

namespace korvel::shell {

const AssetEntry* AssetTable::find(std::string_view key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const AssetEntry& entry, std::string_view k) { return entry.key < k; });
  // lower_bound gives the first key not less than the wanted one, which may be a different key.
  if (it == entries_.end() || it->key != key) return nullptr;
  return &*it;
}

Result<std::string> AssetTable::read(std::string_view key) const {
  const AssetEntry* entry = find(key);
  if (entry == nullptr) return fail("Asset not found: " + std::string(key));
  std::string plain(entry->plain_size, '\0');
  std::size_t size = plain.size();
  // `size` carries the buffer's capacity in and the decoded length out.
  auto status =
      BrotliDecoderDecompress(entry->stored_size, entry->stored, &size, reinterpret_cast<std::uint8_t*>(plain.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || size != entry->plain_size) {
    return fail("Failed to decompress asset " + std::string(key));
  }
  return plain;
}

}  // namespace korvel::shell
