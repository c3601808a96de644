#pragma once
// A can floating in empty space (no gravity, no table), for the stop test and the tape
// slowers where the table's friction would only blur the numbers: its speed is exactly
// what the test gave it, less the drag.
#include <string>

#include "match/can/Throwable.h"
#include "platform/engine/GameObject.h"
#include "platform/physics3d/CylinderCollider.h"
#include "platform/physics3d/Rigidbody.h"

namespace cantoss::can_tests {

struct FreeCan {
  explicit FreeCan(Vector3 at = Vector3::zero(), const std::string& tag = "Can", bool withThrowable = true) {
    GameObject& go = GameObject::Create("Free Can");
    go.SetTag(tag);
    go.transform().SetPosition(at);
    body = &go.AddComponent<physics3d::Rigidbody>();
    body->useGravity = false;
    body->angularDrag = 0.0f;
    body->collisionDetectionMode = physics3d::CollisionDetectionMode::Continuous;
    auto& shape = go.AddComponent<physics3d::CylinderCollider>();
    shape.radius = 0.05f;
    shape.height = 0.12f;
    if (withThrowable) can = &go.AddComponent<Throwable>();
    object = &go;
  }

  GameObject* object = nullptr;
  physics3d::Rigidbody* body = nullptr;
  Throwable* can = nullptr;
};

}  // namespace cantoss::can_tests
