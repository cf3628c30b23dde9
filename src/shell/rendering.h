#pragma once

#include <string>
#include <string_view>

typedef struct _WebKitSettings WebKitSettings;

namespace korvel::shell {

// How the web view draws its pages.
enum class RenderingPath {
  // Layers painted and put together with OpenGL: cheap on a real GPU.
  kGpu,
  // Layers painted by the processor; only putting them together uses OpenGL.
  kCpu,
};

struct RenderingChoice {
  RenderingPath path = RenderingPath::kCpu;
  // Why, for the log: what was asked for or found.
  std::string reason;
};

// The environment variable that overrides the choice: "gpu" or "cpu".
inline constexpr const char* kRenderingVariable = "KORVEL_RENDERING";

// Chooses from what was asked (`requested`, the variable's text, empty when unset) and
// whether the machine has a GPU render node to draw with. Without one, OpenGL is Mesa's
// software rasteriser, whose painting threads have crashed the web process, and which
// costs more memory and processor time than painting without it.
RenderingChoice choose_rendering(std::string_view requested, bool gpu_render_node);

// Looks at this machine and makes the choice; the CPU path also keeps WebKit's painter
// off the GPU code for every web process started from now on (through its environment
// variable, unless the user set that variable himself). Logs what was chosen and why.
RenderingChoice prepare_rendering();

// The web view's settings that follow from the choice.
void apply_rendering(WebKitSettings* settings, const RenderingChoice& choice);

// A script for the start of every page that marks the document's root with the path
// (`data-painting="cpu"` or `"gpu"`): the interface lets its decorations rest sooner where
// every frame is composed by the processor.
std::string rendering_page_script(const RenderingChoice& choice);

// A web process drawing on the GPU path died: later web processes draw by the CPU.
RenderingChoice fall_back_to_cpu(const RenderingChoice& choice);

}  // namespace korvel::shell
