#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"

namespace cantoss {

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("A layer is 0..31; '" + name() + "' keeps layer " + std::to_string(_layer));
    return;
  }
  if (_layer != layer) ++StructureEdits::stamp;
  _layer = layer;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, uint32_t hooks, const TypeInfo* type) {
  Component& ref = *c;
  ref._gameObject = this;
  ref._hooks = hooks;
  ref._typeInfo = type;
  _components.push_back(std::move(c));
  ForgetLookups();
  Engine::Current().RegisterComponent(ref);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (type.kind != TypeInfo::Kind::Component || !type.addTo) return nullptr;
  return type.addTo(*this);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  Transform* parent = _transform->parent();
  RefreshActiveInHierarchy(parent == nullptr || parent->gameObject().activeInHierarchy());
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && _activeSelf;
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  Engine& engine = Engine::Current();
  // Parents' components hear of it before their children's, as they do on creation.
  for (size_t i = 0; i < _components.size(); ++i) {
    Component& c = *_components[i];
    if (now) {
      engine.OnActivated(c);
    } else {
      engine.OnDeactivated(c);
      engine.StopRoutinesOf(c);
    }
  }
  // Over a copy, as a hook above may re-parent children. Every level of the walk copies its
  // children on top of one shared stack and walks its own stretch by index, so switching a
  // tree on or off allocates nothing once the stack has grown.
  static std::vector<Transform*> stack;
  const size_t from = stack.size();
  const auto& children = _transform->children();
  stack.insert(stack.end(), children.begin(), children.end());
  const size_t to = stack.size();
  for (size_t i = from; i < to; ++i) stack[i]->gameObject().RefreshActiveInHierarchy(now);
  stack.resize(from);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(_roots.size());
  for (Transform* t : _roots) out.push_back(&t->gameObject());
  return out;
}

}  // namespace cantoss
