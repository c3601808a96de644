#pragma once
// Stamped<T, Tag>: a public field that counts its changes. Writing a value different from
// the one held bumps Tag::stamp, a counter the module that reads the field keeps, so a
// module that caches what it built from hundreds of such fields (the UI's layout, the
// physics world's Bullet objects) compares one number per frame instead of every field.
// Writes keep the look of a plain field (`body.mass = 2`, `label.fontSize += 4`,
// `layout.padding = {4, 4, 0, 0}`), and reads convert to const T&, so scene data, tweens
// and game code need no setter calls. The value's own members are read through value() or
// -> (`label.text->size()`, `box.size->z`, `image.sprite->name()`, `image.sprite.value().get()`);
// a caller that must edit the value in place assigns a new one.
//
// A Tag is a struct with `static inline uint64_t stamp`: one counter for every field of
// the module, in every engine of the process (a bump only costs a reader one full check).
// Scene loading writes through the field reader below, which bumps too. Main thread only.
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace cantoss {

template <class T, class Tag>
class Stamped {
 public:
  Stamped() = default;
  Stamped(const T& value) : _value(value) {}  // NOLINT: implicit, as a plain field's initialiser
  Stamped(T&& value) : _value(std::move(value)) {}  // NOLINT
  // A copied component copies the value; the copy is a new field, nothing changed.
  Stamped(const Stamped&) = default;
  Stamped& operator=(const Stamped& other) { return *this = other._value; }

  Stamped& operator=(const T& value) {
    if (!Same(value)) {
      _value = value;
      ++Tag::stamp;
    }
    return *this;
  }
  Stamped& operator=(T&& value) {
    if (!Same(value)) {
      _value = std::move(value);
      ++Tag::stamp;
    }
    return *this;
  }
  template <class U>
    requires std::is_arithmetic_v<T> && std::is_arithmetic_v<U>
  Stamped& operator+=(U delta) {
    return *this = static_cast<T>(_value + delta);
  }
  template <class U>
    requires std::is_arithmetic_v<T> && std::is_arithmetic_v<U>
  Stamped& operator-=(U delta) {
    return *this = static_cast<T>(_value - delta);
  }

  const T& value() const { return _value; }
  // A handle's -> reaches its target (`image.sprite->name()`), as the plain Ref field's did;
  // any other value's reaches the value (`label.text->size()`).
  decltype(auto) operator->() const {
    if constexpr (requires { _value.operator->(); }) {
      return (_value);
    } else {
      return &_value;
    }
  }
  operator const T&() const { return _value; }  // NOLINT: reads as the plain field did
  explicit operator bool() const
    requires std::is_constructible_v<bool, const T&>
  {
    return static_cast<bool>(_value);
  }

  friend bool operator==(const Stamped& a, const Stamped& b)
    requires std::equality_comparable<T>
  {
    return a._value == b._value;
  }
  friend bool operator==(const Stamped& a, const T& b)
    requires std::equality_comparable<T>
  {
    return a._value == b;
  }

  // Where the field reader writes; it bumps the stamp itself.
  T& storage() { return _value; }

 private:
  bool Same(const T& value) const {
    if constexpr (std::equality_comparable<T>) {
      return _value == value;
    } else {
      return false;
    }
  }

  T _value{};
};

// The field reader of a Stamped field is the plain field's (see Registration.h).
class LoadContext;
template <class T, class Enable>
struct FieldCodec;

template <class T, class Tag>
struct FieldCodec<Stamped<T, Tag>, void> {
  static std::string Read(const nlohmann::json& j, Stamped<T, Tag>& v, LoadContext& ctx) {
    std::string error = FieldCodec<T, void>::Read(j, v.storage(), ctx);
    ++Tag::stamp;
    return error;
  }
};

}  // namespace cantoss
