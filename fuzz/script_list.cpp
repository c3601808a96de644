// libFuzzer target for action-list data: the input is the text of a scene file whose
// objects hold action lists, condition lists, triggers and variables. Whatever the bytes,
// loading must not crash, hang or grow without bound, and a refused file must leave no
// object behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every refused input logs an error; stderr would only slow the run down.
  cantoss::SetLogThreshold(static_cast<cantoss::LogLevel>(static_cast<int>(cantoss::LogLevel::Error) + 1));
  cantoss::Application::SetHeadless(true);
  cantoss::Engine engine;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t before = engine.objects().size();
  const std::string error = engine.LoadSceneFromJson(text, "fuzz/list.json");
  if (!error.empty() && engine.objects().size() != before) __builtin_trap();
  if (!error.empty() && error.rfind("fuzz/list.json", 0) != 0) __builtin_trap();
  cantoss::Resources::UnloadAll();
  return 0;
}
