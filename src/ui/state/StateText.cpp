/*
 * Turns run-time type information and enumeration values into the names that the state machine's
 * log lines use, and passes finished lines on to Debug. Class names come from the type registry
 * when it knows the type, otherwise from the demangled C++ name. Enumeration members fall back on
 * their number instead.
 */
#include "ui/state/StateText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace cantoss::detail {
namespace {

std::string Demangled(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, so the pointer must release it with std::free,
  // not delete. If demangling fails, the raw name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The last name outside any template argument list: "a::b::C<x::Y>" gives "C<x::Y>".
std::string WithoutNamespaces(const std::string& name) {
  // In "a::b::C<x::Y>" start moves to 3 and then to 6; the "::" after x is met at depth 1 and
  // ignored.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    else if (name[i] == '>') --depth;
    else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace

std::string ShortClassName(const std::type_info& type) {
  if (const TypeInfo* info = TypeRegistry::Get().Find(type)) return info->name;
  return WithoutNamespaces(Demangled(type));
}

std::string FullClassName(const std::type_info& type) {
  if (const TypeInfo* info = TypeRegistry::Get().Find(type)) return info->fullName;
  std::string name = Demangled(type);
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      // Skips the second colon, so "a::b" becomes "a.b" and not "a.:b". Separators inside template
      // arguments are rewritten too.
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

std::string EnumText(std::type_index type, int64_t value, bool qualified) {
  std::string member = std::to_string(value);
  if (const auto* members = TypeRegistry::Get().EnumMembers(type)) {
    for (const auto& [name, number] : *members) {
      // When two names share a number, the first one listed wins.
      if (number == value) {
        member = name;
        break;
      }
    }
  }
  if (!qualified) return member;
  int status = 0;
  // The type's own name comes from the demangler even when its members are registered.
  std::unique_ptr<char, void (*)(void*)> typeName(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string enumName = status == 0 && typeName ? WithoutNamespaces(typeName.get()) : std::string(type.name());
  return enumName + "." + member;
}

void LogStateLine(std::string_view text) { Debug::Log(text); }
void LogStateWarning(std::string_view text) { Debug::LogWarning(text); }
void LogStateError(std::string_view text) { Debug::LogError(text); }

}  // namespace cantoss::detail
