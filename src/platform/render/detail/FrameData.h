#pragma once
// One frame as the drawing backends see it: plain data gathered by RenderSystem::BuildFrame.
// Pointers stay valid for the duration of the backend's Draw call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Viewport.h"
#include "platform/render/WorldQuads.h"

namespace cantoss::render {
class Material;
class MaterialProperties;
}  // namespace cantoss::render

namespace cantoss::render {
class Mesh;
}

namespace cantoss::render::detail {

struct MeshItem {
  const Mesh* mesh = nullptr;
  Matrix4x4 model;
  const Material* material = nullptr;          // nullptr: default white Standard
  const MaterialProperties* overrides = nullptr;  // the renderer's property block, or nullptr
  TextureId textureOverride = kNoTexture;      // replaces the main texture (glyph atlases)
  bool text = false;                           // a glyph mesh: alpha-only texture, unlit, blended
  int layer = 0;
  int sortingOrder = 0;
  Vector3 center;                              // world centre of its bounds (transparent sort)
};

struct CameraItem {
  Matrix4x4 view;
  Matrix4x4 projection;
  Vector3 position;
  Vector3 right, up, forward;  // world axes of the camera
  Rect pixelRect;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color background;
  int cullingMask = -1;
};

struct FrameData {
  int screenWidth = 0, screenHeight = 0;
  std::vector<CameraItem> cameras;
  std::vector<MeshItem> meshes;
  bool hasLight = false;
  Vector3 lightDirection = Vector3::down();  // the way the light travels (unit)
  Color lightColor = Color::black();         // colour times intensity
  Color ambient;
  const WorldQuads::Frame* world = nullptr;
  const Canvas2D::Frame* canvas = nullptr;
};

// The interface a drawing backend offers the renderer.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws the frame into the backend's own picture of frame.screenWidth x screenHeight.
  virtual void Draw(const FrameData& frame) = 0;
  // Copies the picture onto the window's back buffer into viewport (scaled if the picture
  // was drawn for another size, as in the frame after a resize), the rest of the drawable
  // in the bars' colour, before the swap.
  virtual void Present(int drawableWidth, int drawableHeight, const ViewportRect& viewport) = 0;
  // The picture, RGBA8, top row first, alpha forced opaque.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

// The OpenGL 3.3 backend; needs a current context. nullptr (reason in error) when the
// context lacks what it needs.
std::unique_ptr<RenderBackend> CreateGlBackend(std::string& error);

}  // namespace cantoss::render::detail
