// Text the device facilities take from outside the game: a locale from the environment
// (LANG and friends), an address to open from data, a parameter value for the analytics
// file. None may crash; every answer keeps its promises.
// Input: any bytes, used whole for each reader.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/device/Culture.h"
#include "platform/device/UrlOpener.h"

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // A culture is always one the LCID table gives back, or the invariant one.
  const cantoss::device::Culture culture = cantoss::device::CultureFromLocaleName(text);
  if (culture.lcid == cantoss::device::kInvariantLcid) {
    Check(culture.name.empty() && culture.twoLetterIsoLanguageName == "iv");
  } else {
    const std::optional<cantoss::device::Culture> again = cantoss::device::CultureFromLcid(culture.lcid);
    Check(again.has_value() && again->name == culture.name);
  }

  // An address let through is a short http(s) one with no space or control character.
  if (cantoss::device::CheckUrl(text).empty()) {
    Check(text.size() <= cantoss::device::kMaxUrlLength);
    std::string scheme = text.substr(0, 8);
    for (char& c : scheme) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    Check(scheme.rfind("http://", 0) == 0 || scheme == "https://");
    for (char c : text) Check(static_cast<unsigned char>(c) > 0x20 && c != 0x7f);
  }

  // Any text makes one line of valid JSON, name and value alike.
  const std::string line = cantoss::analytics::EventToJsonLine(text, {{"value", text}, {"event_timestamp", int64_t{1}}});
  Check(line.find('\n') == std::string::npos);
  Check(nlohmann::json::accept(line));
  return 0;
}
