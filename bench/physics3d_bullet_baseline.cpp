// The can scene of physics3d_can_scene.cpp written straight on Bullet in a tight loop: the
// yardstick for what our physics layer costs on top. Same shapes, same Bullet settings
// (several contact points per convex pair, boxes of still objects updated only when they
// move, swept-sphere CCD on the can), the same drag, sleep rule, trigger sweep for the
// can's fast steps, stop test and throws; no engine, no components, no callbacks.
//
//   bench_physics3d_bullet_baseline            run the Google benchmarks (time per frame)
//   bench_physics3d_bullet_baseline --session  a warm-up round, then a measured round
//                                              (MeasuredRound) whose frames it prints
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "physics3d_can_scene.h"

namespace {

namespace cs = can_scene;

btVector3 V(const float (&v)[3]) { return {v[0], v[1], v[2]}; }

// Takes the place of Bullet's group and mask test: only objects without contact response pass, so
// a sweep reports triggers and skips the table and the can itself.
struct SweepHits : btCollisionWorld::ConvexResultCallback {
  bool* touched = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !o->hasContactResponse();
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    touched[r.m_hitCollisionObject->getUserIndex()] = true;
    // The closest fraction is left untouched, so the first hit does not shorten the sweep and
    // triggers farther along the path are still reported.
    return m_closestHitFraction;
  }
};

