/*
 * Produces what an update test needs: minisign keys and signatures, zip archives written field by
 * field, and an HTTP server to offer them. Keys and archives come out as strings, which a test
 * passes to the server under a path. The server answers from a background thread, so the table of
 * bodies is shared between it and the test under one mutex. Its constructor returns once the
 * server is running, and URLs can be fetched from then on.
 */
#include "shell/support/update_feed.h"

#include <sodium.h>
#include <zlib.h>

#include <stdexcept>

namespace korvel::shell::testing {

namespace {

std::string base64(const std::string& bytes) {
  // The length reported by libsodium includes a closing NUL: 3 bytes give 5, of which 4 are text.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// Takes the size explicitly because keys and signatures are binary and may contain zero bytes.
std::string raw(const unsigned char* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

std::string signature_over(const std::string& message, const unsigned char* sk) {
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(), sk);
  return raw(sig, sizeof sig);
}

void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
// Low half first, and low byte first within it, as zip requires: 0x04034b50 is written as 50 4b 03
// 04, which begins with "PK".
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

std::string deflate_raw(const std::string& plain) {
  z_stream stream{};
  // Negative window bits give a bare deflate stream without zlib's header and checksum, the form
  // zip entries hold.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // The bound is an upper limit for this stream's settings, so a single deflate call with Z_FINISH
  // has room to complete. It must be asked after the stream is set up.
  std::string out(deflateBound(&stream, plain.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

TestKey::TestKey() {
  // A repeated start returns 1, so making several keys is fine. Only a negative result is a
  // failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
  crypto_sign_keypair(pk, sk);
  randombytes_buf(key_id, sizeof key_id);
}

std::string TestKey::public_key() const {
  // The inner line packs 2 + 8 + 32 = 42 bytes: the algorithm mark, the key id and the key. The
  // whole file is then base64-encoded once more.
  std::string key = "Ed" + raw(key_id, sizeof key_id) + raw(pk, sizeof pk);
  return base64("untrusted comment: minisign public key of a test\n" + base64(key) + "\n");
}

std::string TestKey::sign(const std::string& data, bool legacy, const std::string& trusted_comment) const {
  std::string signed_data = data;
  // The newer form signs a 64-byte BLAKE2b digest and is marked "ED". The legacy form signs the
  // data itself and is marked "Ed", so mark and signed bytes must change together.
  if (!legacy) {
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr,
                       0);
    signed_data = raw(digest, sizeof digest);
  }
  const std::string sig = signature_over(signed_data, sk);
  // Covers the first signature followed by the trusted comment, so an edited comment is detected
  // although the data signature still holds.
  const std::string global = signature_over(sig + trusted_comment, sk);
  const std::string line = std::string(legacy ? "Ed" : "ED") + raw(key_id, sizeof key_id) + sig;
  return base64("untrusted comment: signature from a test key\n" + base64(line) +
                "\ntrusted comment: " + trusted_comment + "\n" + base64(global) + "\n");
}

// Local headers and contents go straight to the output while directory entries collect in a second
// string, because the directory has to follow all files. Names are written as given, without a
// check for duplicates.
std::string make_zip(const std::vector<std::pair<std::string, std::string>>& files, bool deflate) {
  std::string out;
  std::string directory;
  for (const auto& [name, plain] : files) {
    const std::string packed = deflate ? deflate_raw(plain) : plain;
    // The checksum is taken over the unpacked bytes, also for a deflated entry.
    const std::uint32_t crc = crc32(0L, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size()));
    // Read before the header is appended, so it points to the start of this entry. The directory
    // entry repeats it.
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t method = deflate ? 8 : 0;
    // The fields a file's local header and its directory entry share, from "version needed" on.
    auto common = [&](std::string& to) {
      put16(to, 20);
      put16(to, 0);
      put16(to, method);
      // Modification time and date, two 16-bit fields left at zero.
      put32(to, 0);
      put32(to, crc);
      put32(to, static_cast<std::uint32_t>(packed.size()));
      put32(to, static_cast<std::uint32_t>(plain.size()));
      put16(to, static_cast<std::uint32_t>(name.size()));
      put16(to, 0);
    };
    put32(out, 0x04034b50);
    common(out);
    out += name;
    out += packed;

    put32(directory, 0x02014b50);
    put16(directory, 20);  // made by
    common(directory);
    put16(directory, 0);  // comment length
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, offset);
    directory += name;
  }
  // Must be read before the directory is appended, since the end record states where the directory
  // begins.
  const std::uint32_t start = static_cast<std::uint32_t>(out.size());
  out += directory;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  // The entry count is written twice, for this disk and for the whole archive, which are the same
  // in a one-part archive.
  put16(out, static_cast<std::uint32_t>(files.size()));
  put16(out, static_cast<std::uint32_t>(files.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, start);
  put16(out, 0);
  return out;
}

FeedServer::FeedServer() {
  server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto it = bodies_.find(request.path);
    if (it == bodies_.end()) {
      response.status = 404;
      return;
    }
    if (!it->second.truncated) {
      response.set_content(it->second.bytes, "application/octet-stream");
      response.status = it->second.status;
      return;
    }
    // Announces the whole body, sends half of it, then drops the connection.
    std::string body = it->second.bytes;
    // The provider is called again with the offset reached. For 1000 bytes it sends 500 at offset
    // 0 and gives up at offset 500. It holds its own copy of the body, since it runs after this
    // handler has returned.
    response.set_content_provider(body.size(), "application/octet-stream",
                                  [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset > 0) return false;
                                    sink.write(body.data(), body.size() / 2);
                                    return true;
                                  });
  });
  // Binding happens before the thread starts, so the port is known to url() and the system picks a
  // free one.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() before the loop runs would be lost and leave join() waiting forever.
  while (!server_.is_running()) std::this_thread::yield();
}

FeedServer::~FeedServer() {
  // Makes the listening call return. Without it join would wait forever, and a thread still
  // joinable at destruction would end the program.
  server_.stop();
  thread_.join();
}

void FeedServer::serve(const std::string& path, std::string body) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Replaces the whole entry, so an earlier truncation or error status for the path is forgotten.
  bodies_[path] = Body{std::move(body), false};
}

void FeedServer::serve_truncated(const std::string& path, std::string body) {
  std::lock_guard<std::mutex> hold(mutex_);
  bodies_[path] = Body{std::move(body), true};
}

void FeedServer::serve_error(const std::string& path, int status, std::string body) {
  std::lock_guard<std::mutex> hold(mutex_);
  bodies_[path] = Body{std::move(body), false, status};
}

std::string FeedServer::url(const std::string& path) const {
  // The path is appended as it is and has to begin with a slash.
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace korvel::shell::testing
