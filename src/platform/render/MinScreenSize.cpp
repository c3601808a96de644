#include "platform/render/MinScreenSize.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"

namespace cantoss::render {

void MinScreenSize::OnEnable() {
  if (!_hasBase) {
    _baseScale = _external = _written = transform().localScale();
    _hasBase = true;
  }
  render::RenderSystem::Get().Add(*this);
}

void MinScreenSize::OnDisable() {
  if (Engine* e = Engine::TryCurrent()) {
    if (auto* s = e->FindSystem<render::RenderSystem>()) s->Remove(*this);
  }
}

float MinScreenSize::GrowthFor(const Camera& camera, const Camera::Projector& projector,
                               const std::optional<Bounds>& mesh) {
  const Transform& t = transform();
  // The height at the authored scale: a punch or a designer's tween of this object's scale
  // plays on top of the growth instead of being measured away.
  const float parentScale = t.parent() != nullptr ? std::fabs(t.parent()->lossyScale().y) : 1.0f;
  const float authored = parentScale * std::fabs(_baseScale.y);
  float height = 0.0f;
  Vector3 centre = t.position();
  if (contentHeight > 0.0f) {
    height = contentHeight * authored;
  } else if (mesh) {
    height = mesh->size().y * authored;
    centre = t.TransformPoint(mesh->center);
  }
  if (!(height > 0.0f)) return 1.0f;

  const Vector3 up = t.up() * (height * 0.5f);
  const Vector3 a = projector.WorldToScreenPoint(centre - up);
  const Vector3 b = projector.WorldToScreenPoint(centre + up);
  if (a.z <= camera.nearClipPlane || b.z <= camera.nearClipPlane) return 1.0f;
  const float shown = Vector2(b.x - a.x, b.y - a.y).magnitude();
  const float wanted = minPixelHeight * float(projector.pixelHeight()) / kReferencePictureHeight;
  const float most = std::max(1.0f, maxGrowth);
  return shown > 0.0f ? std::clamp(wanted / shown, 1.0f, most) : most;
}

void MinScreenSize::Apply(const Camera* camera) {
  Apply(camera, camera != nullptr ? camera->projector() : Camera::Projector{});
}

void MinScreenSize::Apply(const Camera* camera, const Camera::Projector& projector) {
  const uint64_t projection = projector.version;
  Transform& t = transform();
  // A label at rest under a camera at rest: the most frequent case by far, told without
  // asking the Transform for its matrix or the renderer for its mesh.
  if (camera != nullptr && !_moved && camera == _measured.camera && projection == _measured.projection &&
      (_meshFromText ? _textStamp == TextMeshEdits::stamp : contentHeight > 0.0f) &&
      _componentCount == gameObject().components().size() && minPixelHeight == _measured.minPixelHeight &&
      contentHeight == _measured.contentHeight && maxGrowth == _measured.maxGrowth && t.localScale() == _written) {
    return;
  }
  _moved = false;
  const size_t components = gameObject().components().size();
  // The same components (none added, none marked for destruction since) hold the same renderer.
  const bool sameRenderer =
      _haveRenderer && components == _componentCount && _structureStamp == StructureEdits::stamp;
  // A TextMesh's box is what it was while none of the fields it depends on changed.
  const bool sameMesh = sameRenderer && _meshFromText && _textStamp == TextMeshEdits::stamp &&
                        contentHeight == _measured.contentHeight;
  if (!sameRenderer) {
    _renderer = gameObject().GetComponent<Renderer>();
    _haveRenderer = true;
    _componentCount = components;
    _structureStamp = StructureEdits::stamp;
  }
  _textStamp = TextMeshEdits::stamp;
  // Someone else set the scale since we last did (a tween, the template): that scale is what
  // the growth multiplies from now on.
  if (t.localScale() != _written) _external = t.localScale();
  Measured now;
  if (camera != nullptr) {
    now = {camera,        projection,    t.localToWorldMatrix(), sameMesh ? _measured.mesh : MeshBounds(),
           minPixelHeight, contentHeight, maxGrowth};
    if (t.localScale() == _written && now == _measured) return;
  }
  const float growth = camera != nullptr ? GrowthFor(*camera, projector, now.mesh) : 1.0f;
  _growth = growth;
  _written = _external * growth;
  if (t.localScale() != _written) t.SetLocalScale(_written);
  // Measured against the placement the new scale gives, which is what the next frame sees.
  now.placement = t.localToWorldMatrix();
  _measured = now;
}

std::optional<Bounds> MinScreenSize::MeshBounds() {
  _meshFromText = false;
  if (contentHeight > 0.0f) return std::nullopt;
  Renderer* r = _renderer;
  _meshFromText = dynamic_cast<TextMesh*>(r) != nullptr;
  const render::Mesh* mesh = r != nullptr ? r->meshToDraw() : nullptr;
  if (mesh == nullptr || mesh->vertices.empty()) return std::nullopt;
  return mesh->bounds();
}

CANTOSS_TYPE(MinScreenSize) {
  t.Base<Component>();
  t.Field("minPixelHeight", &MinScreenSize::minPixelHeight);
  t.Field("contentHeight", &MinScreenSize::contentHeight);
  t.Field("maxGrowth", &MinScreenSize::maxGrowth);
}

}  // namespace cantoss::render
