// The can scene on our engine: a table, a can thrown 20 times (2-6 m/s, +-10 degrees), six
// tapes each with an entry trigger that damps the can and a slot volume, a revive volume
// under the table, physics at 50 Hz, frames at 60 per second, the can's stop test in its
// per-frame hook. Compare with physics3d_bullet_baseline.cpp, the same work written
// straight on Bullet; bench/physics_instructions.sh runs both under callgrind.
//
//   bench_physics3d_can_scene                run the Google benchmarks (time per frame)
//   bench_physics3d_can_scene --session      one warm-up round of throws, then one measured
//                                            round; prints its frame count (callgrind
//                                            collects inside MeasuredRound only)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "physics3d_can_scene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics3d/BoxCollider.h"
#include "platform/physics3d/CylinderCollider.h"
#include "platform/physics3d/Physics.h"
#include "platform/physics3d/Rigidbody.h"

#include "allocation_count.h"

namespace {

using namespace cantoss;
using namespace cantoss::physics3d;
namespace cs = can_scene;

Vector3 V(const float (&v)[3]) { return {v[0], v[1], v[2]}; }

// The can with the game's stop test and the match's reset-and-throw-again loop.
class BenchCan : public Component {
 public:
  Rigidbody* body = nullptr;
  cs::Throws throws;
  int thrown = 0;
  int stops = 0;
  int revives = 0;
  bool roundDone = false;

  void Update() override {
    const float dt = Time::deltaTime();
    if (_reviveTimer > 0) {
      _reviveTimer -= dt;
      if (_reviveTimer <= 0) ThrowNext();
      return;
    }
    if (!_isThrown || body->isKinematic) return;
    if (_moveTimer > 0) {
      _moveTimer -= dt;
      if (_moveTimer > 0) return;
    }
    const Vector3 v = body->velocity();
    const float speed = v.magnitude();
    if (speed < cs::kMinimumSpeed) {
      if (v.sqrMagnitude() > 0) {
        body->drag += cs::kDragIncrement * dt;
      } else {
        body->isKinematic = true;
        ++stops;
        Reset();
      }
    }
  }

  void Revive() {
    ++revives;
    Reset();
  }

  void ThrowNext() {
    if (thrown == cs::kThrows) {
      roundDone = true;
      return;
    }
    float speed = 0, yaw = 0;
    throws.Next(speed, yaw);
    body->isKinematic = false;
    body->AddForce(Quaternion::Euler(0, yaw, 0) * Vector3(0, 0, speed), ForceMode::VelocityChange);
    _isThrown = true;
    _moveTimer = cs::kGraceTime;
    ++thrown;
  }

  // Back to the start, frozen, the next throw after the revive wait.
  void Reset() {
    transform().SetPositionAndRotation(V(cs::kCanStart), Quaternion::identity());
    body->isKinematic = true;
    body->drag = 0;
    body->angularDrag = 0;
    _isThrown = false;
    _reviveTimer = cs::kReviveWaitTime;
  }

  void NewRound() {
    throws = cs::Throws{};
    thrown = 0;
    roundDone = false;
    ThrowNext();
  }

 private:
  bool _isThrown = false;
  float _moveTimer = 0;
  float _reviveTimer = 0;
};

// The tape's entry slower: damps a can rolling onto the tape.
class BenchSlower : public Component {
 public:
  int entries = 0;
  void OnTriggerEnter(Collider& other) override {
    if (!other.CompareTag("Can")) return;
    if (Rigidbody* rb = other.attachedRigidbody()) {
      rb->drag += cs::kTapeDamp;
      rb->angularDrag += cs::kTapeDamp;
      ++entries;
    }
  }
};

// The tape's slot volume: notes whether the can is inside.
class BenchSlot : public Component {
 public:
  bool canWithin = false;
  void OnTriggerEnter(Collider& other) override {
    if (other.CompareTag("Can") && other.gameObject().GetComponent<BenchCan>() != nullptr) canWithin = true;
  }
  void OnTriggerExit(Collider& other) override {
    if (other.CompareTag("Can")) canWithin = false;
  }
};

class BenchRevive : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    if (!other.CompareTag("Can")) return;
    if (auto* can = other.gameObject().GetComponent<BenchCan>()) can->Revive();
  }
};

