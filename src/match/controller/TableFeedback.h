#pragma once
// TableFeedback: the small signs the match draws over the table, through the pooled widget
// windows:
//   - during setup, a pulsing ring over every empty slot (gone once a prize is placed there
//     or setup is over);
//   - while the resting can waits to be put back, a circular bar over it that fills over
//     the controller's reviveWaitTime;
//   - when a tape pays its prize out, a bubble with the prize icon pops over that slot, in
//     the colour of the side that won it.
// It only listens to the controller, the tapes and the can, and opens each window when it
// first has something to show; the match plays the same without it.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/math/Math.h"

namespace cantoss::ui {
class Sprite;
}  // namespace cantoss::ui

namespace cantoss {

class Prize;
class TapeBump;
class WindowBase;
class WindowBubbleImages;
class WindowCircularBars;
class WindowUISprites;

class TableFeedback : public Component {
 public:
  // The match's widget windows (templates/ui/table_widgets.json holds them with this).
  Ref<WindowCircularBars> circularBars;
  Ref<WindowBubbleImages> bubbleImages;
  Ref<WindowUISprites> uiSprites;

  Ref<ui::Sprite> prizeIcon;
  Color playerBubbleColor = Color(0.3f, 0.85f, 0.45f, 1.0f);
  Color enemyBubbleColor = Color(0.95f, 0.4f, 0.35f, 1.0f);
  // Seconds a bubble stays up before it pops out.
  float bubbleLifeTime = 1.2f;
  // World units above the slot, in the camera's screen plane.
  Vector2 bubbleOffset{0.0f, 0.15f};

  Ref<ui::Sprite> slotHintSprite;
  Color slotHintColor = Color(1.0f, 1.0f, 1.0f, 0.9f);

  void Start() override;
  void Update() override;

  struct Registration;

 private:
  void OnPrizeClaimed(TapeBump& tape);
  void OnCanStop();
  void UpdateSlotHints();
  static void Open(WindowBase* window);

  // One per tape, in the controller's order; empty where no hint shows.
  std::vector<Ref<GameObject>> _slotHints;
  bool _setupOver = false;
};

}  // namespace cantoss
