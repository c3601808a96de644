#pragma once
// LevelLabel: shows the player which level they are playing, for the whole match: the
// level table's current level, counted from 1 for the player ("LEVEL 3" for index 2).
//
// The text is the localized format of `formatTag` ({0} the level number), or `format`
// where no localization knows the tag. Written once, when the label first runs, as the match's level
// is chosen then: a win raises the level before the match scene is left, and the label
// keeps the level that was played.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace cantoss {

class LevelsData;
}  // namespace cantoss

namespace cantoss::ui {
class TextLabel;
}  // namespace cantoss::ui

namespace cantoss {

class LevelLabel : public Component {
 public:
  // The label written; empty: the TextLabel on this object.
  Ref<ui::TextLabel> label;
  Ref<LevelsData> levelsData;
  std::string format = "LEVEL {0}";
  std::string formatTag;

  // The text for a level index (0 is the first level).
  std::string Text(int32_t levelIndex) const;

 public:
  void Start() override;
};

}  // namespace cantoss
