/*
 * Produces the HTML text of the chat page, either from a file on disk or from the two string
 * constants below. Candidate paths are gathered in order of preference, the first one that exists
 * decides the outcome, and the built-in page is the fallback. That page is put together as head,
 * SDK script tag and own script, in this order. No state is kept between calls, so a caller that
 * wants one fixed page must hold on to the returned string.
 */
#include "server/ai_page.h"

#include <sys/stat.h>

#include "server/server_log.h"
#include "util/text.h"
#include "util/whole_file.h"

namespace korvel::server {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPageName = "ai.html";

// Replaces the five characters that could end a quoted attribute or begin markup; other bytes,
// UTF-8 sequences included, pass through unchanged. In `x?a=1&b=2` just the ampersand is
// rewritten.
std::string html_attribute(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Leaves the body element open; the end of kPageScript closes it. The ids app-id, app-token and
// status-text are looked up by that script, so they must be renamed in both places together.
constexpr std::string_view kPageHead = R"(<!DOCTYPE html>
<html>
<head>
  <meta charset="UTF-8">
  <title>AI Chat</title>
</head>
<body>
  <h1>APP ID: <span id="app-id"></span></h1>
  <h1>APP TOKEN: <span id="app-token"></span></h1>
  <div id="status" style="margin-top: 20px; padding: 10px; background: #f0f0f0; border-radius: 5px;">
    <p>Status: <span id="status-text">Checking for credentials...</span></p>
  </div>
)";

// The page's own script; STORE_URL is put in when the page is made.
constexpr std::string_view kPageScript = R"(  <script>
    const statusText = document.getElementById('status-text');
    const statusLine = statusText.parentElement;

    function showOutcome(text, stored) {
      statusText.textContent = text;
      statusLine.style.background = stored ? '#d4edda' : '#f8d7da';
      statusLine.style.color = stored ? '#155724' : '#721c24';
    }

    function readCredentials() {
      return {
        appId: localStorage.getItem('puter.app.id'),
        token: localStorage.getItem('puter.auth.token'),
      };
    }

    function checkAndSendCredentials() {
      const { appId, token } = readCredentials();
      document.getElementById('app-id').textContent = appId ? appId : 'Not found';
      document.getElementById('app-token').textContent = token ? '********' : 'Not found';
      if (!appId || !token) {
        statusText.textContent = 'Waiting for Puter credentials...';
        return;
      }
      statusText.textContent = 'Credentials found! Sending to app...';
      fetch(STORE_URL, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ app_id: appId, auth_token: token }),
      })
        .then((response) => response.json())
        .then((answer) => {
          if (answer.success === true) showOutcome('Credentials stored successfully!', true);
          else showOutcome('Error: ' + (answer.error || 'Unknown error'), false);
        })
        .catch((error) => showOutcome('Error sending credentials: ' + error.message, false));
    }

    checkAndSendCredentials();

    const checkInterval = setInterval(() => {
      const { appId, token } = readCredentials();
      if (appId && token && statusText.textContent.includes('Waiting')) checkAndSendCredentials();
    }, 2000);

    setTimeout(() => {
      clearInterval(checkInterval);
      if (statusText.textContent.includes('Waiting')) {
        statusText.textContent = 'No credentials found after 5 minutes. Please authenticate with Puter.';
      }
    }, 300000);

    try {
      if (window.puter && puter.ai && typeof puter.ai.chat === 'function') {
        Promise.resolve(puter.ai.chat('What is life?', { model: 'gpt-5-nano' }))
          .then((answer) => puter.print(answer))
          .catch(() => {});
      }
    } catch (error) {
      // the greeting is only a greeting
    }
  </script>
</body>
</html>
)";

}  // namespace

// The SDK's tag goes in before the page's own script because plain script tags run in document
// order: the script tests window.puter as it runs.
std::string embedded_ai_page(std::string_view sdk_url, std::uint16_t port) {
  std::string page(kPageHead);
  page += "  <script src=\"" + html_attribute(sdk_url) + "\"></script>\n";
  std::string script(kPageScript);
  const std::string store_url = "'http://127.0.0.1:" + std::to_string(port) + "/api/store-credentials'";
  // Replaces the first occurrence alone, so the script may name STORE_URL just once. Without the
  // name, find gives npos and replace throws std::out_of_range.
  script.replace(script.find("STORE_URL"), std::string_view("STORE_URL").size(), store_url);
  page += script;
  return page;
}

std::vector<fs::path> ai_page_candidates(const std::optional<fs::path>& resource_dir) {
  std::vector<fs::path> candidates;
  std::error_code error;
  // The overload with an error code is used so that a deleted or unreachable working directory
  // drops two candidates instead of throwing.
  if (const fs::path current = fs::current_path(error); !error) {
    candidates.push_back(current / kPageName);
    if (current.has_parent_path()) candidates.push_back(current.parent_path() / kPageName);
  }
  if (resource_dir) candidates.push_back(*resource_dir / kPageName);
  // On Linux this link names the running executable, which finds the program's folder whatever
  // directory it was started from.
  if (const fs::path program = fs::read_symlink("/proc/self/exe", error); !error) {
    candidates.push_back(program.parent_path() / kPageName);
    candidates.push_back(program.parent_path() / "resources" / kPageName);
  }
  return candidates;
}

std::string find_ai_page(const std::vector<fs::path>& candidates, std::string_view sdk_url, std::uint16_t port) {
  for (const fs::path& candidate : candidates) {
    struct stat attributes {};
    // Every failure of stat counts as absence, a folder that may not be searched included. Links
    // are followed, so a dangling one is passed over too.
    if (::stat(candidate.c_str(), &attributes) != 0) continue;
    // Only the first page that exists counts, readable or not.
    if (auto text = util::read_file(candidate); text && is_valid_utf8(*text)) {
      log_out("📄 Serving ai.html from file: " + candidate.string());
      return std::move(*text);
    }
    // A file that exists but cannot be used ends the search: a damaged page in the current folder
    // leads to the built-in page even when the resource folder holds a good one.
    break;
  }
  log_out("📄 Using embedded ai.html content");
  log_out("📄 Serving embedded ai.html content");
  return embedded_ai_page(sdk_url, port);
}

}  // namespace korvel::server
