#pragma once
// PopupImage: the popup's picture block (a sprite of the UI atlas on an optional
// background, with a caption) and the look a popup asks of it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "ui/popup/PopupText.h"

namespace cantoss {

struct PopupImage {
  using CantossSerializable = void;

  struct Settings {
    bool useBackground = false;
    float imageWidth = 50, imageHeight = 50;      // canvas units
    float imageBGWidth = 50, imageBGHeight = 50;  // canvas units, with useBackground
    // A sprite of the UI atlas; none, or a name the atlas lacks, hides the block.
    std::optional<std::string> spriteName;
    PopupText::Settings textSetting = PopupText::Settings::DefaultLeftCentered();
    Vector2 imagePivot{0.5f, 0.5f};
    Color imageColor = Color::white();
    bool useShine = false;  // carried and compared; nothing draws it

    static Settings Default() { return {}; }
    // The coin reward: the cash icon on a wide background, the amount beside it.
    static Settings GetDefaultCoinsRewards(int32_t coins);

    friend bool operator==(const Settings&, const Settings&) = default;
    int32_t GetHashCode() const;
  };

  Ref<ui::Image> image;
  Ref<ui::Image> background;
  Ref<ui::LayoutElement> imageLayoutElement;
  Ref<ui::LayoutElement> imageBGLayoutElement;
  PopupText text;

  void SetData(const Settings& imageSettings) const;
};

}  // namespace cantoss
