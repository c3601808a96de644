#pragma once
// One language the game offers: its LCID and the name a player reads on the language
// button ("Español").
#include <cstdint>
#include <optional>
#include <string>

#include "economy/localization/Cultures.h"

namespace cantoss {

struct LanguagesData {
  using CantossSerializable = void;
  int32_t Id = 0;
  std::string Name;

  // "English (9)": the header of the language's column in the spreadsheet table.
  std::string FullName() const;
  // The culture Id describes; nothing for an LCID no culture has.
  std::optional<LocalizationCulture> Culture() const;
};

}  // namespace cantoss
