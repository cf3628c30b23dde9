// The rendering path: a GPU when one can be drawn with, the processor otherwise, and the
// user's word over both.
#include "shell/rendering.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel::shell {
namespace {

struct Case {
  const char* requested;
  bool render_node;
  RenderingPath path;
  const char* reason_holds;
};

TEST(Rendering, ChoosesThePathFromTheMachineAndTheUsersWord) {
  const Case cases[] = {
      {"", true, RenderingPath::kGpu, "a GPU render node is present"},
      {"", false, RenderingPath::kCpu, "no GPU render node"},
      {"cpu", true, RenderingPath::kCpu, "KORVEL_RENDERING=cpu"},
      {"gpu", false, RenderingPath::kGpu, "KORVEL_RENDERING=gpu"},
      // Anything else is named in the log and the machine decides.
      {"GPU", false, RenderingPath::kCpu, "KORVEL_RENDERING=GPU is neither gpu nor cpu"},
      {"fast", true, RenderingPath::kGpu, "KORVEL_RENDERING=fast is neither gpu nor cpu"},
  };
  for (const Case& c : cases) {
    const RenderingChoice choice = choose_rendering(c.requested, c.render_node);
    EXPECT_EQ(choice.path, c.path) << "requested \"" << c.requested << "\", render node " << c.render_node;
    EXPECT_NE(choice.reason.find(c.reason_holds), std::string::npos) << choice.reason;
  }
}

TEST(Rendering, ADeadWebProcessOnTheGpuMovesLaterOnesToTheCpu) {
  const RenderingChoice cpu = fall_back_to_cpu(choose_rendering("gpu", true));
  EXPECT_EQ(cpu.path, RenderingPath::kCpu);
  EXPECT_EQ(cpu.reason, "a web process drawing on the GPU died");
  EXPECT_EQ(fall_back_to_cpu(cpu).reason, cpu.reason);
}

}  // namespace
}  // namespace korvel::shell
