#pragma once
// What the readers of JSON data need beyond the registration (Registration.h): the JSON
// library itself and the state of one file being loaded. Included by the loaders and by the
// .cpp files that define a custom field reader; a .cpp that only registers its types
// includes Registration.h.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/DataError.h"
#include "platform/engine/Json.h"
#include "platform/engine/Registration.h"

namespace cantoss {

// State of one file being loaded: where we are (for error texts, see DataPath), the objects
// by id, and the references to settle once every object of the file exists.
class LoadContext : public DataPath {
 public:
  explicit LoadContext(std::string file) : DataPath(std::move(file)) {}

  void AddObject(const std::string& id, GameObject& go) { _ids.emplace(id, &go); }
  GameObject* FindObject(std::string_view id) const;

  // A reference resolved after every object of the file exists; returns an error text.
  void Defer(std::function<std::string()> fixup) { _fixups.push_back({Where(), std::move(fixup)}); }
  std::string RunDeferred();

  // Loads an asset by path through Resources (kept alive by the resource cache).
  Object* LoadAsset(std::string_view path, const TypeInfo* expected, std::string& error);

 private:
  std::unordered_map<std::string, GameObject*> _ids;
  struct Fixup {
    std::string where;
    std::function<std::string()> run;
  };
  std::vector<Fixup> _fixups;
};

// Whether a number read from a file fits the floating-point type T: beyond its range the
// value would read as infinity, which nothing can use.
template <class T>
bool FitsFloatingPoint(double d) {
  return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
}

std::string ReadFloats(const nlohmann::json& j, const char* const* names, int minCount, int maxCount, float* out, int& count);

}  // namespace cantoss
