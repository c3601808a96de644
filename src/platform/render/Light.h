#pragma once
// Light: the scene's directional light shines along its object's forward axis. The renderer
// lights with one directional light: the enabled one of highest intensity (the first added
// among equals). Spot and point lights are kept as data and not drawn.
#include "platform/engine/Component.h"
#include "platform/math/Color.h"

namespace cantoss::render {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component {
 public:
  // "lightType" in scene data ("type" names the component there).
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cantoss::render
