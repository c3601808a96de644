#pragma once
// TextMesh: a text label in the world (prices over prizes, floating numbers). Drawn as
// glyph quads on the object's xy plane, readable from a camera looking along +z, in
// `color` times the material's colour (no material: unlit, transparent).
//
// Size: one em is fontSize * characterSize / 10 metres (fontSize 0 means 13), so the
// defaults give letters about 1.3 m tall; scale the object or characterSize for labels.
#include <memory>
#include <string>

#include "platform/engine/Stamped.h"
#include "platform/render/Font.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace cantoss::render {

// The stamp of every TextMesh field its glyphs' box depends on (platform/engine/Stamped.h):
// a world label that keeps its size on the picture measures its mesh again only after one
// of them changed somewhere.
struct TextMeshEdits {
  static inline uint64_t stamp = 0;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
 public:
  static constexpr int kDefaultFontSize = 13;

  template <class T>
  using Field = Stamped<T, TextMeshEdits>;

  Field<std::string> text;
  Color color = Color::white();
  Field<int> fontSize = 0;
  Field<float> characterSize = 1.0f;
  Field<float> lineSpacing = 1.0f;
  // Which point of the text's box sits at the object's origin.
  Field<TextAnchor> anchor = TextAnchor::UpperLeft;
  Field<TextAlignment> alignment = TextAlignment::Left;
  // A TrueType file under assets/; "" for the default font.
  Field<std::string> font;
  // A rim around each glyph, so a label reads over a background of its own colour (a white
  // price over a white slot marker). Alpha 0 (the default) draws none.
  Field<Color> outlineColor = Color(0, 0, 0, 0);
  Field<float> outlineWidth = 0.06f;  // ems

  void SetText(std::string value) { text = std::move(value); }

  // Rebuilt when text, size, anchor, alignment or font changed since the last draw.
  const render::Mesh* meshToDraw() override;
  render::TextureId textureOverride() const override;

 private:
  std::shared_ptr<render::Font> _font;
  std::string _fontName;
  render::Mesh _mesh;
  // What the mesh was built from: compared field by field every draw (labels are asked for
  // their mesh each frame, by MinScreenSize as well as the renderer), rebuilt only on change.
  struct BuildKey {
    std::string text;
    int size = 0;
    float characterSize = 0, lineSpacing = 0, outlineWidth = 0;
    TextAnchor anchor{};
    TextAlignment alignment{};
    Color color, outlineColor;
  };
  BuildKey _built;
  bool _hasBuilt = false;
};

}  // namespace cantoss::render
