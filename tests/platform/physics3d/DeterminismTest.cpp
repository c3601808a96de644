// The same scene and the same inputs give the same world, step for step, hook for hook.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "PhysicsTestScene.h"

namespace cantoss::physics3d {
namespace {

using namespace scene;

uint64_t Mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// A table, a can and a heap of boxes and balls dropped onto it through two triggers. With
// moving, a static rail (a parent and its collider child) sweeps across the table, a
// trigger is carried along the table, and a box is put back by its Transform mid-fall:
// the world must follow Transform moves of static colliders, of children, and of bodies.
uint64_t RunPile(bool moving = false) {
  EngineOptions options;
  options.seed = 7;
  Engine engine(options);
  Table();
  std::vector<ContactRecorder*> ears;
  ears.push_back(&Recorder(StaticBox("ZoneA", {0, 0.6f, 2}, {2, 0.2f, 2}, true)));
  ears.push_back(&Recorder(StaticBox("ZoneB", {0, 0.3f, 4}, {2, 0.2f, 2}, true)));
  std::vector<GameObject*> movers;
  for (int i = 0; i < 6; ++i) {
    const float x = -0.6f + 0.23f * static_cast<float>(i);
    const float z = 1.5f + 0.5f * static_cast<float>(i % 3);
    GameObject& go = i % 2 == 0 ? StaticBox("Box" + std::to_string(i), {x, 1.0f + 0.3f * i, z}, {0.2f, 0.2f, 0.2f})
                                : Ball("Ball" + std::to_string(i), {x, 1.0f + 0.3f * i, z}, 0.12f);
    go.transform().SetRotation(Quaternion::Euler(10.0f * i, 20.0f * i, 0));
    BodyOn(go, 1.0f + 0.1f * i);
    ears.push_back(&Recorder(go));
    movers.push_back(&go);
  }
  GameObject& can = Can("Can", {0, 0.06f, 0}, false);
  Rigidbody& rb = BodyOn(can, 0.3f, true);
  ears.push_back(&Recorder(can));
  movers.push_back(&can);
  GameObject& rail = GameObject::Create("Rail");
  rail.transform().SetPosition({-3, 0, 6});
  GameObject& railBar = StaticBox("RailBar", {0, 0, 0}, {0.1f, 0.3f, 1.5f});
  railBar.transform().SetParent(&rail.transform(), false);
  railBar.transform().SetLocalPosition({0, 0.15f, 0});
  engine.Step();
  rb.AddForce({0.3f, 0, 5}, ForceMode::VelocityChange);
  if (!moving) {
    engine.StepFrames(240);
  } else {
    Transform& zone = ears[0]->transform();
    for (int frame = 0; frame < 240; ++frame) {
      if (frame < 120) rail.transform().SetPosition({-3.0f + 0.05f * frame, 0, 6});
      if (frame % 30 == 0) zone.SetPosition(zone.position() + Vector3{0, 0, 0.4f});
      if (frame == 20) movers[2]->transform().SetPosition({0.3f, 1.5f, 3});
      engine.Step();
    }
    movers.push_back(&railBar);
  }

  uint64_t h = 1469598103934665603ull;
  for (GameObject* go : movers) {
    const Vector3 p = go->transform().position();
    const Quaternion q = go->transform().rotation();
    h = Mix(h, &p, sizeof p);
    h = Mix(h, &q, sizeof q);
  }
  for (ContactRecorder* r : ears) {
    for (const std::string& s : r->heard) h = Mix(h, s.data(), s.size());
    h = Mix(h, &r->stays, sizeof r->stays);
  }
  return h;
}

TEST(PhysicsDeterminism, TheSameSceneGivesTheSameWorldAndHooks) {
  const uint64_t first = RunPile();
  const uint64_t second = RunPile();
  EXPECT_EQ(first, second) << "first run hashed to " << first << ", second to " << second;
}

// The stored hashes of the two scenes above: the world's poses after 240 frames and every
// hook heard, bit for bit. A change that keeps the physics as it was keeps them. A change
// that moves them on purpose (a different solver setting, another contact order, a new
// Bullet release) updates them here, with the reason in the commit: run this test, check
// that the game still plays as it should (the autoplay tests, a few matches in the window),
// and copy the printed hashes.
TEST(PhysicsDeterminism, TheSceneStillGivesItsStoredHash) {
  struct Case {
    const char* what;
    bool moving;
    uint64_t golden;
  };
  const Case cases[] = {
      {"still scene", false, 0xd6a0cf4c16ed1ce6ull},
      {"moved by Transforms", true, 0x81bba81c3e0131ddull},
  };
  for (const Case& c : cases) {
    const uint64_t h = RunPile(c.moving);
    EXPECT_EQ(h, c.golden) << c.what << ": hashed to 0x" << std::hex << h << ", stored 0x" << c.golden;
  }
}

}  // namespace
}  // namespace cantoss::physics3d
