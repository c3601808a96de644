#pragma once
// Builds live objects from scene or template JSON in two steps, so that nothing is ever
// built half-way: Build creates the objects with their hooks held back and reads every
// field; if anything is wrong, Abort removes them without a single hook having run.
// Commit then lets the hooks run (Awake, OnEnable) in scene order.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"

namespace cantoss {

class Scene;

class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, Scene& scene, LoadContext& ctx) : _engine(engine), _scene(scene), _ctx(ctx) {}

  // One object (and its children) under parent; returns an error text ("" on success).
  std::string BuildObject(const nlohmann::json& obj, Transform* parent, GameObject*& out);
  // Every object of a scene file: {"objects": [...]}.
  std::string BuildScene(const nlohmann::json& root);
  // Settles the references of the file, then runs the field checks of every component
  // built (those of templates included, after the overrides of their instances) unless
  // told they passed before.
  std::string Finish(bool runChecks = true);
  void Commit();
  void Abort();
  const std::vector<GameObject*>& roots() const { return _roots; }

 private:
  std::string ReadComponents(const nlohmann::json& list, GameObject& go);
  std::string ApplyOverrides(const nlohmann::json& overrides, GameObject& go);
  // Each null when the object does not set it.
  std::string ReadTransform(const nlohmann::json* position, const nlohmann::json* rotation, const nlohmann::json* scale,
                            GameObject& go);
  static std::string ReadFields(const TypeInfo& type, Component& c, const nlohmann::json& entry, LoadContext& ctx,
                                bool skipReserved);

  // Where a component was read last (its own file or the instance's overrides), for the
  // error texts of its checks.
  struct PendingCheck {
    Component* component;
    std::string file;  // where its fields were last written, for the check's error
    std::string path;
  };
  std::string RunChecks();

  Engine& _engine;
  Scene& _scene;
  LoadContext& _ctx;
  std::vector<PendingCheck> _checks;
  // Templates inside templates: a template that (through others) includes itself would
  // otherwise build for ever.
  int _templateDepth = 0;
  std::vector<GameObject*> _created;  // every object, parents before children
  std::vector<GameObject*> _roots;
  std::vector<detail::HandleId> _createdHandles;
};

}  // namespace cantoss
