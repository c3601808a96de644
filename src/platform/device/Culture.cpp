#include "platform/device/Culture.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>

#include "platform/device/detail/CultureModule.h"
#include "platform/engine/Log.h"

namespace cantoss::device {

namespace {

namespace fs = std::filesystem;
using detail::CultureModule;

// Locale ids we build are short; anything longer than this is not a locale we would know.
constexpr size_t kMaxLocaleId = 96;

std::vector<std::string> ModuleCandidates() {
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    out.push_back((exe.parent_path() / detail::kCultureModuleFile).string());
    out.push_back((exe.parent_path().parent_path() / "lib" / "cantoss" / detail::kCultureModuleFile).string());
  }
#ifdef CANTOSS_CULTURE_MODULE_DIR
  // Tests, benchmarks and fuzz targets run from other folders of the build tree.
  out.push_back(std::string(CANTOSS_CULTURE_MODULE_DIR) + "/" + detail::kCultureModuleFile);
#endif
  return out;
}

const CultureModule* OpenModule(const std::string& path, std::string& why) {
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* e = dlerror();
    why = e != nullptr ? e : "cannot be opened";
    return nullptr;
  }
  void* symbol = dlsym(lib, detail::kCultureModuleEntry);
  const CultureModule* (*entry)() = nullptr;
  if (symbol != nullptr) std::memcpy(&entry, &symbol, sizeof entry);  // object to function pointer, as POSIX allows
  const CultureModule* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr || module->version != detail::kCultureModuleVersion || module->cultureSize != sizeof(Culture) ||
      module->lcidOfLocale == nullptr || module->cultureOfLcid == nullptr || module->allCultures == nullptr) {
    why = "not the culture module of this build of the game";
    dlclose(lib);
    return nullptr;
  }
  return module;
}

// The module, opened once; nullptr (logged once) when it cannot be: every question is then
// answered with the invariant culture.
const CultureModule* Module() {
  static std::once_flag once;
  static const CultureModule* module = nullptr;
  std::call_once(once, [] {
    std::string tried;
    for (const std::string& path : ModuleCandidates()) {
      std::error_code ec;
      std::string why = "not there";
      if (fs::exists(path, ec) && (module = OpenModule(path, why)) != nullptr) return;
      tried += (tried.empty() ? "" : "; ") + path + ": " + why;
    }
    Debug::LogError(std::string("Cultures: cannot load ") + detail::kCultureModuleFile + " (" + tried +
                    "); every language reads as the invariant culture");
  });
  return module;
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
  const CultureModule* module = Module();
  if (module == nullptr) return InvariantCulture();
  // The culture is whatever the LCID stands for, so both directions agree ("es_ZZ" is 10,
  // plain Spanish).
  if (const int lcid = module->lcidOfLocale(std::string(id)); lcid != 0) {
    if (std::optional<Culture> culture = module->cultureOfLcid(lcid)) return *culture;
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
  const CultureModule* module = Module();
  if (module == nullptr) return std::nullopt;
  return module->cultureOfLcid(lcid);
}

std::vector<Culture> AllCultures() {
  std::vector<Culture> all{InvariantCulture()};
  if (const CultureModule* module = Module()) {
    std::vector<Culture> known = module->allCultures();
    all.insert(all.end(), known.begin(), known.end());
  }
  return all;
}

}  // namespace cantoss::device
