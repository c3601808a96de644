/*
 * Finds sprites of the scene's atlas by name: the static Sprite goes through the current
 * controller to GetSprite, and a missing controller or atlas gives nullptr on the way.
 */
#include "ui/popup/UIAtlasController.h"

#include "platform/engine/Registration.h"
#include "platform/ui/SpriteAtlas.h"

namespace cantoss {

ui::Sprite* UIAtlasController::GetSprite(std::string_view spriteName) const {
  ui::SpriteAtlas* atlas = uiAtlas.get();
  return atlas != nullptr ? atlas->GetSprite(spriteName) : nullptr;
}

ui::Sprite* UIAtlasController::Sprite(const std::optional<std::string>& spriteName) {
  // An empty name counts as none and is not looked up.
  if (!spriteName || spriteName->empty()) return nullptr;
  const UIAtlasController* controller = Instance();
  return controller != nullptr ? controller->GetSprite(*spriteName) : nullptr;
}

CANTOSS_TYPE(UIAtlasController) {
  t.Base<Component>();
  t.Field("uiAtlas", &UIAtlasController::uiAtlas);
}

}  // namespace cantoss
