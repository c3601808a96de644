/*
 * Checks an atlas's sprite definitions against its texture and turns the good ones into Sprite
 * objects, found by name or listed in order. The look-ups call Build first, which does its work
 * once; bad entries are logged and skipped. The atlas owns the sprites, and the pointers it hands
 * out refer to those same objects.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"

namespace cantoss::ui {

SpriteAtlas::SpriteAtlas() = default;
SpriteAtlas::~SpriteAtlas() = default;

SpriteAtlas* SpriteAtlas::Default() { return Resources::Load<SpriteAtlas>(kDefaultPath); }

Sprite* SpriteAtlas::GetSprite(std::string_view name) {
  Build();
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : it->second;
}

// Counts the sprites that were built, which can be fewer than the entries in the definitions.
int SpriteAtlas::spriteCount() {
  Build();
  return static_cast<int>(_sprites.size());
}

const std::vector<std::unique_ptr<Sprite>>& SpriteAtlas::all() {
  Build();
  return _sprites;
}

void SpriteAtlas::Build() {
  if (_built) return;
  // Set before the work starts, so a texture that fails to load is logged once and not tried again
  // at every look-up.
  _built = true;
  const std::string file = assetPath().empty() ? name() : assetPath();
  const render::TextureId tex = texture.empty() ? render::kNoTexture : render::Textures::Load(texture);
  const auto info = render::Textures::Info(tex);
  if (!info) {
    Debug::LogError(file + ": texture \"" + texture + "\" could not be loaded; the atlas has no sprites");
    return;
  }
  const Vector2 texSize(static_cast<float>(info->width), static_cast<float>(info->height));
  for (size_t i = 0; i < sprites.size(); ++i) {
    const SpriteDefinition& d = sprites[i];
    const std::string where = file + ": sprites[" + std::to_string(i) + "] \"" + d.name + "\": ";
    if (d.name.empty()) {
      Debug::LogError(where + "a sprite needs a name");
      continue;
    }
    // The first entry of a name wins, which keeps the list and the name map holding the same
    // sprites.
    if (_byName.count(d.name) != 0) {
      Debug::LogError(where + "the name is used by an earlier sprite");
      continue;
    }
    // Subtracting the size from the texture's avoids the sum x + width, which could overflow for a
    // huge x. In a 1024-wide texture, a sprite 128 wide fits up to x = 896.
    if (d.width <= 0 || d.height <= 0 || d.x < 0 || d.y < 0 || d.x > info->width - d.width ||
        d.y > info->height - d.height) {
      Debug::LogError(where + "the rectangle is empty or outside the " + std::to_string(info->width) + " x " +
                      std::to_string(info->height) + " texture");
      continue;
    }
    const Vector4 b = d.border;
    // Opposite borders may meet but not overlap: left 64 and right 64 pass in a sprite 128 wide.
    if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > static_cast<float>(d.width) ||
        b.y + b.w > static_cast<float>(d.height)) {
      Debug::LogError(where + "the borders do not fit inside the sprite");
      continue;
    }
    auto sprite = std::make_unique<Sprite>(*this, tex, Rect(static_cast<float>(d.x), static_cast<float>(d.y),
                                                            static_cast<float>(d.width), static_cast<float>(d.height)),
                                           b, d.pivot, texSize);
    sprite->SetName(d.name);
    // The map borrows the pointer, so it is taken before the move below empties the unique_ptr. It
    // stays valid as the vector grows, since only the owning pointers move.
    _byName.emplace(d.name, sprite.get());
    _sprites.push_back(std::move(sprite));
  }
}

CANTOSS_TYPE(SpriteDefinition) {
  t.Field("name", &SpriteDefinition::name);
  t.Field("x", &SpriteDefinition::x);
  t.Field("y", &SpriteDefinition::y);
  t.Field("width", &SpriteDefinition::width);
  t.Field("height", &SpriteDefinition::height);
  t.Field("border", &SpriteDefinition::border);
  t.Field("pivot", &SpriteDefinition::pivot);
}

// These fields are the input of Build; changing them after the first look-up does not alter the
// sprites already made.
CANTOSS_TYPE(SpriteAtlas) {
  t.Field("texture", &SpriteAtlas::texture);
  t.Field("sprites", &SpriteAtlas::sprites);
}

}  // namespace cantoss::ui
