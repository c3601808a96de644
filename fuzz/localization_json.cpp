// A JSON array as cantoss-tool localization import reads it. Either refused with a reason
// and the table as it was, or imported; what it exports imports again to the same export.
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
  const std::string exported = asset.DictionaryToJson();
  LocalizationData again;
  again.languages = asset.languages;
  again.jsonFile = exported;
  Check(!again.JsonToDictionary());
  Check(again.DictionaryToJson() == exported);
  return 0;
}
