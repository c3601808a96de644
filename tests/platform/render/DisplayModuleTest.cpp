// Opening the display module: a missing, foreign or broken file is an error that says
// which file and why, never a crash; the module built with the tree opens.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/render/DisplayModule.h"
#include "support/EngineFixture.h"

namespace cantoss::render::detail {
namespace {

TEST(DisplayModule, AFileThatIsNotTheModuleIsRefusedWithItsReason) {
  testing::TempDir dir;
  std::ofstream(dir.File("text.so")) << "not a shared library\n";
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {dir.File("missing.so"), "missing.so"},
      {dir.File("text.so"), "text.so"},
      // A real shared library without the entry point.
      {"libm.so.6", "is not the game's display module"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(OpenDisplayModule(c.path, error), nullptr) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
  }
}

TEST(DisplayModule, TheBuiltModuleOpensOnceForTheProcess) {
  std::string error;
  const DisplayModule* module = LoadDisplayModule(error);
  ASSERT_NE(module, nullptr) << error;
  EXPECT_EQ(module->version, kDisplayModuleVersion);
  EXPECT_EQ(LoadDisplayModule(error), module);
}

}  // namespace
}  // namespace cantoss::render::detail
