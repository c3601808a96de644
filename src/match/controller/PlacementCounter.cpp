/*
 * Polls the match controller each frame for the filled and wanted slot counts and rewrites a text
 * label only when the pair differs from the one last written.
 */
#include "match/controller/PlacementCounter.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"
#include "platform/script/LocalizedString.h"
#include "platform/render/TextMesh.h"
#include "services/DebugLog.h"

namespace cantoss {

std::string PlacementCounter::Text(int32_t placed, int32_t slots) const {
  // With the default format, 2 placed of 5 slots gives "placed 2 / 5".
  return FormatComposite(script::LocalizedString::Lookup(formatTag).value_or(format), {std::to_string(placed), std::to_string(slots)});
}

void PlacementCounter::OnEnable() {
  // Looked up once: Refresh runs every frame of setup.
  if (!label) label = Ref<render::TextMesh>(GetComponent<render::TextMesh>());
  // No real count is -1, so the Refresh below writes the label even if the counts did not change
  // while this was disabled.
  _placed = _slots = -1;
  Refresh();
}

void PlacementCounter::Update() { Refresh(); }

void PlacementCounter::Refresh() {
  const CanThrowGameManager* match = CanThrowGameManager::Instance();
  render::TextMesh* text = label.get();
  if (match == nullptr || text == nullptr) return;
  const int32_t placed = match->rewardsPopulatedCount();
  const int32_t slots = match->levelData().PrizeSlotCount;
  // The cached pair is stored only once both the controller and the label exist, so a controller
  // that appears late still gets its first text written.
  if (placed == _placed && slots == _slots) return;
  _placed = placed;
  _slots = slots;
  text->SetText(Text(placed, slots));
}

CANTOSS_TYPE(PlacementCounter) {
  t.Base<Component>();
  t.Field("label", &PlacementCounter::label);
  t.Field("format", &PlacementCounter::format);
  t.Field("formatTag", &PlacementCounter::formatTag);
}

}  // namespace cantoss
