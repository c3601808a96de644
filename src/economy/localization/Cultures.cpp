#include "economy/localization/Cultures.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace cantoss {

namespace {

// The primary languages of MS-LCID the game may meet, by their neutral LCID (a regional
// LCID keeps its primary language in its low ten bits: 1034 es-ES and 2058 es-MX are 10).
constexpr std::array<std::pair<int32_t, std::string_view>, 42> kPrimaryLanguages{{
    {1, "ar"},  {2, "bg"},  {3, "ca"},  {4, "zh"},  {5, "cs"},  {6, "da"},  {7, "de"},  {8, "el"},  {9, "en"},
    {10, "es"}, {11, "fi"}, {12, "fr"}, {13, "he"}, {14, "hu"}, {15, "is"}, {16, "it"}, {17, "ja"}, {18, "ko"},
    {19, "nl"}, {20, "no"}, {21, "pl"}, {22, "pt"}, {24, "ro"}, {25, "ru"}, {26, "hr"}, {27, "sk"}, {29, "sv"},
    {30, "th"}, {31, "tr"}, {33, "id"}, {34, "uk"}, {35, "be"}, {36, "sl"}, {37, "et"}, {38, "lv"}, {39, "lt"},
    {42, "vi"}, {45, "eu"}, {54, "af"}, {56, "fo"}, {62, "ms"}, {127, "iv"},
}};

std::string_view IsoOfPrimary(int32_t primary) {
  for (const auto& [id, iso] : kPrimaryLanguages) {
    if (id == primary) return iso;
  }
  return {};
}

// Reads the locale environment as the C library does (LC_ALL over LC_MESSAGES over LANG);
// "C", "POSIX" or an unknown language is the invariant culture.
class EnvironmentCultures final : public CultureSource {
 public:
  int32_t CurrentUICultureLcid() const override {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      if (value == nullptr || *value == '\0') continue;
      const std::string_view locale(value);
      const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
      for (const auto& [id, iso] : kPrimaryLanguages) {
        if (iso == language && id != 127) return id;
      }
      return 127;
    }
    return 127;
  }

  std::optional<LocalizationCulture> CultureFromLcid(int32_t lcid) const override {
    if (lcid <= 0 || lcid > 0xFFFF) return std::nullopt;
    const std::string_view iso = IsoOfPrimary(lcid == 30724 || lcid == 31748 ? 4 : (lcid & 0x3FF));
    if (iso.empty()) return std::nullopt;
    return LocalizationCulture{lcid, std::string(iso), std::string(iso)};
  }
};

const CultureSource*& Installed() {
  static const CultureSource* source = nullptr;
  return source;
}

}  // namespace

const CultureSource& Cultures::Current() {
  static const EnvironmentCultures device;
  const CultureSource* s = Installed();
  return s != nullptr ? *s : device;
}

void Cultures::SetSource(const CultureSource* source) { Installed() = source; }

}  // namespace cantoss
