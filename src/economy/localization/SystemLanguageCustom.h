#pragma once
// The languages a device may report, by their LCIDs (neutral cultures; Chinese as the
// neutral "zh-CHT" code).
#include <cstdint>
#include <optional>
#include <string_view>

namespace cantoss {

enum class SystemLanguageCustom : int32_t {
  Unknown = 0,
  Afrikaans = 54,
  Arabic = 1,
  Basque = 45,
  Belarusian = 35,
  Bulgarian = 2,
  Catalan = 3,
  Chinese = 30724,
  Czech = 5,
  Danish = 6,
  Dutch = 19,
  English = 9,
  Estonian = 37,
  Faroese = 56,
  Finnish = 11,
  French = 12,
  German = 7,
  Greek = 8,
  Hebrew = 13,
  Hungarian = 14,
  Icelandic = 15,
  Indonesian = 33,
  Italian = 16,
  Japanese = 17,
  Korean = 18,
  Latvian = 38,
  Lithuanian = 39,
  Norwegian = 20,
  Polish = 21,
  Portuguese = 22,
  Romanian = 24,
  Russian = 25,
  SerboCroatian = 26,
  Slovak = 27,
  Slovenian = 36,
  Spanish = 10,
  Swedish = 29,
  Thai = 30,
  Turkish = 31,
  Ukrainian = 34,
  Vietnamese = 42,
  ChineseSimplified = 4,
  ChineseTraditional = 1028,
  Malay = 62,
};

// The member's name ("Spanish"), or nothing when value names no member.
std::optional<std::string_view> SystemLanguageCustomName(int32_t value);

}  // namespace cantoss
