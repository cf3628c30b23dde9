// Files the page saves and prints, in the real window under a virtual display: the
// fixture page saves four files through <a download>, the test asks for one download
// that cannot be fetched, then the page prints. Run once as a user (`--mode=user`: the
// XDG download folder and GTK's print dialog) and once as under WebDriver
// (`--mode=automation`: the test's folders, a PDF and no dialog).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "shell/shell.h"
#include "shell/support/fixture.h"

namespace korvel::shell {
namespace {

namespace fs = std::filesystem;

// A 50 ms main-loop timer drives the run: step reads the page title and the counters in Walk, and
// starts the next save, the failing download or the print only when what came before has finished.
// on_download_started hooks on_finished to downloads of the web context, and that moves the
// counters. end destroys the window, after which shell.run returns and the test compares folders,
// log and dialog flag. main has to fill in root, automation and the environment before the tests
// run, because the path helpers read the first two when called.
bool automation = false;
fs::path root;

fs::path user_downloads() { return root / "home" / "Saved Downloads"; }
fs::path test_downloads() { return root / "automation-downloads"; }
fs::path test_prints() { return root / "automation-prints"; }
fs::path saved_to() { return automation ? test_downloads() : user_downloads(); }

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A missing folder gives an empty map, just as an empty one does, so a check that a folder was not
// created has to use fs::exists instead.
std::map<std::string, std::string> files_in(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename()] = read(entry.path());
  return files;
}

// An address where nothing listens: a port just given up by the system.
std::string closed_address() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves sin_port at 0, which asks bind for a free port; getsockname then
  // writes the chosen one back in network byte order, hence the ntohs below.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/missing.xlsx";
}

struct Walk {
  WebKitWebView* view = nullptr;
  // Counts requests, not successes: 4 after the saves and 5 once the failing download is requested
  // too.
  int asked = 0;
  int finished = 0;
  bool asked_to_print = false;
  bool dialog_seen = false;
  bool done = false;
  // Picked once per run, so the address requested in step is the one the test looks for in the
  // log.
  std::string failing_address = closed_address();
};

// Both step and give_up can get here; done lets only the first destroy the window, since the view
// goes with it.
void end(Walk& run) {
  if (run.done) return;
  run.done = true;
  gtk_widget_destroy(gtk_widget_get_toplevel(GTK_WIDGET(run.view)));
}

// WebKit emits "finished" after a failure as well, so the failing download also counts and brings
// the total to 5.
void on_finished(WebKitDownload*, gpointer raw) { ++static_cast<Walk*>(raw)->finished; }

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer raw) {
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), raw);
}

// step polls while the file may still be being written, so the header alone is not enough: the end
// marker shows that the writer got to the end. A missing file reads as empty and gives false.
bool pdf_written(const fs::path& path) {
  const std::string pdf = read(path);
  return pdf.starts_with("%PDF-") && pdf.find("%%EOF") != std::string::npos;
}

// What the page saves, one download after the other: a navigation started before the
// last one became a download would replace it.
constexpr const char* kSaves[] = {
    "save('report.xlsx', 'first')",
    "save('report.xlsx', 'second')",
    "save('../../escape.txt', 'contained')",
    "save('گزارش فروش.xlsx', 'دری')",
};
// Has to equal the number of entries in kSaves, as it bounds the index in step.
constexpr int kSaveCount = 4;

// Moves the run on step by step as the window gets there.
gboolean step(gpointer raw) {
  auto& run = *static_cast<Walk*>(raw);
  if (run.done) return G_SOURCE_REMOVE;
  const char* raw_title = webkit_web_view_get_title(run.view);
  const std::string title = raw_title != nullptr ? raw_title : "";
  // Equal counters mean that no download is under way. With asked 1 and finished 0 the tick does
  // nothing; at 1 and 1 it runs kSaves[1] and asked becomes 2.
  if (title == "ready" && run.asked == run.finished && run.asked < kSaveCount) {
    webkit_web_view_evaluate_javascript(run.view, kSaves[run.asked++], -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  } else if (run.finished == kSaveCount && run.asked == kSaveCount) {
    // Raising asked to 5 closes this branch for the next tick, while finished is still 4.
    ++run.asked;
    webkit_web_view_download_uri(run.view, run.failing_address.c_str());
  } else if (run.finished == kSaveCount + 1 && !run.asked_to_print) {
    run.asked_to_print = true;
    webkit_web_view_evaluate_javascript(run.view, "printNow()", -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  // Looked through on each tick in both modes, so a dialog under automation is noticed too.
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    if (std::string_view(G_OBJECT_TYPE_NAME(item->data)) == "GtkPrintUnixDialog" &&
        gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      run.dialog_seen = true;
      // Nobody is there to press a button, so the dialog is cancelled for the page to go on.
      gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_CANCEL);
    }
  }
  // Frees the list nodes only; the windows belong to GTK.
  g_list_free(windows);
  // Under automation the title is not enough: the window stays open until the PDF is complete.
  if (title == "printed" && (!automation || pdf_written(test_prints() / "print.pdf"))) end(run);
  return G_SOURCE_CONTINUE;
}

// Records no failure itself; the checks after the run judge how far it got.
gboolean give_up(gpointer raw) {
  end(*static_cast<Walk*>(raw));
  return G_SOURCE_REMOVE;
}

// Everything the shell writes to standard error while the window runs.
class CapturedErrors {
 public:
  explicit CapturedErrors(const fs::path& file) : file_(file) {
    // Text buffered so far goes to the old target before descriptor 2 is pointed at the file;
    // saved_ keeps that target for stop.
    std::fflush(stderr);
    saved_ = ::dup(2);
    FILE* out = std::fopen(file.c_str(), "w");
    ::dup2(::fileno(out), 2);
    // Closes only the stream's own descriptor; descriptor 2 still refers to the file.
    std::fclose(out);
  }
  std::string stop() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    return read(file_);
  }

 private:
  fs::path file_;
  int saved_;
};

