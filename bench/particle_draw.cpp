// What drawing particles costs the CPU each frame, without a window: 8 world bursts and 4
// canvas bursts of 64 coins each (768 particles, more than the game ever shows at once)
// submitted to the renderer's lists, then the lists closed as the renderer does.
//   allocs_per_frame  allocations made by the submission in steady frames (should be 0)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/particles/ParticleRenderSystem.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/WorldQuads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include "allocation_count.h"

namespace cantoss {
namespace {

particles::ParticleSystem& Burst(const char* name, Transform* parent, Vector3 position) {
  GameObject& go = GameObject::Create(name, parent);
  go.SetActive(false);
  auto& ps = go.AddComponent<particles::ParticleSystem>();
  ps.playOnAwake = false;
  ps.rateOverTime = 0;
  ps.startLifetime = 1e6f;
  ps.startRotation = particles::MinMaxCurve(-30, 30);
  ps.maxParticles = 64;
  go.SetActive(true);
  go.transform().SetPosition(position);
  ps.Emit(64);
  return ps;
}

void ParticleSubmit768(benchmark::State& state) {
  Application::SetHeadless(true);
  Engine engine;
  for (int i = 0; i < 8; ++i) Burst("World", nullptr, Vector3(float(i), 1, 0)).startSize = 0.12f;
  GameObject& canvasObject = GameObject::Create("Canvas");
  ui::RectTransform::Require(canvasObject);
  canvasObject.AddComponent<ui::Canvas>();
  for (int i = 0; i < 4; ++i) Burst("Ui", &canvasObject.transform(), Vector3(200.0f + 100.0f * float(i), 800, 0));
  auto& drawer = particles::ParticleRenderSystem::Get();
  auto& quads = render::WorldQuads::Get();
  auto& canvas = render::Canvas2D::Get();
  // Warm-up: the lists reach the size they keep.
  for (int i = 0; i < 3; ++i) {
    drawer.Submit();
    quads.EndFrame();
    canvas.EndFrame();
  }
  size_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const size_t before = gAllocations;
    drawer.Submit();
    allocations += gAllocations - before;
    benchmark::DoNotOptimize(quads.billboards().data());
    quads.EndFrame();
    canvas.EndFrame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  state.SetItemsProcessed(state.iterations() * 768);
}
BENCHMARK(ParticleSubmit768)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
