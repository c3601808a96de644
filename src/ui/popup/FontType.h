#pragma once
// The kinds of font the game's texts are set in, and the font asset of each. The UI is the
// lowest layer that names them: the localization's font manager, above it, picks its fonts
// by the same kinds and names. A popup finds the shipped font of that name under fonts/.
#include <cstdint>
#include <string_view>

namespace cantoss::ui {
class FontAsset;
}  // namespace cantoss::ui

namespace cantoss {

enum class FontType : int32_t { OdudaBold = 0, OdudaRegular = 1, OdudaSemiBold = 2 };

// "fonts/<kind's name>.json", loaded once; nullptr (and the loader's error in the log) when the
// file is missing.
ui::FontAsset* FontFor(FontType type);

}  // namespace cantoss
