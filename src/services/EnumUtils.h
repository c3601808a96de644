#pragma once
// Enumeration members by name and by alias. C++ keeps no member names, so an enumeration
// that is looked up by text describes its members once, beside its declaration:
//
//   enum class PoolName { Coins, Stars };
//   template <> struct EnumInfo<PoolName> {
//     static std::span<const EnumMember<PoolName>> Members() {
//       static const EnumMember<PoolName> m[] = {{PoolName::Coins, "Coins", {"coin"}},
//                                                 {PoolName::Stars, "Stars", {}}};
//       return m;
//     }
//   };
//
// Members are listed in declaration order; the aliases play the part of FieldAliasAttribute.
#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Random.h"

namespace cantoss {

// A marker text on an enumeration member, set when the member is described.
struct FieldAliasAttribute {
  std::string_view AliasName;
};

template <class E>
struct EnumMember {
  E value;
  std::string_view name;
  std::array<FieldAliasAttribute, 4> aliases{};  // unused slots are empty
};

template <class E>
struct EnumInfo;  // specialise with Members() for each enumeration looked up by text

namespace EnumUtils {

inline std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

inline std::string Upper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

template <class E>
bool HasAliasLower(const EnumMember<E>& m, const std::string& text) {
  for (const auto& a : m.aliases) {
    if (!a.AliasName.empty() && Lower(a.AliasName) == text) return true;
  }
  return false;
}

// The member whose name matches enumString ignoring case, or that carries it as an alias
// (ignoring case); the enumeration's zero value when none does.
template <class E>
E ToEnum(std::string_view enumString) {
  const std::string s = Lower(enumString);
  for (const auto& m : EnumInfo<E>::Members()) {
    if (Lower(m.name) == s || HasAliasLower(m, s)) return m.value;
  }
  return E{};
}

// The first alias (lower case) of the member named exactly enumString in upper case, or
// carrying that upper-case text among its lower-cased aliases; "" when none matches. A
// matching member without aliases also gives "" (the old code indexed past the end).
template <class E>
std::string ToAlias(std::string_view enumString) {
  const std::string s = Upper(enumString);
  for (const auto& m : EnumInfo<E>::Members()) {
    if (m.name == s || HasAliasLower(m, s)) {
      for (const auto& a : m.aliases) {
        if (!a.AliasName.empty()) return Lower(a.AliasName);
      }
      return {};
    }
  }
  return {};
}

// One member chosen by one integer draw between 0 and the number of members.
template <class E>
E PickRandomEnum() {
  const auto members = EnumInfo<E>::Members();
  const int i = Random::Range(0, static_cast<int>(members.size()));
  return members[static_cast<size_t>(i)].value;
}

}  // namespace EnumUtils

namespace Extensions {
template <class E>
E PickRandomEnum() {
  return EnumUtils::PickRandomEnum<E>();
}
}  // namespace Extensions

}  // namespace cantoss
