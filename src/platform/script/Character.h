#pragma once
// Character: a scene object that walks to markers or along paths, and plays animator
// states and gestures through the CharacterAnimation found on its object (if any).
//
// Moves run in Update at `speed` units per second of scaled game time, in straight lines
// between points; the character turns about the vertical axis only. Arrival snaps
// onto the last point exactly and calls the move's callback once, from inside Update;
// a move that is replaced or stopped never calls its callback.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Math.h"

namespace cantoss::script {

class CharacterAnimation;
class Marker;

class Character final : public Component {
 public:
  // The player's character (the default target of actions).
  bool isPlayer = false;
  // Units per second.
  float speed = 4.0f;
  // Degrees per second the character turns to face where it walks; 0 keeps its facing.
  float angularSpeed = 720.0f;

  // Each returns the id of the new move (0 when nothing was started).
  uint64_t MoveTo(const Vector3& point, std::function<void()> onArrive = {});
  // Walks to the marker's position; on arrival faces its forward when it asks for it.
  uint64_t MoveTo(const Marker& marker, std::function<void()> onArrive = {});
  uint64_t MoveAlong(std::vector<Vector3> path, std::function<void()> onArrive = {});
  // Ends the current move where the character stands (no callback).
  void Stop();
  // Stops only if the current move is `move` (so an action does not cancel a later move).
  void Stop(uint64_t move);

  bool isMoving() const { return !_path.empty(); }
  uint64_t currentMove() const { return isMoving() ? _move : 0; }

  // The animation interface on this object, or nullptr.
  CharacterAnimation* animation() const;

  // The first active Character marked isPlayer in the loaded scenes.
  static Character* Player();

 public:
  void Update() override;
  void OnDisable() override;

 private:
  uint64_t Begin(std::vector<Vector3> path, std::function<void()> onArrive, bool face, const Quaternion& facing);

  std::vector<Vector3> _path;  // points still to reach, next first
  std::function<void()> _onArrive;
  Quaternion _arrivalFacing;
  bool _faceOnArrival = false;
  uint64_t _move = 0;
};

}  // namespace cantoss::script
