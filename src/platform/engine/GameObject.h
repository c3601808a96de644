#pragma once
// GameObject: a named scene object with a tag, a layer, an active flag, a Transform and
// components. The engine owns every GameObject; game code holds Ref<GameObject>.
// Create with GameObject::Create or Instantiate; destroy with Destroy (deferred to the end
// of the frame).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace cantoss {

class Scene;
struct TypeInfo;

// Counts the edits of the scene's structure that a module caching what it found there
// cannot see through its components' hooks: an object or component marked for destruction
// (it reads as gone at once, its OnDisable comes at the end of the frame), a layer change,
// a new sibling order. Adding, enabling and activating reach the components themselves.
struct StructureEdits {
  static inline uint64_t stamp = 0;
};

class GameObject final : public Object {
 public:
  // A new, active object at the root of the active scene (or under parent).
  static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  Transform& transform() { return *_transform; }
  const Transform& transform() const { return *_transform; }

  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  // Physics layer, 0..31.
  int layer() const { return _layer; }
  void SetLayer(int layer);

  bool activeSelf() const { return _activeSelf; }
  // Active itself and every ancestor active.
  bool activeInHierarchy() const { return _activeInHierarchy; }
  // Activating reaches the children (those active themselves): their components get
  // Awake (first time), OnEnable, and Start at the next Start point. Deactivating calls
  // OnDisable and stops the routines of every component below.
  void SetActive(bool active);

  Scene* scene() const { return _scene; }

  // --- components ---
  template <class T, class... A>
  T& AddComponent(A&&... args);
  // By registered type name (scene loading, designer data); nullptr for an unknown name.
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  // The components in the order added; [0] is the Transform.
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend class SceneBuilder;
  GameObject() = default;
  void AttachComponent(std::unique_ptr<Component> c, uint32_t hooks, const TypeInfo* type);
  void RefreshActiveInHierarchy(bool parentActive);
  // Drops the remembered look-ups: a component came, went, or is being destroyed.
  void ForgetLookups() const { _lookups.clear(); }
  template <class T, class Fn>
  void VisitDepthFirst(bool includeInactive, Fn&& fn) const;

  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  Scene* _scene = nullptr;
  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  size_t _engineIndex = 0;  // place in the engine's object list
  bool _building = false;   // made by a loader that has not finished: no hooks yet
  // GetComponent<T> results by type (the address of its type_info), misses included, so a
  // component asked for every frame costs a short compare instead of a cast per component.
  struct Lookup {
    const std::type_info* type;
    void* found;  // the T*, or nullptr
  };
  mutable std::vector<Lookup> _lookups;
};

// --- templates ---------------------------------------------------------------

namespace detail {
const TypeInfo* FindTypeInfoFor(const std::type_info& type);
}

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *c;
  AttachComponent(std::move(c), ComponentHooks<T>::Bits(), detail::FindTypeInfoFor(typeid(T)));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  const std::type_info* type = &typeid(T);
  for (const Lookup& l : _lookups) {
    if (l.type == type) return static_cast<T*>(l.found);
  }
  T* found = nullptr;
  for (const auto& c : _components) {
    if (c->isDestroying()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      found = t;
      break;
    }
  }
  _lookups.push_back({type, static_cast<void*>(found)});
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : _components) {
    if (c->isDestroying()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T, class Fn>
void GameObject::VisitDepthFirst(bool includeInactive, Fn&& fn) const {
  if (!includeInactive && !_activeInHierarchy) return;
  if (!fn(*this)) return;
  for (Transform* child : _transform->children()) {
    child->gameObject().VisitDepthFirst<T>(includeInactive, fn);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitDepthFirst<T>(includeInactive, [&](const GameObject& go) {
    if (found == nullptr) found = go.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitDepthFirst<T>(includeInactive, [&](const GameObject& go) {
    auto here = go.GetComponents<T>();
    out.insert(out.end(), here.begin(), here.end());
    return true;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = _transform; t != nullptr; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}

}  // namespace cantoss
