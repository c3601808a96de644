#pragma once
// SpriteAtlas: a data asset naming one texture and the sprites cut from it. The game's UI
// atlas is assets/ui/atlas.json (+ atlas.png), drawn by tools/make_ui_atlas.py.
//
//   {"type": "SpriteAtlas", "texture": "ui/atlas.png",
//    "sprites": [{"name": "play", "x": 0, "y": 0, "width": 128, "height": 128,
//                 "border": [0, 0, 0, 0], "pivot": [0.5, 0.5]}, ...]}
//
// x and y are texels from the texture's top-left corner. The sprites are built on first
// use: an entry outside the texture, of no area, or with a name used before is skipped
// and logged with the file and the entry's index; the rest of the atlas still works.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/ui/Sprite.h"

namespace cantoss::ui {

struct SpriteDefinition {
  using CantossSerializable = void;
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // texels, from the top-left
  Vector4 border;                          // left, bottom, right, top texels (sliced sprites)
  Vector2 pivot{0.5f, 0.5f};
};

class SpriteAtlas : public DataAsset {
 public:
  static constexpr const char* kDefaultPath = "ui/atlas.json";

  std::string texture;  // image path under assets/
  std::vector<SpriteDefinition> sprites;

  SpriteAtlas();
  ~SpriteAtlas() override;

  // The atlas's sprite of that name, or nullptr.
  Sprite* GetSprite(std::string_view name);
  int spriteCount();
  // Every sprite, in the order of the file.
  const std::vector<std::unique_ptr<Sprite>>& all();

  // The game's UI atlas (kDefaultPath), loaded on first use; nullptr when it cannot be.
  static SpriteAtlas* Default();

 private:
  void Build();
  bool _built = false;
  std::vector<std::unique_ptr<Sprite>> _sprites;
  std::unordered_map<std::string, Sprite*> _byName;
};

}  // namespace cantoss::ui
