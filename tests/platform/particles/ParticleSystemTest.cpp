// The CPU particle system: emission, lifetimes, plays that end and their stop actions,
// children, gravity and simulation space, and scene data.
#include <gtest/gtest.h>

#include <string>

#include "StillSystem.h"
#include "platform/engine/Resources.h"
#include "platform/particles/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace cantoss::particles {
namespace {

// Steps particle systems through the test engine and checks particle counts, play state, stop
// actions and positions. Most tests start from a system that emits nothing by itself, set the
// fields they need, then call Play or Emit and advance time, so every particle counted comes from
// the test's own settings. Scene tests load JSON instead and look at the component it makes. Play
// state and living particles are checked separately, since either can outlast the other.
class ParticleSystemTest : public testing::EngineTest {
 protected:
  ParticleSystem& MakeSystem(const char* name = "Effect", Transform* parent = nullptr) {
    // One second is the lifetime that the step lengths below are measured against, unless a test
    // sets its own.
    return MakeStillSystem(name, parent, 1.0f);
  }
};

TEST_F(ParticleSystemTest, EmitMakesUpToTheLimitAtOnceAndTheyDieAfterTheirLifetime) {
  struct Case {
    int emit;
    int maxParticles;
    int expected;
  };
  // 25 into a limit of 10 is cut to 10 rather than refused; zero and negative requests make
  // nothing.
  const Case cases[] = {{1, 1000, 1}, {25, 1000, 25}, {25, 10, 10}, {0, 1000, 0}, {-3, 1000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.emit) + " into " + std::to_string(c.maxParticles));
    ParticleSystem& ps = MakeSystem();
    ps.maxParticles = c.maxParticles;
    ps.Emit(c.emit);
    EXPECT_EQ(ps.particleCount(), c.expected);
    EXPECT_EQ(ps.isPlaying(), false);  // emitting by hand is not a play
    // 0.9 s is short of the one-second lifetime and 0.9 + 0.2 = 1.1 s is past it, so the check
    // does not depend on the exact frame of death.
    StepSeconds(0.9f);
    EXPECT_EQ(ps.particleCount(), c.expected);
    StepSeconds(0.2f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
    Destroy(&ps.gameObject());
    engine().Step();
  }
}

TEST_F(ParticleSystemTest, APlayEmitsItsBurstsAndRateOverOneCycle) {
  ParticleSystem& ps = MakeSystem();
  ps.loop = false;
  ps.duration = 1.0f;
  ps.rateOverTime = 20;
  // Five seconds outlasts the whole test, so nothing dies and the count equals everything emitted.
  ps.startLifetime = 5.0f;
  ps.bursts = {Burst{0.0f, 5}, Burst{0.5f, 7}};
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.isEmitting());
  engine().Step();
  EXPECT_EQ(ps.particleCount(), 5);  // the burst at 0; the rate owes less than one yet
  StepSeconds(1.5f);
  // The play ends after 1 s even though 1.5 s have run: bursts of 5 and 7 plus 20 per second for
  // one second make 32. The rate may land one particle either side.
  EXPECT_NEAR(ps.particleCount(), 5 + 7 + 20, 1);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());  // particles still live
}

TEST_F(ParticleSystemTest, PlayWhilePlayingChangesNothing) {
  ParticleSystem& ps = MakeSystem();
  ps.duration = 2.0f;
  ps.Play();
  StepSeconds(0.5f);
  // Half a second into a two-second cycle the clock is clear of both zero and the cycle's end, so
  // a Play that restarted the system would show as a different time.
  const float t = ps.time();
  ps.Play();
  EXPECT_FLOAT_EQ(ps.time(), t);
}

