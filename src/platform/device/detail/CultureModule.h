#pragma once
// The culture module: the part of Culture.cpp that asks ICU, built as a shared module of its
// own (libcantoss_culture.so, linked with ICU) and opened with dlopen on the first question.
// Linking ICU into the program would make every start pay for loading and relocating it
// (about 2 M instructions) when the game asks it only on a first start; the module keeps
// that cost where the question is. It links none of our libraries.
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Culture.h"

namespace cantoss::device::detail {

inline constexpr int kCultureModuleVersion = 3;
inline constexpr const char* kCultureModuleFile = "libcantoss_culture.so";
inline constexpr const char* kCultureModuleEntry = "cantoss_culture_module";

struct CultureModule {
  int version = kCultureModuleVersion;
  size_t cultureSize = sizeof(Culture);
  // The LCID ICU has for a locale id ("es_MX"), falling back to its language; 0 for none.
  int (*lcidOfLocale)(const std::string& localeId) = nullptr;
  // The culture an LCID stands for (never the invariant one, which Culture.cpp answers);
  // without its English name unless asked, since that loads ICU's display-name data.
  std::optional<Culture> (*cultureOfLcid)(int lcid, bool englishName) = nullptr;
  // Every culture ICU has an LCID for, one per LCID, in ICU's order.
  std::vector<Culture> (*allCultures)() = nullptr;
  // Frees what ICU keeps between questions (its caches and loaded data); called before the
  // module is closed, whose unmapping would otherwise strand them.
  void (*release)() = nullptr;
};

}  // namespace cantoss::device::detail
