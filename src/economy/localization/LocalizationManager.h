#pragma once
// LocalizationManager: the player's language and the lookups in it. One per scene that
// shows text (LocalizationManager::Instance()).
//
// The language is the stored setting "UserLanguage". The first read on an install, when
// the setting is absent, decides it from the desktop's user-interface culture (the listed
// language of that culture, else the first listed one), stores it and fires
// languageChangedEvent. Creating the manager fires languageChangedEvent with the language
// too, so on a first start listeners hear the same language twice.
//
// Setting another language stores it, fires languageChangedEvent, updates every active
// LocalizedElement of the loaded scenes, then raises "OnLocalizationChangedEvent" on the
// event bus (when the scene has one) for labels written by code. The manager is also the
// text source of the engine's localized strings (script::LocalizedString) while it lives.
//
// A stored language the table does not list plays as the listed language of the same
// two-letter code (else the first listed one); the setting itself is left alone.
//
// The language is read once per manager and kept: a lookup costs a hash of the tag, not a
// settings read (bench/localization.cpp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/localization/LocalizationData.h"
#include "platform/engine/Event.h"
#include "platform/script/LocalizedString.h"
#include "services/LazySingleton.h"
#include "services/events/BaseEvent.h"

namespace cantoss {

class LocalizationManager : public LazySingleton<LocalizationManager>, public script::LocalizedTextSource {
 public:
  static constexpr int32_t enUS = 9;
  // The language of the Spanish ordinal rule.
  static constexpr int32_t esES = 10;
  static constexpr const char* kLanguageKey = "UserLanguage";

  // Empty: the LocalizationData singleton, cached here on first use.
  Ref<LocalizationData> _localizationData;
  // Hears the language whenever it is set or first decided.
  Event<int32_t> languageChangedEvent;

  LocalizationData* Data();

  int32_t LocalizationLanguage();
  void LocalizationLanguage(int32_t value);
  // The listed language of the desktop's user-interface culture.
  int32_t NativeLanguage();
  int32_t GetPrimaryLanguage(int32_t languageCode);

  void RefreshLocalizedElements();
  int32_t GetNextLanguage(int32_t currentLanguageId);
  bool HasLocalizedEntry(std::string_view tag);
  std::string GetLocalizedEntry(std::string_view tag);
  // "st", "nd", "rd", "th" (English), "er" or "o" (Spanish); the number itself when it is 0
  // or below.
  std::string GetLocalizedOrdinalSufix(int32_t number);
  std::string GetLanguageNameFullName(int32_t languageCode);
  std::string GetLanguageName(int32_t languageCode);
  // Seconds as "mm:ss.hh", rounded to hundredths once (59.996 reads "01:00.00").
  static std::string GetFormatedTime(float time);
  std::vector<std::string> GetLanguages();
  // The language at index of the list; an index outside it is logged and ignored.
  void SetLanguage(int32_t index);

  std::optional<std::string> LookupTag(std::string_view tag) const override;

 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  BaseEvent _raisedEvent{"OnLocalizationChangedEvent"};
  std::optional<int32_t> _language;
};

}  // namespace cantoss
