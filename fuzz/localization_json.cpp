// A JSON array as cantoss-tool localization import reads it. Either refused with a reason
// and the table as it was, or imported; its export imports again, and settles after one
// round.
#include <cstdint>
#include <string>

#include "economy/localization/LocalizationData.h"

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cantoss;
  LocalizationData asset;
  asset.languages = {{9, "English"}, {10, "Español"}};
  const std::string before = asset.ToAssetJson();
  asset.jsonFile = std::string(reinterpret_cast<const char*>(data), size);
  const DataError refused = asset.JsonToDictionary();
  if (refused) {
    Check(!refused.message.empty());
    Check(asset.ToAssetJson() == before);
    return 0;
  }
  // A tag without texts exports as an object of one member, which an import skips; from
  // the second export on, exporting and importing again changes nothing.
  auto reimport = [&](const std::string& text) {
    LocalizationData again;
    again.languages = asset.languages;
    again.jsonFile = text;
    Check(!again.JsonToDictionary());
    return again.DictionaryToJson();
  };
  const std::string second = reimport(asset.DictionaryToJson());
  Check(reimport(second) == second);
  return 0;
}
