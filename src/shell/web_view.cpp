/*
 * Builds the main window around one web view and loads the interface into it. open_main_window
 * works from the inside out: the web context with its scheme and downloads, the content manager
 * with its scripts, the settings, the view, its signals, and last the window. The results go into
 * the shared Runtime, which the callbacks receive as a raw pointer, so it must outlive the main
 * loop. The page is loaded only once all of this is in place, because its first request and its
 * first script already depend on it.
 */
#include <gdk/gdkx.h>

#include <cstdlib>
#include <string>

#include "shell/opener.h"
#include "shell/plugins/update/version.h"
#include "shell/shell_runtime.h"

namespace korvel::shell {

namespace {

// An empty XDG_CACHE_HOME counts as unset. With home "/home/u" and identifier "org.example.app"
// the answer is "/home/u/.cache/org.example.app".
std::string cache_dir(std::string_view identifier) {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  std::string base = xdg != nullptr && *xdg != '\0' ? xdg : std::string(g_get_home_dir()) + "/.cache";
  return base + "/" + std::string(identifier);
}

// A left click without Alt on an http, https, mailto or tel link goes to the system's
// handler when it asks for a new window or Ctrl or Shift is held.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer raw) {
  // Response decisions carry no navigation action, so they must leave before the cast below. FALSE
  // hands a decision back to WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto* runtime = static_cast<Runtime*>(raw);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const guint modifiers = webkit_navigation_action_get_modifiers(action);
  const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
  // Button 1 is the left one; a navigation that no mouse button started reports 0 and also stays
  // with WebKit.
  if (webkit_navigation_action_get_mouse_button(action) != 1 || (modifiers & GDK_MOD1_MASK) != 0) return FALSE;
  if (!new_window && (modifiers & (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) == 0) return FALSE;
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!(uri.starts_with("http://") || uri.starts_with("https://") || uri.starts_with("mailto:") ||
        uri.starts_with("tel:"))) {
    return FALSE;
  }
  // A failed open is only logged. The navigation is dropped either way, so the link never replaces
  // the interface, and TRUE tells WebKit that the decision has been made.
  if (auto opened = open_in_system(runtime->context->authority, uri); !opened) {
    g_warning("%s", opened.error().c_str());
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Runs once WebKit reports the pop-up ready, not when it is created. Closing the pop-up destroys
// this window alone; only the main window's "destroy" ends the main loop.
void show_popup(WebKitWebView* popup, gpointer) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(popup));
  g_signal_connect_swapped(popup, "close", G_CALLBACK(gtk_widget_destroy), window);
  gtk_widget_show_all(window);
}

// Pop-ups are not blocked: a page's window.open gets a window of its own.
GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction*, gpointer) {
  // WebKit expects the view returned from "create" to be related to the one that asked. It has no
  // window until show_popup gives it one.
  GtkWidget* popup = webkit_web_view_new_with_related_view(view);
  g_signal_connect(popup, "ready-to-show", G_CALLBACK(show_popup), nullptr);
  return popup;
}

// Hands the session the existing main view instead of making a new one, so WebDriver drives the
// window the user would see. That view must have been built with "is-controlled-by-automation"
// set.
WebKitWebView* on_automation_view(WebKitAutomationSession*, gpointer raw) { return static_cast<Runtime*>(raw)->view; }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer raw) {
  auto* runtime = static_cast<Runtime*>(raw);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "korvel");
  // A version that does not parse is left out, and the session then learns the name alone.
  if (auto version = update::parse_version(runtime->context->config->version)) {
    webkit_application_info_set_version(info, static_cast<guint64>(version->major),
                                        static_cast<guint64>(version->minor), static_cast<guint64>(version->patch));
  }
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view), runtime);
}

// Full screen is the window manager's to grant; a bare X display (no manager, as under
// Xvfb or in a kiosk) cannot, so there the window covers its monitor by itself.
void make_full_screen(GtkWindow* window) {
  gtk_window_fullscreen(window);
  GdkScreen* screen = gtk_window_get_screen(window);
  // The type test comes first because the hint query takes only an X11 screen. On any other
  // display, or where the manager supports the hint, the request above is enough.
  if (!GDK_IS_X11_SCREEN(screen) ||
      gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN"))) {
    return;
  }
  GdkDisplay* display = gdk_screen_get_display(screen);
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // A display may name no primary monitor; the first one then serves, and with none at all the
  // window keeps its configured size.
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_move(window, area.x, area.y);
  // The default size counts only until the window is first shown, so this function must run before
  // gtk_widget_show_all. For a monitor at (1920, 0) of 1280 by 1024 the window moves to x 1920 and
  // takes that size.
  gtk_window_set_default_size(window, area.width, area.height);
}

