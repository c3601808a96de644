#pragma once
// Values pushed into members of scene objects and data assets, named by a path of member
// names from the target: "Value" on a FloatVariable, "settings.speed" through a struct held
// by value (whose changed copy is written back into its owner), "items.2.weight" through a
// property that takes an int32 index. Members are the ones the type registry lists
// (TypeRegistry.h: fields, and properties with their accessors).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace cantoss {

struct DriveableUpgradeProperty {
  using CantossSerializable = void;

  struct FieldWithUpgradeSettingsKey {
    using CantossSerializable = void;

    Ref<Object> target;
    std::string fieldPath;
    std::string upgradeKeyName;
    bool IsInteger = false;

    // SetValueRecursive(value, target, fieldPath).
    std::optional<MemberValue> SetValue(const MemberValue& value, std::string& error) const;
    // Writes value at path below target and returns target when it is a struct held by
    // value (its owner writes it back), else nothing. A path that names nothing, or names
    // a read-only property, sets error (and nothing is written from there on).
    static std::optional<MemberValue> SetValueRecursive(const MemberValue& value, MemberValue& target, std::string_view path,
                                                        std::string& error);
  };

  std::vector<FieldWithUpgradeSettingsKey> fields;
};

// How a target shows in the path's messages: "name (Type)" for objects, the type's name
// for structs.
std::string DescribeMemberTarget(const MemberValue& target);

}  // namespace cantoss
