#pragma once
// CanArrowThrower: throws the match's can, for both sides.
//
// The player: a finger goes down on the can (the touch selection library's events on the
// can are wired, in scene data, to ProvideFinger then MouseDown, and to OnMouseRelease on
// lifting) and pulls back; each frame the arrow points away from the pull and fills with
// the pull's length, and on release the can is flung along the arrow with
// UnitInterval * maxThrowForce, and the arrow is drawn empty. A finger back within
// dragDistanceMinCull of where it went down (on the can) gives the aim up: the arrow is
// empty while it stays there, and letting go there throws nothing (CancelAim), the can
// still held.
//
// The opponent: ThrowInRandomArcDirection flings it along the world forward axis turned
// by a random yaw within +-angleOffset degrees, with a random 0.3 .. 1 share of
// maxThrowForce. The table runs along world +z from the can's start point, for that reason.
//
// The launcher holds the can from ProvideCan (the match controller, at first run and after
// every reset) to the throw; onRelease is raised on every release, for either side.
#include "match/can/FloatReference.h"
#include "match/can/Throwable.h"
#include "match/launcher/ArrowWorldPanel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/touch/Finger.h"
#include "platform/touch/ScreenDepth.h"
#include "platform/tween/Ease.h"

namespace cantoss {

class CanArrowThrower : public Component {
 public:
  Ref<ArrowWorldPanel> arrowPanel;
  // Speed change given to the can at full power, metres per second.
  FloatReference maxThrowForce{16.0f};
  // Pulls shorter than this (world units at screenDepth's distance) are a finger still on
  // the can: no aim, and no throw when let go there.
  float dragDistanceMinCull = 0.05f;
  // Pull length that gives full power, world units at screenDepth's distance (1 is about a
  // twelfth of the screen's height with the default 60 degree lens).
  float distancePowerScaler = 1.0f;
  // Half-width of the opponent's fan, degrees.
  FloatReference angleOffset{4.0f};
  // How finger screen positions become world points: by default 10 world units in front
  // of the camera.
  touch::ScreenDepth screenDepth;
  // Curve from pull ratio to power (InCubic: power = ratio^3).
  tween::Ease::Type arrowFillEaseType = tween::Ease::InCubic;
  // Raised when a can is released, for either side.
  Event<> onRelease;

  // Holds this can, and clears the drags the last throw left on it.
  void ProvideCan(Throwable* instance);
  // The player's input, wired to the finger events on the can; ProvideFinger comes first.
  void ProvideFinger(touch::Finger* finger);
  void MouseDown();
  void OnMouseRelease();
  // Gives the aim up without a throw: the finger is forgotten, the arrow drawn empty and the
  // power 0; the can stays held. Nothing when no finger is down.
  void CancelAim();
  void ThrowInRandomArcDirection();
  // Draws the arrow empty; UnitInterval keeps its value until the next MouseDown.
  void ResetRatioValue();

  bool IsProvided() const { return _isProvided; }
  bool IsButtonDown() const { return _isButtonDown; }
  Throwable* HeldCan() const { return _throwable.get(); }

  struct Registration;

 public:
  // Aims while the finger is down.
  void Update() override;
  void OnDisable() override;

 private:
  // Turns the held can along direction (a unit vector), sets it free and flings it
  // at speed metres per second.
  // The arrow drawn empty and the power at 0: no aim.
  void ClearAim();
  void Launch(Vector3 direction, float speed);
  // The finger's pull since it went down, world units at screenDepth's distance; false
  // without a finger (a release from code) or when a position does not convert.
  bool Pull(Vector3& pull) const;
  void ReleaseCan();

  Ref<Throwable> _throwable;
  Ref<Transform> _canTransform;
  bool _isProvided = true;
  bool _isButtonDown = false;
  Ref<touch::Finger> _finger;
};

}  // namespace cantoss
