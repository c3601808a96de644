#pragma once
// PlacementCounter: tells the player what setup asks of them, on the placement hint that
// lies on the table during setup: how many slots are filled of the level's slot count,
// kept up to date as prizes land in slots.
//
// The text is the localized format of `formatTag` ({0} the slots filled, {1} the level's
// slot count), or `format` where no localization knows the tag. Rewritten only when a count
// changes (Update), so a steady frame builds no string.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace cantoss::render {

class TextMesh;
}  // namespace cantoss::render

namespace cantoss {

class PlacementCounter : public Component {
 public:
  // The label written; empty: the TextMesh on this object.
  Ref<render::TextMesh> label;
  std::string format = "placed {0} / {1}";
  std::string formatTag;

  // The text for the given counts.
  std::string Text(int32_t placed, int32_t slots) const;

 public:
  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
  int32_t _placed = -1, _slots = -1;
};

}  // namespace cantoss
