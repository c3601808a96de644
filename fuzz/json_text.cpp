// Any bytes through ParseJson and through the JSON library itself: ParseJson reads the common
// case on its own, so it must accept exactly what the library accepts and build the same tree,
// number kinds and the sign of zero included, and never crash whatever the nesting.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Json.h"
#include "support/SameJson.h"

using nlohmann::json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  json out;
  std::string error;
  const bool reads = cantoss::ParseJson(text, out, error);
  // Past the depth limit ParseJson refuses before the library is asked, and the library's
  // own answer there is no concern of ours.
  if (!reads && error.find("nested deeper than") != std::string::npos) return 0;
  json expected;
  bool libraryReads = true;
  try {
    expected = json::parse(text);
  } catch (const json::exception&) {
    libraryReads = false;
  }
  if (reads != libraryReads) std::abort();
  if (reads && !cantoss::testing::SameJson(out, expected)) std::abort();
  if (!reads && error.empty()) std::abort();
  return 0;
}
