#pragma once
// SliderImagesManager: draws the timing bar's division into zones, one section (a copy of
// sourceSectionTemplate) per zone inside its own rect, in zone order. The sections are
// placed by a layout group on the manager's object, not here.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "ui/slider/SliderImageItemController.h"

namespace cantoss {

struct SliderZone;

class SliderImagesManager : public Component {
 public:
  // A section: a template whose root carries a SliderImageItemController.
  Ref<Template> sourceSectionTemplate;
  // One per zone, in zone order; empty when nothing is built.
  std::vector<Ref<SliderImageItemController>> sliderControllers;

  // Builds the sections. A second call leaves the sections of the first where they are and
  // tracks only the new ones; disabling the manager removes every section it tracks.
  void InitializeArray(const std::vector<SliderZone>& zones);

  void OnDisable() override;
};

}  // namespace cantoss