TEST(WindowFiles, SavesUnderFreeNamesInsideTheFolderAndPrints) {
  // Both folders get a taken name in both modes, so the one not in use can be checked for having
  // been left alone.
  for (const fs::path& folder : {user_downloads(), test_downloads()}) {
    fs::create_directories(folder);
    std::ofstream(folder / "report.xlsx") << "old";
  }
  AppContext context = build_app_context(fixture_assets());
  Walk run;
  Shell shell;
  ShellOptions options;
  options.automation = automation;
  options.window_created = [&](WebKitWebView* view) {
    run.view = view;
    g_signal_connect(webkit_web_view_get_context(view), "download-started", G_CALLBACK(on_download_started), &run);
    webkit_web_view_load_uri(view, "app://localhost/files/index.html");
    g_timeout_add(50, step, &run);
    g_timeout_add_seconds(90, give_up, &run);
  };
  CapturedErrors errors(root / "stderr.log");
  auto ran = shell.run(context, options);
  // Stopped before the first assertion, so an early return from the test still leaves standard
  // error restored.
  const std::string log = errors.stop();
  ASSERT_TRUE(ran) << ran.error();
  ASSERT_TRUE(run.asked_to_print) << "downloads finished: " << run.finished << "\n" << log;

  auto saved = files_in(saved_to());
  EXPECT_EQ(saved["report.xlsx"], "old") << "a taken name was written over";
  // Either numbering is accepted, as long as both contents are there once each.
  const bool in_order = saved["report (2).xlsx"] == "first" && saved["report (3).xlsx"] == "second";
  const bool swapped = saved["report (2).xlsx"] == "second" && saved["report (3).xlsx"] == "first";
  EXPECT_TRUE(in_order || swapped) << saved["report (2).xlsx"] << " / " << saved["report (3).xlsx"];
  EXPECT_EQ(saved["escape.txt"], "contained");
  EXPECT_EQ(saved["گزارش فروش.xlsx"], "دری");
  // The old report plus four saves makes five. Looking up an absent name above adds it to the map,
  // but that lookup's own check has then failed already.
  EXPECT_EQ(saved.size(), 5u) << "nothing else is left in the folder, not even the failed download's name";
  EXPECT_FALSE(fs::exists(root / "escape.txt"));
  EXPECT_NE(log.find("❌ Download of " + run.failing_address + " failed"), std::string::npos) << log;

  if (automation) {
    // The one file is the old report.xlsx put there at the start.
    EXPECT_EQ(files_in(user_downloads()).size(), 1u) << "the user's folder got a test's download";
    EXPECT_TRUE(pdf_written(test_prints() / "print.pdf")) << files_in(test_prints()).size() << " files; " << log;
    EXPECT_FALSE(run.dialog_seen) << "a print dialog opened under automation";
  } else {
    EXPECT_TRUE(run.dialog_seen) << "no print dialog opened";
    EXPECT_FALSE(fs::exists(test_prints()));
  }
}

}  // namespace
}  // namespace korvel::shell

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--mode=automation") korvel::shell::automation = true;
  }
  // A user of its own, set before GLib reads any of it.
  char pattern[] = "/tmp/korvel-window-files-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
  if (mkdtemp(pattern) == nullptr) return 1;
  namespace fs = std::filesystem;
  // Assigned before test_downloads and test_prints are called below, as they build on it.
  const fs::path root = korvel::shell::root = pattern;
  fs::create_directories(root / "config");
  // With HOME set to root/home, this line resolves to the same folder as user_downloads(); the two
  // have to be changed together.
  std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Saved Downloads\"\n";
  setenv("HOME", (root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  // Set in both modes, so the user run also shows that the print folder stays unused without
  // automation.
  setenv("KORVEL_AUTOMATION_DOWNLOAD_DIR", korvel::shell::test_downloads().c_str(), 1);
  setenv("KORVEL_AUTOMATION_PRINT_DIR", korvel::shell::test_prints().c_str(), 1);
  const int status = RUN_ALL_TESTS();
  fs::remove_all(root);
  return status;
}
