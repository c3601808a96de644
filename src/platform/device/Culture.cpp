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

const CultureModule* OpenModule(const std::string& path, void*& handle, std::string& why) {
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
      module->lcidOfLocale == nullptr || module->cultureOfLcid == nullptr || module->allCultures == nullptr ||
      module->release == nullptr) {
    why = "not the culture module of this build of the game";
    dlclose(lib);
    return nullptr;
  }
  handle = lib;
  return module;
}

// Every question holds this while it talks to the module, so that a release never pulls
// ICU out from under another thread's question.
struct ModuleState {
  std::mutex mutex;
  void* handle = nullptr;
  const CultureModule* module = nullptr;
  bool failed = false;  // logged once; a module that could not be opened is not tried again
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

// The module, opened on the first question after a start or a release; nullptr (logged
// once) when it cannot be: every question is then answered with the invariant culture.
// The caller holds the state's mutex.
const CultureModule* Module(ModuleState& state) {
  if (state.module != nullptr || state.failed) return state.module;
  std::string tried;
  for (const std::string& path : ModuleCandidates()) {
    std::error_code ec;
    std::string why = "not there";
    if (fs::exists(path, ec) && (state.module = OpenModule(path, state.handle, why)) != nullptr) return state.module;
    tried += (tried.empty() ? "" : "; ") + path + ": " + why;
  }
  state.failed = true;
  Debug::LogError(std::string("Cultures: cannot load ") + detail::kCultureModuleFile + " (" + tried +
                  "); every language reads as the invariant culture");
  return nullptr;
}

bool LocaleCharacter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
}

}  // namespace

Culture InvariantCulture() {
  return Culture{kInvariantLcid, "", "Invariant Language (Invariant Country)", "iv"};
}

namespace {

// The LCID a locale name stands for by the rule of CultureFromLocaleName, 0 for none.
int LcidOfLocaleName(ModuleState& state, const std::string& locale) {
  // POSIX spells it language_TERRITORY.codeset@modifier; the codeset and modifier say nothing
  // about the language a player reads.
  std::string_view id(locale);
  id = id.substr(0, id.find_first_of(".@"));
  if (id.empty() || id.size() > kMaxLocaleId || id == "C" || id == "POSIX") return 0;
  for (char ch : id) {
    if (!LocaleCharacter(ch)) return 0;
  }
  const CultureModule* module = Module(state);
  return module != nullptr ? module->lcidOfLocale(std::string(id)) : 0;
}

Culture FromLocaleName(const std::string& locale, CultureNames names) {
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  // The culture is whatever the LCID stands for, so both directions agree ("es_ZZ" is 10,
  // plain Spanish).
  if (const int lcid = LcidOfLocaleName(state, locale); lcid != 0) {
    if (std::optional<Culture> culture = Module(state)->cultureOfLcid(lcid, names == CultureNames::WithEnglishName)) {
      return *culture;
    }
  }
  return InvariantCulture();
}

const char* UiLocaleName() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return nullptr;
}

}  // namespace

Culture CultureFromLocaleName(const std::string& locale) {
  return FromLocaleName(locale, CultureNames::WithEnglishName);
}

Culture CurrentUICulture() {
  const char* locale = UiLocaleName();
  return locale != nullptr ? CultureFromLocaleName(locale) : InvariantCulture();
}

int CurrentUICultureLcid() {
  const char* locale = UiLocaleName();
  return locale != nullptr ? FromLocaleName(locale, CultureNames::CodesOnly).lcid : kInvariantLcid;
}

std::optional<Culture> CultureFromLcid(int lcid, CultureNames names) {
  if (lcid == kInvariantLcid) return InvariantCulture();
  if (lcid <= 0) return std::nullopt;
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  const CultureModule* module = Module(state);
  if (module == nullptr) return std::nullopt;
  return module->cultureOfLcid(lcid, names == CultureNames::WithEnglishName);
}

std::vector<Culture> AllCultures() {
  std::vector<Culture> all{InvariantCulture()};
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  if (const CultureModule* module = Module(state)) {
    std::vector<Culture> known = module->allCultures();
    all.insert(all.end(), known.begin(), known.end());
  }
  return all;
}

void ReleaseCultures() {
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.handle == nullptr) return;
  state.module->release();
  dlclose(state.handle);
  state.handle = nullptr;
  state.module = nullptr;
}

}  // namespace cantoss::device
