/*
 * Routes the window's pointer events to the UI first and then to touch input, through one
 * process-wide listener whose id doubles as the connected flag.
 */
#include "app/common/InputBridge.h"

#include "platform/render/PointerEvents.h"
#include "platform/touch/Input.h"
#include "platform/ui/PointerInput.h"

namespace cantoss::app {

namespace {
// Zero means not connected, so connecting or disconnecting twice in a row does nothing.
int gListener = 0;
}  // namespace

void ConnectPointerInput() {
  if (gListener != 0) return;
  touch::Input::Current().SetPointerOverUiTest([](Vector2 p) { return ui::PointerInput::IsPointerOverUi(p); });
  gListener = render::PointerEvents::AddListener([](const render::PointerEvent& e) {
    using Phase = render::PointerEvent::Phase;
    switch (e.phase) {
      case Phase::Down:
        ui::PointerInput::PointerDown(e.fingerId, e.position);
        touch::Input::PointerDown(e.fingerId, e.position);
        break;
      case Phase::Move:
        ui::PointerInput::PointerMove(e.fingerId, e.position);
        // A mouse moving with no button held is only hover: the UI follows it, while touch input
        // gets moves only of a pointer that is pressed.
        if (e.pressed) touch::Input::PointerMove(e.fingerId, e.position);
        break;
      case Phase::Up:
        ui::PointerInput::PointerUp(e.fingerId, e.position);
        touch::Input::PointerUp(e.fingerId);
        break;
      case Phase::Cancel:
        ui::PointerInput::PointerCancel(e.fingerId);
        touch::Input::PointerCancel(e.fingerId);
        break;
    }
  });
}

void DisconnectPointerInput() {
  if (gListener == 0) return;
  render::PointerEvents::RemoveListener(gListener);
  gListener = 0;
}

}  // namespace cantoss::app
