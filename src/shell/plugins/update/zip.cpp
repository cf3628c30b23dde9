/*
 * Pulls one file out of a ZIP archive held in memory. extract_from_zip finds the end record at the
 * back, follows it to the central directory, walks the entries to the first whose base name
 * matches, and then goes to that entry's local header and data. Offsets and sizes come from the
 * archive itself, so each is checked against its length before the bytes there are read.
 */
#include "shell/plugins/update/zip.h"

#include <zlib.h>

#include <cstdint>

namespace korvel::shell::update {

namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEntrySize = 46;
constexpr std::size_t kLocalSize = 30;

// ZIP numbers are little-endian: the bytes 50 4b 05 06 read as 0x06054b50. Neither reader checks
// bounds, so callers must do so first.
std::uint32_t read16(std::string_view data, std::size_t at) {
  return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8;
}
std::uint32_t read32(std::string_view data, std::size_t at) { return read16(data, at) | read16(data, at + 2) << 16; }

// Unpacks in a single inflate call, as the output buffer already has the size the directory
// states. Data that yields more or fewer bytes than plain_size fails.
Result<std::string> inflate_raw(std::string_view packed, std::size_t plain_size) {
  std::string out(plain_size, '\0');
  z_stream stream{};
  // A negative window size means raw deflate without a zlib header, which is how ZIP stores it.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return fail("The update archive cannot be unpacked");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int status = inflate(&stream, Z_FINISH);
  const bool complete = status == Z_STREAM_END && stream.total_out == plain_size;
  inflateEnd(&stream);
  if (!complete) return fail("The update archive is damaged: its program does not unpack");
  return out;
}

}  // namespace

Result<std::string> extract_from_zip(std::string_view archive, std::string_view name) {
  if (archive.size() < kEndSize) return fail("The update archive is damaged: too short");
  std::size_t end = std::string_view::npos;
  // Searches backwards because a comment of up to 65535 bytes may follow the end record. The test
  // comes before the decrement, so for 100 bytes at starts at 79 but the first look is at 78, the
  // last place where 22 bytes fit.
  for (std::size_t at = archive.size() - kEndSize + 1; at-- > 0 && archive.size() - at <= kEndSize + 0xffff;) {
    if (read32(archive, at) == kEndOfDirectory) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos) return fail("The update archive is damaged: no central directory");
  const std::size_t count = read16(archive, end + 10);
  std::size_t at = read32(archive, end + 16);

  for (std::size_t i = 0; i < count; ++i) {
    if (at + kEntrySize > archive.size() || read32(archive, at) != kDirectoryEntry) {
      return fail("The update archive is damaged: bad directory entry");
    }
    const std::uint32_t method = read16(archive, at + 10);
    const std::uint32_t crc = read32(archive, at + 16);
    const std::size_t packed_size = read32(archive, at + 20);
    const std::size_t plain_size = read32(archive, at + 24);
    const std::size_t name_size = read16(archive, at + 28);
    const std::size_t extra_size = read16(archive, at + 30);
    const std::size_t comment_size = read16(archive, at + 32);
    const std::size_t local = read32(archive, at + 42);
    if (at + kEntrySize + name_size > archive.size()) return fail("The update archive is damaged: bad entry name");
    std::string_view entry_name = archive.substr(at + kEntrySize, name_size);
    // Moves on to the next entry before the name test, so that continue works. The extra and
    // comment lengths are not checked here; the test at the top of the loop catches an overrun.
    at += kEntrySize + name_size + extra_size + comment_size;

    auto slash = entry_name.rfind('/');
    // Only the part after the last slash counts, so "bin/app" matches "app". A folder entry ends
    // in a slash and has an empty base name.
    std::string_view base = slash == std::string_view::npos ? entry_name : entry_name.substr(slash + 1);
    if (base != name) continue;

    if (local + kLocalSize > archive.size() || read32(archive, local) != kLocalHeader) {
      return fail("The update archive is damaged: bad file header");
    }
    // The local header has its own name and extra lengths, which may differ from the directory's,
    // so the data's start is worked out from these.
    const std::size_t data = local + kLocalSize + read16(archive, local + 26) + read16(archive, local + 28);
    // The first test keeps the subtraction in the second from wrapping around.
    if (data > archive.size() || archive.size() - data < packed_size) {
      return fail("The update archive is damaged: truncated file data");
    }
    std::string_view packed = archive.substr(data, packed_size);
    std::string plain;
    if (method == 0) {
      if (packed_size != plain_size) return fail("The update archive is damaged: bad stored size");
      plain = std::string(packed);
    } else if (method == Z_DEFLATED) {
      KORVEL_TRY(plain, inflate_raw(packed, plain_size));
    } else {
      return fail("The update archive uses an unsupported compression method");
    }
    // The CRC is taken over the unpacked bytes, so it covers stored and deflated files alike.
    if (crc32(0L, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size())) != crc) {
      return fail("The update archive is damaged: checksum mismatch");
    }
    return plain;
  }
  return fail("The update archive holds no file named " + std::string(name));
}

}  // namespace korvel::shell::update
