// Scene and template JSON to live objects. The object form:
//   {"id": "can", "name": "Can", "tag": "Player", "layer": 8, "active": true,
//    "position": [0, 0.1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   (local)
//    "template": "templates/prize.json",     (optional: this object is an instance)
//    "overrides": {"Prize": {"value": 40}},   (fields of the instance's components)
//    "components": [{"type": "Throwable", "reviveWaitTime": 0.85}],
//    "children": [ ...objects... ]}
#include "platform/engine/detail/SceneBuilder.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

namespace cantoss {

using nlohmann::json;

namespace {

// The members an object may have, found in one pass over it: a look-up of each by name
// cost more than reading most objects' few members.
struct ObjectMembers {
  // Null means the member is absent; a member written as JSON null still gives a pointer. The
  // pointers lead into the object that was scanned, so they hold only as long as that JSON does.
  const json* id = nullptr;
  const json* name = nullptr;
  const json* tag = nullptr;
  const json* layer = nullptr;
  const json* active = nullptr;
  const json* position = nullptr;
  const json* rotation = nullptr;
  const json* scale = nullptr;
  const json* templatePath = nullptr;
  const json* overrides = nullptr;
  const json* components = nullptr;
  const json* children = nullptr;
};

// Pairs each JSON key with the field that receives it. A new member needs both a field above and a
// row here, or FindMembers reports it as unknown.
constexpr std::pair<std::string_view, const json* ObjectMembers::*> kObjectKeys[] = {
    {"id", &ObjectMembers::id},
    {"name", &ObjectMembers::name},
    {"tag", &ObjectMembers::tag},
    {"layer", &ObjectMembers::layer},
    {"active", &ObjectMembers::active},
    {"position", &ObjectMembers::position},
    {"rotation", &ObjectMembers::rotation},
    {"scale", &ObjectMembers::scale},
    {"template", &ObjectMembers::templatePath},
    {"overrides", &ObjectMembers::overrides},
    {"components", &ObjectMembers::components},
    {"children", &ObjectMembers::children},
};

// The first member that is none of ours, in the object's order, or nullptr.
const std::string* FindMembers(const json& obj, ObjectMembers& out) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    for (const auto& [name, member] : kObjectKeys) {
      if (key == name) {
        out.*member = &*it;
        known = true;
        break;
      }
    }
    // Stops at once, so out may be only partly filled; use it only when nullptr comes back.
    if (!known) return &key;
  }
  return nullptr;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Deep enough for any authored nesting of templates, shallow enough for the stack.
constexpr int kMaxTemplateDepth = 16;

}  // namespace

// Second stage, after the objects are built: the context's deferred work runs first, so the field
// checks see the objects as that work leaves them. Returns "" on success; on an error the caller
// must Abort.
std::string SceneBuilder::Finish(bool runChecks) {
  if (std::string e = _ctx.RunDeferred(); !e.empty()) return e;
  return runChecks ? RunChecks() : std::string();
}

// Checks the components in the order they were noted and stops at the first failure. The error is
// reported under the file and path stored with the check, because the context has left that place
// by now.
std::string SceneBuilder::RunChecks() {
  const CheckScope scope(_created);
  for (const PendingCheck& pending : _checks) {
    const TypeInfo* type = pending.component->typeInfo();
    if (type == nullptr) continue;
    if (std::string e = type->RunChecks(static_cast<Object*>(pending.component), scope); !e.empty()) {
      return DataError(std::move(e), pending.file, pending.path).ToString();
    }
  }
  return {};
}

// Builds each entry of "objects" as a root, in file order, and stops at the first error. Objects
// built before the error stay alive until the caller runs Abort. A "name" at the top is accepted
// but not read here.
std::string SceneBuilder::BuildScene(const json& root) {
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
    return _ctx.Fail("a scene file is {\"objects\": [...]}");
  }
  for (const auto& [key, _] : root.items()) {
    if (key != "objects" && key != "name") return _ctx.Fail("unknown member " + Quote(key) + " at the top");
  }
  const json& objects = root["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject* go = nullptr;
    // Names the place for error messages until the end of this round, for example objects[2] for
    // the third entry.
    auto at = _ctx.Enter("objects[" + std::to_string(i) + "]");
    std::string e = BuildObject(objects[i], nullptr, go);
    if (!e.empty()) return e;
  }
  return {};
}

