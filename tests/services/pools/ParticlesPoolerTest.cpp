// The particles pooler and its effects: instances made up front, plain plays that restart
// the head, colour plays that take an instance out until it switches itself off, start
// sizes scaled and put back, and the refused scale of 0.
#include <gtest/gtest.h>

#include <stdexcept>

#include "services/pools/ParticlesPooler.h"
#include "services/pools/PoolsFixture.h"

namespace cantoss {
namespace {

using particles::MinMaxCurve;
using particles::ParticleSystem;

// A one-shot effect: two bursts, short lives, and a stop action that switches it off, so
// that it goes back to its queue by itself. A child system follows the main one.
constexpr const char* kConfetti = R"({"name": "Confetti", "components": [
  {"type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 0.1, "startLifetime": 0.1,
   "startSpeed": 0, "startSize": [1, 2], "rateOverTime": 0, "simulationSpace": "World",
   "bursts": [{"time": 0, "count": 3}, {"time": 0.05, "count": 2}], "stopAction": "Disable"},
  {"type": "SimpleParticle", "childParticles": ["@spark"]}],
  "children": [{"id": "spark", "name": "Spark", "components": [
    {"type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 0.1, "startSize": 0.5, "rateOverTime": 0}]}]})";

// Every test here runs against one effect, written out as a template file and loaded through a
// scene, so the pooler is filled the same way as from real scene data. The tests then look
// straight into its queue to see which instances are waiting and which are out.
class ParticlesPoolerTest : public PoolsTest {
 protected:
  void SetUp() override {
    // The base set-up creates the temporary assets folder that WriteAsset writes into, so it has
    // to run before the template is written.
    PoolsTest::SetUp();
    WriteAsset("templates/confetti.json", kConfetti);
  }

  ParticlesPooler& LoadPooler(int perEffect) {
    // The number is spliced between two raw string pieces, so each test chooses how many instances
    // are made up front for the single effect.
    LoadScene(R"({"objects": [{"name": "Particles", "components": [{"type": "ParticlesPooler",
      "minPoolSizePerParticle": )" + std::to_string(perEffect) + R"(, "particlesDictionary": {"Confetti": "templates/confetti.json"}}]}]})");
    ParticlesPooler* pooler = ParticlesPooler::Instance();
    EXPECT_NE(pooler, nullptr);
    return *pooler;
  }

  // Returns the pooler's own queue by reference, so a test sees later changes through it. If the
  // loaded scene has no Confetti entry, at() throws instead of adding an empty queue.
  std::deque<Ref<SimpleParticle>>& Queue(ParticlesPooler& pooler) { return pooler.particlesPool.at("Confetti"); }
};

TEST_F(ParticlesPoolerTest, InstancesAreMadeUpFrontUnderThePooler) {
  ParticlesPooler& pooler = LoadPooler(5);
  ASSERT_EQ(Queue(pooler).size(), 5u);
  for (const auto& instance : Queue(pooler)) {
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->transform().parent(), &pooler.transform());
    // The main system is found on the effect's own object when the data leaves it empty.
    EXPECT_EQ(instance->mainParticle(), instance->GetComponent<ParticleSystem>());
    // The sizes recorded up front are the authored ones: the range 1 to 2 for the main system and
    // the single value 0.5 for the child. The colour play test expects the same values back after
    // a switch-off.
    EXPECT_EQ(instance->mainStartSize, MinMaxCurve(1, 2));
    EXPECT_EQ(instance->startSizes, std::vector<MinMaxCurve>{MinMaxCurve(0.5f)});
  }
}

