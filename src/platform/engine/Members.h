#pragma once
// How a registered member's value goes in and out of a MemberValue (TypeRegistry.h), for
// the builder's Field, ReadOnlyField, Property and IndexedProperty. A number is written
// from a number of the same kind, or from an int32 into a floating member; a float is not
// narrowed into an integer member (that is the caller's choice to make, with its rounding).
#include <any>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace cantoss {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
concept StructMember = std::is_class_v<T> && !std::is_base_of_v<Object, T> && requires { typename T::CantossSerializable; } &&
                       std::is_copy_constructible_v<T>;

template <class F>
concept MemberCapable = std::is_arithmetic_v<F> || std::is_same_v<F, std::string> || IsRef<F>::value || StructMember<F>;

namespace detail {
// "does not take <what the value holds>" for a value that does not fit.
std::string MemberMismatch(const std::any& value, const char* memberKind);
}  // namespace detail

template <class F>
constexpr const char* MemberTypeName() {
  if constexpr (std::is_same_v<F, bool>) return "bool";
  else if constexpr (std::is_floating_point_v<F>) return "float";
  else if constexpr (std::is_integral_v<F>) return "integer";
  else if constexpr (std::is_same_v<F, std::string>) return "string";
  else if constexpr (IsRef<F>::value) return "reference";
  else return "struct";
}

template <class F>
  requires MemberCapable<F>
struct MemberBox {
  static void Get(const F& f, MemberValue& out) {
    out.value = f;
    if constexpr (IsRef<F>::value) {
      out.object = f.get();
    } else if constexpr (StructMember<F>) {
      out.structAt = [](std::any& a) -> void* { return std::any_cast<F>(&a); };
    }
  }

  static std::string Put(F& f, const MemberValue& in) {
    if (const F* same = std::any_cast<F>(&in.value)) {
      f = *same;
      return "";
    }
    if constexpr (std::is_floating_point_v<F>) {
      if (const auto* i = std::any_cast<int32_t>(&in.value)) {
        f = static_cast<F>(*i);
        return "";
      }
      if (const auto* d = std::any_cast<float>(&in.value)) {
        f = static_cast<F>(*d);
        return "";
      }
    } else if constexpr (std::is_integral_v<F> && !std::is_same_v<F, bool>) {
      if (const auto* i = std::any_cast<int32_t>(&in.value)) {
        if (static_cast<int64_t>(*i) >= static_cast<int64_t>(std::numeric_limits<F>::min()) &&
            (*i < 0 || static_cast<uint64_t>(*i) <= static_cast<uint64_t>(std::numeric_limits<F>::max()))) {
          f = static_cast<F>(*i);
          return "";
        }
        return "does not hold " + std::to_string(*i);
      }
    }
    return detail::MemberMismatch(in.value, MemberTypeName<F>());
  }
};

}  // namespace cantoss
