#pragma once
// The display module: libcantoss_display.so holds everything that needs SDL, epoxy and GL
// (the window, the GL renderer, the SDL sound device). The program opens it with dlopen the
// first time a window or a sound device is wanted, so that a headless run maps none of the
// display and sound libraries, nor pays for resolving their symbols at start-up.
//
// The module is built from this tree with the same compiler, so its one entry point hands
// over plain C++ factories; it calls back into the engine layer's symbols of the program
// that loaded it.
#include <cstddef>
#include <memory>
#include <string>

namespace cantoss::audio::detail {
class AudioBackend;
}

namespace cantoss::render {
class Window;
struct WindowOptions;
}  // namespace cantoss::render

namespace cantoss::render::detail {

// Bumped whenever what crosses the boundary changes shape; the sizes catch a module left
// over from another build of the classes it makes.
inline constexpr int kDisplayModuleVersion = 1;

struct DisplayModule {
  int version;
  size_t windowSize;
  size_t windowOptionsSize;
  // Opens the window and its GL context; nullptr, with the reason in error, without a display.
  std::unique_ptr<Window> (*openWindow)(const WindowOptions& options, std::string& error);
  // The SDL mixer on the default device; nullptr, with the reason in error, when none opens.
  std::unique_ptr<audio::detail::AudioBackend> (*openAudio)(std::string& error);
};

// The module's file name, and the symbol of its entry point.
inline constexpr const char* kDisplayModuleFile = "libcantoss_display.so";
inline constexpr const char* kDisplayModuleEntry = "cantoss_display_module";

// The display module, opened once for the process (and never closed: windows and the sound
// device it made live until exit). It is looked for beside the program (/proc/self/exe),
// then in ../lib/cantoss from the program's folder (an installed game), then in the build
// tree it was built in. nullptr, with every place tried and why in error, when it cannot be
// used; the next call tries again.
const DisplayModule* LoadDisplayModule(std::string& error);

// Opens the module at path and checks it was built for this program; nullptr, with the
// reason in error, otherwise.
const DisplayModule* OpenDisplayModule(const std::string& path, std::string& error);

// The module's own table, and the SDL window it opens (both defined in the module: the
// table beside the sound device, src/platform/audio/detail/DisplayModuleEntry.cpp, since
// the sound is the module's part that knows both halves).
const DisplayModule* ThisDisplayModule();
std::unique_ptr<Window> OpenSdlWindow(const WindowOptions& options, std::string& error);

}  // namespace cantoss::render::detail
