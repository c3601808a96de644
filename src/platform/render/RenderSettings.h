#pragma once
// Scene-wide lighting settings of the current engine: the ambient colour added to every lit
// surface and the rendering path cameras use when theirs says "use the player settings".
// A new engine (a new test, a restart) starts from the defaults. Main thread only.
#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"

namespace cantoss::render {

namespace RenderSettings {
// The engine's default ambient: a dim blue-grey.
inline constexpr Color kDefaultAmbientLight = Color(0.212f, 0.227f, 0.259f, 1.0f);

Color ambientLight();
void SetAmbientLight(Color color);
RenderingPath renderingPath();  // Forward by default
void SetRenderingPath(RenderingPath path);
}  // namespace RenderSettings

// Scene data for the settings above: applied when the component wakes.
//   {"type": "SceneRenderSettings", "ambientLight": [0.4, 0.4, 0.45]}
class SceneRenderSettings : public Component {
 public:
  Color ambientLight = RenderSettings::kDefaultAmbientLight;
  RenderingPath renderingPath = RenderingPath::Forward;

  void Awake() override;
};

}  // namespace cantoss::render
