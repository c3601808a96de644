#pragma once
// Whether two JSON trees are the same: the same kinds everywhere (unsigned and signed whole
// numbers apart), the same keys in the same order, the same strings, and doubles with the
// same bits (a sign on zero counts). The game's reader and the JSON library's must agree to
// this degree, or a scene would read differently depending on which path took it; the
// reader's tests and its fuzz target both hold them to it.
#include <cmath>
#include <cstddef>

#include <nlohmann/json.hpp>

namespace cantoss::testing {

inline bool SameJson(const nlohmann::json& a, const nlohmann::json& b) {
  using nlohmann::json;
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto i = a.begin(), k = b.begin(); i != a.end(); ++i, ++k) {
        if (i.key() != k.key() || !SameJson(*i, *k)) return false;
      }
      return true;
    }
    case json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i) {
        if (!SameJson(a[i], b[i])) return false;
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

}  // namespace cantoss::testing