// Builds one object and, by recursion, its children, without waking them. Returns "" or the error.
// A failure can leave objects behind, and out may already be set then; they are listed in _created
// so that Abort can find them. The order inside matters: template or new object, own settings,
// components, overrides, then children.
std::string SceneBuilder::BuildObject(const json& obj, Transform* parent, GameObject*& out) {
  out = nullptr;
  auto fail = [&](std::string what) { return _ctx.Fail(std::move(what)); };
  if (!obj.is_object()) return fail("an object must be {...}");
  ObjectMembers m;
  if (const std::string* unknown = FindMembers(obj, m)) return fail("unknown member " + Quote(*unknown));
  // The default name serves plain objects only; an instance without a "name" keeps the one from
  // its template.
  std::string id, name = "GameObject", tag, templatePath;
  for (auto [key, member, target] : {std::tuple{"id", m.id, &id},
                                     {"name", m.name, &name},
                                     {"tag", m.tag, &tag},
                                     {"template", m.templatePath, &templatePath}}) {
    if (member == nullptr) continue;
    if (!member->is_string()) return fail(std::string(key) + ": expected a string");
    *target = member->get<std::string>();
  }
  // Optional, because an empty name adds nothing to the error path, while a name entered here must
  // stay on it until the function returns.
  std::optional<DataPath::Scope> named;
  if (!name.empty()) named.emplace(_ctx.Enter(Quote(name)));

  GameObject* go = nullptr;
  if (!templatePath.empty()) {
    std::string error;
    Template* t = Resources::LoadTemplate(templatePath, &error);
    if (t == nullptr) return fail("template: " + error);
    // Stops a template that includes itself, which would otherwise recurse until the stack ran
    // out. A builder at depth 15 may still open a nested one at depth 16, and that one refuses to
    // go further.
    if (_templateDepth >= kMaxTemplateDepth) {
      return fail("template: templates nest deeper than " + std::to_string(kMaxTemplateDepth) +
                  " levels (does " + Quote(templatePath) + " include itself?)");
    }
    // The template's own ids are its own; a fresh context keeps them apart from ours.
    LoadContext inner(t->path());
    SceneBuilder nested(_engine, _scene, inner);
    nested._templateDepth = _templateDepth + 1;
    std::string e = nested.BuildObject(t->root(), parent, go);
    // Taken over before the error is looked at: if the nested build failed halfway, our Abort
    // still has to remove what it made.
    for (GameObject* g : nested._created) {
      _created.push_back(g);
      _createdHandles.push_back(g->handle());
    }
    // Checked with ours once this file's overrides are in.
    for (PendingCheck& pending : nested._checks) _checks.push_back(std::move(pending));
    if (!e.empty()) return e;
    // Has to run in this block, because the inner context ends with it. It also comes before this
    // file's overrides, so deferred work from the template cannot write over them.
    if (std::string fe = inner.RunDeferred(); !fe.empty()) return fe;
    if (m.name != nullptr) go->SetName(name);
  } else {
    go = &_engine.CreateGameObject(name, parent);
    // Marks the object as not yet live. Commit clears the mark, and Abort uses it to tell the top
    // of a half-built tree from an object hanging under a live parent.
    go->_building = true;
    // A new root may have been put in another scene, as when LoadSceneFromJson builds a scene that
    // is not active yet. It is moved by hand, root list included, so that each list names only its
    // own roots.
    if (parent == nullptr && go->_scene != &_scene) {
      std::erase(go->_scene->_roots, &go->transform());
      go->_scene = &_scene;
      _scene._roots.push_back(&go->transform());
    }
    // Added before its children are built, which gives the parents-first order that Commit wakes
    // objects in. The handle is kept beside the pointer to tell later whether the object still
    // exists.
    _created.push_back(go);
    _createdHandles.push_back(go->handle());
  }
  if (parent == nullptr) _roots.push_back(go);
  out = go;

  if (!tag.empty()) go->SetTag(tag);
  if (m.layer != nullptr) {
    int layer = 0;
    // A wrong type and a number out of range share one message: 31 is accepted, 32 and -1 are
    // refused.
    if (std::string e = FieldCodec<int>::Read(*m.layer, layer, _ctx); !e.empty() || layer < 0 || layer > 31) {
      return fail("layer: expected 0..31");
    }
    go->SetLayer(layer);
  }
  if (m.active != nullptr) {
    if (!m.active->is_boolean()) return fail("active: expected true or false");
    go->_activeSelf = m.active->get<bool>();
    go->_activeInHierarchy = go->_activeSelf && (parent == nullptr || parent->gameObject().activeInHierarchy());
  }
  // Members left out do not touch the transform, so an instance keeps the placement its template
  // gave it.
  if (std::string e = ReadTransform(m.position, m.rotation, m.scale, *go); !e.empty()) return fail(e);
  if (!id.empty()) {
    // Ids are unique per context. Two instances of one template do not clash, since each is built
    // with a context of its own.
    if (_ctx.FindObject(id) != nullptr) return fail("id " + Quote(id) + " is used twice");
    _ctx.AddObject(id, *go);
  }
  if (m.components != nullptr) {
    if (std::string e = ReadComponents(*m.components, *go); !e.empty()) return e;
  }
  if (m.overrides != nullptr) {
    // Comes after the components, so an override can also reach one that this same entry has just
    // added.
    if (std::string e = ApplyOverrides(*m.overrides, *go); !e.empty()) return e;
  }
  if (const json* children = m.children) {
    if (!children->is_array()) return fail("children: expected a list");
    for (size_t i = 0; i < children->size(); ++i) {
      GameObject* child = nullptr;
      auto at = _ctx.Enter("children[" + std::to_string(i) + "]");
      // For an instance, these children come in addition to the ones its template already built.
      std::string e = BuildObject((*children)[i], &go->transform(), child);
      if (!e.empty()) return e;
    }
  }
  return {};
}

