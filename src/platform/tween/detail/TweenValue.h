#pragma once
// How the tween templates of Tween.h hand a typed property to the runner: every value is
// carried as four doubles (an int32 exactly, a colour as r, g, b, a, a rotation as a
// quaternion), and the property is reached through two type-erased functions of the
// tween's target. Private to the tween module and its templates.
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/engine/Object.h"
#include "platform/math/Math.h"

namespace cantoss::tween::detail {

enum class ValueKind : uint8_t { Float, Int, Vector2, Vector3, Vector4, Color, Rotation };

struct Value {
  double v[4] = {0, 0, 0, 0};
};

template <class T>
struct ValueTraits;

template <>
struct ValueTraits<float> {
  static constexpr ValueKind kind = ValueKind::Float;
  static Value Pack(float x) { return {{x, 0, 0, 0}}; }
  static float Unpack(const Value& p) { return static_cast<float>(p.v[0]); }
};
template <>
struct ValueTraits<int32_t> {
  static constexpr ValueKind kind = ValueKind::Int;
  static Value Pack(int32_t x) { return {{static_cast<double>(x), 0, 0, 0}}; }
  // Nearest integer, halves away from zero: a count-up shows each whole step once.
  static int32_t Unpack(const Value& p) { return static_cast<int32_t>(std::lround(p.v[0])); }
};
template <>
struct ValueTraits<Vector2> {
  static constexpr ValueKind kind = ValueKind::Vector2;
  static Value Pack(Vector2 x) { return {{x.x, x.y, 0, 0}}; }
  static Vector2 Unpack(const Value& p) { return {static_cast<float>(p.v[0]), static_cast<float>(p.v[1])}; }
};
template <>
struct ValueTraits<Vector3> {
  static constexpr ValueKind kind = ValueKind::Vector3;
  static Value Pack(Vector3 x) { return {{x.x, x.y, x.z, 0}}; }
  static Vector3 Unpack(const Value& p) {
    return {static_cast<float>(p.v[0]), static_cast<float>(p.v[1]), static_cast<float>(p.v[2])};
  }
};
template <>
struct ValueTraits<Vector4> {
  static constexpr ValueKind kind = ValueKind::Vector4;
  static Value Pack(Vector4 x) { return {{x.x, x.y, x.z, x.w}}; }
  static Vector4 Unpack(const Value& p) {
    return {static_cast<float>(p.v[0]), static_cast<float>(p.v[1]), static_cast<float>(p.v[2]), static_cast<float>(p.v[3])};
  }
};
template <>
struct ValueTraits<Color> {
  static constexpr ValueKind kind = ValueKind::Color;
  static Value Pack(Color x) { return {{x.r, x.g, x.b, x.a}}; }
  static Color Unpack(const Value& p) {
    return {static_cast<float>(p.v[0]), static_cast<float>(p.v[1]), static_cast<float>(p.v[2]), static_cast<float>(p.v[3])};
  }
};
template <>
struct ValueTraits<Quaternion> {
  static constexpr ValueKind kind = ValueKind::Rotation;
  static Value Pack(Quaternion x) { return {{x.x, x.y, x.z, x.w}}; }
  static Quaternion Unpack(const Value& p) {
    return {static_cast<float>(p.v[0]), static_cast<float>(p.v[1]), static_cast<float>(p.v[2]), static_cast<float>(p.v[3])};
  }
};

// float, int32_t, Vector2, Vector3, Vector4, Color, Quaternion.
template <class T>
concept Tweenable = requires { ValueTraits<T>::kind; };

// Reads or writes the property; target is the tween's live target (nullptr for a tween
// without one). Called only while that target exists.
using Getter = std::function<void(Object* target, Value& out)>;
using Setter = std::function<void(Object* target, const Value& in)>;

enum class Shape : uint8_t {
  To,         // from the start value to `end`
  Punch,      // out from the start value by `end` and back, oscillating
  AlphaOnly,  // colours: only the alpha goes to end.v[3]; r, g, b are read live each step
};

// Transform properties the runner sets directly, without a call through Getter / Setter.
enum class Builtin : uint8_t { None, Position, LocalPosition, LocalScale, Rotation, LocalRotation };

// What a new value tween animates. The start value is read through get when the tween
// begins to play (after its delay), unless hasFrom fixes it.
struct TweenerSetup {
  ValueKind kind = ValueKind::Float;
  Shape shape = Shape::To;
  Builtin builtin = Builtin::None;  // not None: target is that Transform; get, set unused
  Getter get;
  Setter set;
  Value end;
  bool hasFrom = false;
  Value from;
  float duration = 0;
  const Object* target = nullptr;
  int vibrato = 10;
  float elasticity = 1;
};

}  // namespace cantoss::tween::detail
