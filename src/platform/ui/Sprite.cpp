/*
 * Builds a sprite's texture coordinates from its texel rectangle, and resolves sprite names in
 * scene data to sprites of an atlas. Reading returns an empty string on success and a message
 * otherwise; a failed read leaves the field as it was.
 */
#include "platform/ui/Sprite.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Resources.h"
#include "platform/ui/SpriteAtlas.h"

namespace cantoss::ui {

Sprite::Sprite(SpriteAtlas& atlas, render::TextureId texture, Rect textureRect, Vector4 border, Vector2 pivot,
               Vector2 textureSize)
    : _atlas(&atlas), _texture(texture), _textureRect(textureRect), _border(border), _pivot(pivot) {
  // A size of zero or less becomes 1 to keep the divisions below defined.
  const float w = textureSize.x > 0 ? textureSize.x : 1.0f;
  const float h = textureSize.y > 0 ? textureSize.y : 1.0f;
  // A 128-texel-wide rect at x 256 of a 1024-wide texture gets u 0.25 and width 0.125.
  _uv = Rect(textureRect.x / w, textureRect.y / h, textureRect.width / w, textureRect.height / h);
}
}  // namespace cantoss::ui

namespace cantoss {

std::string FieldCodec<Ref<ui::Sprite>, void>::Read(const nlohmann::json& j, Ref<ui::Sprite>& v, LoadContext&) {
  // Null leaves v untouched, whereas the empty string below resets it.
  if (j.is_null()) return {};
  if (!j.is_string()) return "expected a sprite name, got " + j.dump();
  const std::string text = j.get<std::string>();
  if (text.empty()) {
    v.reset();
    return {};
  }
  std::string atlasPath = ui::SpriteAtlas::kDefaultPath;
  std::string name = text;
  // The split is at the first '#', so any later one belongs to the name.
  if (const auto hash = text.find('#'); hash != std::string::npos) {
    atlasPath = text.substr(0, hash);
    name = text.substr(hash + 1);
  }
  std::string error;
  auto* atlas = Resources::Load<ui::SpriteAtlas>(atlasPath, &error);
  if (atlas == nullptr) return "sprite \"" + text + "\": " + (error.empty() ? atlasPath + " is not a SpriteAtlas" : error);
  ui::Sprite* sprite = atlas->GetSprite(name);
  if (sprite == nullptr) return "no sprite named \"" + name + "\" in " + atlasPath;
  v = Ref<ui::Sprite>(sprite);
  return {};
}

}  // namespace cantoss
