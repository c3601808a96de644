#pragma once
// SliderImageItemController: one section of the timing bar's drawing, dressed after its
// zone: as wide as the zone's share of the bar, in the zone's colours, sprites and text.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace cantoss::ui {
class Image;
class TextLabel;
}  // namespace cantoss::ui

namespace cantoss {

struct SliderZone;

class SliderImageItemController : public Component {
 public:
  Ref<ui::Image> sectionImageBackground;  // the section's body; its width is the zone's share
  Ref<ui::Image> imageIcon;
  Ref<ui::TextLabel> displayText;

  // rectTransformWidth: the whole bar's width, canvas units.
  void Initialize(float rectTransformWidth, const SliderZone& zone);
};

}  // namespace cantoss
