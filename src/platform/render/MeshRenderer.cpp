/*
 * Finds the mesh through the MeshFilter on the same object and builds ready-to-draw primitive
 * objects.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"

namespace cantoss::render {

const render::Mesh* MeshRenderer::meshToDraw() {
  MeshFilter* filter = _filter.get();
  if (filter == nullptr) {
    // Searched only while no filter is held, so one added later is found on a later call; until
    // then every call searches.
    filter = gameObject().GetComponent<MeshFilter>();
    _filter = filter;
  }
  return filter != nullptr ? filter->sharedMesh() : nullptr;
}

GameObject& CreatePrimitive(PrimitiveType type, Transform* parent) {
  GameObject& go = GameObject::Create(PrimitiveName(type), parent);
  go.AddComponent<MeshFilter>().SetPrimitive(type);
  go.AddComponent<MeshRenderer>();
  return go;
}

CANTOSS_TYPE(MeshRenderer) { t.Base<Renderer>(); }

}  // namespace cantoss::render
