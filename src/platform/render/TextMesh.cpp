/*
 * Turns the label's fields into a mesh of glyph quads on demand and registers those fields by
 * name. Each request first settles the font, then compares the fields with the key of the last
 * build and hands back the kept mesh if nothing differs. The atlas comes from the font settled
 * there, so textureOverride gives no texture until a mesh has been requested for some text.
 */
#include "platform/render/TextMesh.h"

#include "platform/engine/Registration.h"

namespace cantoss::render {

const render::Mesh* TextMesh::meshToDraw() {
  const std::string& text = this->text;
  const std::string& font = this->font;
  const TextAnchor anchor = this->anchor;
  const Color outlineColor = this->outlineColor;
  if (text.empty()) return nullptr;
  // The font is not part of BuildKey, so a change of name has to clear _hasBuilt or the old glyphs
  // would stay. A null _font is tried again on each call with text, even under the same name.
  if (!_font || _fontName != font) {
    _fontName = font;
    _font = font.empty() ? render::Font::Default() : render::Font::Load(font);
    _hasBuilt = false;
  }
  if (!_font) return nullptr;

  const int size = fontSize > 0 ? fontSize.value() : kDefaultFontSize;
  // Both colours belong to the key because they are baked into the vertices.
  if (_hasBuilt && _built.size == size && _built.characterSize == characterSize && _built.lineSpacing == lineSpacing &&
      _built.outlineWidth == outlineWidth && _built.anchor == anchor && _built.alignment == alignment &&
      _built.color == color && _built.outlineColor == outlineColor && _built.text == text) {
    return &_mesh;
  }
  _built = BuildKey{text, size, characterSize, lineSpacing, outlineWidth, anchor, alignment, color, outlineColor};
  _hasBuilt = true;

  // Metres per baked atlas pixel.
  const float scale = float(size) * characterSize * 0.1f / _font->pixelHeight();
  const render::TextAlign align = alignment == TextAlignment::Left     ? render::TextAlign::Left
                                  : alignment == TextAlignment::Center ? render::TextAlign::Center
                                                                       : render::TextAlign::Right;
  // At the default size an em is 13 * 1 * 0.1 = 1.3 m; a font baked 26 pixels high would get a
  // scale of 0.05.
  const render::Font::Layout layout = _font->LayOut(text, scale, align, lineSpacing);
  const Rect& b = layout.bounds;
  // Relies on TextAnchor running row by row from the top: LowerCenter is 7, so column 1 and row 2,
  // which picks the box's centre x and its yMin. Subtracting that point from each corner puts it
  // at the origin.
  const int column = int(anchor) % 3, row = int(anchor) / 3;
  const float ox = column == 0 ? b.xMin() : column == 1 ? b.center().x : b.xMax();
  const float oy = row == 0 ? b.yMax() : row == 1 ? b.center().y : b.yMin();

  _mesh.vertices.clear();
  _mesh.normals.clear();
  _mesh.uv.clear();
  _mesh.colors.clear();
  _mesh.triangles.clear();
  // The rim is the glyphs drawn first, shifted eight ways in the outline colour; text meshes
  // are blended without writing depth, so the glyphs in front cover it in mesh order.
  const float rim = outlineColor.a > 0 && outlineWidth > 0 ? outlineWidth * float(size) * characterSize * 0.1f : 0.0f;
  // The zero shift must stay last, since later triangles cover earlier ones.
  const Vector2 shifts[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}, {0, 0}};
  for (const Vector2& shift : shifts) {
    const bool main = shift.x == 0 && shift.y == 0;
    if (!main && rim <= 0) continue;
    const Vector2 d = shift * rim;
    for (const render::GlyphQuad& g : layout.glyphs) {
      // Taken before the four corners are added, so the indices below point at this quad.
      const auto base = static_cast<uint32_t>(_mesh.vertices.size());
      const Rect& s = g.screen;
      const Rect& u = g.uv;
      const float x0 = s.xMin() - ox + d.x, x1 = s.xMax() - ox + d.x, y0 = s.yMin() - oy + d.y, y1 = s.yMax() - oy + d.y;
      // Mesh texture coordinates have v up: 1 - v of the atlas's top-down coordinates.
      const Vector3 corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
      const Vector2 uvs[4] = {{u.xMin(), 1 - u.yMax()}, {u.xMin(), 1 - u.yMin()}, {u.xMax(), 1 - u.yMin()}, {u.xMax(), 1 - u.yMax()}};
      for (int i = 0; i < 4; ++i) {
        _mesh.vertices.push_back(corners[i]);
        _mesh.normals.push_back(Vector3::back());
        _mesh.uv.push_back(uvs[i]);
        _mesh.colors.push_back(main ? color : outlineColor);
      }
      // Corners go bottom-left, top-left, top-right, bottom-right; the two triangles share the
      // diagonal from 0 to 2 and wind the same way.
      _mesh.triangles.insert(_mesh.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  _mesh.MarkChanged();
  return &_mesh;
}

render::TextureId TextMesh::textureOverride() const { return _font ? _font->atlas() : render::kNoTexture; }

CANTOSS_TYPE(TextMesh) {
  t.Base<Renderer>();
  // These numbers must match the enum's order, which the anchor arithmetic in meshToDraw depends
  // on.
  t.Enum<TextAnchor>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
                      {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
  t.Enum<TextAlignment>({{"Left", 0}, {"Center", 1}, {"Right", 2}});
  t.Field("text", &TextMesh::text);
  t.Field("color", &TextMesh::color);
  t.Field("fontSize", &TextMesh::fontSize);
  t.Field("characterSize", &TextMesh::characterSize);
  t.Field("lineSpacing", &TextMesh::lineSpacing);
  t.Field("anchor", &TextMesh::anchor);
  t.Field("alignment", &TextMesh::alignment);
  t.Field("font", &TextMesh::font);
  t.Field("outlineColor", &TextMesh::outlineColor);
  t.Field("outlineWidth", &TextMesh::outlineWidth);
  t.Method("SetText", &TextMesh::SetText);
}

}  // namespace cantoss::render