std::string SceneBuilder::ReadTransform(const json* position, const json* rotation, const json* scale, GameObject& go) {
  Transform& t = go.transform();
  if (position != nullptr) {
    Vector3 p;
    if (std::string e = FieldCodec<Vector3>::Read(*position, p, _ctx); !e.empty()) return "position: " + e;
    t.SetLocalPosition(p);
  }
  if (rotation != nullptr) {
    Quaternion r;
    if (std::string e = FieldCodec<Quaternion>::Read(*rotation, r, _ctx); !e.empty()) return "rotation: " + e;
    t.SetLocalRotation(r);
  }
  if (scale != nullptr) {
    Vector3 s;
    // A single number scales evenly: 2 becomes (2, 2, 2).
    if (scale->is_number()) {
      s = Vector3::one() * scale->get<float>();
    } else if (std::string e = FieldCodec<Vector3>::Read(*scale, s, _ctx); !e.empty()) {
      return "scale: " + e;
    }
    t.SetLocalScale(s);
  }
  return {};
}

// Writes the members of entry into the fields of c, found by name through its type. With
// skipReserved, "type" is passed over and "enabled" sets the switch instead of being looked up as
// a field. Stops at the first error, and fields written before it keep their new values.
std::string SceneBuilder::ReadFields(const TypeInfo& type, Component& c, const json& entry, LoadContext& ctx, bool skipReserved) {
  for (const auto& [key, value] : entry.items()) {
    if (skipReserved && key == "type") continue;
    if (skipReserved && key == "enabled") {
      if (!value.is_boolean()) return ctx.Fail("enabled: expected true or false");
      // Hooks are held back while building, so the switch is set without them.
      if (dynamic_cast<Transform*>(&c) == nullptr) c._enabled = value.get<bool>();
      continue;
    }
    const FieldInfo* f = type.FindField(key);
    if (f == nullptr) {
      std::string known;
      // Collects the names for the message from the type itself and then up its chain of first
      // bases, so inherited fields are listed too.
      for (const TypeInfo* t = &type; t != nullptr;) {
        for (const auto& field : t->fields) known += (known.empty() ? "" : ", ") + field.name;
        auto bases = t->Bases();
        t = bases.empty() ? nullptr : bases.front();
      }
      return ctx.Fail("unknown field " + Quote(key) + " (" + type.name + " has: " + (known.empty() ? "no fields" : known) + ")");
    }
    // Null leaves the field as it is: the default for a new component, the template's value for an
    // override. The name was looked up first, so a misspelled field is refused even when its value
    // is null.
    if (value.is_null()) continue;
    auto field = ctx.Enter(key);
    if (std::string e = f->read(static_cast<Object*>(&c), value, ctx); !e.empty()) return ctx.Fail(std::move(e));
  }
  return {};
}

