#pragma once
// PlayerData as one line of JSON, for inspecting and writing save files by hand
// (cantoss-tool save). The fields appear by name in file order:
//   {"score":0,"highScore":0,"cash":10.0,"unlockedSkinItems":[],"selectedSkinID":0,
//    "soundSetting":true,"adsRemoved":false}
// cash is the shortest decimal that reads back as the same single-precision value, always
// with a '.' or an exponent (so -0.0 keeps its sign), or "NaN", "Infinity", "-Infinity".
#include <string>
#include <string_view>

#include "economy/save/SaveError.h"

namespace cantoss {

struct PlayerData;

std::string PlayerDataToJson(const PlayerData& record);

// The text of a single-precision value as PlayerDataToJson writes cash (without quotes for
// the non-finite names).
std::string FormatCash(float cash);

// Reads a JSON object of PlayerData fields into `record`; fields not given keep the values
// `record` already holds. Unknown fields, wrong types, integers outside 32 bits, a finite cash
// outside single precision and lists past kMaxUnlockedSkinItems are errors naming the field;
// on error `record` is untouched. "NaN" reads as the runtime's own NaN (bits ffc00000).
SaveError PlayerDataFromJson(std::string_view text, PlayerData& record);

}  // namespace cantoss
