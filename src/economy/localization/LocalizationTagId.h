#pragma once
// A text by its tag, read in the player's language.
//   Data forms: "menu.play" or {"tagId": "menu.play"}.
#include <cstdint>
#include <string>

namespace cantoss {

struct LocalizationTagId {
  using CantossSerializable = void;
  std::string tagId;

  // The manager's lookup of tagId; the tag itself without a manager.
  std::string LocalizedText() const;
};

// One of the languages, by LCID; its name and the setter go through the manager.
struct LocalizationLanguage {
  using CantossSerializable = void;
  int32_t id = 0;

  std::string Name() const;
  std::string FullName() const;
  // Makes it the player's language.
  void Set() const;
};

}  // namespace cantoss
