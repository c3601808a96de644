#pragma once
// A material: which shader draws a surface and the values it draws with. Materials are data
// assets shared by every renderer that names them; a change to one is seen by all of them
// from the next drawn frame. A renderer that needs its own values uses a property block
// (Renderer::SetPropertyBlock) or its own copy (Renderer::material()).
//
//   {"type": "Material", "shader": "Standard", "color": [1, 0.5, 0, 1],
//    "texture": "textures/can.png", "transparent": false,
//    "properties": {"_OutlineWidth": 0.02, "_OutlineColor": "#000000"}}
//
// Shaders: "Standard" (lit by the directional light and the ambient colour), "Unlit"
// (colour times texture), "Outline" (Standard with a hull of "_OutlineWidth" metres in
// "_OutlineColor" around it). A name the renderer does not know draws as Standard.
// "_Color" is `color` and "_MainTex" the texture; any other name is a free property.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Resources.h"
#include "platform/math/Color.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Texture.h"

namespace cantoss::render {

class Material : public DataAsset {
 public:
  std::string shader = "Standard";
  Color color = Color::white();  // "_Color"; its alpha matters only when transparent
  // "_MainTex": an image under assets/, loaded on first draw; "" for none.
  std::string texture;
  // Alpha blended over what is behind, drawn after the opaque surfaces, farthest first,
  // without writing depth.
  bool transparent = false;
  // Ties between transparent surfaces at equal distance; higher draws later.
  int renderQueue = 0;
  MaterialProperties properties;

  // Same as color / SetColor("_Color", c).
  void SetColor(Color c) { color = c; ++_revision; }
  // Unset names read as 0, clear black and kNoTexture.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  render::TextureId GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, render::TextureId value);
  bool HasProperty(std::string_view name) const;

  // The texture of "_MainTex" (loading `texture` on first call), or kNoTexture.
  render::TextureId mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(render::TextureId t) { SetTexture("_MainTex", t); }

  // A copy that belongs to nobody yet (named "<name> (Instance)").
  std::unique_ptr<Material> Clone() const;
  // Grows with every change through the setters.
  uint64_t revision() const { return _revision; }

 private:
  mutable std::optional<render::TextureId> _loadedTexture;
  mutable std::string _loadedPath;
  uint64_t _revision = 0;
};

}  // namespace cantoss::render
