#pragma once
// FontManager: the game's fonts by kind, so that a text picks the font of its kind rather
// than a file (FontManager::Instance()->GetFont(FontType::OdudaBold)).
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "services/LazySingleton.h"

namespace cantoss::ui {
class FontAsset;
}  // namespace cantoss::ui

namespace cantoss {

enum class FontType : int32_t { OdudaBold = 0, OdudaRegular = 1, OdudaSemiBold = 2 };

std::string_view FontTypeName(FontType type);

class FontManager : public LazySingleton<FontManager> {
 public:
  std::vector<Ref<ui::FontAsset>> fonts;

  // The first font whose asset is named after fontType (fonts/OdudaBold.json for
  // OdudaBold), or nullptr.
  ui::FontAsset* GetFont(FontType fontType) const;
};

}  // namespace cantoss
