#include "ui/popup/FontType.h"

#include <string>

#include "platform/engine/Resources.h"
#include "platform/ui/FontAsset.h"

namespace cantoss {

namespace {

std::string_view FileName(FontType type) {
  switch (type) {
    case FontType::OdudaBold: return "OdudaBold";
    case FontType::OdudaSemiBold: return "OdudaSemiBold";
    case FontType::OdudaRegular: break;
  }
  return "OdudaRegular";
}

}  // namespace

ui::FontAsset* FontFor(FontType type) {
  // Three kinds: a look-up each time a popup is filled in would be a path build and a map
  // find per text; the cached assets live for the process anyway.
  // Handles, not pointers: a test that empties the asset cache leaves them empty, not dangling.
  static Ref<ui::FontAsset> cache[3];
  const auto index = static_cast<size_t>(type);
  if (index >= 3) return nullptr;
  if (!cache[index].alive()) {
    cache[index] = Ref<ui::FontAsset>(Resources::Load<ui::FontAsset>("fonts/" + std::string(FileName(type)) + ".json"));
  }
  return cache[index].get();
}

}  // namespace cantoss