// A plain play leaves the queue alone: it moves the head, switches it on and starts it, child
// included. The head is switched off first, so that its being active afterwards can only come from
// the play.
TEST_F(ParticlesPoolerTest, PlainPlayRestartsTheHeadInstanceInPlace) {
  ParticlesPooler& pooler = LoadPooler(2);
  SimpleParticle* head = Queue(pooler).front().get();
  head->gameObject().SetActive(false);
  // Emptied here so that the check at the end covers only what the plays themselves write.
  log().Clear();

  pooler.PlayParticle("Confetti", Vector3(3, 4, 5));
  EXPECT_TRUE(head->gameObject().activeSelf());
  EXPECT_EQ(head->transform().position(), Vector3(3, 4, 5));
  ParticleSystem& main = *head->mainParticle();
  EXPECT_TRUE(main.isPlaying());
  EXPECT_TRUE(head->childParticles[0]->isPlaying());
  // One particle per configured burst, emitted at the position.
  ASSERT_EQ(main.particleCount(), 2);
  // The template asks for 3 and 2 particles, yet 2 are expected, one for each burst. With a start
  // speed of 0 they stay where they were emitted.
  for (const auto& p : main.particles()) EXPECT_EQ(main.WorldPosition(p), Vector3(3, 4, 5));

  // A second play lands on the same head although another instance is waiting behind it, so plain
  // plays neither rotate the queue nor shorten it. The running effect is moved to the new
  // position.
  pooler.PlayParticle("Confetti", Vector3(0, 0, 1));
  EXPECT_EQ(Queue(pooler).front().get(), head);
  EXPECT_EQ(Queue(pooler).size(), 2u);
  EXPECT_EQ(head->transform().position(), Vector3(0, 0, 1));

  pooler.PlayParticle("Fireworks", Vector3(0, 0, 0));  // no queue: nothing, silently
  EXPECT_TRUE(log().Lines().empty());
}

// With one instance made up front, the first colour play empties the queue and the second has to
// make a new instance. Both come back once they switch off, so the pool ends up at 2, grown by the
// extra demand.
TEST_F(ParticlesPoolerTest, ColourPlaysTakeInstancesOutUntilTheySwitchOff) {
  ParticlesPooler& pooler = LoadPooler(1);
  SimpleParticle* first = Queue(pooler).front().get();
  pooler.PlayParticle("Confetti", Vector3(1, 0, 0), Color::red(), 1.0f);
  EXPECT_TRUE(Queue(pooler).empty());
  EXPECT_TRUE(first->mainParticle()->isPlaying());

  pooler.PlayParticle("Confetti", Vector3(2, 0, 0), Color::blue(), 1.0f);
  ASSERT_TRUE(Queue(pooler).empty());
  // The instance made on demand also sits under the pooler, after the first one, so index 1 is the
  // new one.
  const auto children = pooler.transform().children();
  ASSERT_EQ(children.size(), 2u);
  SimpleParticle* second = children[1]->gameObject().GetComponent<SimpleParticle>();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->transform().position(), Vector3(2, 0, 0));

  // The effect's stop action switches it off once its particles are gone.
  ASSERT_TRUE(engine().StepUntil([&] { return !first->gameObject().activeSelf(); }, 60));
  // Both effects were started with no frame between them and have the same lifetimes, so they end
  // in the same frame. Waiting for the first is enough to find the second switched off too.
  EXPECT_FALSE(second->gameObject().activeSelf());
  ASSERT_EQ(Queue(pooler).size(), 2u);
  // They return to the back of the queue in the order they were played.
  EXPECT_EQ(Queue(pooler)[0].get(), first);
  EXPECT_EQ(Queue(pooler)[1].get(), second);

  // The callback was one-shot: switching off again without a colour play adds nothing.
  first->gameObject().SetActive(true);
  first->gameObject().SetActive(false);
  EXPECT_EQ(Queue(pooler).size(), 2u);
}

// A colour play sets both systems of the effect and scales both start sizes. Switching the object
// off by hand stands in for the effect's own ending and puts the sizes back.
TEST_F(ParticlesPoolerTest, ColourAndScaleLastForOnePlay) {
  ParticlesPooler& pooler = LoadPooler(1);
  SimpleParticle* effect = Queue(pooler).front().get();
  ParticleSystem& main = *effect->mainParticle();
  ParticleSystem& spark = *effect->childParticles[0];
  pooler.PlayParticle("Confetti", Vector3(0, 0, 0), Color::green(), 2.0f);
  EXPECT_EQ(effect->_color, Color::green());
  EXPECT_EQ(main.startColor, Color::green());
  EXPECT_EQ(spark.startColor, Color::green());
  // The bounds stay at 1 and 2 and the scale goes into the curve's third value, so the authored
  // range can still be read while the effect plays.
  EXPECT_EQ(main.startSize, MinMaxCurve(1, 2, 2));
  // The child's single size of 0.5 becomes a range with equal bounds, carrying the same scale of
  // 2.
  EXPECT_EQ(spark.startSize, MinMaxCurve(0.5f, 0.5f, 2));

  effect->gameObject().SetActive(false);
  EXPECT_EQ(main.startSize, MinMaxCurve(1, 2));
  EXPECT_EQ(spark.startSize, MinMaxCurve(0.5f));
}

