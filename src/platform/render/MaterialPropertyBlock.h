#pragma once
// Named shader properties: floats ("_OutlineWidth"), colours ("_Color", "_OutlineColor")
// and textures ("_MainTex"). MaterialProperties is the set a material holds;
// MaterialPropertyBlock is a renderer's override of some of them, drawn over the shared
// material without changing it (each renderer its own colour, one material for all).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace cantoss::render {

// Few properties per material: a flat list is both smaller and faster than a map here.
class MaterialProperties {
 public:
  void SetFloat(std::string_view name, float value);
  void SetColor(std::string_view name, Color value);
  void SetTexture(std::string_view name, render::TextureId value);
  std::optional<float> FindFloat(std::string_view name) const;
  std::optional<Color> FindColor(std::string_view name) const;
  std::optional<render::TextureId> FindTexture(std::string_view name) const;
  bool Has(std::string_view name) const;
  bool empty() const { return _floats.empty() && _colors.empty() && _textures.empty(); }
  void Clear();

  template <class T>
  struct Entry {
    std::string name;
    T value;
  };
  const std::vector<Entry<float>>& floats() const { return _floats; }
  const std::vector<Entry<Color>>& colors() const { return _colors; }
  const std::vector<Entry<render::TextureId>>& textures() const { return _textures; }

 private:
  std::vector<Entry<float>> _floats;
  std::vector<Entry<Color>> _colors;
  std::vector<Entry<render::TextureId>> _textures;
};

class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view name, float value) { _values.SetFloat(name, value); }
  void SetColor(std::string_view name, Color value) { _values.SetColor(name, value); }
  void SetTexture(std::string_view name, render::TextureId value) { _values.SetTexture(name, value); }
  // The value set in this block, or 0 / clear black / render::kNoTexture when it holds none.
  float GetFloat(std::string_view name) const { return _values.FindFloat(name).value_or(0.0f); }
  Color GetColor(std::string_view name) const { return _values.FindColor(name).value_or(Color::clear()); }
  render::TextureId GetTexture(std::string_view name) const { return _values.FindTexture(name).value_or(render::kNoTexture); }
  bool HasProperty(std::string_view name) const { return _values.Has(name); }
  bool isEmpty() const { return _values.empty(); }
  void Clear() { _values.Clear(); }

  const MaterialProperties& values() const { return _values; }

 private:
  MaterialProperties _values;
};

}  // namespace cantoss::render
