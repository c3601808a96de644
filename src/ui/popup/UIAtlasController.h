#pragma once
// UIAtlasController: the scene's sprite atlas for code that names sprites as text (the
// popup's icons and pictures). One per scene that shows popups.
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "services/LazySingleton.h"

namespace cantoss::ui {
class Sprite;
class SpriteAtlas;
}  // namespace cantoss::ui

namespace cantoss {

class UIAtlasController : public LazySingleton<UIAtlasController> {
 public:
  Ref<ui::SpriteAtlas> uiAtlas;

  // The atlas's sprite of that name, or nullptr.
  ui::Sprite* GetSprite(std::string_view spriteName) const;

  // The scene's controller's sprite; nullptr for none, an unknown name, or a scene
  // without a controller (a popup then shows no icon rather than failing).
  static ui::Sprite* Sprite(const std::optional<std::string>& spriteName);
};

}  // namespace cantoss
