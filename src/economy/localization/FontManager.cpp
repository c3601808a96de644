#include "economy/localization/FontManager.h"

#include <string>

#include "platform/engine/Registration.h"
#include "platform/engine/Resources.h"
#include "platform/ui/FontAsset.h"

namespace cantoss {

std::string_view FontTypeName(FontType type) {
  switch (type) {
    case FontType::OdudaBold: return "OdudaBold";
    case FontType::OdudaRegular: return "OdudaRegular";
    case FontType::OdudaSemiBold: return "OdudaSemiBold";
  }
  return {};
}

namespace {
// An asset's name is its file's stem: "fonts/OdudaBold.json" is OdudaBold.
std::string_view AssetName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const size_t dot = path.find_last_of('.');
  return dot == std::string_view::npos ? path : path.substr(0, dot);
}
}  // namespace

ui::FontAsset* FontManager::GetFont(FontType fontType) const {
  const std::string_view name = FontTypeName(fontType);
  for (const auto& font : fonts) {
    if (ui::FontAsset* f = font.get(); f != nullptr && AssetName(f->assetPath()) == name) return f;
  }
  return nullptr;
}

ui::FontAsset* FontFor(FontType type) {
  if (FontManager* manager = FontManager::Instance()) {
    if (ui::FontAsset* font = manager->GetFont(type)) return font;
  }
  // Three kinds: a look-up each time a text is filled in would be a path build and a map
  // find per text; the cached assets live for the process anyway. Handles, not pointers: a
  // test that empties the asset cache leaves them empty, not dangling.
  static Ref<ui::FontAsset> cache[3];
  const auto index = static_cast<size_t>(type);
  if (index >= 3) return nullptr;
  if (!cache[index].alive()) {
    cache[index] = Ref<ui::FontAsset>(Resources::Load<ui::FontAsset>("fonts/" + std::string(FontTypeName(type)) + ".json"));
  }
  return cache[index].get();
}

CANTOSS_TYPE(FontManager) {
  t.Base<Component>();
  t.Field("fonts", &FontManager::fonts);
  t.Enum<FontType>({{"OdudaBold", 0}, {"OdudaRegular", 1}, {"OdudaSemiBold", 2}});
}

}  // namespace cantoss
