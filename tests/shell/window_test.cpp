// The real window under a virtual display: it opens with the embedded page, the
// page's script reaches the bridge, and a screenshot of the window is saved.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <string>

#include "json/writer.h"
#include "shell/shell.h"
#include "shell/support/fixture.h"

namespace korvel::shell {
namespace {

// The page's title drives the run: once the script has put the replies to its calls there,
// on_title asks for a snapshot, and on_snapshot saves it and destroys the window, which lets
// shell.run return. Watch carries what the callbacks saw to the assertions after the run, so it
// has to outlive the window. A small handler with fixed answers takes the place of the program's
// commands.
std::string screenshot_path = "shell_window.png";

struct Watch {
  std::string title;
  bool saved = false;
  int width = 0;
  int height = 0;
};

void on_snapshot(GObject* view, GAsyncResult* result, gpointer raw) {
  auto* watch = static_cast<Watch*>(raw);
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (surface != nullptr) {
    watch->width = cairo_image_surface_get_width(surface);
    watch->height = cairo_image_surface_get_height(surface);
    watch->saved = cairo_surface_write_to_png(surface, screenshot_path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
  }
  g_clear_error(&error);
  // Reached when the snapshot failed too: saved stays false and the sizes 0, so the test fails on
  // its assertions instead of waiting on an open window.
  gtk_widget_destroy(gtk_widget_get_toplevel(GTK_WIDGET(view)));
}

// The fixture's script writes its results into the title when it is done.
void on_title(WebKitWebView* view, GParamSpec*, gpointer raw) {
  auto* watch = static_cast<Watch*>(raw);
  const char* title = webkit_web_view_get_title(view);
  // A stored title also marks the snapshot as requested, so later title changes do not start a
  // second one.
  if (title == nullptr || std::string(title) == "fixture" || !watch->title.empty()) return;
  watch->title = title;
  webkit_web_view_get_snapshot(view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, on_snapshot,
                               watch);
}

TEST(ShellWindow, OpensThePageAndAnswersItsCalls) {
  AppContext context = build_app_context(fixture_assets());
  Watch watch;
  bool set_up = false;
  Shell shell;
  shell.setup([&] { set_up = true; })
      .invoke_handler([&](std::string_view name, const nlohmann::json& args) -> Result<std::string> {
        // set_up is written by the set-up step, so a call handled too early shows up here and not
        // just in the final check.
        EXPECT_TRUE(set_up) << "a call was answered before the set-up step ran";
        if (name == "echo") return json::to_text(args);
        if (name == "fails") return fail("Failed to fetch sale: no such sale");
        return fail("Command " + std::string(name) + " not found");
      });
  ShellOptions options;
  options.window_created = [&](WebKitWebView* view) {
    g_signal_connect(view, "notify::title", G_CALLBACK(on_title), &watch);
    GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window)), "Korvel");
  };
  auto ran = shell.run(context, options);
  ASSERT_TRUE(ran) << ran.error();

  EXPECT_TRUE(set_up);
  // The handler can produce only the first three replies; the version and the ACL refusal
  // therefore come from the shell itself.
  EXPECT_EQ(watch.title, R"([{"ok":{"text":"سلام"}},{"err":"Failed to fetch sale: no such sale","kind":"string"},)"
                         R"({"err":"Command no_such_command not found","kind":"string"},{"ok":"20.0.2"},)"
                         R"({"err":"Command plugin:window|set_title not allowed by ACL","kind":"string"}])");
  EXPECT_TRUE(watch.saved) << screenshot_path;
  // Full screen on the 1280x800 display, though the configured size is 800 by 600.
  EXPECT_EQ(watch.width, 1280);
  EXPECT_EQ(watch.height, 800);
}

}  // namespace
}  // namespace korvel::shell

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // 13 is the length of "--screenshot=", so "--screenshot=a.png" leaves "a.png". Without the
    // option the picture goes to the working directory.
    if (arg.starts_with("--screenshot=")) korvel::shell::screenshot_path = arg.substr(13);
  }
  return RUN_ALL_TESTS();
}
