/*
 * Registers a renderer with the RenderSystem while it is enabled and decides which material it
 * draws with: a private copy, once material() has made one, goes before the shared material.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"

namespace cantoss::render {

Renderer::~Renderer() = default;

// The copy is made once, so assigning sharedMaterial directly leaves it in use; SetSharedMaterial
// drops it, and pointers returned from here end with it.
Material* Renderer::material() {
  if (!_instance) {
    if (const Material* shared = sharedMaterial.get()) {
      _instance = shared->Clone();
    } else {
      _instance = std::make_unique<Material>();
      _instance->SetName("Default-Material (Instance)");
    }
  }
  return _instance.get();
}

void Renderer::SetSharedMaterial(Material* m) {
  sharedMaterial = m;
  _instance.reset();
}

const Material* Renderer::drawnMaterial() const {
  if (_instance) return _instance.get();
  return sharedMaterial.get();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const { block = _block; }

Bounds Renderer::bounds() {
  const render::Mesh* mesh = meshToDraw();
  const Matrix4x4& m = transform().localToWorldMatrix();
  if (mesh == nullptr) return {m.GetPosition(), Vector3::zero()};
  const Bounds& local = mesh->bounds();
  // The eight corners, moved into the world: a box around a turned box.
  Vector3 mn, mx;
  // The bits of i pick max or min on each axis: i = 5 takes max x, min y, max z. The first corner
  // seeds both ends, so the box does not stretch to the world origin.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner(i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                         i & 4 ? local.max().z : local.min().z);
    const Vector3 w = m.MultiplyPoint3x4(corner);
    mn = i == 0 ? w : Vector3::Min(mn, w);
    mx = i == 0 ? w : Vector3::Max(mx, w);
  }
  return Bounds::FromMinMax(mn, mx);
}

void Renderer::OnEnable() { render::RenderSystem::Get().Add(*this); }

void Renderer::OnDisable() {
  // Get() would make a RenderSystem where there is none; here a missing engine or system just
  // means there is no list to leave.
  if (Engine* e = Engine::TryCurrent()) {
    if (auto* s = e->FindSystem<render::RenderSystem>()) s->Remove(*this);
  }
}

CANTOSS_TYPE(Renderer) {
  t.Base<Component>();
  t.Field("material", &Renderer::sharedMaterial);
  t.Field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace cantoss::render