// The default window icon: 32 by 32 opaque RGBA pixels of the product's violet.
void set_default_icon(GtkWindow* window) {
  constexpr int kSide = 32;
  // The fill colour is read as RRGGBBAA, so the final ff makes the icon opaque.
  constexpr guint32 kViolet = 0x7c3aedff;
  GdkPixbuf* icon = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, kSide, kSide);
  gdk_pixbuf_fill(icon, kViolet);
  gtk_window_set_icon(window, icon);
  g_object_unref(icon);
}

// The caller owns the returned reference and drops it once the view holds its own.
WebKitSettings* view_settings(const RenderingChoice& rendering) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  webkit_settings_set_enable_javascript(settings, TRUE);
  // One page that never navigates away: nothing to keep for going back.
  webkit_settings_set_enable_page_cache(settings, FALSE);
  apply_rendering(settings, rendering);
  return settings;
}

}  // namespace

std::string start_page(const Runtime& runtime) {
  return "app://localhost/" + std::string(runtime.context->config->window.url);
}

void open_main_window(Runtime& runtime) {
  const AppConfig& config = *runtime.context->config;
  const std::string data = (runtime.context->app_data / "webview").string();
  const std::string cache = cache_dir(config.identifier);
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  runtime.web_context = webkit_web_context_new_with_website_data_manager(data_manager);
  g_object_unref(data_manager);
  // The interface is one local page whose files come from memory: WebKit's caches of
  // earlier pages and resources would only hold memory.
  webkit_web_context_set_cache_model(runtime.web_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_app_scheme(runtime);
  handle_downloads(runtime);
  // Automation takes both this permission on the context and the matching property on the view
  // below.
  if (runtime.options.automation) {
    webkit_web_context_set_automation_allowed(runtime.web_context, TRUE);
    g_signal_connect(runtime.web_context, "automation-started", G_CALLBACK(on_automation_started), &runtime);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  register_invoke_handler(runtime, content);
  // The program's script is added ahead of the painting mark. Both go into the top frame only, at
  // document start, so the page's own scripts can already rely on them.
  if (!runtime.options.page_start_script.empty()) {
    WebKitUserScript* start =
        webkit_user_script_new(runtime.options.page_start_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, start);
    webkit_user_script_unref(start);
  }
  WebKitUserScript* painting =
      webkit_user_script_new(rendering_page_script(runtime.rendering).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, painting);
  webkit_user_script_unref(painting);
  WebKitSettings* settings = view_settings(runtime.rendering);
  // The context, the content manager and the automation flag can be set only during construction,
  // hence g_object_new with properties. The new view's reference is floating until the window's
  // container takes it over.
  runtime.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", runtime.web_context,
                                              "user-content-manager", content, "settings", settings,
                                              "is-controlled-by-automation", runtime.options.automation, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  g_signal_connect(runtime.view, "decide-policy", G_CALLBACK(on_decide_policy), &runtime);
  g_signal_connect(runtime.view, "create", G_CALLBACK(on_create), &runtime);
  handle_printing(runtime);
  // Connects to runtime.view, so it cannot move above the view's creation.
  handle_web_process_end(runtime);

  runtime.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  const std::string title(config.window.title);
  gtk_window_set_title(GTK_WINDOW(runtime.window), title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(runtime.window), static_cast<gint>(config.window.width),
                              static_cast<gint>(config.window.height));
  gtk_window_set_resizable(GTK_WINDOW(runtime.window), config.window.resizable);
  set_default_icon(GTK_WINDOW(runtime.window));
  gtk_container_add(GTK_CONTAINER(runtime.window), GTK_WIDGET(runtime.view));
  // A page that closes itself destroys the window, whose "destroy" then quits the main loop;
  // closing the window by hand joins the same path at the second step.
  g_signal_connect_swapped(runtime.view, "close", G_CALLBACK(gtk_widget_destroy), runtime.window);
  g_signal_connect(runtime.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // Comes before the window is shown, while its default size can still take effect.
  if (config.window.fullscreen) make_full_screen(GTK_WINDOW(runtime.window));
  gtk_widget_show_all(runtime.window);
  gtk_widget_grab_focus(GTK_WIDGET(runtime.view));

  webkit_web_view_load_uri(runtime.view, start_page(runtime).c_str());
}

}  // namespace korvel::shell