// The exception leaves the play half done, and this test pins down how far it got: the main system
// is coloured and the callback stored, but the child is not coloured and nothing plays. A change
// to the order of those steps shows up here.
TEST_F(ParticlesPoolerTest, AScaleOfZeroIsRefusedAfterTheColourAndCallback) {
  ParticlesPooler& pooler = LoadPooler(1);
  SimpleParticle* effect = Queue(pooler).front().get();
  // Caught by hand so that the message can be compared as well as the type. FAIL is reached only
  // if the play returns normally.
  try {
    pooler.PlayParticle("Confetti", Vector3(0, 0, 0), Color::red(), 0.0f);
    FAIL() << "a scale of 0 must be refused";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "The value cannot be 0");
  }
  EXPECT_EQ(effect->mainParticle()->startColor, Color::red());
  EXPECT_NE(effect->childParticles[0]->startColor, Color::red());
  EXPECT_FALSE(effect->mainParticle()->isPlaying());
  EXPECT_TRUE(effect->gameObject().activeSelf());
  // The completion callback is in place: switched off, it comes back.
  effect->gameObject().SetActive(false);
  // The refused play had already taken the instance out of the queue, so a size of 1 means that it
  // was put back once.
  ASSERT_EQ(Queue(pooler).size(), 1u);
  EXPECT_EQ(Queue(pooler).front().get(), effect);
}

// Storing a callback must not touch the start sizes or the active state. Of the two switch-offs
// that follow, only the first reaches the counter, because the callback is used up by then.
TEST_F(ParticlesPoolerTest, SetupDisableOnlyStoresTheCallback) {
  ParticlesPooler& pooler = LoadPooler(1);
  SimpleParticle* effect = Queue(pooler).front().get();
  int calls = 0;
  effect->SetupDisable([&] { ++calls; });
  EXPECT_EQ(effect->mainParticle()->startSize, MinMaxCurve(1, 2));
  effect->gameObject().SetActive(false);
  effect->gameObject().SetActive(true);
  effect->gameObject().SetActive(false);
  EXPECT_EQ(calls, 1);
}

// The queue still refers to an instance that something else destroyed. A plain play has to drop
// that entry and put a live instance in its place, so the size stays 1 rather than growing to 2.
TEST_F(ParticlesPoolerTest, DestroyedInstancesAreNeverHandedOut) {
  ParticlesPooler& pooler = LoadPooler(1);
  SimpleParticle* doomed = Queue(pooler).front().get();
  Destroy(&doomed->gameObject());
  // Carries the destruction out now, without running a frame, so the play meets a dead reference.
  // The raw pointer must not be used after this.
  engine().FlushDestroys();
  pooler.PlayParticle("Confetti", Vector3(0, 1, 0));
  ASSERT_EQ(Queue(pooler).size(), 1u);
  ASSERT_TRUE(Queue(pooler).front().alive());
  EXPECT_TRUE(Queue(pooler).front()->mainParticle()->isPlaying());
}

TEST_F(ParticlesPoolerTest, ATemplateWithoutSimpleParticleIsAConfigurationError) {
  WriteAsset("templates/plain.json", R"({"name": "Plain"})");
  LoadScene(R"({"objects": [{"name": "Particles", "components": [{"type": "ParticlesPooler",
    "minPoolSizePerParticle": 3, "particlesDictionary": {"Plain": "templates/plain.json"}}]}]})");
  ParticlesPooler* pooler = ParticlesPooler::Instance();
  ASSERT_NE(pooler, nullptr);
  // The message names both the effect and the template path, which is what someone needs to
  // correct the scene data.
  EXPECT_TRUE(log().Contains("Particle effect Plain: templates/plain.json has no SimpleParticle at its root"));
  // The effect still has its queue, left empty although 3 instances were asked for; at() would
  // throw if the entry were missing. The play below then finds nothing to start and makes nothing
  // either.
  EXPECT_TRUE(pooler->particlesPool.at("Plain").empty());
  pooler->PlayParticle("Plain", Vector3(0, 0, 0));
  EXPECT_TRUE(pooler->particlesPool.at("Plain").empty());
}

}  // namespace
}  // namespace cantoss
