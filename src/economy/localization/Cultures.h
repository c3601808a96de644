#pragma once
// Where localization learns about cultures: the desktop's user-interface culture and the
// two-letter language of an LCID. The game asks the device module; a test installs a table
// of its own so that the matching rule is checked against fixed cultures, whatever the
// machine's locale.
#include <cstdint>
#include <optional>
#include <string>

namespace cantoss {

struct LocalizationCulture {
  int32_t lcid = 0;
  std::string name;                      // "es-MX"
  std::string twoLetterIsoLanguageName;  // "es"
};

class CultureSource {
 public:
  virtual ~CultureSource() = default;
  // The LCID of the user-interface culture (the invariant culture, 127, when unknown).
  virtual int32_t CurrentUICultureLcid() const = 0;
  virtual std::optional<LocalizationCulture> CultureFromLcid(int32_t lcid) const = 0;
};

namespace Cultures {
// The source in use: the one installed, else the device's.
const CultureSource& Current();
// nullptr: back to the device's. Whoever installs one removes it before it goes away.
void SetSource(const CultureSource* source);
// Done asking for now: the device's culture library is unloaded until the next question.
void Release();
}  // namespace Cultures

}  // namespace cantoss
