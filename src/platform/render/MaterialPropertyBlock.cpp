/*
 * Stores named values in one flat list per type, searched from the front by exact name. Put
 * overwrites an existing entry or appends a new one, so a name occurs at most once in a list and
 * Get can stop at its first match.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include <algorithm>

namespace cantoss::render {

namespace {
template <class T>
void Put(std::vector<MaterialProperties::Entry<T>>& list, std::string_view name, T value) {
  for (auto& e : list) {
    if (e.name == name) {
      e.value = value;
      return;
    }
  }
  list.push_back({std::string(name), value});
}

template <class T>
std::optional<T> Get(const std::vector<MaterialProperties::Entry<T>>& list, std::string_view name) {
  for (const auto& e : list) {
    if (e.name == name) return e.value;
  }
  return std::nullopt;
}
}  // namespace

void MaterialProperties::SetFloat(std::string_view name, float value) { Put(_floats, name, value); }
void MaterialProperties::SetColor(std::string_view name, Color value) { Put(_colors, name, value); }
void MaterialProperties::SetTexture(std::string_view name, render::TextureId value) { Put(_textures, name, value); }
std::optional<float> MaterialProperties::FindFloat(std::string_view name) const { return Get(_floats, name); }
std::optional<Color> MaterialProperties::FindColor(std::string_view name) const { return Get(_colors, name); }
std::optional<render::TextureId> MaterialProperties::FindTexture(std::string_view name) const {
  return Get(_textures, name);
}
// Tests presence, not value: a float set to 0 still counts. The lists are independent, so one name
// can be both a float and a colour.
bool MaterialProperties::Has(std::string_view name) const {
  return FindFloat(name) || FindColor(name) || FindTexture(name);
}
// Clearing a vector keeps its capacity for the next fill.
void MaterialProperties::Clear() {
  _floats.clear();
  _colors.clear();
  _textures.clear();
}

}  // namespace cantoss::render
