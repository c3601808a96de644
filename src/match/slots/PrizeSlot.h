#pragma once
// PrizeSlot: the place on a tape where the player drops one prize during setup. Its trigger
// takes over a prize that enters while the player is holding one (the match controller
// says so through SetSelectionActive): the prize becomes the slot's child, is frozen, and
// glides into place (InExpo turn, move up to its resting height, a scale punch). The slot
// then raises onRewardPopulated with the prize's value, which the controller counts.
//
// A prize let go of over a slot that already holds one is not taken over: it goes back to
// the box at once, rather than lying on the table in the way of the next drag and the can.
//
// When the slot's prize is won, DisplayCollectedColor flashes the pointer marker in the
// collected material and fades it out.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"

namespace cantoss {

class Prize;
}  // namespace cantoss

namespace cantoss::render {
class Material;
class Renderer;
}  // namespace cantoss::render

namespace cantoss {

class PrizeSlot : public Component {
 public:
  // Tag of the objects the slot accepts (prizes).
  std::string targetTag = "Prize";
  // Take a prize over when it enters (off: only onRewardEnterArea is raised).
  bool populatePrizeOnEntry = true;
  // Seconds of the placing glide.
  float prizeMoveDuration = 0.45f;
  // The slot's pointer marker; hidden once a prize has entered.
  Ref<render::Renderer> pointerRenderer;
  // Drawn on the pointer when the slot's prize is won.
  Ref<render::Material> collectedColorMaterial;
  // Raised when an accepted object enters (after any take-over), in the physics phase.
  Event<> onRewardEnterArea;
  // Raised with the prize's value when a prize is placed.
  Event<int32_t> onRewardPopulated;
  // World offset of a docked key from the slot.
  Vector3 keyOffset;

  // The object docked by ProvideKey, or nullptr.
  Transform* Key() const { return _key.get(); }
  // The prize in the slot, or nullptr.
  cantoss::Prize* Prize() const;
  bool PrizePopulated() const { return _prizePopulated; }
  // Entries are considered at all.
  bool ShouldRegisterEntry() const { return _shouldRegisterEntry; }
  void SetShouldRegisterEntry(bool value) { _shouldRegisterEntry = value; }
  bool isGameManagerSelectionActive() const { return _isGameManagerSelectionActive; }

  // Takes the prize over; nothing when the slot already holds one.
  void ProvidePrize(cantoss::Prize* prize);
  // Docks an object at the slot (once).
  void ProvideKey(Transform* key);
  void DisplayCollectedColor();
  // Forgets the prize (it stays where it is).
  void ClearReward();
  // The player is holding a prize (true) or let it go (false). Letting go puts a prize
  // turned away by this full slot, and still over it, back in the box.
  void SetSelectionActive(bool active);

  struct Registration;

 public:
  void OnTriggerEnter(physics3d::Collider& other) override;
  void OnTriggerExit(physics3d::Collider& other) override;

 private:
  void ReturnTurnedAway();

  // Held prizes over this slot while it was full, until they leave its trigger.
  std::vector<Ref<cantoss::Prize>> _turnedAway;
  Ref<Transform> _key;
  Ref<cantoss::Prize> _prize;
  bool _shouldRegisterEntry = true;
  bool _isGameManagerSelectionActive = false;
  bool _prizePopulated = false;
  bool _keyPopulated = false;
};

}  // namespace cantoss
