#include "platform/device/Culture.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string_view>

namespace cantoss::device {

namespace {

// Locale ids we build are short; anything longer than this is not a locale we would know.
constexpr size_t kMaxLocaleId = 96;

std::string EnglishDisplayName(const char* localeId) {
  icu::UnicodeString text;
  icu::Locale(localeId).getDisplayName(icu::Locale::getEnglish(), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Keywords (collation=traditional and the like) do not make another culture.
std::string BaseName(const char* localeId) {
  std::array<char, ULOC_FULLNAME_CAPACITY> buf{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = uloc_getBaseName(localeId, buf.data(), static_cast<int32_t>(buf.size()), &status);
  if (U_FAILURE(status) || n <= 0 || n >= static_cast<int32_t>(buf.size())) return {};
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::string LanguageTag(const std::string& base) {
  std::array<char, ULOC_FULLNAME_CAPACITY> buf{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = uloc_toLanguageTag(base.c_str(), buf.data(), static_cast<int32_t>(buf.size()), false, &status);
  if (U_FAILURE(status) || n <= 0 || n >= static_cast<int32_t>(buf.size())) return {};
  return std::string(buf.data(), static_cast<size_t>(n));
}

// The culture of an ICU locale id known to carry `lcid`.
Culture Describe(int lcid, const std::string& base) {
  Culture c;
  c.lcid = lcid;
  c.name = LanguageTag(base);
  c.englishName = EnglishDisplayName(base.c_str());
  c.twoLetterIsoLanguageName = icu::Locale(base.c_str()).getLanguage();
  return c;
}

// An ICU locale id with a real LCID, by its base name; 0 when ICU has none for it.
int LcidOf(const std::string& base) {
  if (base.empty()) return 0;
  const uint32_t lcid = uloc_getLCID(base.c_str());
  // 127 is ICU's en_US_POSIX; for us it only ever means the invariant culture.
  return lcid == static_cast<uint32_t>(kInvariantLcid) ? 0 : static_cast<int>(lcid);
}

bool LocaleCharacter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
}

}  // namespace

Culture InvariantCulture() {
  return Culture{kInvariantLcid, "", "Invariant Language (Invariant Country)", "iv"};
}

Culture CultureFromLocaleName(const std::string& locale) {
  // POSIX spells it language_TERRITORY.codeset@modifier; the codeset and modifier say nothing
  // about the language a player reads.
  std::string_view id(locale);
  id = id.substr(0, id.find_first_of(".@"));
  if (id.empty() || id.size() > kMaxLocaleId || id == "C" || id == "POSIX") return InvariantCulture();
  for (char ch : id) {
    if (!LocaleCharacter(ch)) return InvariantCulture();
  }
  // ICU falls back to the language's code for a territory it has none for ("es_ZZ" is 10);
  // the culture is then whatever that code stands for, so both directions agree.
  std::string full = BaseName(std::string(id).c_str());
  int lcid = LcidOf(full);
  if (lcid == 0) lcid = LcidOf(icu::Locale(full.c_str()).getLanguage());
  if (lcid != 0) {
    if (std::optional<Culture> culture = CultureFromLcid(lcid)) return *culture;
  }
  return InvariantCulture();
}

Culture CurrentUICulture() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return CultureFromLocaleName(value);
  }
  return InvariantCulture();
}

std::optional<Culture> CultureFromLcid(int lcid) {
  if (lcid == kInvariantLcid) return InvariantCulture();
  if (lcid <= 0) return std::nullopt;
  std::array<char, ULOC_FULLNAME_CAPACITY> buf{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = uloc_getLocaleForLCID(static_cast<uint32_t>(lcid), buf.data(), static_cast<int32_t>(buf.size()), &status);
  if (U_FAILURE(status) || n <= 0 || n >= static_cast<int32_t>(buf.size())) return std::nullopt;
  const std::string base = BaseName(buf.data());
  // 0 is ICU's root locale, which is no language.
  if (base.empty() || base == "root") return std::nullopt;
  return Describe(lcid, base);
}

std::vector<Culture> AllCultures() {
  std::vector<Culture> all{InvariantCulture()};
  std::set<int> seen{kInvariantLcid};
  const int32_t count = uloc_countAvailable();
  for (int32_t i = 0; i < count; ++i) {
    const std::string base = BaseName(uloc_getAvailable(i));
    const int lcid = LcidOf(base);
    if (lcid == 0 || !seen.insert(lcid).second) continue;
    all.push_back(Describe(lcid, base));
  }
  return all;
}

}  // namespace cantoss::device
