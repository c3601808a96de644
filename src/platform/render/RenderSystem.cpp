/*
 * Gathers the registered cameras, renderers and lights into one FrameData per frame and hands it
 * to the window's backend. The lists hold plain pointers and own nothing, so a component has to
 * leave them before it is gone: by Remove, or at the latest by OnComponentDestroyed. OnRender
 * closes the 2D and world-quad lists, then rescales the MinScreenSize labels, then builds the
 * frame, so the matrices read in BuildFrame already include the new scales.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MinScreenSize.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Window.h"
#include "platform/render/WorldQuads.h"
#include "platform/render/detail/FrameData.h"

namespace cantoss::render {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  // A component listed twice would be drawn twice; the linear search keeps it to one entry and
  // leaves its place in the list unchanged.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
// Compares bare addresses, so OnComponentDestroyed can try one component on each list without
// knowing its type. This relies on the Component base lying at the very start of the object. An
// item not in the list changes nothing.
template <class T>
void RemoveFrom(std::vector<T*>& list, const void* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

RenderSystem::RenderSystem() {
  // The lists this system closes every frame exist from the start: a system made during a
  // phase would otherwise shift the engine's walk over its systems.
  Engine::Current().GetSystem<Canvas2D>();
  Engine::Current().GetSystem<WorldQuads>();
}

RenderSystem& RenderSystem::Get() { return Engine::Current().GetSystem<RenderSystem>(); }

void RenderSystem::Add(Camera& camera) { AddOnce(_cameras, camera); }
void RenderSystem::Remove(Camera& camera) { RemoveFrom(_cameras, &camera); }
void RenderSystem::Add(Renderer& renderer) { AddOnce(_renderers, renderer); }
void RenderSystem::Remove(Renderer& renderer) { RemoveFrom(_renderers, &renderer); }
void RenderSystem::Add(Light& light) { AddOnce(_lights, light); }
void RenderSystem::Remove(Light& light) { RemoveFrom(_lights, &light); }
void RenderSystem::Add(MinScreenSize& keeper) {
  AddOnce(_minScreenSizes, keeper);
  if (!_keeperMoves) _keeperMoves = std::make_unique<TransformWatch>();
  _keeperMoves->Follow(keeper.transform());
}
void RenderSystem::Remove(MinScreenSize& keeper) { RemoveFrom(_minScreenSizes, &keeper); }

void RenderSystem::OnComponentDestroyed(Component& component) {
  RemoveFrom(_cameras, &component);
  RemoveFrom(_renderers, &component);
  RemoveFrom(_lights, &component);
  RemoveFrom(_minScreenSizes, &component);
}

std::vector<Camera*> RenderSystem::cameras() const {
  std::vector<Camera*> out;
  for (Camera* c : _cameras) {
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  // Cameras enabled as A, B, C with depths 1, 0, 0 come out as B, C, A.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* RenderSystem::mainCamera() const {
  // cameras() is sorted stably by depth: its first main camera is the one of least depth,
  // the earliest enabled among equals.
  Camera* best = nullptr;
  for (Camera* c : _cameras) {
    if (!c->isActiveAndEnabled() || !c->gameObject().CompareTag("MainCamera")) continue;
    if (best == nullptr || c->depth < best->depth) best = c;
  }
  return best;
}

Light* RenderSystem::mainLight() const {
  Light* best = nullptr;
  for (Light* l : _lights) {
    if (!l->isActiveAndEnabled() || l->type != LightType::Directional) continue;
    // Strictly greater, so among equally strong lights the earliest in the list stays: intensities
    // 1, 2, 2 pick the second.
    if (best == nullptr || l->intensity > best->intensity) best = l;
  }
  return best;
}

void RenderSystem::BuildFrame(detail::FrameData& out) {
  // Clears what a reused FrameData still holds; without it the camera and mesh lists would grow
  // with each call.
  out = {};
  out.screenWidth = Screen::width();
  out.screenHeight = Screen::height();
  for (Camera* c : cameras()) {
    detail::CameraItem item;
    item.view = c->worldToCameraMatrix();
    item.projection = c->projectionMatrix();
    const Transform& t = c->transform();
    item.position = t.position();
    item.right = t.right();
    item.up = t.up();
    item.forward = t.forward();
    item.pixelRect = c->pixelRect();
    item.clearFlags = c->clearFlags;
    item.background = c->backgroundColor;
    item.cullingMask = c->cullingMask;
    out.cameras.push_back(item);
  }
  for (Renderer* r : _renderers) {
    if (!r->isActiveAndEnabled()) continue;
    const Mesh* mesh = r->meshToDraw();
    if (mesh == nullptr || mesh->triangles.empty()) continue;
    detail::MeshItem item;
    item.mesh = mesh;
    item.model = r->transform().localToWorldMatrix();
    item.material = r->drawnMaterial();
    // Points into the renderer's own block instead of copying it, so the block must stay alive and
    // unchanged until the frame is drawn.
    item.overrides = r->HasPropertyBlock() ? &r->propertyBlock().values() : nullptr;
    item.textureOverride = r->textureOverride();
    item.text = dynamic_cast<TextMesh*>(r) != nullptr;
    item.layer = r->gameObject().layer();
    item.sortingOrder = r->sortingOrder;
    item.center = item.model.MultiplyPoint3x4(mesh->bounds().center);
    out.meshes.push_back(item);
  }
  if (Light* light = mainLight()) {
    out.hasLight = true;
    out.lightDirection = light->transform().forward().normalized();
    out.lightColor = light->color * light->intensity;
  }
  out.ambient = ambientLight;
}

void RenderSystem::OnRender() {
  Canvas2D& canvas = Engine::Current().GetSystem<Canvas2D>();
  WorldQuads& world = Engine::Current().GetSystem<WorldQuads>();
  canvas.EndFrame();
  world.EndFrame();
  // After the camera system has placed the main camera for this frame, before drawing;
  // headless too, so that a run's transforms do not depend on the window.
  if (!_minScreenSizes.empty()) {
    // MinScreenSize is final: its type is found by address, not by a cast of every component
    // of every label that moved (labels turn to the camera, so most frames move them all).
    const std::type_info* keeperType = &typeid(MinScreenSize);
    if (_keeperMoves->following()) {
      _keeperMoves->TakeComponents([keeperType](Component& c) {
        // A disabled keeper is marked too and keeps the mark until its next Apply, so it is
        // measured afresh once enabled again.
        if (&typeid(c) == keeperType) static_cast<MinScreenSize&>(c)._moved = true;
      });
    } else {
      for (MinScreenSize* keeper : _minScreenSizes) keeper->_moved = true;
    }
    const Camera* camera = mainCamera();
    // Taken once for all labels. Without a main camera Apply gets nullptr and sets each label back
    // to growth 1.
    const Camera::Projector projector = camera != nullptr ? camera->projector() : Camera::Projector{};
    for (MinScreenSize* keeper : _minScreenSizes) {
      if (keeper->isActiveAndEnabled()) keeper->Apply(camera, projector);
    }
  }
  Window* window = Window::Current();
  if (window == nullptr) return;
  detail::FrameData frame;
  BuildFrame(frame);
  // Set after BuildFrame, which resets the whole struct and would wipe these pointers.
  frame.canvas = &canvas.lastFrame();
  frame.world = &world.lastFrame();
  window->backend().Draw(frame);
  ++_framesDrawn;
}

}  // namespace cantoss::render
