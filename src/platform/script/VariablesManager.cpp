#include "platform/script/VariablesManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/script/GlobalVariables.h"
#include "platform/script/LocalVariables.h"
#include "platform/settings/Settings.h"

namespace cantoss::script {

namespace {

std::string SettingsKey(std::string_view name) { return "script.global." + std::string(name); }

std::string ColorText(Color c) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), c[i]);
    if (i > 0) out += ',';
    out.append(buffer, ec == std::errc() ? end : buffer);
  }
  return out;
}

bool ParseColorText(std::string_view text, Color& out) {
  Color c;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = text.find(',');
    const std::string_view part = i < 3 ? text.substr(0, comma) : text;
    if (i < 3 && comma == std::string_view::npos) return false;
    float f = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), f);
    if (ec != std::errc() || end != part.data() + part.size()) return false;
    c[i] = f;
    if (i < 3) text.remove_prefix(comma + 1);
  }
  out = c;
  return true;
}

// The stored value of a saved variable, when the settings hold one of its type. Settings
// answer the default for a value of another type, so two reads with different defaults
// tell "stored" from "absent or of another type".
bool ReadStored(const VariableDeclaration& d, VariableValue& out) {
  const std::string key = SettingsKey(d.name);
  if (!settings::Settings::HasKey(key)) return false;
  switch (d.type) {
    case VariableType::Bool:
    case VariableType::Int: {
      const int32_t a = settings::Settings::GetInt(key, 0), b = settings::Settings::GetInt(key, 1);
      if (a != b) return false;
      out = d.type == VariableType::Bool ? VariableValue(a != 0) : VariableValue(a);
      return true;
    }
    case VariableType::Float: {
      const float a = settings::Settings::GetFloat(key, 0.0f), b = settings::Settings::GetFloat(key, 1.0f);
      if (!(a == b || (std::isnan(a) && std::isnan(b)))) return false;
      out = VariableValue(a);
      return true;
    }
    case VariableType::String: {
      std::string a = settings::Settings::GetString(key, "0");
      if (a != settings::Settings::GetString(key, "1")) return false;
      out = VariableValue(std::move(a));
      return true;
    }
    case VariableType::Color: {
      const std::string a = settings::Settings::GetString(key, "x");
      Color c;
      if (a != settings::Settings::GetString(key, "y") || !ParseColorText(a, c)) return false;
      out = VariableValue(c);
      return true;
    }
    default:
      return false;
  }
}

void WriteStored(const VariableDeclaration& d) {
  const std::string key = SettingsKey(d.name);
  switch (d.type) {
    case VariableType::Bool: settings::Settings::SetInt(key, d.value.AsBool() ? 1 : 0); break;
    case VariableType::Int: settings::Settings::SetInt(key, d.value.AsInt()); break;
    case VariableType::Float: settings::Settings::SetFloat(key, d.value.AsFloat()); break;
    case VariableType::String: settings::Settings::SetString(key, d.value.AsString()); break;
    case VariableType::Color: settings::Settings::SetString(key, ColorText(d.value.AsColor())); break;
    default: break;
  }
}

// Which GlobalVariables assets declare which names, by asset path (in path order, the
// order their declarations count in). Built on the engine's first look-up from the files as
// they are then, by reading each data file's bytes for the type's name and parsing only
// the few that hold it for their variables' names: a look-up then loads the one or two
// assets that declare the name, not every asset of the type, and there is no stored index
// to go stale when a designer edits or adds a file.
class GlobalIndex {
 public:
  void Build() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root(Application::assetsPath());
    std::string text;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      std::error_code fileError;
      if (!it->is_regular_file(fileError) || it->path().extension() != ".json") continue;
      // The walk yields root/...: the asset path is the rest, with no look at the disk.
      const std::string path = it->path().lexically_relative(root).generic_string();
      std::string unreadable;  // the loader says what is wrong with it when it is asked for
      if (!Resources::ReadAssetText(path, text, unreadable)) continue;
      if (text.find(kTypeName) == std::string::npos) continue;
      IndexFile(path, text);
    }
    for (auto& [name, paths] : _byName) std::sort(paths.begin(), paths.end());
  }

  // The assets that declare name, in path order; empty when none does.
  const std::vector<std::string>* Paths(std::string_view name) const {
    auto it = _byName.find(name);
    return it != _byName.end() ? &it->second : nullptr;
  }

 private:
  static constexpr const char* kTypeName = "GlobalVariables";
  void IndexFile(const std::string& path, const std::string& text) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    const auto type = root.is_object() ? root.find("type") : root.end();
    if (!root.is_object() || type == root.end() || !type->is_string()) {
      // Not a data asset after all, or broken: the loader says what is wrong with it.
      if (root.is_discarded()) Resources::LoadAsset(path);
      return;
    }
    const TypeInfo* declared = TypeRegistry::Get().Find(type->get<std::string>());
    const TypeInfo* globals = TypeRegistry::Get().Find(typeid(GlobalVariables));
    if (declared == nullptr || globals == nullptr || !declared->IsA(*globals)) return;
    const auto variables = root.find("variables");
    bool named = false;
    if (variables != root.end() && variables->is_array()) {
      for (const auto& v : *variables) {
        const auto name = v.is_object() ? v.find("name") : v.end();
        if (v.is_object() && name != v.end() && name->is_string()) {
          _byName[name->get<std::string>()].push_back(path);
          named = true;
        }
      }
    }
    // An asset that names none of its variables is wrong somewhere; loading it reports where.
    if (!named) Resources::LoadAsset(path);
  }

  std::map<std::string, std::vector<std::string>, std::less<>> _byName;
};

