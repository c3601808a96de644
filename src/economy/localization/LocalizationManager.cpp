/*
 * Keeps one language id for the manager's life and answers lookups by passing it with the tag to
 * the data asset. The id is decided on first need, so a lookup may be the call that stores the
 * setting and fires the event. Later changes go through the setter, which SetLanguage also uses.
 * Awake prepares the texts before offering the manager as a text source. Ordinals and clock text
 * are built by rule, not looked up.
 */
#include "economy/localization/LocalizationManager.h"

#include <cmath>
#include <cstdio>

#include "economy/localization/LocalizedElement.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"
#include "platform/settings/Settings.h"
#include "services/events/EventManager.h"

namespace cantoss {

LocalizationData* LocalizationManager::Data() {
  // A reference already set in the field wins over the singleton. While neither is there, each
  // call looks again.
  if (!_localizationData) _localizationData = Ref<LocalizationData>(LocalizationData::Instance());
  return _localizationData.get();
}

int32_t LocalizationManager::LocalizationLanguage() {
  if (_language) return *_language;
  if (settings::Settings::HasKey(kLanguageKey)) {
    // A stored language the table does not list (an edited or foreign settings file) would
    // show every label's tag: it plays in the listed language closest to it instead, and
    // the setting is left as it was.
    const int32_t stored = settings::Settings::GetInt(kLanguageKey);
    LocalizationData* data = Data();
    // Without a table there is nothing to check against, so the stored id is taken as it is. With
    // 9 and 10 listed, a stored 3082 (Spanish, Spain) plays as 10.
    _language = data == nullptr || data->LanguageExists(stored) ? stored : data->GetPrimaryLanguage(stored);
    if (*_language != stored) {
      Debug::LogWarning("Localization: the stored language " + std::to_string(stored) + " is not listed; playing in " +
                        std::to_string(*_language));
    }
    return *_language;
  }
  const int32_t n = NativeLanguage();
  settings::Settings::SetInt(kLanguageKey, n);
  // Cached before the event fires, so a listener that asks for the language gets this value
  // instead of deciding it again.
  _language = n;
  languageChangedEvent.Invoke(n);
  return n;
}

void LocalizationManager::LocalizationLanguage(int32_t value) {
  // The getter settles an undecided language before the comparison. Choosing the language already
  // playing ends here: no write, no event, no refresh.
  if (value == LocalizationLanguage()) return;
  settings::Settings::SetInt(kLanguageKey, value);
  _language = value;
  languageChangedEvent.Invoke(value);
  RefreshLocalizedElements();
}

int32_t LocalizationManager::NativeLanguage() {
  const int32_t language = GetPrimaryLanguage(Cultures::Current().CurrentUICultureLcid());
  // Asked once, on a first start: ICU need not stay resident for the rest of the run.
  Cultures::Release();
  return language;
}

int32_t LocalizationManager::GetPrimaryLanguage(int32_t languageCode) {
  LocalizationData* data = Data();
  return data != nullptr ? data->GetPrimaryLanguage(languageCode) : 0;
}

void LocalizationManager::RefreshLocalizedElements() {
  for (LocalizedElement* element : FindObjectsOfType<LocalizedElement>()) {
    if (element->isActiveAndEnabled()) element->UpdateLanguage();
  }
  if (EventManager* bus = EventManager::Instance()) bus->RaiseEvent(_raisedEvent);
}

int32_t LocalizationManager::GetNextLanguage(int32_t currentLanguageId) {
  LocalizationData* data = Data();
  return data != nullptr ? data->GetNextLanguage(currentLanguageId) : currentLanguageId;
}

bool LocalizationManager::HasLocalizedEntry(std::string_view tag) {
  LocalizationData* data = Data();
  return data != nullptr && data->HasLocalizedEntry(tag, LocalizationLanguage());
}

std::string LocalizationManager::GetLocalizedEntry(std::string_view tag) {
  LocalizationData* data = Data();
  return data != nullptr ? data->GetLocalizedEntry(tag, LocalizationLanguage()) : std::string(tag);
}

std::string LocalizationManager::GetLocalizedOrdinalSufix(int32_t number) {
  if (number <= 0) return std::to_string(number);
  const int32_t last = number % 10, lastTwo = number % 100;
  if (LocalizationLanguage() == esES) {
    // 1, 3, 21 and 23 give "er"; 11 and 13 end in the same digits but give "o".
    return (last == 1 || last == 3) && lastTwo != 11 && lastTwo != 13 ? "er" : "o";
  }
  // Tested before the last digit: 112 ends in 2 but its lastTwo is 12, so it gives "th", while 22
  // gives "nd".
  if (lastTwo == 11 || lastTwo == 12 || lastTwo == 13) return "th";
  switch (last) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

std::string LocalizationManager::GetLanguageNameFullName(int32_t languageCode) {
  LocalizationData* data = Data();
  return data != nullptr ? data->GetLanguageNameFullName(languageCode) : std::string();
}

std::string LocalizationManager::GetLanguageName(int32_t languageCode) {
  LocalizationData* data = Data();
  return data != nullptr ? data->GetLanguageName(languageCode) : std::string();
}

std::string LocalizationManager::GetFormatedTime(float time) {
  // Rounded once, then split, so that no part reads 60 or 100.
  double seconds = std::isfinite(time) ? static_cast<double>(time) : 0.0;
  const bool negative = seconds < 0;
  // Past a million hours the clock reads its last value rather than overflowing.
  const double hundredths = std::min(std::round(std::fabs(seconds) * 100.0), 3.6e11);
  const auto total = static_cast<long long>(hundredths);
  char buf[40];
  // For 125.5 the total is 12550: 2 minutes, 125 % 60 = 5 seconds and 50 hundredths, so
  // "02:05.50". Minutes never carry into hours; the cap prints 60000000:00.00, which fits buf even
  // with a sign. Requiring total > 0 keeps -0.004 from reading as minus zero.
  std::snprintf(buf, sizeof buf, "%s%02lld:%02lld.%02lld", negative && total > 0 ? "-" : "", total / 6000,
                (total / 100) % 60, total % 100);
  return buf;
}

std::vector<std::string> LocalizationManager::GetLanguages() {
  LocalizationData* data = Data();
  return data != nullptr ? data->GetLanguagesNames() : std::vector<std::string>{};
}

void LocalizationManager::SetLanguage(int32_t index) {
  LocalizationData* data = Data();
  const std::vector<int32_t> ids = data != nullptr ? data->GetLanguagesIds() : std::vector<int32_t>{};
  // The index is a position, not a language id: with 9 and 10 listed, 1 selects 10. Negatives are
  // refused before the cast, which would make them huge. Without a table every index is refused.
  if (index < 0 || static_cast<size_t>(index) >= ids.size()) {
    Debug::LogWarning("SetLanguage: index " + std::to_string(index) + " is outside the " + std::to_string(ids.size()) +
                      " listed languages; the language stays");
    return;
  }
  LocalizationLanguage(ids[static_cast<size_t>(index)]);
}

std::optional<std::string> LocalizationManager::LookupTag(std::string_view tag) const {
  // The language is decided on first use, which may be a label asking for its text.
  auto* self = const_cast<LocalizationManager*>(this);
  LocalizationData* data = self->Data();
  if (data == nullptr) return std::nullopt;
  const std::string* text = data->FindLocalizedEntry(tag, self->LocalizationLanguage());
  // A missing text comes back as nothing rather than as the tag, unlike GetLocalizedEntry, so the
  // caller can tell the two apart.
  if (text == nullptr) return std::nullopt;
  return *text;
}

void LocalizationManager::Awake() {
  if (LocalizationData* data = Data()) {
    data->Init();
  } else {
    Debug::LogError("LocalizationManager: no LocalizationData asset; every text shows its tag");
  }
  script::LocalizedString::SetSource(this);
  const int32_t language = LocalizationLanguage();
  Debug::LogVerbose("Localization: playing in language " + std::to_string(language) + " (" + GetLanguageName(language) + ")");
  languageChangedEvent.Invoke(language);
}

void LocalizationManager::OnDestroy() {
  // Cleared only while this manager is still the source: another may have registered in its own
  // Awake, and that registration must survive.
  if (script::LocalizedString::source() == this) script::LocalizedString::SetSource(nullptr);
}

CANTOSS_TYPE(LocalizationManager) {
  t.Base<Component>();
  t.Field("_localizationData", &LocalizationManager::_localizationData);
  t.Field("languageChangedEvent", &LocalizationManager::languageChangedEvent);
  t.Method("RefreshLocalizedElements", &LocalizationManager::RefreshLocalizedElements);
  t.Method("SetLanguage", &LocalizationManager::SetLanguage);
}

}  // namespace cantoss
