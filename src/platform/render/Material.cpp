/*
 * Resolves a material's values by name and reads its free properties from JSON. The colour
 * "_Color" lives in the color field, "_MainTex" falls back to the image path, and the rest goes to
 * the property lists. Each setter raises the revision, while a direct write to a public field does
 * not.
 */
#include "platform/render/Material.h"

#include "platform/engine/FieldCodec.h"

namespace cantoss::render {

namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";
}  // namespace

float Material::GetFloat(std::string_view name) const { return properties.FindFloat(name).value_or(0.0f); }

void Material::SetFloat(std::string_view name, float value) {
  properties.SetFloat(name, value);
  ++_revision;
}

Color Material::GetColor(std::string_view name) const {
  if (name == kColor) return color;
  return properties.FindColor(name).value_or(Color::clear());
}

void Material::SetColor(std::string_view name, Color value) {
  if (name == kColor) {
    color = value;
  } else {
    properties.SetColor(name, value);
  }
  ++_revision;
}

render::TextureId Material::GetTexture(std::string_view name) const {
  // A texture set by id wins over the image path, for "_MainTex" too.
  if (auto t = properties.FindTexture(name)) return *t;
  if (name != kMainTex || texture.empty()) return render::kNoTexture;
  // The path may have been edited since the last load.
  if (!_loadedTexture || _loadedPath != texture) {
    // Whatever id comes back is kept with its path, so the load is repeated only after the path
    // changes.
    _loadedTexture = render::Textures::Load(texture);
    _loadedPath = texture;
  }
  return *_loadedTexture;
}

void Material::SetTexture(std::string_view name, render::TextureId value) {
  properties.SetTexture(name, value);
  ++_revision;
}

bool Material::HasProperty(std::string_view name) const {
  if (name == kColor) return true;
  // A path counts as a texture without being loaded here.
  if (name == kMainTex && !texture.empty()) return true;
  return properties.Has(name);
}

// The loaded texture and the revision are not copied: the clone resolves its path on first use and
// counts from 0.
std::unique_ptr<Material> Material::Clone() const {
  auto copy = std::make_unique<Material>();
  copy->SetName(name() + " (Instance)");
  copy->shader = shader;
  copy->color = color;
  copy->texture = texture;
  copy->transparent = transparent;
  copy->renderQueue = renderQueue;
  copy->properties = properties;
  return copy;
}
}  // namespace cantoss::render

namespace cantoss {

// "properties": {"_Name": number (a float) or colour ([r, g, b(, a)] or "#RRGGBB(AA)")}.
template <>
struct FieldCodec<render::MaterialProperties> {
  static std::string Read(const nlohmann::json& j, render::MaterialProperties& v, LoadContext& ctx) {
    if (!j.is_object()) return "expected an object of property names, got " + j.dump().substr(0, 60);
    // Values gather in a local set, so an error in a later entry leaves v as it was.
    render::MaterialProperties read;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.value().is_number()) {
        read.SetFloat(it.key(), it.value().get<float>());
        continue;
      }
      Color c;
      if (std::string e = FieldCodec<Color>::Read(it.value(), c, ctx); !e.empty()) {
        return "\"" + it.key() + "\": expected a number or a colour (" + e + ")";
      }
      read.SetColor(it.key(), c);
    }
    // This replaces the whole set: names missing from the JSON are dropped, not merged.
    v = std::move(read);
    return {};
  }
};
}  // namespace cantoss

namespace cantoss::render {

CANTOSS_TYPE(Material) {
  t.Field("shader", &Material::shader);
  t.Field("color", &Material::color);
  t.Field("texture", &Material::texture);
  t.Field("transparent", &Material::transparent);
  t.Field("renderQueue", &Material::renderQueue);
  t.Field("properties", &Material::properties);
}

}  // namespace cantoss::render