TEST_F(ParticleSystemTest, TheStopActionRunsOnceWhenTheEndedPlayHasNoParticleLeft) {
  struct Case {
    StopAction action;
    const char* what;
  };
  const Case cases[] = {{StopAction::None, "none"},
                        {StopAction::Disable, "disable"},
                        {StopAction::Destroy, "destroy"},
                        {StopAction::Callback, "callback"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem& ps = MakeSystem();
    ps.loop = false;
    ps.duration = 0.5f;
    ps.startLifetime = 1.0f;
    ps.bursts = {Burst{0.0f, 3}};
    ps.stopAction = c.action;
    int callbacks = 0;
    // The listener writes to a local of this iteration, so the object is destroyed before the
    // iteration ends.
    ps.onStopped.AddListener([&] { ++callbacks; });
    // The Ref tells whether the object still exists. After the Destroy case has run, ps refers to
    // a dead component, so only go may be asked from then on.
    Ref<GameObject> go(&ps.gameObject());
    ps.Play();

    // Emission ends at 0.5 s and the burst dies at about 1 s, so 0.75 s falls between the two and
    // 0.75 + 0.5 = 1.25 s lies after both. A stop action that ran at the end of emission would be
    // caught here.
    StepSeconds(0.75f);  // emission over, particles still alive
    ASSERT_TRUE(go);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());

    StepSeconds(0.5f);
    switch (c.action) {
      case StopAction::None:
        EXPECT_TRUE(go->activeSelf());
        EXPECT_FALSE(ps.isPlaying());
        break;
      case StopAction::Disable: EXPECT_FALSE(go->activeSelf()); break;
      case StopAction::Destroy: EXPECT_FALSE(go); break;
      case StopAction::Callback:
        EXPECT_TRUE(go->activeSelf());
        EXPECT_FALSE(ps.isPlaying());
        break;
    }
    // More time after the end gives a repeated callback the chance to show itself; the count must
    // still be 1.
    StepSeconds(0.5f);
    EXPECT_EQ(callbacks, c.action == StopAction::Callback ? 1 : 0);
    if (go) Destroy(go.get());
    engine().Step();
  }
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndStopWithClearEndsTheEffectAtOnce) {
  ParticleSystem& keep = MakeSystem("Keep");
  ParticleSystem& wipe = MakeSystem("Wipe");
  for (ParticleSystem* ps : {&keep, &wipe}) {
    ps->stopAction = StopAction::Disable;
    ps->Play();
    // The still system has no rate, so these four are the only particles and the counts below are
    // exact.
    ps->Emit(4);
  }
  engine().Step();
  keep.Stop();
  wipe.Stop(true, StopBehavior::StopEmittingAndClear);
  // An explicit Stop ends isPlaying at once, unlike a play that runs out, which stays playing
  // until its last particle dies.
  EXPECT_FALSE(keep.isPlaying());
  EXPECT_EQ(keep.particleCount(), 4);
  EXPECT_TRUE(keep.IsAlive());
  EXPECT_EQ(wipe.particleCount(), 0);
  EXPECT_FALSE(wipe.IsAlive());

  engine().Step();  // the stop action waits for the next simulation
  EXPECT_FALSE(wipe.gameObject().activeSelf());
  EXPECT_TRUE(keep.gameObject().activeSelf());
  // The four particles live one second from their emission, so this step takes them past their end
  // and lets the delayed action run.
  StepSeconds(1.0f);
  EXPECT_FALSE(keep.gameObject().activeSelf());
}

TEST_F(ParticleSystemTest, TheChildrenFormsReachEverySystemBelow) {
  ParticleSystem& parent = MakeSystem("Parent");
  ParticleSystem& child = MakeSystem("Child", &parent.transform());
  ParticleSystem& grandchild = MakeSystem("Grandchild", &child.transform());

  parent.Play(false);
  EXPECT_TRUE(parent.isPlaying());
  EXPECT_FALSE(child.isPlaying());
  // The parent is already playing, yet the call must still reach the systems below it; the form
  // without an argument includes children.
  parent.Play();
  EXPECT_TRUE(child.isPlaying());
  EXPECT_TRUE(grandchild.isPlaying());

  parent.Stop(true, StopBehavior::StopEmitting);
  // A stopped system can still be fed by hand. Only the grandchild has particles now, which
  // separates the two forms of IsAlive.
  grandchild.Emit(2);
  EXPECT_TRUE(parent.IsAlive(true));
  EXPECT_FALSE(parent.IsAlive(false));
  parent.Clear();
  EXPECT_EQ(grandchild.particleCount(), 0);
  EXPECT_FALSE(parent.isAlive());
}