GameObject& Box(const char* name, Vector3 center, Vector3 size, bool trigger) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetPosition(center);
  auto& box = go.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return go;
}

struct CanScene {
  std::unique_ptr<Engine> engine;
  BenchCan* can = nullptr;

  CanScene() {
    EngineOptions options;
    options.seed = 1;
    engine = std::make_unique<Engine>(options);
    Box("Table", V(cs::kTableCenter), V(cs::kTableSize), false);
    for (int i = 0; i < cs::kTapes; ++i) {
      const float z = cs::kFirstTapeZ + cs::kTapeSpacing * static_cast<float>(i);
      Box("Entry", {0, cs::kEntryY, z}, V(cs::kEntrySize), true).AddComponent<BenchSlower>();
      Box("Slot", {0, cs::kSlotY, z + cs::kSlotOffsetZ}, V(cs::kSlotSize), true).AddComponent<BenchSlot>();
    }
    Box("Revive", V(cs::kReviveCenter), V(cs::kReviveSize), true).AddComponent<BenchRevive>();

    GameObject& go = GameObject::Create("Can");
    go.SetTag("Can");
    go.transform().SetPosition(V(cs::kCanStart));
    auto& cylinder = go.AddComponent<CylinderCollider>();
    cylinder.radius = cs::kCanRadius;
    cylinder.height = cs::kCanHeight;
    auto& rb = go.AddComponent<Rigidbody>();
    rb.mass = cs::kCanMass;
    rb.angularDrag = 0;
    rb.isKinematic = true;
    rb.sleepThreshold = cs::kSleepThreshold;
    rb.collisionDetectionMode = CollisionDetectionMode::Continuous;
    can = &go.AddComponent<BenchCan>();
    can->body = &rb;
    engine->Step();
  }

  // Plays one round of throws; returns the frames it took.
  int Round() {
    can->NewRound();
    int frames = 0;
    while (!can->roundDone && frames < cs::kMaxFrames) {
      engine->Step();
      ++frames;
    }
    return frames;
  }
};

// callgrind --toggle-collect names this function: only the measured round counts.
__attribute__((noinline)) int MeasuredRound(CanScene& scene) { return scene.Round(); }

void BM_CanSceneFrame(benchmark::State& state) {
  CanScene scene;
  scene.Round();  // warm-up: every pair and buffer the scene needs exists afterwards
  scene.can->NewRound();
  const size_t allocationsBefore = gAllocations;
  int64_t frames = 0;
  for (auto _ : state) {
    if (scene.can->roundDone) scene.can->NewRound();
    scene.engine->Step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(gAllocations - allocationsBefore) / static_cast<double>(frames));
  state.counters["throws"] = scene.can->thrown;
}
BENCHMARK(BM_CanSceneFrame)->Unit(benchmark::kMicrosecond);

// A whole round of 20 throws, for the figure per throw.
void BM_CanSceneRound(benchmark::State& state) {
  CanScene scene;
  scene.Round();
  int frames = 0;
  for (auto _ : state) frames = scene.Round();
  state.counters["frames"] = frames;
  state.counters["time_per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CanSceneRound)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--session") == 0) {
    CanScene scene;
    scene.Round();
    const size_t allocationsBefore = gAllocations;
    const int stopsBefore = scene.can->stops, revivesBefore = scene.can->revives;
    const int frames = MeasuredRound(scene);
    std::printf("frames %d throws %d stops %d revives %d allocations %zu\n", frames, scene.can->thrown,
                scene.can->stops - stopsBefore, scene.can->revives - revivesBefore, gAllocations - allocationsBefore);
    return scene.can->roundDone ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
