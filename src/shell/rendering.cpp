// The web view's rendering path, chosen on purpose rather than left to whatever OpenGL
// the machine happens to offer.
#include "shell/rendering.h"

#include <fcntl.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace korvel::shell {

namespace {

// WebKit's painter keeps to the processor when this is set in a web process's environment.
constexpr const char* kCpuPaintingVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// A render node the current user can open: the GPU that WebKit would draw with.
bool has_gpu_render_node() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (!entry.path().filename().string().starts_with("renderD")) continue;
    const int fd = open(entry.path().c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    close(fd);
    return true;
  }
  return false;
}

const char* path_name(RenderingPath path) { return path == RenderingPath::kGpu ? "GPU" : "CPU"; }

void keep_painting_on_cpu() { setenv(kCpuPaintingVariable, "1", 0); }

void log_choice(const RenderingChoice& choice) {
  std::cerr << "🖥️ Rendering on the " << path_name(choice.path) << ": " << choice.reason << std::endl;
}

}  // namespace

RenderingChoice choose_rendering(std::string_view requested, bool gpu_render_node) {
  if (requested == "gpu") return {RenderingPath::kGpu, std::string(kRenderingVariable) + "=gpu"};
  if (requested == "cpu") return {RenderingPath::kCpu, std::string(kRenderingVariable) + "=cpu"};
  std::string ignored;
  if (!requested.empty()) {
    ignored = " (" + std::string(kRenderingVariable) + "=" + std::string(requested) + " is neither gpu nor cpu)";
  }
  if (gpu_render_node) return {RenderingPath::kGpu, "a GPU render node is present" + ignored};
  return {RenderingPath::kCpu, "no GPU render node, so OpenGL would be software rasterised" + ignored};
}

RenderingChoice prepare_rendering() {
  const char* requested = std::getenv(kRenderingVariable);
  RenderingChoice choice = choose_rendering(requested != nullptr ? requested : "", has_gpu_render_node());
  if (choice.path == RenderingPath::kCpu) keep_painting_on_cpu();
  log_choice(choice);
  return choice;
}

std::string rendering_page_script(const RenderingChoice& choice) {
  const std::string path = choice.path == RenderingPath::kGpu ? "gpu" : "cpu";
  return "document.documentElement.dataset.painting = '" + path + "';";
}

RenderingChoice fall_back_to_cpu(const RenderingChoice& choice) {
  if (choice.path == RenderingPath::kCpu) return choice;
  RenderingChoice fallen{RenderingPath::kCpu, "a web process drawing on the GPU died"};
  keep_painting_on_cpu();
  log_choice(fallen);
  return fallen;
}

void apply_rendering(WebKitSettings* settings, const RenderingChoice& choice) {
  const bool gpu = choice.path == RenderingPath::kGpu;
  // Compositing stays on in both paths. Without it the page would be painted whole into
  // shared memory and shown by GTK, with less memory, but then a view driven by WebDriver
  // never answers a screenshot, and every repaint holds up the page's script (and with it
  // the bridge's replies). The layers stay put while nothing moves, so an idle window
  // composes nothing either way.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
  webkit_settings_set_enable_2d_canvas_acceleration(settings, gpu);
  // The interface draws no 3D; WebGL would open an OpenGL context of its own.
  webkit_settings_set_enable_webgl(settings, FALSE);
}

}  // namespace korvel::shell
