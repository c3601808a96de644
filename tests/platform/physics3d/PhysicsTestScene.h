#pragma once
// Builders for the small scenes of the physics tests: static boxes, triggers, bodies, and
// a recorder component that writes down every contact hook it hears.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics3d/BoxCollider.h"
#include "platform/physics3d/CapsuleCollider.h"
#include "platform/physics3d/CylinderCollider.h"
#include "platform/physics3d/Physics.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/physics3d/SphereCollider.h"

namespace cantoss::physics3d::scene {

// "<hook> <other object's name>" for every contact hook, in the order heard.
class ContactRecorder : public Component {
 public:
  std::vector<std::string> heard;
  std::vector<Collision> collisions;  // copies of what the collision hooks got (contacts dropped)
  std::vector<ContactPoint> firstContacts;

  void OnTriggerEnter(Collider& other) override {
    Note("TriggerEnter", other);
    lastOther = &other;
  }
  void OnTriggerStay(Collider& other) override { ++stays; (void)other; }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Note("CollisionEnter", *c.collider);
    Keep(c);
    if (firstContacts.empty()) firstContacts.assign(c.contacts.begin(), c.contacts.end());
  }
  void OnCollisionStay(const Collision& c) override {
    ++stays;
    (void)c;
  }
  void OnCollisionExit(const Collision& c) override {
    Note("CollisionExit", *c.collider);
    Keep(c);
  }

  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& h : heard) n += h == entry ? 1 : 0;
    return n;
  }
  int stays = 0;
  Collider* lastOther = nullptr;  // the other collider of the last trigger enter

 private:
  void Note(const char* hook, Collider& other) { heard.push_back(std::string(hook) + " " + other.gameObject().name()); }
  void Keep(const Collision& c) {
    Collision copy = c;
    copy.contacts = {};
    collisions.push_back(copy);
  }
};

inline GameObject& StaticBox(const std::string& name, Vector3 position, Vector3 size, bool trigger = false) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetPosition(position);
  auto& box = go.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return go;
}

// The table of the game: 2 m wide, 12 m long, 10 cm thick, its top at y = 0, running
// from z = -1 to z = 11.
inline GameObject& Table() { return StaticBox("Table", {0, -0.05f, 5}, {2, 0.1f, 12}); }

inline ContactRecorder& Recorder(GameObject& go) { return go.AddComponent<ContactRecorder>(); }

inline Rigidbody& BodyOn(GameObject& go, float mass = 1, bool continuous = false) {
  auto& rb = go.AddComponent<Rigidbody>();
  rb.mass = mass;
  rb.angularDrag = 0;
  if (continuous) rb.collisionDetectionMode = CollisionDetectionMode::Continuous;
  return rb;
}

inline GameObject& Ball(const std::string& name, Vector3 position, float radius) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetPosition(position);
  go.AddComponent<SphereCollider>().radius = radius;
  return go;
}

// A ball that floats (no gravity) and moves at velocity.
inline Rigidbody& Drifting(GameObject& go, Vector3 velocity, bool continuous = false) {
  Rigidbody& rb = BodyOn(go, 1, continuous);
  rb.useGravity = false;
  rb.SetVelocity(velocity);
  return rb;
}

// A can: radius 5 cm, 12 cm tall, 0.3 kg, standing (axis up) or lying (axis across z).
inline GameObject& Can(const std::string& name, Vector3 position, bool lying) {
  GameObject& go = GameObject::Create(name);
  go.SetTag("Can");
  go.transform().SetPosition(position);
  if (lying) go.transform().SetRotation(Quaternion::Euler(0, 0, 90));
  auto& cyl = go.AddComponent<CylinderCollider>();
  cyl.radius = 0.05f;
  cyl.height = 0.12f;
  return go;
}

}  // namespace cantoss::physics3d::scene
