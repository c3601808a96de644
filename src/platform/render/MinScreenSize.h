#pragma once
// MinScreenSize: keeps a world label readable from every camera. The setup view shows the
// whole table from ten metres up, the throw views from a metre above it; no one world size
// of a price or a name reads well in both. The object keeps its authored scale where that is
// big enough on the picture and grows (uniformly, up to maxGrowth) where it would show
// smaller than minPixelHeight.
//
// Measured on the main camera along the object's up axis, so a label seen at a slant grows
// too. The render system applies it every frame after the cameras have moved and before it
// draws (also headless, so a run's transforms do not depend on the window). Put it on the
// object that carries the text (a TextMesh), or give contentHeight. The growth is measured
// from the scale the object had when first enabled and multiplies whatever scale others
// set later, so a punch of a money label still shows as a punch.
#include <cstdint>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/render/Camera.h"
#include "platform/math/Math.h"

namespace cantoss::render {

class Camera;
class Renderer;

class MinScreenSize final : public Component {
 public:
  // Height of a 960-pixel-tall picture (the phone's 540 x 960) to which minPixelHeight
  // refers; on another picture the least height scales with it, like the UI.
  static constexpr float kReferencePictureHeight = 960.0f;

  // The least height of the content on the picture, pixels at the reference height.
  float minPixelHeight = 16.0f;
  // Height in metres of what must stay readable, at the object's authored scale. 0: the
  // height of the renderer on the same object (a TextMesh: the box of its glyphs).
  float contentHeight = 0.0f;
  // The most the object grows, times its authored scale.
  float maxGrowth = 8.0f;

  // The factor applied to the authored scale last frame (1: none).
  float growth() const { return _growth; }
  // Scales the object for the main camera as it stands now.
  void Apply() { Apply(Camera::main()); }
  // The same for a camera the caller looked up.
  void Apply(const Camera* camera);
  // The same with the camera's projector(), taken once for every label (the render system).
  void Apply(const Camera* camera, const Camera::Projector& projector);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // mesh: the box of the renderer's mesh here, when the height comes from it and it has one.
  float GrowthFor(const Camera& camera, const Camera::Projector& projector, const std::optional<Bounds>& mesh);
  std::optional<Bounds> MeshBounds();

  Vector3 _baseScale = Vector3::one();  // the scale when first enabled: what is measured
  Vector3 _external = Vector3::one();   // the scale others set last: what the growth multiplies
  Vector3 _written = Vector3::one();
  float _growth = 1.0f;
  bool _hasBase = false;
  // What the last growth was measured from: a label that did not move under a camera that
  // did not move keeps its growth without measuring again.
  struct Measured {
    const Camera* camera = nullptr;
    uint64_t projection = 0;
    Matrix4x4 placement;
    std::optional<Bounds> mesh;
    float minPixelHeight = 0, contentHeight = 0, maxGrowth = 0;
    bool operator==(const Measured&) const = default;
  };
  Measured _measured;
  // Beside _measured, what tells without measuring that nothing of it changed: the render
  // system sets _moved when the Transform (or one above it) moved; the mesh of a TextMesh
  // changes only with TextMeshEdits::stamp, the renderer with the object's components.
  friend class RenderSystem;
  bool _moved = true;
  uint64_t _textStamp = 0;
  size_t _componentCount = 0;
  bool _meshFromText = false;  // the height comes from a TextMesh's glyphs
  // The renderer on the object, found again when its components change.
  Renderer* _renderer = nullptr;
  bool _haveRenderer = false;
  uint64_t _structureStamp = 0;
};

}  // namespace cantoss::render
