#pragma once
// Cultures: the desktop's user-interface language and the culture behind a Windows language
// code identifier (LCID), as the localization table names its languages.
//
//   device::Culture c = device::CurrentUICulture();   // LANG=es_MX.UTF-8 -> 2058 "es-MX"
//   device::CultureFromLcid(10)->twoLetterIsoLanguageName;  // "es"
//
// ICU answers every question (its LCID table is the published MS-LCID numbering), so a
// neutral code (9 English, 10 Spanish, 7 German) and a regional one (1033, 1034, 2058) both
// resolve. Nothing here throws or crashes on a strange locale: what is not a language we know
// is the invariant culture. Safe from any thread; the first call loads ICU, which stays
// loaded until ReleaseCultures(). English names need ICU's display-name data, which the
// codes do not: a caller that wants only the codes asks for CultureNames::CodesOnly.
#include <optional>
#include <string>
#include <vector>

namespace cantoss::device {

struct Culture {
  int lcid = 0;
  std::string name;                      // BCP 47, "es-MX"; "" for the invariant culture
  std::string englishName;               // "Spanish (Mexico)"; "" when asked for codes only
  std::string twoLetterIsoLanguageName;  // ISO 639-1 where the language has one, "es"
};

enum class CultureNames { WithEnglishName, CodesOnly };

// The LCID and names of the culture that stands for no language at all.
inline constexpr int kInvariantLcid = 127;
Culture InvariantCulture();

// From LC_ALL, LC_MESSAGES, LANG (the first set and non-empty); "C", "POSIX" or a language we
// do not know: the invariant culture. A known language with an unknown region ("es_ZZ") is
// that language's neutral culture.
Culture CurrentUICulture();
// Its LCID alone, without loading display names.
int CurrentUICultureLcid();

// The culture of a POSIX or BCP 47 locale name ("es_MX.UTF-8", "es-MX"), by the rule above.
Culture CultureFromLocaleName(const std::string& locale);

// The culture an LCID stands for; nullopt when it stands for none (0 and unassigned codes).
std::optional<Culture> CultureFromLcid(int lcid, CultureNames names = CultureNames::WithEnglishName);

// Every culture ICU has an LCID for, neutral and regional, the invariant one first; one entry
// per LCID.
std::vector<Culture> AllCultures();

// Unloads ICU (about 2 MB resident) once a caller has asked what it needed; a later question
// loads it again. Answers do not change across a release.
void ReleaseCultures();

}  // namespace cantoss::device