TEST_F(ParticleSystemTest, GravityPullsAndTheSimulationSpaceDecidesWhoMovesWithTheObject) {
  ParticleSystem& local = MakeSystem("Local");
  ParticleSystem& world = MakeSystem("World");
  world.simulationSpace = SimulationSpace::World;
  for (ParticleSystem* ps : {&local, &world}) {
    ps->gravityModifier = 1.0f;
    // Ten seconds keeps the single particle alive, so particles()[0] stays valid through the test.
    ps->startLifetime = 10.0f;
    ps->Emit(1);
  }
  // Sixty steps fall 9.81 * (60 * 61 / 2) / 3600 = 4.99 m against 4.905 m by the formula, which
  // fits the tolerance of 0.1.
  StepSeconds(1.0f);
  // Semi-implicit steps of 1/60 s fall a little further than 0.5 g t^2.
  EXPECT_NEAR(world.WorldPosition(world.particles()[0]).y, -0.5f * 9.81f, 0.1f);
  EXPECT_NEAR(local.WorldPosition(local.particles()[0]).y, -0.5f * 9.81f, 0.1f);
  EXPECT_NEAR(world.particles()[0].velocity.y, -9.81f, 1e-3f);

  // No step runs after the moves: WorldPosition applies the object's current Transform to a local
  // particle, while a world particle stays at the x where it was born.
  local.transform().SetPosition(Vector3(3, 0, 0));
  world.transform().SetPosition(Vector3(3, 0, 0));
  EXPECT_NEAR(local.WorldPosition(local.particles()[0]).x, 3.0f, 1e-4f);
  EXPECT_NEAR(world.WorldPosition(world.particles()[0]).x, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, EmitParamsPlaceAndColourParticlesInWorldTerms) {
  ParticleSystem& ps = MakeSystem();
  ps.transform().SetPosition(Vector3(10, 0, 0));
  EmitParams params;
  // The system stands at x = 10, so a position taken as local would come back as x = 11 instead of
  // 1.
  params.position = Vector3(1, 2, 3);
  params.startColor = Color::red();
  params.startSize = 0.25f;
  ps.Emit(params, 2);
  ASSERT_EQ(ps.particleCount(), 2);
  const Vector3 p = ps.WorldPosition(ps.particles()[1]);
  EXPECT_NEAR(p.x, 1.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  EXPECT_EQ(ps.particles()[1].color, Color::red());
  EXPECT_FLOAT_EQ(ps.particles()[1].size, 0.25f);
}

TEST_F(ParticleSystemTest, SwitchingOffClearsAndSwitchingOnPlaysOnAwakeAgain) {
  // The JSON shows three ways to write a curve: a plain number, a pair of bounds, and an object
  // with a multiplier.
  LoadScene(R"({"objects": [{"id": "fx", "name": "Sparks", "components": [{"type": "ParticleSystem",
    "rateOverTime": 30, "startLifetime": [0.5, 1.5], "startSize": {"min": 0.1, "max": 0.2, "multiplier": 2},
    "startSpeed": 2, "shape": "Sphere", "stopAction": "Disable", "bursts": [{"time": 0, "count": 4}],
    "startColor": "#FF8000FF"}]}]})");
  auto* ps = FindObjectOfType<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_TRUE(ps->isPlaying());
  // The curve keeps its bounds as written; the multiplier acts on the sampled values, so sizes run
  // from 0.1 * 2 = 0.2 to 0.2 * 2 = 0.4.
  EXPECT_EQ(ps->startSize, MinMaxCurve(0.1f, 0.2f, 2.0f));
  EXPECT_EQ(ps->stopAction, StopAction::Disable);
  StepSeconds(0.5f);
  // More than the burst of 4 proves that the rate has emitted too, about 30 * 0.5 = 15 by now.
  ASSERT_GT(ps->particleCount(), 4);
  for (const Particle& p : ps->particles()) {
    EXPECT_GE(p.size, 0.2f - 1e-5f);
    EXPECT_LE(p.size, 0.4f + 1e-5f);
    EXPECT_GE(p.startLifetime, 0.5f - 1e-5f);
    EXPECT_LE(p.startLifetime, 1.5f + 1e-5f);
  }

  ps->gameObject().SetActive(false);
  // Both checks come without a step, so switching the object off must clear and stop the system
  // immediately.
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject().SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, BadCurvesInSceneDataAreRefusedWithTheirField) {
  // One list is too long, one object has an unknown key in place of its upper bound, and one value
  // is text.
  const char* bad[] = {R"("startSize": [1, 2, 3])", R"("startSize": {"min": 1, "mean": 2})", R"("startSize": "big")"};
  for (const char* field : bad) {
    SCOPED_TRACE(field);
    const std::string json = std::string(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", )") +
                             field + "}]}]}";
    const std::string error = engine().LoadSceneFromJson(json, "bad");
    EXPECT_NE(error.find("startSize"), std::string::npos) << error;
    // A refused scene must leave no half-made system behind, which would also spoil the next case.
    EXPECT_EQ(FindObjectOfType<ParticleSystem>(), nullptr);
  }
}

}  // namespace
}  // namespace cantoss::particles
