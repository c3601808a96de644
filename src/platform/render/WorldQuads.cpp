#include "platform/render/WorldQuads.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"

namespace cantoss::render {

WorldQuads& WorldQuads::Get() {
  // The renderer closes each frame's lists (headless too): make sure there is one.
  Engine::Current().GetSystem<RenderSystem>();
  return Engine::Current().GetSystem<WorldQuads>();
}

void WorldQuads::EndFrame() {
  _lastFrame.billboards.swap(_billboards);
  _lastFrame.quads.swap(_quads);
  _billboards.clear();
  _quads.clear();
}

}  // namespace cantoss::render
