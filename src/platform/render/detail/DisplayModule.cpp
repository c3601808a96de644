/*
 * Finds the display module on disk, loads it with dlopen and checks that it fits this program
 * before handing out its table of functions. LoadDisplayModule tries the candidate paths in order
 * and keeps the first module that OpenDisplayModule accepts. Each failed path adds its reason to
 * one message, given to the caller only if none works.
 */
#include "platform/render/DisplayModule.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/render/Window.h"

namespace cantoss::render::detail {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Candidates() {
  std::vector<std::string> out;
  std::error_code ec;
  // Paths start from the executable itself, so the working directory does not matter.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    out.push_back((exe.parent_path() / kDisplayModuleFile).string());
    out.push_back((exe.parent_path().parent_path() / "lib" / "cantoss" / kDisplayModuleFile).string());
  }
#ifdef CANTOSS_DISPLAY_MODULE_DIR
  // Tests and benchmarks run from other folders of the build tree than the program.
  const std::string built = std::string(CANTOSS_DISPLAY_MODULE_DIR) + "/" + kDisplayModuleFile;
  bool known = false;
  for (const std::string& c : out) known = known || c == built;
  if (!known) out.push_back(built);
#endif
  return out;
}

}  // namespace

const DisplayModule* OpenDisplayModule(const std::string& path, std::string& error) {
  // RTLD_NOW: a module whose symbols this program lacks fails here, with a message, rather
  // than in the middle of a frame.
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : path + ": cannot be opened";
    return nullptr;
  }
  void* symbol = dlsym(lib, kDisplayModuleEntry);
  if (symbol == nullptr) {
    error = path + " is not the game's display module (it has no " + kDisplayModuleEntry + ")";
    dlclose(lib);
    return nullptr;
  }
  const DisplayModule* (*entry)() = nullptr;
  std::memcpy(&entry, &symbol, sizeof entry);  // object to function pointer, as POSIX allows
  const DisplayModule* module = entry();
  // Equal sizes are a cheap sign that both sides were compiled with the same class layouts.
  if (module == nullptr || module->version != kDisplayModuleVersion || module->windowSize != sizeof(Window) ||
      module->windowOptionsSize != sizeof(WindowOptions) || module->openWindow == nullptr ||
      module->openAudio == nullptr) {
    error = path + " was built for another version of the game; rebuild it with the program";
    dlclose(lib);
    return nullptr;
  }
  // The table lies inside the library, so the library stays open on success.
  return module;
}

const DisplayModule* LoadDisplayModule(std::string& error) {
  // Success is remembered for later calls; a failure is not, so the next call searches again.
  static const DisplayModule* loaded = nullptr;
  if (loaded != nullptr) return loaded;
  std::string tried;
  for (const std::string& path : Candidates()) {
    std::error_code ec;
    std::string why = "not there";
    if (fs::exists(path, ec)) {
      if ((loaded = OpenDisplayModule(path, why)) != nullptr) return loaded;
    }
    // A reason that already begins with the path is not prefixed with it twice.
    tried += (tried.empty() ? "" : "; ") + (why.rfind(path, 0) == 0 ? why : path + ": " + why);
  }
  error = std::string("cannot load ") + kDisplayModuleFile + ", the display module the window and sound need (" +
          tried + ")";
  return nullptr;
}

}  // namespace cantoss::render::detail
