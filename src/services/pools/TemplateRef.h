#pragma once
// A reference to an object template by its path under the assets folder, as components
// and data assets hold it in their fields: {"templateName": "templates/prize.json"}.
//
// The Instantiate forms load the template on every call (the resource cache makes repeat
// loads cheap) and give nullptr, silently, when nothing is found at the path. The
// asynchronous forms load in the background through the scene's RoutineLoader and call
// back, in a later frame, with the new copy; they never call back when nothing is found,
// when the parent they were given is gone by then, or when the scheduler stops first.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace cantoss {

struct TemplateRef {
  using CantossSerializable = void;

  // Path of the template under the assets folder.
  std::string templateName;
  // Filled by TemplateObject (the field is "template" in the design; that is a keyword here).
  Ref<Template> _template;

  bool HasTemplate() const { return !templateName.empty(); }
  // The template, loaded by name on first use and cached; nullptr when not found.
  Template* TemplateObject();

  // A new copy with the template's own placement.
  GameObject* InstantiateTemplate() const;
  // A new copy at position (world), with no rotation.
  GameObject* InstantiateTemplate(const Vector3& position) const;
  // A new copy under parent, its stored placement taken as relative to parent.
  GameObject* InstantiateTemplate(Transform& parent) const;

  void InstantiateTemplateAsync(std::function<void(GameObject&)> onCompleted) const;
  // Under parent (relative to it) when parent is given, else with the template's placement.
  void InstantiateTemplateAsync(Transform* parent, std::function<void(GameObject&)> onCompleted) const;
};

}  // namespace cantoss
