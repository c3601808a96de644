/*
 * Keeps one queue of idle objects for each item name. Awake fills the queues indirectly: it makes
 * the copies and switches them off, and OnDisableEnqueue on each copy hands it to Enqueue.
 * SpawnItem takes an object out, places it, sets its active state and gives it its velocity;
 * switching it off later brings it back the same way. The queues hold Refs that can outlive their
 * objects, so readers test alive().
 */
#include "economy/loop/ObjectSpawner.h"

#include "platform/engine/FieldCheck.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace cantoss {

void ObjectSpawner::Awake() {
  for (ObjectsData& entry : objectsDataArray) {
    // The queue must exist before the first copy is switched off, because Enqueue drops names it
    // does not know. Entries that share a name share one queue.
    _pool.try_emplace(entry.name);
    Template* source = entry.objectTemplate.TemplateObject();
    // An entry that names no template is passed over silently and keeps its empty queue.
    if (source == nullptr) {
      if (entry.objectTemplate.HasTemplate()) {
        Debug::LogError("ObjectSpawner: no template " + entry.objectTemplate.templateName + " for \"" + entry.name + "\"");
      }
      continue;
    }
    for (int32_t i = 0; i < entry.maxQuantity; ++i) {
      GameObject* copy = Instantiate(*source);
      if (copy == nullptr) break;  // the template's error is in the log
      // The copy queues under its component's itemName, not under entry.name, so the two must
      // match: an entry "Can" whose template still says "Ball" leaves the "Can" queue empty.
      copy->SetActive(false);
    }
  }
}

void ObjectSpawner::SpawnItem(std::string_view itemName, bool activeState, const Vector3& position,
                              const Quaternion& rotation, const Vector3& velocity) {
  auto it = _pool.find(itemName);
  if (it == _pool.end()) return;
  std::deque<Ref<GameObject>>& queue = it->second;
  // A pooled object destroyed since it queued is passed over.
  while (!queue.empty() && !queue.front().alive()) queue.pop_front();
  if (queue.empty()) return;
  GameObject* object = queue.front().get();
  queue.pop_front();
  // Placed while still switched off, so that whatever runs on activation sees the new position.
  object->transform().SetPositionAndRotation(position, rotation);
  object->SetActive(activeState);
  auto* body = object->GetComponent<physics2d::Rigidbody2D>();
  Debug::LogVerbose("Spawning item " + std::string(itemName) + " - Null body:" + (body == nullptr ? "True" : "False"));
  // Physics here is 2D, so z is dropped: (3, 4, 5) becomes (3, 4).
  const Vector2 velocity2(velocity.x, velocity.y);
  if (body != nullptr) {
    body->SetVelocity(velocity2);
    return;
  }
  // Without a body on the root, every child body gets the same velocity and is set to the spawn
  // point itself, whatever its offset in the template.
  for (physics2d::Rigidbody2D* child : object->GetComponentsInChildren<physics2d::Rigidbody2D>(true)) {
    child->SetVelocity(velocity2);
    child->SetPosition(Vector2(position.x, position.y));
  }
}

void ObjectSpawner::Enqueue(std::string_view itemName, GameObject* object) {
  auto it = _pool.find(itemName);
  if (it == _pool.end() || object == nullptr) return;
  it->second.emplace_back(object);
}

size_t ObjectSpawner::IdleCount(std::string_view itemName) const {
  auto it = _pool.find(itemName);
  if (it == _pool.end()) return 0;
  size_t n = 0;
  // Destroyed objects are left out of the count but stay queued: five entries with two destroyed
  // give 3.
  for (const Ref<GameObject>& o : it->second) n += o.alive() ? 1 : 0;
  return n;
}

void OnDisableEnqueue::OnDisable() {
  // Without a spawner the object just stays switched off, in no queue.
  if (ObjectSpawner* spawner = ObjectSpawner::Instance()) spawner->Enqueue(itemName, &gameObject());
}

namespace {

std::string CheckObjects(const ObjectSpawner::ObjectsData& entry) {
  if (entry.name.empty()) return "name: not set";
  return check::Within("maxQuantity", entry.maxQuantity, 0, ObjectSpawner::kMaxQuantity);
}

}  // namespace

using ObjectSpawnerObjectsData = ObjectSpawner::ObjectsData;

CANTOSS_TYPE(ObjectSpawnerObjectsData) {
  t.Field("maxQuantity", &ObjectSpawner::ObjectsData::maxQuantity);
  t.Field("name", &ObjectSpawner::ObjectsData::name);
  t.Field("objectTemplate", &ObjectSpawner::ObjectsData::objectTemplate);
  t.Check(&CheckObjects);
}

CANTOSS_TYPE(ObjectSpawner) {
  t.Base<Component>();
  t.Field("objectsDataArray", &ObjectSpawner::objectsDataArray);
}

CANTOSS_TYPE(OnDisableEnqueue) {
  t.Base<Component>();
  t.Field("itemName", &OnDisableEnqueue::itemName);
}

}  // namespace cantoss
