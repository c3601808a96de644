// The culture module's ICU side and its entry point (see CultureModule.h). Built into
// libcantoss_culture.so only (device/CMakeLists.txt).
#include <unicode/locid.h>
#include <unicode/uclean.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <array>
#include <set>

#include "platform/device/detail/CultureModule.h"

namespace cantoss::device::detail {

namespace {

// The display name arrives as UTF-16 and is converted, since Culture holds UTF-8.
std::string EnglishDisplayName(const std::string& localeId) {
  icu::UnicodeString text;
  icu::Locale(localeId.c_str()).getDisplayName(icu::Locale::getEnglish(), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Keywords (collation=traditional and the like) do not make another culture.
std::string BaseName(const char* localeId) {
  std::array<char, ULOC_FULLNAME_CAPACITY> buf{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = uloc_getBaseName(localeId, buf.data(), static_cast<int32_t>(buf.size()), &status);
  // ICU only warns when the text exactly fills the buffer and leaves no room for the terminator,
  // so the length is checked besides the status. An empty result means no usable locale, and
  // RealLcid turns it into 0.
  if (U_FAILURE(status) || n <= 0 || n >= static_cast<int32_t>(buf.size())) return {};
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::string LanguageTag(const std::string& base) {
  std::array<char, ULOC_FULLNAME_CAPACITY> buf{};
  UErrorCode status = U_ZERO_ERROR;
  // The false asks for lenient conversion: a part that has no BCP 47 form is dropped instead of
  // failing the whole tag.
  const int32_t n = uloc_toLanguageTag(base.c_str(), buf.data(), static_cast<int32_t>(buf.size()), false, &status);
  if (U_FAILURE(status) || n <= 0 || n >= static_cast<int32_t>(buf.size())) return {};
  return std::string(buf.data(), static_cast<size_t>(n));
}

Culture Describe(int lcid, const std::string& base, bool englishName) {
  Culture c;
  c.lcid = lcid;
  c.name = LanguageTag(base);
  if (englishName) c.englishName = EnglishDisplayName(base);
  // getLanguage points into the temporary Locale; assigning to a std::string copies the text
  // before that object is destroyed.
  c.twoLetterIsoLanguageName = icu::Locale(base.c_str()).getLanguage();
  return c;
}

// 127 is ICU's en_US_POSIX; for us it only ever means the invariant culture.
int RealLcid(const std::string& base) {
  if (base.empty()) return 0;
  const uint32_t lcid = uloc_getLCID(base.c_str());
  return lcid == static_cast<uint32_t>(kInvariantLcid) ? 0 : static_cast<int>(lcid);
}

int LcidOfLocale(const std::string& localeId) {
  // ICU falls back to the language's code for a territory it has none for ("es_ZZ" is 10).
  const std::string full = BaseName(localeId.c_str());
  // For en_US_POSIX the full name gives 127, which RealLcid turns into 0, so the language alone is
  // asked and English gives 9. An empty name falls through both steps and ends as 0.
  if (const int lcid = RealLcid(full); lcid != 0) return lcid;
  return RealLcid(icu::Locale(full.c_str()).getLanguage());
}

std::optional<Culture> CultureOfLcid(int lcid, bool englishName) {
  // Must come before the cast to unsigned below, which would turn a negative code into a huge one.
  if (lcid <= 0 || lcid == kInvariantLcid) return std::nullopt;
  std::array<char, ULOC_FULLNAME_CAPACITY> buf{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = uloc_getLocaleForLCID(static_cast<uint32_t>(lcid), buf.data(), static_cast<int32_t>(buf.size()), &status);
  if (U_FAILURE(status) || n <= 0 || n >= static_cast<int32_t>(buf.size())) return std::nullopt;
  const std::string base = BaseName(buf.data());
  // 0 is ICU's root locale, which is no language.
  if (base.empty() || base == "root") return std::nullopt;
  return Describe(lcid, base, englishName);
}

std::vector<Culture> AllCultures() {
  std::vector<Culture> all;
  std::set<int> seen;
  const int32_t count = uloc_countAvailable();
  for (int32_t i = 0; i < count; ++i) {
    const std::string base = BaseName(uloc_getAvailable(i));
    const int lcid = RealLcid(base);
    // Several locales can share an LCID; the first one ICU lists keeps the entry and later ones
    // are skipped.
    if (lcid == 0 || !seen.insert(lcid).second) continue;
    all.push_back(Describe(lcid, base, true));
  }
  return all;
}

}  // namespace

// u_cleanup must not run while another thread is inside ICU or an ICU object is still alive. The
// mutex in Culture.cpp ensures the first, and the functions here return only standard types.
void Release() { u_cleanup(); }

const CultureModule* ThisCultureModule() {
  // The values follow the field order of CultureModule. Version and size are fixed when the module
  // is built, so OpenModule can compare them with the program's own. The table is static because
  // the caller keeps the pointer until it closes the module.
  static const CultureModule module = {kCultureModuleVersion, sizeof(Culture), &LcidOfLocale, &CultureOfLcid,
                                       &AllCultures, &Release};
  return &module;
}

}  // namespace cantoss::device::detail

// C linkage keeps the symbol unmangled, so dlsym finds it under the text in kCultureModuleEntry;
// the two names must change together.
extern "C" __attribute__((visibility("default"))) const cantoss::device::detail::CultureModule*
cantoss_culture_module() {
  return cantoss::device::detail::ThisCultureModule();
}
