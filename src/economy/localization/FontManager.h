#pragma once
// FontManager: the game's fonts by kind, so that a text picks the font of its kind rather
// than a file (FontManager::Instance()->GetFont(FontType::OdudaBold)).
#include <vector>

#include "economy/localization/FontType.h"
#include "platform/engine/Object.h"
#include "services/LazySingleton.h"

namespace cantoss {

class FontManager : public LazySingleton<FontManager> {
 public:
  std::vector<Ref<ui::FontAsset>> fonts;

  // The first font whose asset is named after fontType (fonts/OdudaBold.json for
  // OdudaBold), or nullptr.
  ui::FontAsset* GetFont(FontType fontType) const;
};

}  // namespace cantoss
