#pragma once
// Authored data loaded by path under the assets folder: object templates (a scene object
// with its components and children, instantiated any number of times) and data assets
// (shared records read by many components). Loaded once and cached for the process.
//
// A data asset file names its type and holds its fields:
//   {"type": "LevelsData", "levels": [...]}
// A template file holds one object in the scene-object form:
//   {"name": "Prize", "components": [...], "children": [...]}
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"
#include "platform/math/Math.h"

namespace cantoss {

class GameObject;
class Transform;
struct TypeInfo;

// Base of data assets (designer-made records shared by many components).
class DataAsset : public Object {
 public:
  // The path it was loaded from, relative to the assets folder ("" when made in code).
  const std::string& assetPath() const { return _assetPath; }

 private:
  friend class ResourceCache;
  std::string _assetPath;
};

// An object template. Holds the parsed JSON; instantiating builds live objects from it.
class Template : public Object {
 public:
  Template(std::string path, std::shared_ptr<const nlohmann::json> root);
  ~Template() override;
  const std::string& path() const { return _path; }
  const nlohmann::json& root() const { return *_root; }
  // The field checks of what it builds passed once: a template never changes, so later
  // copies (prizes, pooled objects spawned during play) skip them.
  bool checksPassed() const { return _checksPassed; }
  void MarkChecksPassed() const { _checksPassed = true; }

 private:
  std::string _path;
  std::shared_ptr<const nlohmann::json> _root;
  mutable bool _checksPassed = false;
};

namespace Resources {

// Loads (or returns the cached) template or data asset at path. On a missing or bad file:
// nullptr, and the error in the log (and in *error when given).
Template* LoadTemplate(std::string_view path, std::string* error = nullptr);
DataAsset* LoadAsset(std::string_view path, const TypeInfo* expected = nullptr, std::string* error = nullptr);
template <class T>
T* Load(std::string_view path, std::string* error = nullptr);

// Builds a template's objects without waking them, runs every field check, and takes them
// away again: "" when a copy could be made, else the loader's error. Data that names a
// template it spawns later (a prize kind, a level's unlock) calls this as it loads, so a
// bad template is refused at load instead of spawning nothing in the middle of a match.
// inspect, when given, may look at the built root object before it goes (its error
// text fails the check). Needs a running engine; without one it only reports "".
std::string CheckTemplate(const Template& source, const std::function<std::string(GameObject&)>& inspect = {});

// Every data asset of that registered type under the assets folder (all sub-folders),
// ordered by path. The folder is scanned once for the "type" member at the top of each
// .json file (files over the size cap are skipped; each is read only up to that member).
std::vector<DataAsset*> LoadAllOfType(const TypeInfo& type);

// Loads in the background; done is called from the frame loop (a later frame) with the
// template, or nullptr when it could not be loaded. The request is dropped if the engine
// goes away first.
void LoadTemplateAsync(std::string_view path, std::function<void(Template*)> done);

// Registers an asset made in code under a path (tests, generated data).
void AddAsset(std::string path, std::unique_ptr<DataAsset> asset);
// Forgets every cached asset and template (tests). Refs to them read empty afterwards.
void UnloadAll();

// Reads a file under the assets folder; false with the reason in error when it cannot.
bool ReadAssetText(std::string_view path, std::string& text, std::string& error);

}  // namespace Resources

// Builds live objects from a template: active as the template says, Awake and OnEnable
// run at once (when active), Start at the next Start point. nullptr (and the error in the
// log) when the template's data is bad; nothing is created then.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

template <class T>
T* Resources::Load(std::string_view path, std::string* error) {
  if constexpr (std::is_same_v<T, Template>) {
    return LoadTemplate(path, error);
  } else {
    return dynamic_cast<T*>(LoadAsset(path, nullptr, error));
  }
}

}  // namespace cantoss
