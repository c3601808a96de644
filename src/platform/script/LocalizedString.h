#pragma once
// LocalizedString: a text setting whose shown value is looked up by its tag in the current
// language. The lookup goes through a LocalizedTextSource that the game's localization
// installs; until one is installed (or when it does not know the tag) the text is the tag
// itself, so an untranslated screen still says something a developer can trace.
//
// Data forms: "menu.play" or {"tag": "menu.play"}.
#include <optional>
#include <string>
#include <string_view>

namespace cantoss::script {

class LocalizedTextSource {
 public:
  virtual ~LocalizedTextSource() = default;
  // The text of tag in the current language, or nothing when the tag is unknown.
  virtual std::optional<std::string> LookupTag(std::string_view tag) const = 0;
};

struct LocalizedString {
  std::string tag;

  LocalizedString() = default;
  LocalizedString(std::string t) : tag(std::move(t)) {}
  LocalizedString(const char* t) : tag(t) {}

  // Looked up afresh each call, so a language change shows at the next read.
  std::string Get() const;

  // The text of tag from the installed source; nothing without one or when it does not know
  // the tag (a caller with a built-in text of its own uses that then).
  static std::optional<std::string> Lookup(std::string_view tag);

  // The source used from now on (nullptr: none). Whoever installs one removes it before it
  // goes away.
  static void SetSource(const LocalizedTextSource* source);
  static const LocalizedTextSource* source();
};

}  // namespace cantoss::script
