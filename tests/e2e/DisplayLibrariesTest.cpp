// What a headless run leaves unloaded: the display, GL and sound libraries live in the
// display module, which only a window (or a sound device) opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/ProcessRunner.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

TEST(DisplayLibraries, AHeadlessRunLoadsNoDisplayGlOrSoundLibrary) {
  TempDir data;
  // The dynamic loader lists every library it starts on stderr; the child inherits this.
  setenv("LD_DEBUG", "libs", 1);
  const auto r = RunProgram("cantoss", {"--headless", "--scene", "match", "--frames", "1", "--data-dir", data.path()});
  unsetenv("LD_DEBUG");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_NE(r.err.find("calling init"), std::string::npos) << "the loader said nothing: " << r.err.substr(0, 500);
  for (const char* library : {"libSDL2", "libepoxy", "libGL", "libX11", "libwayland", "libpulse", "libasound",
                              "libcantoss_display"}) {
    EXPECT_EQ(r.err.find(library), std::string::npos) << library << " was loaded";
  }
}

}  // namespace
}  // namespace cantoss::testing
