#pragma once
// Screen-space 2D drawing: the UI toolkit, overlays and debug text draw through this.
//
// Coordinates are screen pixels with the origin at the bottom-left corner and y up, the same
// space as Camera::WorldToScreenPoint and pointer positions; Screen::width() x height() is the
// whole window (1080 x 1920 headless). Colours are straight-alpha Color values, blended
// "source over" onto what is below.
//
// Timing: the list is filled during the frame and drawn by the renderer in OnRender, after
// the 3D scene, so 2D always covers 3D. Submit from Update / LateUpdate hooks, OnLateUpdate,
// or OnRender of a system whose order() is below RenderSystem::kOrder. The renderer keeps
// the list it drew as lastFrame() (tests read it) and starts the next frame empty. Headless
// the null renderer does the same without drawing, so the list never grows across frames.
//
// Order: higher layers draw over lower ones; within one layer, in submission order. The clip
// rectangle (scissor) in force at submission is part of each draw.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace cantoss::render {

struct Vertex2D {
  Vector2 position;  // screen pixels, y up
  Vector2 uv;        // texture coordinates, (0, 0) top-left of the texture
  Color color = Color::white();  // multiplies the texel
};

// One glyph of laid-out text: where it goes on screen and where it sits in the atlas.
struct GlyphQuad {
  Rect screen;  // pixels, y up (x, y is the bottom-left corner of the glyph box)
  Rect uv;      // atlas coordinates: x, y is the top-left texel corner, width/height in uv units
};

// One recorded draw: a run of triangles sharing texture, clip and layer.
struct DrawCommand2D {
  int layer = 0;
  TextureId texture = kNoTexture;
  std::optional<Rect> clip;  // pixels, y up; nothing means the whole screen
  uint32_t firstVertex = 0;  // into vertices(), three per triangle
  uint32_t vertexCount = 0;
};

class Canvas2D : public EngineSystem {
 public:
  // The current engine's canvas (created on first use).
  static Canvas2D& Get();

  // --- state for the draws that follow ---
  // Draw order; default 0. Kept until changed or the frame ends.
  void SetLayer(int layer) { _layer = layer; }
  int layer() const { return _layer; }
  // Narrows the clip to its intersection with rect (pixels, y up); PopClipRect restores the
  // clip before it. An empty intersection clips everything away. Pushes and pops must pair
  // within a frame; what is left pushed is dropped at the end of the frame.
  void PushClipRect(const Rect& rect);
  void PopClipRect();
  std::optional<Rect> clipRect() const;

  // --- draws ---
  void DrawRect(const Rect& rect, Color color);
  // uv: the part of the texture to show; x, y is its top-left corner in uv units, so
  // Rect(0, 0, 1, 1) is the whole texture upright.
  void DrawTexturedRect(const Rect& rect, TextureId texture, const Rect& uv = Rect(0, 0, 1, 1),
                        Color tint = Color::white());
  // Any four corners, in order around the quad (either winding): drawn as triangles 0-1-2
  // and 0-2-3. Rotated images, sliced borders, gradients.
  void DrawQuad(const Vertex2D (&corners)[4], TextureId texture = kNoTexture);
  // Three vertices per triangle (a count not a multiple of three drops the remainder):
  // radial fills, outlines, anything else.
  void DrawTriangles(std::span<const Vertex2D> vertices, TextureId texture = kNoTexture);
  // Text: glyph quads over a glyph atlas (usually TextureFormat::Alpha8), all in one colour.
  void DrawGlyphs(std::span<const GlyphQuad> glyphs, TextureId atlas, Color color);

  // --- what the renderer (and tests) read ---
  const std::vector<Vertex2D>& vertices() const { return _vertices; }
  // In submission order; DrawOrder() gives the order they are drawn in.
  const std::vector<DrawCommand2D>& commands() const { return _commands; }
  std::vector<DrawCommand2D> DrawOrder() const;

  struct Frame {
    std::vector<Vertex2D> vertices;
    std::vector<DrawCommand2D> commands;  // already in draw order
  };
  // The list the renderer took last, in draw order.
  const Frame& lastFrame() const { return _lastFrame; }
  // Called by the renderer: moves this frame's list to lastFrame() and clears the state.
  void EndFrame();


 private:
  void Append(std::span<const Vertex2D> triangles, TextureId texture);

  int _layer = 0;
  std::vector<Rect> _clipStack;  // each entry already intersected with the one below
  std::vector<Vertex2D> _vertices;
  std::vector<DrawCommand2D> _commands;
  Frame _lastFrame;
};

}  // namespace cantoss::render
