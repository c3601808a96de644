#pragma once
// Look-ups of the game's own classes by name, over the type registry (every registered
// component, data asset and struct), for data that names a class as text.
//
// The "singleton members" a caller may read by name (Part of the weekly salary's sum reads
// "WeekSalary" through "Instance") are registered beside their class; the weekly salary's
// SalaryManager, not written yet, will register:
//   Utility::RegisterSingletonProperty("cantoss.SalaryManager", "Instance", "WeekSalary",
//                                      [] { return std::any(SalaryManager::Instance()->WeekSalary()); });
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace cantoss::Utility {

// True if a registered class has that short or full name.
bool TypeExists(std::string_view typeName);
// True if the class of that short name registers a method of that name.
bool MethodExists(std::string_view typeName, std::string_view methodName);

enum class MemberKind { Property, Field, Method };
using SingletonReader = std::function<std::any(const std::vector<std::any>& args)>;
void RegisterSingletonMember(std::string fullTypeName, std::string instanceName, std::string memberName, MemberKind kind,
                             SingletonReader read);
inline void RegisterSingletonProperty(std::string fullTypeName, std::string instanceName, std::string memberName,
                                      std::function<std::any()> read) {
  RegisterSingletonMember(std::move(fullTypeName), std::move(instanceName), std::move(memberName), MemberKind::Property,
                          [read](const std::vector<std::any>&) { return read(); });
}
// The registered member's value, or std::any{} when the class, the instance or the
// member is unknown (or the instance is absent: the reader returns an empty any).
std::any ReadSingletonMember(std::string_view dataType, std::string_view memberName, std::string_view instanceName,
                             MemberKind kind, const std::vector<std::any>& args = {});

// T's zero value when anything along the way is missing or of another type.
template <class T>
T GetSingletonPropertyResult(std::string_view dataType, std::string_view propertyName,
                             std::string_view singletonInstancePropertyName) {
  std::any v = ReadSingletonMember(dataType, propertyName, singletonInstancePropertyName, MemberKind::Property);
  if (auto* t = std::any_cast<T>(&v)) return *t;
  return T{};
}
template <class T>
T GetSingletonFieldResult(std::string_view dataType, std::string_view fieldName, std::string_view singletonInstancePropertyName) {
  std::any v = ReadSingletonMember(dataType, fieldName, singletonInstancePropertyName, MemberKind::Field);
  if (auto* t = std::any_cast<T>(&v)) return *t;
  return T{};
}
template <class T>
T GetSingletonMethodResult(std::string_view dataType, std::string_view methodName, std::string_view singletonInstancePropertyName,
                           const std::vector<std::any>& args) {
  std::any v = ReadSingletonMember(dataType, methodName, singletonInstancePropertyName, MemberKind::Method, args);
  if (auto* t = std::any_cast<T>(&v)) return *t;
  return T{};
}

// A new default instance of the registered data-asset class of that name (owned by the
// caller), or nullptr. Components need a scene object and are not made here.
std::unique_ptr<Object> GetInstance(std::string_view fullyQualifiedName);

// Registered classes that are or derive from the base; the base left out with ignoreBaseClass.
std::vector<const TypeInfo*> GetTypes(const TypeInfo& base, bool ignoreBaseClass);
std::vector<std::string> GetTypesNames(std::string_view parentType, bool ignoreBaseClass, bool getFullName);

}  // namespace cantoss::Utility
