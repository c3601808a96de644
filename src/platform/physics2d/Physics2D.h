#pragma once
// The 2D physics of the game's flat scenes (ball zones, pointer drags): the shared
// enumerations and the world-wide settings and queries. Units: metres, seconds, kilograms;
// angles in degrees unless a name says radians. The world is the x-y plane of the scene,
// y up; a body turns about z.
//
// The world reaches 100 km (1e5 m) from the origin. Values that are not numbers are not
// taken in (a setter given one changes nothing; a field holding one counts as its safe
// default), sizes and pushes are held within bounds, and a body whose Transform is put
// out of reach stays where it was (with one warning in the log).
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace cantoss::physics2d {

class Collider2D;

enum class RigidbodyType2D : int32_t {
  Dynamic = 0,    // moved by gravity, forces and contacts
  Kinematic = 1,  // moved only by its velocity and MovePosition; pushes dynamic bodies
  Static = 2,     // never moves
};

// Axes a body may not move or turn along, whatever pushes it. Flags: combine with |.
enum class RigidbodyConstraints2D : int32_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D bit) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(bit)) == static_cast<int32_t>(bit);
}

enum class ForceMode2D : int32_t {
  Force = 0,    // newtons (newton metres for torque), applied over the next step
  Impulse = 1,  // newton seconds (newton metre seconds), a change of momentum now
};

namespace Physics2D {

// Metres per second squared; (0, -9.81) when the world is made.
Vector2 gravity();
void SetGravity(Vector2 gravity);

// The enabled colliders (triggers included) whose shape holds the point, lowest instance
// id first. They see the scene as it stands now: fields and Transforms edited since the
// last step count.
std::vector<Collider2D*> OverlapPointAll(Vector2 point);
// The first of those, or nullptr.
Collider2D* OverlapPoint(Vector2 point);

}  // namespace Physics2D

}  // namespace cantoss::physics2d
