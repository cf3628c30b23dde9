/*
 * Fetches a URL into memory with a blocking libcurl transfer. Both public functions go through
 * fetch, which keeps a Transfer on its stack and gives its address to libcurl as the user pointer.
 * on_data then grows the body chunk by chunk and, when events were passed, calls the caller's
 * callbacks from inside curl_easy_perform, on the same thread. A failed transfer returns only a
 * message; the partial body is dropped.
 */
#include "shell/plugins/update/http.h"

#include <curl/curl.h>

#include <memory>

namespace korvel::shell::update {

namespace {

struct Transfer {
  std::string body;
  const DownloadEvents* events = nullptr;
  CURL* handle = nullptr;
  bool started = false;
};

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (transfer->events != nullptr) {
    // The length is known only once the headers are in, so the first chunk announces it. libcurl
    // leaves -1 when the server gave none, which becomes nullopt.
    if (!transfer->started) {
      transfer->started = true;
      curl_off_t announced = -1;
      curl_easy_getinfo(transfer->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      if (transfer->events->started) {
        transfer->events->started(announced >= 0 ? std::optional<std::uint64_t>(announced) : std::nullopt);
      }
    }
    if (transfer->events->progress) transfer->events->progress(length);
  }
  transfer->body.append(data, length);
  // Returning any other count would make libcurl abort the transfer as a write error.
  return length;
}

Result<std::string> fetch(std::string_view url, bool allow_insecure, const DownloadEvents* events) {
  // Runs once for the process, as a static's initialisation is thread-safe; a failure is
  // remembered and fails later calls too.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return fail("The HTTP client failed to start");
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
  if (!handle) return fail("The HTTP client failed to start");

  Transfer transfer;
  transfer.events = events;
  transfer.handle = handle.get();
  // A string_view need not be null-terminated, but CURLOPT_URL takes a C string.
  const std::string address(url);
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle.get(), CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle.get(), CURLOPT_MAXREDIRS, 10L);
  const char* protocols = allow_insecure ? "http,https" : "https";
  curl_easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(handle.get(), CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  // An error answer ends the transfer before its page arrives, so no event reports it.
  curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(handle.get(), CURLOPT_CONNECTTIMEOUT, 30L);
  // Keeps libcurl from using signals for its timeouts, which do not suit a program with several
  // threads.
  curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle.get(), CURLOPT_USERAGENT, "korvel-updater");
  curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &transfer);

  CURLcode code = curl_easy_perform(handle.get());
  if (code != CURLE_OK) {
    // The buffer stays empty when libcurl has no detail to add, so the generic text for the code
    // stands in.
    return fail("Download of " + address + " failed: " + (error[0] != '\0' ? error : curl_easy_strerror(code)));
  }
  long status = 0;
  curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
  // CURLOPT_FAILONERROR acts only from 400 up, so an answer such as 304 is refused here.
  if (status < 200 || status >= 300) {
    return fail("Download of " + address + " failed: the server answered " + std::to_string(status));
  }
  return std::move(transfer.body);
}

}  // namespace

Result<std::string> http_get(std::string_view url, bool allow_insecure) { return fetch(url, allow_insecure, nullptr); }

Result<std::string> http_download(std::string_view url, bool allow_insecure, const DownloadEvents& events) {
  return fetch(url, allow_insecure, &events);
}

}  // namespace korvel::shell::update
