// libFuzzer target for the pools' scene data: the input is the text of a scene file whose
// objects may carry an ObjectPooler (its pool list), a ParticlesPooler (its effect
// dictionary) or a SimpleParticle. Whatever the bytes, loading must not crash, hang or grow
// without bound; a refused scene builds nothing; a loaded one can be asked for every pool
// and effect it names, and its pools hold no more than one fill allows.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "services/pools/ObjectPooler.h"
#include "services/pools/ParticlesPooler.h"

namespace {

// Templates the scenes may name: templates/coin.json and templates/confetti.json.
const std::string& AssetsFolder() {
  static const std::string folder = [] {
    const auto root = std::filesystem::temp_directory_path() / "cantoss-fuzz-pool-scene-data";
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates/coin.json") << R"({"name": "Coin", "position": [1, 2, 3]})";
    std::ofstream(root / "templates/confetti.json")
        << R"({"name": "Confetti", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false,
             "duration": 0.1, "startLifetime": 0.1, "bursts": [{"time": 0, "count": 2}], "stopAction": "Disable"},
             {"type": "SimpleParticle"}]})";
    return root.string();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cantoss;
  SetLogThreshold(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
  Application::SetHeadless(true);
  Application::SetAssetsPath(AssetsFolder());
  {
    Engine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string error = engine.LoadSceneFromJson(text, "fuzz/scene.json");
    if (!error.empty()) {
      if (!engine.objects().empty()) __builtin_trap();
    } else {
      if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        for (auto& [name, pool] : pooler->pooledItemsList) {
          if (pool.Count() > kMaxCopiesPerFill) __builtin_trap();
          pooler->GetPooledObject(name, true);
          pooler->GetPooledObject(name, Vector3(1, 0, 0), false);
        }
        pooler->DisableAllPooled();
      }
      if (ParticlesPooler* particles = ParticlesPooler::Instance()) {
        for (const auto& [id, effect] : particles->particlesDictionary) {
          particles->PlayParticle(id, Vector3(0, 1, 0));
          particles->PlayParticle(id, Vector3(0, 1, 0), Color::red(), 1.5f);
        }
      }
      engine.StepFrames(3);
    }
  }
  Resources::UnloadAll();
  return 0;
}
