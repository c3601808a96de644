#pragma once
// UI_RadialSprite: one icon slot around a circular bar. Each time it is enabled the icon is
// fully opaque, its check mark hidden and its outline on; EnableCheckMark dims the icon,
// shows the mark and drops the outline (each part only when present).
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace cantoss::ui {
class Image;
class Outline;
class Sprite;
}  // namespace cantoss::ui

namespace cantoss {

class UI_RadialSprite : public Component {
 public:
  Ref<ui::Image> image;
  Ref<GameObject> checkMark;
  // The icon's opacity while its check mark shows.
  float chekMarkEnabledAlpha = 0.5f;

  void SetSprite(Ref<ui::Sprite> sprite);
  void EnableCheckMark();

  void Awake() override;
  void OnEnable() override;

  struct Registration;

 private:
  void SetImageAlpha(float alpha);

  Ref<ui::Outline> _outline;
};

}  // namespace cantoss
