/*
 * Builds one section per zone from a template, sizes each from the width of the manager's own
 * rect, and keeps references so that OnDisable can remove them.
 */
#include "ui/slider/SliderImagesManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"
#include "platform/ui/RectTransform.h"
#include "ui/slider/SliderZone.h"

namespace cantoss {

void SliderImagesManager::InitializeArray(const std::vector<SliderZone>& zones) {
  // Every slot exists, empty, before anything is built, so index i belongs to zone i even if a
  // section fails.
  sliderControllers.assign(zones.size(), {});
  const Template* source = sourceSectionTemplate.get();
  if (source == nullptr) {
    if (!zones.empty()) Debug::LogError("SliderImagesManager on '" + gameObject().name() + "': no section template");
    return;
  }
  const ui::RectTransform* own = ui::RectTransform::Of(gameObject());
  // Without a rect of its own the manager passes width 0, and sections are still built.
  const float width = own != nullptr ? own->rect().width : 0.0f;
  for (size_t i = 0; i < zones.size(); ++i) {
    GameObject* copy = Instantiate(*source, &transform(), false);
    auto* section = copy != nullptr ? copy->GetComponent<SliderImageItemController>() : nullptr;
    if (section == nullptr) {
      Debug::LogError("SliderImagesManager on '" + gameObject().name() +
                      "': the section template has no SliderImageItemController at its root");
      // A copy without the controller could not be tracked for removal later, so it is destroyed
      // at once.
      if (copy != nullptr) Destroy(copy);
      continue;
    }
    section->Initialize(width, zones[i]);
    sliderControllers[i] = Ref<SliderImageItemController>(section);
  }
}

void SliderImagesManager::OnDisable() {
  for (const Ref<SliderImageItemController>& section : sliderControllers) {
    // Destroys the section's whole object, not just its controller; empty slots are skipped.
    if (SliderImageItemController* s = section.get()) Destroy(&s->gameObject());
  }
  sliderControllers.clear();
}

CANTOSS_TYPE(SliderImagesManager) {
  t.Base<Component>();
  t.Field("sourceSectionTemplate", &SliderImagesManager::sourceSectionTemplate);
}

}  // namespace cantoss
