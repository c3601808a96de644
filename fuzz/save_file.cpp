// libFuzzer target for the readers of outside bytes in the save code: gameData.sv itself
// and the JSON record that `cantoss-tool save write` takes. Every input goes to both. Besides
// "no crash, no hang, no unbounded allocation", whatever reads cleanly must write and read
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "economy/save/PlayerData.h"
#include "economy/save/PlayerDataJson.h"
#include "economy/save/SaveFileCodec.h"

namespace {

// Encoding, decoding and encoding again gives the first encoding, bit for bit.
void CheckRoundTrip(const cantoss::PlayerData& record, std::string_view library) {
  std::vector<std::uint8_t> first;
  if (cantoss::EncodeSaveFile(record, first, library)) {
    if (cantoss::EncodeSaveFile(record, first)) __builtin_trap();  // only a long name may fail
  }
  cantoss::PlayerData back;
  if (cantoss::DecodeSaveFile(first, back)) __builtin_trap();
  std::vector<std::uint8_t> second;
  if (cantoss::EncodeSaveFile(back, second, library) && cantoss::EncodeSaveFile(back, second)) __builtin_trap();
  if (first != second) __builtin_trap();
  if (cantoss::PlayerDataToJson(back) != cantoss::PlayerDataToJson(record)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  cantoss::PlayerData record;
  std::string library;
  if (!cantoss::DecodeSaveFile(bytes, record, &library)) CheckRoundTrip(record, library);

  cantoss::PlayerData fromJson;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!cantoss::PlayerDataFromJson(text, fromJson)) {
    CheckRoundTrip(fromJson, cantoss::kSaveLibraryName);
    cantoss::PlayerData again;
    if (cantoss::PlayerDataFromJson(cantoss::PlayerDataToJson(fromJson), again)) __builtin_trap();
    if (cantoss::PlayerDataToJson(again) != cantoss::PlayerDataToJson(fromJson)) __builtin_trap();
  }
  return 0;
}
