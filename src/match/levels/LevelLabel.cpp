/*
 * Fills a text label once, at start: the level table supplies the current index, and the format
 * gets the number counted from 1. When either the table or the label is missing, the text already
 * on screen stays as it is.
 */
#include "match/levels/LevelLabel.h"

#include "match/levels/LevelsData.h"
#include "platform/engine/Registration.h"
#include "platform/script/LocalizedString.h"
#include "platform/ui/TextLabel.h"
#include "services/DebugLog.h"

namespace cantoss {

// Counted in 64 bits: the last index the table can hold still reads as a number.
std::string LevelLabel::Text(int32_t levelIndex) const {
  // The index is widened before the addition, so 2147483647 becomes 2147483648 instead of
  // overflowing.
  return FormatComposite(script::LocalizedString::Lookup(formatTag).value_or(format), {std::to_string(static_cast<int64_t>(levelIndex) + 1)});
}

void LevelLabel::Start() {
  const LevelsData* table = levelsData.get();
  ui::TextLabel* text = label ? label.get() : GetComponent<ui::TextLabel>();
  if (table != nullptr && text != nullptr) text->SetText(Text(table->CurrentLevel()));
}

CANTOSS_TYPE(LevelLabel) {
  t.Base<Component>();
  t.Field("label", &LevelLabel::label);
  t.Field("levelsData", &LevelLabel::levelsData);
  t.Field("format", &LevelLabel::format);
  t.Field("formatTag", &LevelLabel::formatTag);
}

}  // namespace cantoss