std::string SceneBuilder::ReadComponents(const json& list, GameObject& go) {
  if (!list.is_array()) return _ctx.Fail("components: expected a list");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    // An entry that is not an object gets the end iterator as well, so the one test below covers
    // both a wrong shape and a missing "type".
    const auto typeMember = entry.is_object() ? entry.find("type") : entry.end();
    if (typeMember == entry.end() || !typeMember->is_string()) {
      auto at = _ctx.Enter("components[" + std::to_string(i) + "]");
      return _ctx.Fail("a component is {\"type\": name, fields...}");
    }
    const std::string& typeName = typeMember->get_ref<const std::string&>();
    auto at = _ctx.Enter(typeName);
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (type == nullptr || type->kind != TypeInfo::Kind::Component) return _ctx.Fail("unknown component type " + Quote(typeName));
    Component* c = nullptr;
    // The object already has its transform, so an entry of this type fills in the existing one
    // instead of adding a second.
    if (type->type == std::type_index(typeid(Transform))) {
      c = &go.transform();
    } else {
      c = go.AddComponent(*type);
    }
    if (c == nullptr) return _ctx.Fail(Quote(typeName) + " cannot be added (abstract type?)");
    // File and path are copied now, while the context still points at this component; the check
    // itself waits until overrides and deferred work are done.
    _checks.push_back({c, _ctx.file(), _ctx.Where()});
    if (std::string e = ReadFields(*type, *c, entry, _ctx, true); !e.empty()) return e;
  }
  return {};
}

// Changes fields of components that are already on the object. {"Prize": {"value": 40}} finds the
// Prize component and writes 40 to its value; fields not named keep what they had.
std::string SceneBuilder::ApplyOverrides(const json& overrides, GameObject& go) {
  if (!overrides.is_object()) return _ctx.Fail("overrides: expected {\"Type\": {fields}}");
  for (const auto& [typeName, fields] : overrides.items()) {
    auto at = _ctx.Enter("overrides > " + typeName);
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    Component* target = nullptr;
    if (type != nullptr) {
      for (const auto& c : go.components()) {
        // A base type's name matches a derived component too. The first match in component order
        // wins, so a second component of the same type cannot be reached by an override.
        if (c->typeInfo() != nullptr && c->typeInfo()->IsA(*type)) {
          target = c.get();
          break;
        }
      }
    }
    if (target == nullptr || !fields.is_object()) {
      return _ctx.Fail("the instance has no " + Quote(typeName) + " component to override");
    }
    // From here on a failed check points at the override, in the file that holds it, and no longer
    // at the template where the component was declared.
    for (PendingCheck& pending : _checks) {
      if (pending.component == target) {
        pending.file = _ctx.file();
        pending.path = _ctx.Where();
      }
    }
    // Uses the component's own type, not the one named in the file, so an override given under a
    // base name can still set derived fields.
    if (std::string e = ReadFields(*target->typeInfo(), *target, fields, _ctx, true); !e.empty()) return e;
  }
  return {};
}

// Makes the built objects live. Call it once everything has succeeded and the objects are in
// place, because game code runs from here on.
void SceneBuilder::Commit() {
  // Objects first exist for the game now: hooks in scene order, parents before children.
  for (size_t i = 0; i < _created.size(); ++i) {
    GameObject* go = static_cast<GameObject*>(detail::ResolveHandle(_createdHandles[i]));
    if (go == nullptr) continue;
    go->_building = false;
  }
  for (size_t i = 0; i < _created.size(); ++i) {
    // Resolved again for each object: a hook that ran earlier may have destroyed this one, and the
    // raw pointer would not show it.
    GameObject* go = static_cast<GameObject*>(detail::ResolveHandle(_createdHandles[i]));
    if (go == nullptr || !go->activeInHierarchy()) continue;
    // Goes by index and reads the size each round, because a hook may add components while the
    // loop runs.
    for (size_t k = 0; k < go->components().size(); ++k) {
      _engine.OnActivated(*go->components()[k]);
      // The hook just run may have destroyed its own object, and the loop condition would then
      // read freed memory.
      if (detail::ResolveHandle(_createdHandles[i]) == nullptr) break;
    }
  }
}

void SceneBuilder::Abort() {
  // Roots first: destroying a root takes its children with it. No hook has run, and none
  // will: none of these objects was ever awake.
  for (size_t i = 0; i < _created.size(); ++i) {
    auto* go = static_cast<GameObject*>(detail::ResolveHandle(_createdHandles[i]));
    // Objects whose parent is also being built are skipped, since they go with that parent. Those
    // with no parent, or with one that is already live, are the tops to destroy.
    if (go != nullptr && (go->transform().parent() == nullptr || !go->transform().parent()->gameObject()._building)) {
      _engine.DestroyNow(*go);
    }
  }
}

// --- engine entry points -----------------------------------------------------

std::string Engine::LoadSceneFromJson(const std::string& text, const std::string& name) {
  return LoadSceneFromJson(text, name, "");
}

