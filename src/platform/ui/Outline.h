#pragma once
// Outline: a Shadow drawn four times, at (+x, +y), (+x, -y), (-x, +y) and (-x, -y) of
// effectDistance, so the graphic gets a border of effectColor all round.
#include "platform/ui/Shadow.h"

namespace cantoss::ui {

class Outline final : public Shadow {
 public:
  void ModifyMesh(ui::UiMesh& mesh) override;
};

}  // namespace cantoss::ui
