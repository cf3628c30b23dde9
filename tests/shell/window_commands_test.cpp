// The real window with the program's commands on a private database: while a long
// command runs the main loop keeps running, calls are answered as before and in the
// order they were sent, and closing the window waits for the running command.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <string>
#include <vector>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "shell/shell.h"
#include "shell/support/fixture.h"
#include "support/test_db.h"
#include "util/environment.h"

namespace korvel::shell {
namespace {

// The page's calls, sent at once without waiting for each other: a long query, a short
// one behind it, a plugin command and one more of the app's.
constexpr const char* kCalls = R"(
  const post = (cmd, args) => window.webkit.messageHandlers.invoke.postMessage({ cmd, args }).then(JSON.parse);
  const order = [];
  const call = (label, cmd, args) => post(cmd, args).then((reply) => { order.push(label); return reply; });
  Promise.all([
    call('sleep', 'db_query', { sql: 'SELECT SLEEP(1) AS slept', params: [] }),
    call('two', 'db_query', { sql: 'SELECT 2 AS two', params: [] }),
    call('version', 'plugin:app|version', {}),
    call('open', 'db_is_open', {}),
  ]).then((replies) => { document.title = JSON.stringify({ order, replies }); });
)";

// Sent last: the window closes while it runs.
constexpr const char* kClosingCall = R"(
  window.webkit.messageHandlers.invoke.postMessage({ cmd: 'db_query',
    args: { sql: 'SELECT SLEEP(0.5) AS closing', params: [] } });
)";

struct Watch {
  commands::AppState state;
  WebKitWebView* view = nullptr;
  // Written on the command thread.
  std::vector<std::string> ran;
  std::atomic<bool> sleeping{false};
  std::atomic<bool> closing_started{false};
  std::atomic<bool> closing_done{false};
  // Written on the main thread.
  int ticks_while_sleeping = 0;
  bool calls_sent = false;
  bool window_closed = false;
  bool gave_up = false;
  std::string answers;
};

void close_window(Watch& watch) {
  if (watch.window_closed) return;
  watch.window_closed = true;
  gtk_widget_destroy(gtk_widget_get_toplevel(GTK_WIDGET(watch.view)));
}

void run_script(WebKitWebView* view, const char* script) {
  webkit_web_view_evaluate_javascript(view, script, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The probe: a timer of the main loop, which counts only while it is free to run.
gboolean on_tick(gpointer raw) {
  auto* watch = static_cast<Watch*>(raw);
  if (watch->sleeping) ++watch->ticks_while_sleeping;
  if (watch->closing_started) close_window(*watch);
  return G_SOURCE_CONTINUE;
}

gboolean give_up(gpointer raw) {
  auto* watch = static_cast<Watch*>(raw);
  ADD_FAILURE() << "the page did not finish its calls";
  watch->gave_up = true;
  close_window(*watch);
  return G_SOURCE_REMOVE;
}

// The fixture page writes its own calls' results into the title first; ours come next.
void on_title(WebKitWebView* view, GParamSpec*, gpointer raw) {
  auto* watch = static_cast<Watch*>(raw);
  const char* title = webkit_web_view_get_title(view);
  if (title == nullptr || std::string(title) == "fixture") return;
  if (!watch->calls_sent) {
    watch->calls_sent = true;
    run_script(view, kCalls);
    return;
  }
  if (!watch->answers.empty() || !std::string(title).starts_with("{\"order\"")) return;
  watch->answers = title;
  run_script(view, kClosingCall);
}

std::string sql_of(const nlohmann::json& args) {
  if (!args.is_object() || !args.contains("sql") || !args["sql"].is_string()) return {};
  return args["sql"].get<std::string>();
}

TEST(ShellWindowCommands, ALongCommandLeavesTheWindowAnswering) {
  AppContext context = build_app_context(fixture_assets());
  Watch watch;
  Shell shell;
  shell
      .setup([&] {
        // The set-up runs on the command thread, beside the window's: the environment is
        // the main loop's to write.
        change_environment([] { test::use_fresh_database_env(); });
        auto opened = commands::dispatch_command(watch.state, "db_open", R"({"dbName":"ignored"})");
        EXPECT_TRUE(opened) << opened.error();
        watch.state.session.sign_in({1, "tester"});
      })
      .invoke_handler([&](std::string_view name, const nlohmann::json& args) {
        const std::string sql = sql_of(args);
        watch.ran.push_back(std::string(name) + (sql.empty() ? "" : ": " + sql));
        const bool closing = sql.find("closing") != std::string::npos;
        if (closing) watch.closing_started = true;
        watch.sleeping = sql.find("SLEEP(1)") != std::string::npos;
        auto answer = commands::dispatch_parsed(watch.state, name, args);
        watch.sleeping = false;
        if (closing) watch.closing_done = true;
        return answer;
      });
  ShellOptions options;
  options.window_created = [&](WebKitWebView* view) {
    watch.view = view;
    g_signal_connect(view, "notify::title", G_CALLBACK(on_title), &watch);
  };
  const guint tick = g_timeout_add(10, on_tick, &watch);
  const guint stop = g_timeout_add_seconds(60, give_up, &watch);
  auto ran = shell.run(context, options);
  g_source_remove(tick);
  if (!watch.gave_up) g_source_remove(stop);
  ASSERT_TRUE(ran) << ran.error();

  // Answers as the page always had them, in the order the commands were sent; the
  // plugin's answer did not wait for the long query.
  EXPECT_EQ(watch.answers,
            R"({"order":["version","sleep","two","open"],"replies":[{"ok":{"columns":["slept"],"rows":[[0]]}},)"
            R"({"ok":{"columns":["two"],"rows":[[2]]}},{"ok":"20.0.2"},{"ok":true}]})");
  // A 10 ms timer over a one-second query: about a hundred ticks when the loop is free,
  // none when the query holds it.
  EXPECT_GE(watch.ticks_while_sleeping, 20);
  // The window closed while the last query ran; the run ended only after it.
  EXPECT_TRUE(watch.closing_done);
  const std::vector<std::string> tail = {"db_query: SELECT SLEEP(1) AS slept", "db_query: SELECT 2 AS two",
                                         "db_is_open", "db_query: SELECT SLEEP(0.5) AS closing"};
  ASSERT_GE(watch.ran.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(watch.ran.end() - static_cast<std::ptrdiff_t>(tail.size()), watch.ran.end()),
            tail);
}

}  // namespace
}  // namespace korvel::shell
