/*
 * Finds a registered member by name and kind through a type and its bases, and words the error for
 * a value that does not fit.
 */
#include "platform/engine/TypeRegistry.h"

namespace cantoss {

const MemberInfo* TypeInfo::FindMember(std::string_view memberName, MemberInfo::Kind kind) const {
  for (const auto& m : members) {
    if (m.kind == kind && m.name == memberName) return &m;
  }
  // Bases come second, depth first, so a type's own member hides an inherited one of the same name
  // and kind.
  for (const TypeInfo* b : Bases()) {
    if (const MemberInfo* m = b->FindMember(memberName, kind)) return m;
  }
  return nullptr;
}

}  // namespace cantoss

namespace cantoss::detail {

std::string MemberMismatch(const std::any& value, const char* memberKind) {
  const char* given = "a value of another type";
  if (value.type() == typeid(float)) given = "a float";
  else if (value.type() == typeid(int32_t)) given = "an int32";
  else if (value.type() == typeid(bool)) given = "a bool";
  else if (value.type() == typeid(std::string)) given = "a string";
  else if (!value.has_value()) given = "nothing";
  // A float put into an int32 member gives "cannot take a float (member of type integer)".
  return std::string("cannot take ") + given + " (member of type " + memberKind + ")";
}

}  // namespace cantoss::detail