class BulletCanScene {
 public:
  BulletCanScene()
      : _tableShape(V(cs::kTableSize) * 0.5f),
        _entryShape(V(cs::kEntrySize) * 0.5f),
        _slotShape(V(cs::kSlotSize) * 0.5f),
        _reviveShape(V(cs::kReviveSize) * 0.5f),
        _canShape(btVector3(cs::kCanRadius, cs::kCanHeight * 0.5f, cs::kCanRadius)) {
    _config.setConvexConvexMultipointIterations(3, 3);
    _dispatcher = std::make_unique<btCollisionDispatcher>(&_config);
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), &_broadphase, &_solver, &_config);
    _world->setGravity(btVector3(0, -9.81f, 0));
    // Boxes of sleeping objects are then not refreshed by a step, which is why Reset updates the
    // can's box by hand after moving it.
    _world->setForceUpdateAllAabbs(false);

    AddStill(_table, _tableShape, V(cs::kTableCenter), false, 0);
    for (int i = 0; i < cs::kTapes; ++i) {
      const float z = cs::kFirstTapeZ + cs::kTapeSpacing * static_cast<float>(i);
      AddStill(_entries[i], _entryShape, btVector3(0, cs::kEntryY, z), true, 1 + i);
      AddStill(_slots[i], _slotShape, btVector3(0, cs::kSlotY, z + cs::kSlotOffsetZ), true, 1 + cs::kTapes + i);
    }
    AddStill(_revive, _reviveShape, V(cs::kReviveCenter), true, kTriggers - 1);

    btVector3 inertia;
    _canShape.calculateLocalInertia(cs::kCanMass, inertia);
    // Kept because Step needs the moments themselves, while the body stores their inverses.
    _inertia = inertia;
    btRigidBody::btRigidBodyConstructionInfo info(cs::kCanMass, nullptr, &_canShape, inertia);
    info.m_friction = 0.6f;
    info.m_startWorldTransform.setOrigin(V(cs::kCanStart));
    _can = std::make_unique<btRigidBody>(info);
    _can->setUserIndex(kTriggers);
    // Zero thresholds keep Bullet from putting the can to sleep; Step applies its own rule.
    _can->setSleepingThresholds(0, 0);
    // 0.5 * 0.05 = 0.025 m per step: at 0.02 s a step, continuous collision starts above 1.25 m/s.
    const float threshold = 0.5f * cs::kCanRadius;
    _can->setCcdMotionThreshold(threshold);
    _can->setCcdSweptSphereRadius(threshold);
    _world->addRigidBody(_can.get());
    Freeze();
  }

  // Plays one round of throws; returns the frames it took.
  int Round() {
    // Restarting the generator gives each round the same throws. The frame accumulator is not
    // reset, so a round may begin partway between two physics steps.
    _throws = cs::Throws{};
    _thrown = 0;
    _roundDone = false;
    ThrowNext();
    int frames = 0;
    while (!_roundDone && frames < cs::kMaxFrames) {
      Frame();
      ++frames;
    }
    return frames;
  }

  // Running totals over all rounds; take a difference to get the figures of one round.
  int stops = 0, revives = 0, entries = 0;

 private:
  // 2 * 6 + 2 = 14, with the table counted at index 0. Loops over real triggers start at 1, and
  // the can takes index 14.
  static constexpr int kTriggers = 2 * cs::kTapes + 2;  // table, entries, slots, revive

  // Objects are told apart by their user index: 0 table, 1..6 entries, 7..12 slots, 13 revive.
  void AddStill(btCollisionObject& o, btCollisionShape& shape, const btVector3& at, bool trigger, int index) {
    o.setCollisionShape(&shape);
    o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    o.setFriction(0.6f);
    o.setUserIndex(index);
    // A new collision object starts out active, and its box would be refreshed every step; asleep,
    // it is left alone.
    o.forceActivationState(ISLAND_SLEEPING);
    // Still objects do not pair with each other. Entries and slots rest on the table top, so
    // otherwise they would form lasting pairs with it.
    _world->addCollisionObject(&o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }

  void Frame() {
    _accumulator += cs::kFrame;
    // With 1/60 s frames and 0.02 s steps, the first frame runs no step and the next five run one
    // each. The small tolerance keeps rounding from delaying the sixth frame's step.
    while (_accumulator >= cs::kStep - 1e-7f) {
      _accumulator -= cs::kStep;
      Step();
    }
    StopTest(cs::kFrame);
  }

  void Step() {
    const btVector3 before = _can->getWorldTransform().getOrigin();
    // Zero substeps makes Bullet advance exactly one step of the given length, without its own
    // accumulator or interpolation.
    _world->stepSimulation(cs::kStep, 0, cs::kStep);
    // A frozen can skips the trigger update too, so the inside flags keep their old values until
    // the first step after the next throw clears them.
    if (_frozen) return;
    // Drag, then the sleep rule.
    const btVector3 v = _can->getLinearVelocity() / (1 + _drag * cs::kStep);
    const btVector3 w = _can->getAngularVelocity() / (1 + _angularDrag * cs::kStep);
    _can->setLinearVelocity(v);
    _can->setAngularVelocity(w);
    // A vector times the basis applies its transpose, turning the spin into the can's own axes,
    // where the inertia is diagonal.
    const btVector3 wl = w * _can->getWorldTransform().getBasis();
    // Kinetic energy per kilogram. Without spin, the 0.005 threshold corresponds to 0.1 m/s.
    const float energy = 0.5f * (v.length2() + (_inertia.x() * wl.x() * wl.x() + _inertia.y() * wl.y() * wl.y() +
                                                _inertia.z() * wl.z() * wl.z()) / cs::kCanMass);
    if (energy < cs::kSleepThreshold) {
      _sleepTimer += cs::kStep;
      // Ten low-energy steps in a row make 0.2 s; one livelier step starts the count again. The
      // tolerance absorbs the rounding of the summed steps.
      if (_sleepTimer >= cs::kTimeToSleep - 1e-6f) {
        _sleeping = true;
        // Drag alone only shrinks the velocity. This exact zero is what StopTest recognises as a
        // stop.
        _can->setLinearVelocity(btVector3(0, 0, 0));
        _can->setAngularVelocity(btVector3(0, 0, 0));
        _can->forceActivationState(ISLAND_SLEEPING);
      }
    } else {
      _sleepTimer = 0;
    }
    Triggers(before);
  }

  // Which triggers the can touches now, from the manifolds and, for a long step, a sweep.
  void Triggers(const btVector3& before) {
    bool touched[kTriggers + 1] = {};
    const int n = _dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
      const btCollisionObject* other = m->getBody0() == _can.get() ? m->getBody1() : m->getBody0();
      if (other->hasContactResponse()) continue;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        // Manifolds also keep points that are close but still apart; only touching or overlapping
        // ones count.
        if (m->getContactPoint(j).getDistance() <= 0) {
          touched[other->getUserIndex()] = true;
          break;
        }
      }
    }
    const btTransform& after = _can->getWorldTransform();
    const float threshold = 0.5f * cs::kCanRadius;
    // At 6 m/s the can moves 0.12 m a step and could pass a 1 cm entry between two positions. The
    // sweep uses the final rotation at both ends, so it follows the translation only.
    if ((after.getOrigin() - before).length2() > threshold * threshold) {
      SweepHits sweep;
      sweep.touched = touched;
      btTransform from = after;
      from.setOrigin(before);
      _world->convexSweepTest(&_canShape, from, after, sweep);
    }
    // The revive volume has the last index, so its Reset clears the drags after any entry met in
    // the same step has added to them.
    for (int i = 1; i < kTriggers; ++i) {
      if (touched[i] && !_inside[i]) Enter(i);
      if (!touched[i] && _inside[i]) _slotWithin[i] = false;
      _inside[i] = touched[i];
    }
  }

  // Each entry adds 0.5 to both drags, and leaving the tape does not take it back: after six tapes
  // the can carries 3 until Reset.
  void Enter(int trigger) {
    if (trigger <= cs::kTapes) {
      _drag += cs::kTapeDamp;
      _angularDrag += cs::kTapeDamp;
      ++entries;
    } else if (trigger < kTriggers - 1) {
      _slotWithin[trigger] = true;
    } else {
      ++revives;
      Reset();
    }
  }

  // The can's per-frame stop test, then the wait before the next throw.
  void StopTest(float dt) {
    // The wait comes first: while it runs the can is frozen, and its end launches the next throw
    // or closes the round.
    if (_reviveTimer > 0) {
      _reviveTimer -= dt;
      if (_reviveTimer <= 0) ThrowNext();
      return;
    }
    if (_frozen) return;
    if (_moveTimer > 0) {
      _moveTimer -= dt;
      if (_moveTimer > 0) return;
    }
    const btVector3 v = _sleeping ? btVector3(0, 0, 0) : _can->getLinearVelocity();
    if (v.length() < cs::kMinimumSpeed) {
      if (v.length2() > 0) {
        // Below 0.3 m/s the drag grows by 2 / 60, about 0.033, a frame, which slows the can until
        // Step's sleep rule zeroes its velocity. A later frame then takes the other branch and
        // counts the stop.
        _drag += cs::kDragIncrement * dt;
      } else {
        ++stops;
        Reset();
      }
    }
  }

  void Freeze() {
    _frozen = true;
    _can->setLinearVelocity(btVector3(0, 0, 0));
    _can->setAngularVelocity(btVector3(0, 0, 0));
    // Asleep, the can is neither pulled by gravity nor moved. The forced call is needed because a
    // thrown can's DISABLE_DEACTIVATION state ignores the ordinary setter.
    _can->forceActivationState(ISLAND_SLEEPING);
  }

  void Reset() {
    _can->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), V(cs::kCanStart)));
    // The can is about to sleep, so without this its box would stay where it left off during the
    // wait.
    _world->updateSingleAabb(_can.get());
    Freeze();
    _drag = _angularDrag = 0;
    _reviveTimer = cs::kReviveWaitTime;
  }

  void ThrowNext() {
    // Reached only after the last can's wait, so those frames belong to the round.
    if (_thrown == cs::kThrows) {
      _roundDone = true;
      return;
    }
    float speed = 0, yaw = 0;
    _throws.Next(speed, yaw);
    const float rad = yaw * 3.14159265358979f / 180.0f;
    _frozen = _sleeping = false;
    _sleepTimer = 0;
    _can->forceActivationState(DISABLE_DEACTIVATION);
    // The can is at rest here, so setting the velocity equals adding it. Speed 6 at yaw 10 gives
    // about (1.04, 0, 5.91).
    _can->setLinearVelocity(btVector3(std::sin(rad), 0, std::cos(rad)) * speed);
    _moveTimer = cs::kGraceTime;
    ++_thrown;
  }

  // The world holds plain pointers to the configuration, dispatcher, broadphase and solver;
  // declared before it, they are destroyed after it.
  btDefaultCollisionConfiguration _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;
  btBoxShape _tableShape, _entryShape, _slotShape, _reviveShape;
  btCylinderShape _canShape;
  btCollisionObject _table, _entries[cs::kTapes], _slots[cs::kTapes], _revive;
  std::unique_ptr<btRigidBody> _can;
  btVector3 _inertia;

  cs::Throws _throws;
  int _thrown = 0;
  bool _roundDone = false;
  float _accumulator = 0;
  float _drag = 0, _angularDrag = 0;
  float _sleepTimer = 0, _moveTimer = 0, _reviveTimer = 0;
  bool _sleeping = false, _frozen = false;
  bool _inside[kTriggers] = {};
  bool _slotWithin[kTriggers] = {};

 public:
  // The can, still objects and shapes are declared after the world and so die before it. They must
  // leave the world here, while both sides still exist.
  ~BulletCanScene() {
    _world->removeRigidBody(_can.get());
    _world->removeCollisionObject(&_table);
    for (int i = 0; i < cs::kTapes; ++i) {
      _world->removeCollisionObject(&_entries[i]);
      _world->removeCollisionObject(&_slots[i]);
    }
    _world->removeCollisionObject(&_revive);
  }
};

// Kept out of line so that a profiler can limit its counts to this function; the warm-up calls
// Round directly.
__attribute__((noinline)) int MeasuredRound(BulletCanScene& scene) { return scene.Round(); }

void BM_BulletCanSceneRound(benchmark::State& state) {
  BulletCanScene scene;
  scene.Round();
  int frames = 0;
  for (auto _ : state) frames = scene.Round();
  state.counters["frames"] = frames;
  // The inverted rate yields seconds per frame, using the last round's frame count for every
  // iteration.
  state.counters["time_per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BulletCanSceneRound)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Handled before the benchmark library parses the arguments, as it would report this flag as
  // unrecognized.
  if (argc > 1 && std::strcmp(argv[1], "--session") == 0) {
    BulletCanScene scene;
    scene.Round();
    const int stops = scene.stops, revives = scene.revives;
    const int frames = MeasuredRound(scene);
    std::printf("frames %d throws %d stops %d revives %d\n", frames, cs::kThrows, scene.stops - stops, scene.revives - revives);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
