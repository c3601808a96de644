/*
 * Runs a window test again in a child process under xvfb-run, and reads and compares pixels of a
 * drawn frame. RerunUnderXvfb builds one shell command from the binary's path, the current test's
 * name and some environment variables. CANTOSS_HEADFUL_CHILD marks the child, so that the header's
 * macro fails there instead of starting yet another run.
 */
#include "support/Headful.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace cantoss::testing {

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d != nullptr && *d != '\0';
}

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

int RerunUnderXvfb() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
  // Resolved here, since in the shell /proc/self/exe would name the program reading it.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Keeps the caller's options and adds to them: "a=1" becomes "a=1:detect_leaks=0".
  const std::string asanOptions =
      std::string(asan != nullptr ? asan : "") + (asan != nullptr && *asan != '\0' ? ":" : "") + "detect_leaks=0";
  const std::string command = "ASAN_OPTIONS='" + asanOptions +
                              "' CANTOSS_HEADFUL_CHILD=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                              self + "' --gtest_filter='" + filter + "' 2>&1";
  const int status = std::system(command.c_str());
  // An end other than a normal exit, such as a signal, gives 128 and so cannot pass for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

Pixel Picture::At(float x, float y) const {
  const int px = std::clamp(static_cast<int>(x), 0, _w - 1);
  // Flips y, as row 0 is the top: with a height of 1024, y = 0 reads row 1023. Points outside take
  // the nearest edge pixel; the picture must be at least 1 by 1.
  const int row = std::clamp(_h - 1 - static_cast<int>(y), 0, _h - 1);
  const uint8_t* p = &_rgba[(static_cast<size_t>(row) * static_cast<size_t>(_w) + static_cast<size_t>(px)) * 4];
  return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Pixel p, Pixel want, int tolerance) {
  if (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance && std::abs(p.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not within "
                                       << tolerance << " of (" << want.r << ", " << want.g << ", " << want.b << ")";
}

}  // namespace cantoss::testing
