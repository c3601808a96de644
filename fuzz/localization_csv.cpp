// A spreadsheet table as cantoss-tool localization import reads it: the CSV reader, then the
// table import. Either refuses with a reason and leaves the table as it was, or imports;
// an import exported again and read back gives the same table.
#include <cstdint>
#include <string_view>

#include "economy/localization/LocalizationData.h"
#include "economy/localization/LocalizationTextFormats.h"

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cantoss;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LocalizationData::Table table;
  if (localization::ParseCsv(text, table)) return 0;
  LocalizationData asset;
  asset.languages = {{9, "English"}};
  const std::string before = asset.ToAssetJson();
  const DataError refused = asset.UpdateLocalizationDictionary(table);
  if (refused) {
    Check(!refused.message.empty());
    Check(asset.ToAssetJson() == before);
    return 0;
  }
  LocalizationData::Table back;
  Check(!localization::ParseCsv(localization::WriteCsv(asset.GetDataAsList()), back));
  Check(back == asset.GetDataAsList());
  return 0;
}
