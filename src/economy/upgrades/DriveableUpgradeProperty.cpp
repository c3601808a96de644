/*
 * Sets a value somewhere below an object by following a dotted path of member names through the
 * type registry. SetValue() starts at the target object, and SetValueRecursive() reads one member
 * per step on the way down. On the way back up it stores the changed value in the member it was
 * read from, which is needed because a struct is held by value while an object is changed in
 * place. Failures are reported in the `error` text, since an empty result can also mean that
 * nothing is left to store.
 */
#include "economy/upgrades/DriveableUpgradeProperty.h"

#include <charconv>
#include <typeinfo>

#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"

namespace cantoss {

namespace {

// Finds the type description of a node and the address its accessors work on. For a struct that
// address comes from the node's own value, so a write changes the node, which is why it is not
// const. The result is null for a plain value and for an unregistered type.
const TypeInfo* TypeOf(MemberValue& node, void*& address) {
  TypeRegistry& registry = TypeRegistry::Get();
  if (node.object != nullptr) {
    address = static_cast<void*>(node.object);
    return registry.Find(typeid(*node.object));
  }
  if (node.structAt != nullptr) {
    address = node.structAt(node.value);
    return registry.Find(node.value.type());
  }
  address = nullptr;
  return nullptr;
}

// Fills the first occurrence of each tag; a tag that the pattern lacks is skipped.
std::string Format(std::string_view pattern, std::string_view a, std::string_view b) {
  std::string out(pattern);
  auto put = [&out](std::string_view tag, std::string_view with) {
    if (size_t at = out.find(tag); at != std::string::npos) out.replace(at, tag.size(), with);
  };
  put("{0}", a);
  put("{1}", b);
  return out;
}

}  // namespace

std::string DescribeMemberTarget(const MemberValue& target) {
  const TypeRegistry& registry = TypeRegistry::Get();
  if (target.object != nullptr) {
    const TypeInfo* type = registry.Find(typeid(*target.object));
    return target.object->name() + " (" + (type != nullptr ? type->name : std::string("unregistered type")) + ")";
  }
  if (target.structAt != nullptr) {
    const TypeInfo* type = registry.Find(target.value.type());
    return type != nullptr ? type->name : std::string("unregistered struct");
  }
  // The pointer form of any_cast gives null for another type instead of throwing, so the types can
  // be tried in turn.
  if (const float* f = std::any_cast<float>(&target.value)) return std::to_string(*f);
  if (const int32_t* i = std::any_cast<int32_t>(&target.value)) return std::to_string(*i);
  if (const std::string* s = std::any_cast<std::string>(&target.value)) return "\"" + *s + "\"";
  // An empty reference, or a value of a type the registry does not describe.
  return "null";
}

// A returned value is what the caller must store in the member that `target` was read from. An
// empty result stops the storing, either because an object was changed in place or because `error`
// was set.
std::optional<MemberValue> DriveableUpgradeProperty::FieldWithUpgradeSettingsKey::SetValueRecursive(const MemberValue& value,
                                                                                                   MemberValue& target,
                                                                                                   std::string_view path,
                                                                                                   std::string& error) {
  // The end of the path: the new value itself goes back up for the step above to store.
  if (path.empty()) return value;
  const size_t dot = path.find('.');
  const std::string_view head = path.substr(0, dot);
  // For "wheels.2.grip" the head is "wheels" and the rest "2.grip". Without a dot the rest is
  // empty, and the next call ends the descent.
  std::string_view rest = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);

  void* address = nullptr;
  const TypeInfo* type = TypeOf(target, address);
  const MemberInfo* field = type != nullptr ? type->FindMember(head, MemberInfo::Kind::Field) : nullptr;
  const MemberInfo* property = type != nullptr ? type->FindMember(head, MemberInfo::Kind::Property) : nullptr;
  if (field == nullptr && property == nullptr) {
    error = Format("Member '{0}' on target {1} is neither a field nor property", head, DescribeMemberTarget(target));
    return std::nullopt;
  }

  int32_t index = 0;
  MemberValue child;
  // A field wins over a property of the same name.
  if (field != nullptr) {
    field->get(address, 0, child);
  } else {
    if (property->indexed) {
      const size_t next = rest.find('.');
      const std::string_view first = rest.substr(0, next);
      int32_t parsed = 0;
      const auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), parsed);
      // An indexed property takes the next path segment as its index, and the whole segment must
      // be a number: "2" passes, while "2x", an empty segment or a number too large for int32_t is
      // refused. Once read, the index is cut from `rest`, so "2.grip" leaves "grip" for the next
      // step.
      if (ec == std::errc() && end == first.data() + first.size() && !first.empty()) {
        index = parsed;
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
      } else {
        // Read without its index the property has no value to go on from.
        error = Format("Property '{0}' on target {1} takes an index", head, DescribeMemberTarget(target));
        return std::nullopt;
      }
    }
    property->get(address, index, child);
  }

  std::optional<MemberValue> result = SetValueRecursive(value, child, rest, error);
  // Covers both a failure below and a child object that has already been changed in place; neither
  // leaves something to store here.
  if (!result) return std::nullopt;

  if (field != nullptr) {
    // A field that isn't writable draws a warning and is set all the same, whereas such a property
    // is refused below.
    if (!field->writable) Debug::LogWarning("You probably shouldn't set a field on a readonly struct even though it works (sometimes)");
    if (std::string why = field->set(address, 0, *result); !why.empty()) {
      error = "Member '" + std::string(head) + "' on target " + DescribeMemberTarget(target) + " " + why;
      return std::nullopt;
    }
    // The write went into this node's copy of the struct, so the copy is passed up to be stored in
    // its owner. An object needs no such step.
    if (target.structAt != nullptr) return std::move(target);
    return std::nullopt;
  }
  // Tested after the descent, so a path may lead through a readonly property to an object and
  // change that object's members.
  if (!property->writable) {
    error = Format("Property '{0}' on target {1} is readonly", head, DescribeMemberTarget(target));
    return std::nullopt;
  }
  if (std::string why = property->set(address, index, *result); !why.empty()) {
    error = "Property '" + std::string(head) + "' on target " + DescribeMemberTarget(target) + " " + why;
  }
  return std::nullopt;
}

std::optional<MemberValue> DriveableUpgradeProperty::FieldWithUpgradeSettingsKey::SetValue(const MemberValue& value,
                                                                                         std::string& error) const {
  MemberValue root;
  root.object = target.get();
  // With an empty `fieldPath` the value comes straight back and nothing is set.
  return SetValueRecursive(value, root, fieldPath, error);
}

using FieldWithUpgradeSettingsKey = DriveableUpgradeProperty::FieldWithUpgradeSettingsKey;

// The registered names are strings of their own, so renaming a C++ member does not change them.
CANTOSS_TYPE(FieldWithUpgradeSettingsKey) {
  t.FullName("cantoss.DriveableUpgradeProperty.FieldWithUpgradeSettingsKey");
  t.Field("target", &DriveableUpgradeProperty::FieldWithUpgradeSettingsKey::target);
  t.Field("fieldPath", &DriveableUpgradeProperty::FieldWithUpgradeSettingsKey::fieldPath);
  t.Field("upgradeKeyName", &DriveableUpgradeProperty::FieldWithUpgradeSettingsKey::upgradeKeyName);
  t.Field("IsInteger", &DriveableUpgradeProperty::FieldWithUpgradeSettingsKey::IsInteger);
}

CANTOSS_TYPE(DriveableUpgradeProperty) { t.Field("fields", &DriveableUpgradeProperty::fields); }

}  // namespace cantoss
