#include "platform/render/Canvas2D.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"

namespace cantoss::render {

Canvas2D& Canvas2D::Get() {
  // The renderer closes each frame's list (headless too): make sure there is one.
  Engine::Current().GetSystem<RenderSystem>();
  return Engine::Current().GetSystem<Canvas2D>();
}

void Canvas2D::PushClipRect(const Rect& rect) {
  Rect r = rect;
  if (r.width < 0) r = Rect(r.x + r.width, r.y, -r.width, r.height);
  if (r.height < 0) r = Rect(r.x, r.y + r.height, r.width, -r.height);
  if (!_clipStack.empty()) {
    const Rect& top = _clipStack.back();
    const float x0 = std::max(r.xMin(), top.xMin()), y0 = std::max(r.yMin(), top.yMin());
    const float x1 = std::min(r.xMax(), top.xMax()), y1 = std::min(r.yMax(), top.yMax());
    r = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
  }
  _clipStack.push_back(r);
}

void Canvas2D::PopClipRect() {
  if (!_clipStack.empty()) _clipStack.pop_back();
}

std::optional<Rect> Canvas2D::clipRect() const {
  if (_clipStack.empty()) return std::nullopt;
  return _clipStack.back();
}

void Canvas2D::Append(std::span<const Vertex2D> triangles, TextureId texture) {
  const size_t count = triangles.size() - triangles.size() % 3;
  if (count == 0) return;
  const std::optional<Rect> clip = clipRect();
  // A clip of no area hides the draw; recording it would only cost the renderer a state change.
  if (clip && (clip->width <= 0 || clip->height <= 0)) return;
  const auto first = static_cast<uint32_t>(_vertices.size());
  _vertices.insert(_vertices.end(), triangles.begin(), triangles.begin() + static_cast<std::ptrdiff_t>(count));
  // Consecutive draws with the same state share one command.
  if (!_commands.empty()) {
    DrawCommand2D& last = _commands.back();
    if (last.layer == _layer && last.texture == texture && last.clip == clip &&
        last.firstVertex + last.vertexCount == first) {
      last.vertexCount += static_cast<uint32_t>(count);
      return;
    }
  }
  _commands.push_back({_layer, texture, clip, first, static_cast<uint32_t>(count)});
}

void Canvas2D::DrawRect(const Rect& rect, Color color) {
  DrawTexturedRect(rect, kNoTexture, Rect(0, 0, 1, 1), color);
}

void Canvas2D::DrawTexturedRect(const Rect& rect, TextureId texture, const Rect& uv, Color tint) {
  // Screen y grows up while texture v grows down: the top edge of the rect takes uv.y.
  const Vertex2D corners[4] = {
      {{rect.xMin(), rect.yMin()}, {uv.xMin(), uv.yMax()}, tint},
      {{rect.xMin(), rect.yMax()}, {uv.xMin(), uv.yMin()}, tint},
      {{rect.xMax(), rect.yMax()}, {uv.xMax(), uv.yMin()}, tint},
      {{rect.xMax(), rect.yMin()}, {uv.xMax(), uv.yMax()}, tint},
  };
  DrawQuad(corners, texture);
}

void Canvas2D::DrawQuad(const Vertex2D (&c)[4], TextureId texture) {
  const Vertex2D tris[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
  Append(tris, texture);
}

void Canvas2D::DrawTriangles(std::span<const Vertex2D> vertices, TextureId texture) {
  Append(vertices, texture);
}

void Canvas2D::DrawGlyphs(std::span<const GlyphQuad> glyphs, TextureId atlas, Color color) {
  std::vector<Vertex2D> tris;
  tris.reserve(glyphs.size() * 6);
  for (const GlyphQuad& g : glyphs) {
    const Rect& s = g.screen;
    const Rect& u = g.uv;
    const Vertex2D bl{{s.xMin(), s.yMin()}, {u.xMin(), u.yMax()}, color};
    const Vertex2D tl{{s.xMin(), s.yMax()}, {u.xMin(), u.yMin()}, color};
    const Vertex2D tr{{s.xMax(), s.yMax()}, {u.xMax(), u.yMin()}, color};
    const Vertex2D br{{s.xMax(), s.yMin()}, {u.xMax(), u.yMax()}, color};
    tris.insert(tris.end(), {bl, tl, tr, bl, tr, br});
  }
  Append(tris, atlas);
}

namespace {
bool ByLayer(const DrawCommand2D& a, const DrawCommand2D& b) { return a.layer < b.layer; }

void SortByLayer(std::vector<DrawCommand2D>& commands) {
  // Usually in order already (the UI draws its canvases by layer): then std::stable_sort's
  // buffer, allocated on every call, is not needed.
  if (!std::is_sorted(commands.begin(), commands.end(), ByLayer)) {
    std::stable_sort(commands.begin(), commands.end(), ByLayer);
  }
}
}  // namespace

std::vector<DrawCommand2D> Canvas2D::DrawOrder() const {
  std::vector<DrawCommand2D> order = _commands;
  SortByLayer(order);
  return order;
}

void Canvas2D::EndFrame() {
  _lastFrame.commands.assign(_commands.begin(), _commands.end());
  SortByLayer(_lastFrame.commands);
  _lastFrame.vertices.swap(_vertices);
  _vertices.clear();
  _commands.clear();
  _clipStack.clear();
  _layer = 0;
}

}  // namespace cantoss::render
