#pragma once
// PopupText: one text block of the popup window (the title, the three descriptions, the
// image's caption): a view holder whose label the designers assign, and the look a popup
// asks of it. Settings are values: a popup's copy never changes the caller's.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/math/Math.h"
#include "platform/ui/TextLabel.h"
#include "economy/localization/FontType.h"

namespace cantoss {

// h = (h * 397) XOR next, on 32 bits, wrapping: how every popup record folds its compared
// fields into one hash, in field order.
inline int32_t HashCombine(int32_t h, int32_t next) {
  return static_cast<int32_t>((static_cast<uint32_t>(h) * 397u) ^ static_cast<uint32_t>(next));
}
int32_t HashOf(const std::optional<std::string>& text);  // none hashes to 0
int32_t HashOf(float value);
int32_t HashOf(Color color);
int32_t HashOf(Vector2 value);

struct PopupText {
  using CantossSerializable = void;

  struct Settings {
    FontType fontType = FontType::OdudaRegular;
    // None or empty: the label is hidden. None and "" are different texts to the equality.
    std::optional<std::string> text;
    int32_t fontSize = 18;
    Color color = Color::grey();
    // The text library's alignment code: 514 centred both ways, 4097 left on the midline,
    // 4098 centred on the midline (platform/ui/TextAlignment.h).
    int32_t textAnchor = 4098;

    // OdudaRegular, no text, 18, grey, 4098.
    static Settings Default();
    // OdudaRegular, no text, 18, white, 4097.
    static Settings DefaultLeftCentered();
    static Settings GetDefaultFontSize(int32_t size);
    static Settings GetDefaultFontSize(int32_t size, Color color);

    friend bool operator==(const Settings&, const Settings&) = default;
    int32_t GetHashCode() const;
  };

  Ref<ui::TextLabel> text;

  // Text (the label shown exactly when it is not empty), font, colour, alignment, size.
  void SetData(const Settings& settings) const;
  void SetDefault() const;
};

}  // namespace cantoss
