#pragma once
// Sprite: a named rectangle of a sprite atlas's texture. Sprites belong to their atlas
// (a data asset kept for the process); components hold Ref<Sprite>, which reads empty once
// the atlas is unloaded.
//
// Scene data names a sprite by its name in the game's UI atlas ("play"), or in another
// atlas as "path/of/atlas.json#name"; "" or null is no sprite. A name the atlas does not
// hold is a load error naming the file, the object and the field.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"
#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace cantoss::ui {

class SpriteAtlas;

class Sprite final : public Object {
 public:
  // Made by the atlas when it builds its sprites.
  Sprite(SpriteAtlas& atlas, render::TextureId texture, Rect textureRect, Vector4 border, Vector2 pivot,
         Vector2 textureSize);

  SpriteAtlas& atlas() const { return *_atlas; }
  render::TextureId texture() const { return _texture; }
  // Texels of the atlas, x and y from its top-left corner.
  const Rect& textureRect() const { return _textureRect; }
  // The same rectangle in texture coordinates (top-left origin, v down).
  const Rect& uv() const { return _uv; }
  // Size in texels; one texel is one canvas unit at the reference resolution.
  Vector2 size() const { return _textureRect.size(); }
  // Widths of the fixed borders of a sliced sprite, in texels: left, bottom, right, top.
  const Vector4& border() const { return _border; }
  // Pivot, 0..1 across the sprite from its bottom-left corner.
  const Vector2& pivot() const { return _pivot; }

 private:
  SpriteAtlas* _atlas;
  render::TextureId _texture;
  Rect _textureRect;
  Rect _uv;
  Vector4 _border;
  Vector2 _pivot;
};
}  // namespace cantoss::ui

namespace cantoss {

class LoadContext;
template <class T, class Enable>
struct FieldCodec;

// Sprite fields read a sprite name (see the top of this file).
template <>
struct FieldCodec<Ref<ui::Sprite>, void> {
  static std::string Read(const nlohmann::json& j, Ref<ui::Sprite>& v, LoadContext& ctx);
};

}  // namespace cantoss
