/*
 * Walks a scene object through a queue of points. MoveTo and MoveAlong hand their points to Begin,
 * which replaces the queue, callback and arrival facing together. Update then uses up the queue
 * frame by frame, and an empty queue is what counts as standing.
 */
#include "platform/script/Character.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Time.h"
#include "platform/script/CharacterAnimation.h"
#include "platform/script/Marker.h"

namespace cantoss::script {

uint64_t Character::MoveTo(const Vector3& point, std::function<void()> onArrive) {
  return Begin({point}, std::move(onArrive), false, Quaternion::identity());
}

uint64_t Character::MoveTo(const Marker& marker, std::function<void()> onArrive) {
  const Transform& t = marker.transform();
  // Position and rotation are read at the call, so a marker that moves later does not redirect the
  // walk.
  return Begin({t.position()}, std::move(onArrive), marker.faceMarkerDirection, t.rotation());
}

uint64_t Character::MoveAlong(std::vector<Vector3> path, std::function<void()> onArrive) {
  // Returning before Begin leaves a move already under way, and its callback, untouched.
  if (path.empty()) return 0;
  return Begin(std::move(path), std::move(onArrive), false, Quaternion::identity());
}

uint64_t Character::Begin(std::vector<Vector3> path, std::function<void()> onArrive, bool face,
                          const Quaternion& facing) {
  _path = std::move(path);
  _onArrive = std::move(onArrive);
  _faceOnArrival = face;
  _arrivalFacing = facing;
  // Raised before it is returned, so the first move is 1 and 0 stays free for "no move".
  return ++_move;
}

void Character::Stop() {
  _path.clear();
  _onArrive = {};
}

void Character::Stop(uint64_t move) {
  if (move != 0 && move == currentMove()) Stop();
}

// Asked every frame: the object's look-up cache answers without a cast of each component.
CharacterAnimation* Character::animation() const { return gameObject().GetComponent<CharacterAnimation>(); }

Character* Character::Player() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  for (Character* c : engine->FindObjectsOfType<Character>()) {
    if (c->isPlayer) return c;
  }
  return nullptr;
}

void Character::Update() {
  CharacterAnimation* anim = animation();
  if (_path.empty()) {
    // Stop does not tell the animator anything; this brings the walking speed down at the next
    // Update.
    if (anim != nullptr) anim->SetLocomotion(0.0f);
    return;
  }
  Transform& t = transform();
  const float dt = Time::deltaTime();
  float budget = speed * dt;
  Vector3 position = t.position();
  Vector3 heading;
  // One frame may pass several points. With speed 4 and dt 0.5 the budget is 2: a point 0.5 away
  // is reached, leaving 1.5, which covers half of a next leg of 3.
  while (!_path.empty()) {
    const Vector3 to = _path.front() - position;
    const float distance = to.magnitude();
    if (distance > 0.0f) heading = to;
    if (distance <= budget) {
      position = _path.front();
      budget -= distance;
      _path.erase(_path.begin());
      continue;
    }
    // Only reached when distance exceeds budget, so for a budget of zero or more the divisor is
    // positive and the fraction below 1.
    position += to * (budget / distance);
    break;
  }
  t.SetPosition(position);
  const Vector3 flat{heading.x, 0.0f, heading.z};
  // A purely vertical leg leaves almost nothing after the height is dropped, and so no direction
  // to turn to.
  if (angularSpeed > 0.0f && flat.sqrMagnitude() > 1e-8f) {
    t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), angularSpeed * dt));
  }
  if (anim != nullptr) anim->SetLocomotion(_path.empty() ? 0.0f : speed);
  if (!_path.empty()) return;
  if (_faceOnArrival) t.SetRotation(_arrivalFacing);
  // Taken out before the call because the callback may start the next move, which fills _onArrive
  // again; clearing it afterwards would lose that new callback.
  std::function<void()> arrived = std::move(_onArrive);
  _onArrive = {};
  if (arrived) arrived();
}

// A character that is switched off stops where it stands.
void Character::OnDisable() { Stop(); }

CANTOSS_TYPE(Character) {
  t.Base<Component>();
  t.FullName("cantoss.script.Character");
  t.Field("isPlayer", &Character::isPlayer);
  t.Field("speed", &Character::speed);
  t.Field("angularSpeed", &Character::angularSpeed);
  t.Method("Stop", static_cast<void (Character::*)()>(&Character::Stop));
}

CANTOSS_TYPE(Marker) {
  t.Base<Component>();
  t.FullName("cantoss.script.Marker");
  t.Field("faceMarkerDirection", &Marker::faceMarkerDirection);
}

}  // namespace cantoss::script
