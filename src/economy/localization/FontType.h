#pragma once
// The kinds of font the game's texts are set in. A text names its kind, not a file: the
// scene's FontManager answers with its font of that name, and without one the shipped font
// of the same name under fonts/ is used.
#include <cstdint>
#include <string_view>

namespace cantoss::ui {
class FontAsset;
}  // namespace cantoss::ui

namespace cantoss {

enum class FontType : int32_t { OdudaBold = 0, OdudaRegular = 1, OdudaSemiBold = 2 };

std::string_view FontTypeName(FontType type);
// The scene's FontManager's font of that kind; without a manager (or one that lacks it),
// "fonts/<name>.json", loaded once. nullptr (and the loader's error in the log) when the
// file is missing.
ui::FontAsset* FontFor(FontType type);

}  // namespace cantoss
