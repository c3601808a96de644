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

namespace {

using nlohmann::json;

bool Same(const json& a, const json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto i = a.begin(), k = b.begin(); i != a.end(); ++i, ++k) {
        if (i.key() != k.key() || !Same(*i, *k)) return false;
      }
      return true;
    }
    case json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i) {
        if (!Same(a[i], b[i])) return false;
      }
      return true;
    }
    case json::value_t::number_float: {
      const double x = a.get<double>(), y = b.get<double>();
      return x == y && std::signbit(x) == std::signbit(y);
    }
    default: return a == b;
  }
}

}  // namespace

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
  if (reads && !Same(out, expected)) std::abort();
  if (!reads && error.empty()) std::abort();
  return 0;
}
