// The display module's entry point: the table the program reads after dlopen. Built into the
// module only (render/CMakeLists.txt), with the window and the GL renderer of the render
// folder and the SDL sound device of this one.
#include "platform/audio/detail/AudioBackend.h"
#include "platform/render/DisplayModule.h"
#include "platform/render/Window.h"

namespace cantoss::render::detail {

const DisplayModule* ThisDisplayModule() {
  static const DisplayModule module = {kDisplayModuleVersion, sizeof(Window), sizeof(WindowOptions), &OpenSdlWindow,
                                       &audio::detail::CreateSdlAudio};
  return &module;
}

}  // namespace cantoss::render::detail

extern "C" __attribute__((visibility("default"))) const cantoss::render::detail::DisplayModule*
cantoss_display_module() {
  return cantoss::render::detail::ThisDisplayModule();
}