// Builds and checks the whole new scene before touching the current one, so a bad file returns its
// error and the running scene stays as it was.
std::string Engine::LoadSceneFromJson(const std::string& text, const std::string& name, const std::string& path) {
  // Errors need a label even for text that came without a file, so the scene name stands in.
  const std::string file = path.empty() ? name : path;
  json root;
  if (std::string error; !ParseJson(text, root, error)) return DataError("not valid JSON: " + error, file).ToString();
  auto scene = std::make_unique<Scene>(name, path);
  LoadContext ctx(file);
  SceneBuilder builder(*this, *scene, ctx);
  std::string e = builder.BuildScene(root);
  if (e.empty()) e = builder.Finish();
  if (!e.empty()) {
    builder.Abort();
    return e;
  }
  // The old scene goes, then the new one wakes.
  ForEachSystem([](EngineSystem& s) { s.OnSceneUnloading(); });
  // A copy, because destroying objects changes the scene's own root list.
  std::vector<Transform*> oldRoots = _activeScene->_roots;
  for (Transform* t : oldRoots) {
    // Destroying one root can take another with it, so each is looked up by handle before use.
    if (detail::ResolveHandle(t->handle()) != nullptr) DestroyNow(t->gameObject());
  }
  // Pending destroys are worked off while the old Scene still exists; the assignment below lets go
  // of it.
  RunDestroys();
  // Only the pointer moves, so the builder's reference to the scene stays good. It becomes the
  // active scene before Commit, so hooks that ask for the active scene get the new one.
  _activeScene = std::move(scene);
  builder.Commit();
  _sceneLoaded.Invoke(*_activeScene);
  return {};
}

std::string Engine::LoadSceneNow(const std::string& name) {
  std::string text, error;
  // The scene name is also its file name: "Arena" is read from scenes/Arena.json.
  const std::string path = "scenes/" + name + ".json";
  if (!Resources::ReadAssetText(path, text, error)) return "Scene '" + name + "' could not be loaded: " + error;
  return LoadSceneFromJson(text, name, path);
}

namespace {

// Shared by both Instantiate forms. A null position or rotation means that the copy keeps the one
// it was built with.
GameObject* InstantiateAt(const Template& source, Transform* parent, bool worldPositionStays, const Vector3* position,
                          const Quaternion* rotation) {
  Engine& engine = Engine::Current();
  // A copy joins its parent's scene, which need not be the active one.
  Scene& scene = parent != nullptr ? *parent->gameObject().scene() : engine.activeScene();
  LoadContext ctx(source.path());
  SceneBuilder builder(engine, scene, ctx);
  GameObject* go = nullptr;
  // Built as a root even when a parent is given; it is attached only after the data has proved
  // good, so a failed build never touches the parent.
  std::string e = builder.BuildObject(source.root(), nullptr, go);
  if (e.empty()) e = builder.Finish(!source.checksPassed());
  if (!e.empty()) {
    builder.Abort();
    Debug::LogError(e);
    return nullptr;
  }
  source.MarkChecksPassed();
  // Placed before it wakes, so Awake sees where it is.
  if (parent != nullptr) go->transform().SetParent(parent, worldPositionStays);
  // Set after the parent, so that attaching cannot shift the requested placement.
  if (position != nullptr) go->transform().SetPosition(*position);
  if (rotation != nullptr) go->transform().SetRotation(*rotation);
  builder.Commit();
  return go;
}

}  // namespace

std::string Resources::CheckTemplate(const Template& source, const std::function<std::string(GameObject&)>& inspect) {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return {};
  // A template never changes: once a copy of it was built and passed its checks, another
  // copy would too, and only a look at the built root needs one.
  if (!inspect && source.checksPassed()) return {};
  LoadContext ctx(source.path());
  SceneBuilder builder(*engine, engine->activeScene(), ctx);
  GameObject* go = nullptr;
  std::string e = builder.BuildObject(source.root(), nullptr, go);
  if (e.empty()) e = builder.Finish(!source.checksPassed());
  // Marked before inspect runs: the flag covers the field checks only, so an error from inspect
  // does not make later copies repeat them.
  if (e.empty()) source.MarkChecksPassed();
  if (e.empty() && inspect) e = inspect(*go);
  // Never woken, so taking the copy away again leaves no trace.
  builder.Abort();
  return e;
}

GameObject* Instantiate(const Template& source, Transform* parent, bool worldPositionStays) {
  return InstantiateAt(source, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  // Position and rotation are both given, so they replace whatever placement attaching to the
  // parent left.
  return InstantiateAt(source, parent, true, &position, &rotation);
}

}  // namespace cantoss
