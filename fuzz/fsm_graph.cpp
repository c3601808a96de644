// libFuzzer target for state-graph data: the input is the text of a StateGraph asset.
// Whatever the bytes, reading must not crash, hang or grow without bound; a refused graph
// names the file, and a sound one has a valid target for every transition.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/fsm/StateGraph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cantoss::SetLogThreshold(static_cast<cantoss::LogLevel>(static_cast<int>(cantoss::LogLevel::Error) + 1));
  cantoss::Application::SetHeadless(true);
  cantoss::Engine engine;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto graph = cantoss::fsm::StateGraph::Parse(text, "fuzz/graph.json", error);
  if (graph == nullptr) {
    if (error.rfind("fuzz/graph.json", 0) != 0) __builtin_trap();
  } else {
    const auto& states = graph->states.states;
    if (states.empty()) __builtin_trap();
    for (const auto& s : states) {
      for (const auto& t : s.transitions) {
        if (t.toState < 0 || t.toState >= static_cast<int>(states.size())) __builtin_trap();
      }
    }
  }
  graph.reset();
  cantoss::Resources::UnloadAll();
  return 0;
}
