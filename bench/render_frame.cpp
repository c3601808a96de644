// What the renderer costs on the CPU each frame, without a window (the GPU side depends on
// the machine and is not measured here).
//   BuildFrame500Renderers  gathering 500 shown mesh renderers (transforms, materials,
//                           property blocks) for the backend: the per-frame walk.
//   Canvas2DSubmit2000Rects filling the 2D list with 2,000 rects over 8 layers and closing
//                           the frame (sort by layer): about a busy UI screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/detail/FrameData.h"

namespace cantoss {
namespace {

void BuildFrame500Renderers(benchmark::State& state) {
  Application::SetHeadless(true);
  Engine engine;
  for (int i = 0; i < 500; ++i) {
    GameObject& go = render::CreatePrimitive(i % 2 ? render::PrimitiveType::Cube : render::PrimitiveType::Sphere);
    go.transform().SetPosition(Vector3(float(i % 20), 0, float(i / 20)));
    if (i % 5 == 0) {
      render::MaterialPropertyBlock block;
      block.SetColor("_Color", Color::red());
      go.GetComponent<render::MeshRenderer>()->SetPropertyBlock(block);
    }
  }
  render::detail::FrameData frame;
  for (auto _ : state) {
    render::RenderSystem::Get().BuildFrame(frame);
    benchmark::DoNotOptimize(frame.meshes.data());
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BuildFrame500Renderers);

void Canvas2DSubmit2000Rects(benchmark::State& state) {
  Application::SetHeadless(true);
  Engine engine;
  render::Canvas2D& canvas = render::Canvas2D::Get();
  for (auto _ : state) {
    for (int i = 0; i < 2000; ++i) {
      canvas.SetLayer(i % 8);
      canvas.DrawRect(Rect(float(i % 100), float(i / 100), 10, 10), Color::white());
    }
    canvas.EndFrame();
    benchmark::DoNotOptimize(canvas.lastFrame().vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(Canvas2DSubmit2000Rects);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
