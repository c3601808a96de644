/*
 * Answers culture questions through one process-wide pointer: Current returns the installed
 * source, or the device's while that pointer is null.
 */
#include "economy/localization/Cultures.h"

#include "platform/device/Culture.h"

namespace cantoss {

namespace {

LocalizationCulture FromDevice(const device::Culture& c) {
  return LocalizationCulture{c.lcid, c.name, c.twoLetterIsoLanguageName};
}

class DeviceCultures final : public CultureSource {
 public:
  // Localization matches codes, never English names, so ICU's display-name data stays unread.
  int32_t CurrentUICultureLcid() const override { return device::CurrentUICultureLcid(); }
  std::optional<LocalizationCulture> CultureFromLcid(int32_t lcid) const override {
    if (auto c = device::CultureFromLcid(lcid, device::CultureNames::CodesOnly)) return FromDevice(*c);
    return std::nullopt;
  }
};

// The static inside a function gives SetSource and Current the same pointer, and is initialised
// before its first use.
const CultureSource*& Installed() {
  static const CultureSource* source = nullptr;
  return source;
}

}  // namespace

const CultureSource& Cultures::Current() {
  static const DeviceCultures device;
  const CultureSource* s = Installed();
  return s != nullptr ? *s : device;
}

void Cultures::SetSource(const CultureSource* source) { Installed() = source; }

// Goes straight to the device module, even while another source is installed.
void Cultures::Release() { device::ReleaseCultures(); }

}  // namespace cantoss