// The declared globals of the running engine, so that a new engine (a test) starts afresh
// while one program keeps its values through every scene load.
class GlobalStore final : public EngineSystem {
 public:
  std::vector<VariableDeclaration> variables;

  VariableDeclaration* Find(std::string_view name) {
    DeclareFromAssets(name);
    return Declared(name);
  }

  void Declare(const VariableDeclaration& d) {
    if (d.name.empty()) {
      Debug::LogError("A global variable needs a name");
      return;
    }
    for (const auto& v : variables) {
      if (v.name != d.name) continue;
      if (v.type != d.type) {
        Debug::LogError("Global variable '" + d.name + "' is declared twice, as " + std::string(VariableTypeName(v.type)) +
                        " and as " + std::string(VariableTypeName(d.type)) + "; the first declaration is kept");
      }
      return;
    }
    VariableDeclaration added = d;
    if (added.type == VariableType::Null) added.type = added.value.type();
    if (!added.value.ConvertTo(added.type, added.value)) added.value = VariableValue::Default(added.type);
    if (added.save && added.type == VariableType::Object) {
      Debug::LogError("Global variable '" + d.name + "' holds an object, which cannot be saved; it is not saved");
      added.save = false;
    }
    if (added.save) ReadStored(added, added.value);
    variables.push_back(std::move(added));
  }

 private:
  VariableDeclaration* Declared(std::string_view name) {
    for (auto& v : variables) {
      if (v.name == name) return &v;
    }
    return nullptr;
  }

  // The assets' declarations of name, once, in the assets' path order: they come before any
  // made in code, and the first one wins.
  void DeclareFromAssets(std::string_view name) {
    if (!_indexed) {
      _indexed = true;
      _index.Build();
    }
    const std::vector<std::string>* paths = _index.Paths(name);
    if (paths == nullptr || !_fromAssets.emplace(name).second) return;
    for (const std::string& path : *paths) {
      auto* globals = Resources::Load<GlobalVariables>(path);
      if (globals == nullptr) continue;  // the loader has logged what is wrong with it
      for (const auto& d : globals->variables) {
        if (d.name == name) Declare(d);
      }
    }
  }

  GlobalIndex _index;
  bool _indexed = false;
  std::set<std::string, std::less<>> _fromAssets;  // names whose asset declarations are in
};

GlobalStore* Store() {
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? &engine->GetSystem<GlobalStore>() : nullptr;
}

}  // namespace

namespace VariablesManager {

bool ExistsGlobal(std::string_view name) {
  GlobalStore* s = Store();
  return s != nullptr && s->Find(name) != nullptr;
}

VariableValue GetGlobal(std::string_view name) {
  GlobalStore* s = Store();
  const VariableDeclaration* v = s != nullptr ? s->Find(name) : nullptr;
  return v != nullptr ? v->value : VariableValue();
}

VariableType GetGlobalType(std::string_view name) {
  GlobalStore* s = Store();
  const VariableDeclaration* v = s != nullptr ? s->Find(name) : nullptr;
  return v != nullptr ? v->type : VariableType::Null;
}

bool SetGlobal(std::string_view name, const VariableValue& value) {
  GlobalStore* s = Store();
  VariableDeclaration* v = s != nullptr ? s->Find(name) : nullptr;
  if (v == nullptr) {
    Debug::LogError("Global variable '" + std::string(name) + "' is not declared; declare it in a GlobalVariables asset");
    return false;
  }
  VariableValue converted;
  if (!value.ConvertTo(v->type, converted)) {
    Debug::LogError("Global variable '" + v->name + "' holds " + std::string(VariableTypeName(v->type)) +
                    " and cannot take " + std::string(VariableTypeName(value.type())) + " \"" + value.ToString() + "\"");
    return false;
  }
  v->value = std::move(converted);
  if (v->save) WriteStored(*v);
  return true;
}

void DeclareGlobal(const VariableDeclaration& declaration) {
  if (GlobalStore* s = Store()) {
    s->Find(declaration.name);  // the assets' declarations come first
    s->Declare(declaration);
  }
}

LocalVariables* FindLocals(const GameObject* object, std::string_view name, bool inChildren) {
  if (object == nullptr || object->isDestroying()) return nullptr;
  for (LocalVariables* locals : object->GetComponents<LocalVariables>()) {
    if (locals->Has(name)) return locals;
  }
  if (!inChildren) return nullptr;
  for (const Transform* child : object->transform().children()) {
    if (LocalVariables* found = FindLocals(&child->gameObject(), name, true)) return found;
  }
  return nullptr;
}

VariableValue GetLocal(const GameObject* object, std::string_view name, bool inChildren) {
  const LocalVariables* locals = FindLocals(object, name, inChildren);
  return locals != nullptr ? locals->Get(name) : VariableValue();
}

VariableType GetLocalType(const GameObject* object, std::string_view name, bool inChildren) {
  const LocalVariables* locals = FindLocals(object, name, inChildren);
  return locals != nullptr ? locals->GetType(name) : VariableType::Null;
}

bool SetLocal(const GameObject* object, std::string_view name, const VariableValue& value, bool inChildren) {
  LocalVariables* locals = FindLocals(object, name, inChildren);
  if (locals == nullptr) {
    Debug::LogError("No local variable '" + std::string(name) + "' on '" +
                    (object != nullptr ? object->name() : std::string("no object")) + "'");
    return false;
  }
  return locals->Set(name, value);
}

}  // namespace VariablesManager

}  // namespace cantoss::script
