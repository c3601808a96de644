// The animator: normalised time and speed, events, cross-fades, authored transitions,
// gestures, and controllers authored as data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animator/Animator.h"
#include "platform/engine/Resources.h"
#include "support/EngineFixture.h"

namespace cantoss::animator {
namespace {

// Drives an Animator frame by frame and checks its clock, its events and the weights it reports.
// The states are plain data built here, with lengths in seconds, while positions are read back as
// normalised time, where 1 is the end of a state's first pass. Most tests take the four-state
// character from the fixture, step the engine, then compare the state information and a journal of
// events in the order they were raised. One test instead registers a controller as an asset and
// lets a scene refer to it by path.
AnimatorState State(std::string name, float length, bool loop = false, float speed = 1.0f) {
  AnimatorState s;
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  s.speed = speed;
  return s;
}

class AnimatorTest : public testing::EngineTest {
 protected:
  // idle (2 s, looping), roll (1 s), walk (4 s), open (0.5 s); the frame's ticks run the
  // animator, and every event lands in the journal as "<event> <state>".
  Animator& MakeAnimator(std::vector<AnimatorTransition> authored = {}) {
    GameObject& go = GameObject::Create("Character");
    // The object is switched off while the component is added and filled in, so that the animator
    // wakes with its states, transitions and listeners in place. That is why "started idle"
    // already reaches the journal when it is switched on.
    go.SetActive(false);
    auto& a = go.AddComponent<Animator>();
    // The first state is the one the animator starts in. The order also matters to the test that
    // edits states[1], which is roll.
    a.states = {State("idle", 2.0f, true), State("roll", 1.0f), State("walk", 4.0f, true), State("open", 0.5f)};
    a.transitions = std::move(authored);
    a.onStateStarted.AddListener([this](std::string s) { journal.push_back("started " + s); });
    a.onStateFinished.AddListener([this](std::string s) { journal.push_back("finished " + s); });
    a.onStateExited.AddListener([this](std::string s) { journal.push_back("exited " + s); });
    a.onGestureFinished.AddListener([this] { journal.push_back("gesture finished"); });
    go.SetActive(true);
    return a;
  }
  // Hands over the events since the last call and empties the journal, so a check sees only what
  // happened in between. Tests call it once without looking at the result to drop the "started
  // idle" of the setup.
  std::vector<std::string> Take() {
    auto out = journal;
    journal.clear();
    return out;
  }
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(AnimatorTest, NormalisedTimeFollowsSecondsSpeedAndTheStartingPoint) {
  struct Case {
    const char* what;
    float animatorSpeed;
    float stateSpeed;
    float start;
    float seconds;
    float expected;
  };
  // Roll is 1 s long, so the expected value is start + seconds * animator speed * state speed: for
  // the fourth row 0 + 0.5 * 2 * 0.5 = 0.5. The result is neither clamped at 1 nor at 0.
  const Case cases[] = {
      {"plain", 1, 1, 0, 0.5f, 0.5f},
      {"from a quarter", 1, 1, 0.25f, 0.5f, 0.75f},
      {"twice as fast", 2, 1, 0, 0.25f, 0.5f},
      {"the state's speed multiplies", 2, 0.5f, 0, 0.5f, 0.5f},
      {"speed 0 holds it where it was put", 0, 1, 0.4f, 1.0f, 0.4f},
      {"a negative start is kept", 0, 1, -0.3f, 0.5f, -0.3f},
      {"past the end it keeps counting", 1, 1, 0, 1.5f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animator& a = MakeAnimator();
    a.speed = c.animatorSpeed;
    a.states[1].speed = c.stateSpeed;
    a.gameObject().SetActive(false);  // take the edited states
    a.gameObject().SetActive(true);
    a.Play("roll", 0, c.start);
    StepSeconds(c.seconds);
    const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("roll"));
    EXPECT_NEAR(info.normalizedTime, c.expected, 2e-3f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_EQ(info.nameHash, Animator::StringToHash("roll"));
    // Destruction takes effect with the next step, so the old character is gone before the next
    // case makes its own.
    Destroy(&a.gameObject());
    engine().Step();
  }
}

TEST_F(AnimatorTest, StatesRaiseStartedFinishedAndExited) {
  Animator& a = MakeAnimator();
  EXPECT_EQ(Take(), Journal{"started idle"});
  a.Play("roll");
  EXPECT_EQ(Take(), (Journal{"exited idle", "started roll"}));
  // Roll lasts 1 s, so 1.2 s takes it past its end; it then stays the current state, since no
  // transition leads away.
  StepSeconds(1.2f);
  EXPECT_EQ(Take(), Journal{"finished roll"});
  StepSeconds(0.5f);
  EXPECT_TRUE(Take().empty());  // once per start

  // Positioning the same state by hand raises no start; back below its end and past it
  // again, it finishes again.
  a.speed = 0;
  a.Play("roll", 0, 0.5f);
  // Going back to 0.5 makes another finish possible, and exactly 1.0 already counts as the end.
  a.Play("roll", 0, 1.0f);
  engine().Step();
  EXPECT_EQ(Take(), Journal{"finished roll"});
  // From 1.0 to 1.2 the position never drops below the end, so there is no second finish.
  a.Play("roll", 0, 1.2f);
  engine().Step();
  EXPECT_TRUE(Take().empty());

  // A looping state never finishes; Play with the default time continues it.
  a.speed = 1;
  a.Play("idle");
  StepSeconds(1.0f);
  const float before = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
  a.Play("idle");
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, before);
  // With the second before it this makes 4 s, two full rounds of the 2 s idle, and still no
  // "finished idle" appears.
  StepSeconds(3.0f);
  EXPECT_EQ(Take(), (Journal{"exited roll", "started idle"}));
}

TEST_F(AnimatorTest, ACrossFadeSharesTheWeightBetweenTheTwoStates) {
  Animator& a = MakeAnimator();
  Take();
  a.CrossFade("walk", 0.5f);
  // Unlike Play, a fade starts the new state first; "exited idle" comes only when the fade has
  // landed.
  EXPECT_EQ(Take(), Journal{"started walk"});
  struct Point {
    float at;  // seconds since the fade began
    bool fading;
    const char* current;
    float currentWeight;
  };
  // The outgoing weight is 1 - at / 0.5, so 0.2 is left after 0.4 s. At 0.5 s the fade is over and
  // walk has moved from next to current.
  const Point points[] = {{0.25f, true, "idle", 0.5f}, {0.4f, true, "idle", 0.2f}, {0.5f, false, "walk", 1.0f}};
  float now = 0;
  for (const Point& p : points) {
    SCOPED_TRACE(p.at);
    // The points count from the start of the fade, so only the difference to the previous one is
    // stepped.
    StepSeconds(p.at - now);
    now = p.at;
    EXPECT_EQ(a.IsInTransition(0), p.fading);
    const AnimatorStateInfo current = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(current.IsName(p.current));
    EXPECT_NEAR(current.weight, p.currentWeight, 2e-3f);
    const AnimatorStateInfo next = a.GetNextAnimatorStateInfo(0);
    EXPECT_EQ(next.valid, p.fading);
    if (p.fading) {
      EXPECT_TRUE(next.IsName("walk"));
      EXPECT_NEAR(next.weight, 1.0f - p.currentWeight, 2e-3f);
      EXPECT_NEAR(a.GetTransitionProgress(0), 1.0f - p.currentWeight, 2e-3f);
    }
  }
  EXPECT_EQ(Take(), Journal{"exited idle"});
  // The incoming state ran during the fade.
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f / 4.0f, 2e-3f);

  // Asking again for the state it fades to changes nothing; a fade to another lands the
  // running one at once.
  a.CrossFade("roll", 1.0f);
  StepSeconds(0.5f);
  a.CrossFade("roll", 1.0f);
  // Half of the 1 s fade has passed; had the repeated request restarted it, the progress would be
  // back at 0.
  EXPECT_NEAR(a.GetTransitionProgress(0), 0.5f, 2e-3f);
  a.CrossFade("open", 1.0f);
  // The order shows the landing: walk is exited, making roll current, before open starts as the
  // new target.
  EXPECT_EQ(Take(), (Journal{"started roll", "exited walk", "started open"}));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("roll"));
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("open"));
}

TEST_F(AnimatorTest, AuthoredTransitionsGoOnTriggersStateEndsAndConditions) {
  // This transition names no state to come from, and the test takes it out of idle. With a
  // duration of 0 a transition switches without a fade, so a single step is enough to see it.
  AnimatorTransition onOpen;
  onOpen.to = "open";
  onOpen.trigger = "Open";
  onOpen.duration = 0;
  AnimatorTransition backToIdle;
  backToIdle.from = "open";
  backToIdle.to = "idle";
  backToIdle.atEnd = true;
  backToIdle.duration = 0;
  AnimatorTransition toWalk;
  toWalk.from = "idle";
  toWalk.to = "walk";
  toWalk.duration = 0;
  // Both conditions have to hold, and the speed must be above 0.5.
  toWalk.conditions = {AnimatorCondition{"moving", ConditionMode::If, 0}, AnimatorCondition{"speed", ConditionMode::Greater, 0.5f}};
  Animator& a = MakeAnimator({onOpen, backToIdle, toWalk});
  Take();

  a.SetTrigger("Open");
  // A trigger reads as a true bool until a transition uses it up.
  EXPECT_TRUE(a.GetBool("Open"));
  engine().Step();
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("open"));
  EXPECT_FALSE(a.GetBool("Open"));  // consumed
  // Open lasts 0.5 s, so 0.55 s reaches its end and the atEnd transition leads back to idle. The
  // journal shows that the state finishes before it is exited.
  StepSeconds(0.55f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("idle"));
  EXPECT_EQ(Take(), (Journal{"exited idle", "started open", "finished open", "exited open", "started idle"}));

  struct Case {
    bool moving;
    float speed;
    const char* expected;
  };
  // The first row fails on speed (0.2 is not above 0.5), the second on moving; only the third
  // meets both. Parameters keep their values between rows, so each row sets the two of them.
  const Case cases[] = {{true, 0.2f, "idle"}, {false, 1.0f, "idle"}, {true, 1.0f, "walk"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.moving) + " " + std::to_string(c.speed));
    a.Play("idle");
    a.SetBool("moving", c.moving);
    a.SetFloat("speed", c.speed);
    engine().Step();
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName(c.expected));
  }
  // Setting a parameter is enough to create it; nothing declared "lives" beforehand.
  a.SetInteger("lives", 3);
  EXPECT_EQ(a.GetInteger("lives"), 3);
  EXPECT_FALSE(a.HasParameter("unknown"));
}

TEST_F(AnimatorTest, AGestureFadesInPlaysAndFadesOut) {
  Animator& a = MakeAnimator();
  Take();
  AnimationClip clip;
  clip.length = 1.0f;
  a.CrossFadeGesture(clip, 1.0f, 0.2f, 0.3f);
  EXPECT_TRUE(a.isPlayingGesture());
  EXPECT_FLOAT_EQ(a.gestureWeight(), 0.0f);
  struct Point {
    float at;
    float weight;
  };
  // The gesture lasts 1 s with 0.2 s in and 0.3 s out. At 0.1 s the weight is 0.1 / 0.2 = 0.5; at
  // 0.85 s there are 0.15 s left, and 0.15 / 0.3 is again 0.5.
  const Point points[] = {{0.1f, 0.5f}, {0.2f, 1.0f}, {0.5f, 1.0f}, {0.85f, 0.5f}};
  float now = 0;
  for (const Point& p : points) {
    SCOPED_TRACE(p.at);
    StepSeconds(p.at - now);
    now = p.at;
    EXPECT_NEAR(a.gestureWeight(), p.weight, 0.01f);
    EXPECT_NEAR(a.gesture().normalizedTime, p.at, 0.01f);
  }
  // This reaches 1.05 s, just past the end of the gesture.
  StepSeconds(0.2f);
  EXPECT_FALSE(a.isPlayingGesture());
  EXPECT_EQ(a.gestureWeight(), 0.0f);
  EXPECT_EQ(Take(), Journal{"gesture finished"});
  // The layers played on underneath.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("idle"));

  // Twice as fast it lasts half as long; stopping fades out from where the weight is.
  a.CrossFadeGesture(clip, 2.0f, 0.0f, 0.0f);
  // A fade-in of 0 gives full weight at once, before any frame has run.
  EXPECT_FLOAT_EQ(a.gestureWeight(), 1.0f);
  StepSeconds(0.25f);
  a.StopGesture(0.2f);
  // Half of the 0.2 s fade-out has passed, so half the weight is left; the next 0.15 s go beyond
  // its end. A stopped gesture raises the same single event as one that ran out.
  StepSeconds(0.1f);
  EXPECT_NEAR(a.gestureWeight(), 0.5f, 0.01f);
  StepSeconds(0.15f);
  EXPECT_FALSE(a.isPlayingGesture());
  EXPECT_EQ(Take(), Journal{"gesture finished"});
}

TEST_F(AnimatorTest, AControllerAssetGivesLayersParametersAndClips) {
  auto clip = std::make_unique<AnimationClip>();
  clip->length = 0.8f;
  Resources::AddAsset("test/wave.json", std::move(clip));
  auto controller = std::make_unique<AnimatorController>();
  AnimatorLayer base;
  base.name = "Base";
  // Stand is second in the list, so starting in it shows that the name decides and not the
  // position. The upper layer names no default and starts in the only state it has.
  base.defaultState = "stand";
  base.states = {State("sit", 1.0f), State("stand", 1.0f, true)};
  AnimatorLayer upper;
  upper.name = "Upper";
  upper.weight = 0.5f;
  AnimatorState wave = State("wave", 1.0f);
  // The clip has to be registered under this path before it can be loaded here; likewise the
  // controller before the scene below refers to it.
  wave.clip = Ref<AnimationClip>(Resources::Load<AnimationClip>("test/wave.json"));
  upper.states = {wave};
  controller->layers = {base, upper};
  // The default is given as a number for a Bool as well: 1.0 reads as true.
  controller->parameters = {AnimatorParameter{"happy", AnimatorParameterType::Bool, 1.0f}};
  Resources::AddAsset("test/character.json", std::move(controller));

  LoadScene(R"({"objects": [{"name": "Hero", "components": [
    {"type": "Animator", "controller": "test/character.json", "speed": 1.5}]}]})");
  auto* a = FindObjectOfType<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("stand"));
  EXPECT_TRUE(a->GetBool("happy"));
  const AnimatorStateInfo waving = a->GetCurrentAnimatorStateInfo(1);
  EXPECT_TRUE(waving.IsName("wave"));
  EXPECT_FLOAT_EQ(waving.length, 0.8f);  // the clip's, not the state's own
  EXPECT_TRUE(a->HasState(0, Animator::StringToHash("sit")));
  a->Play(Animator::StringToHash("sit"), 0);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("sit"));
}

TEST_F(AnimatorTest, UnknownStatesAndLayersAreLoggedAndChangeNothing) {
  Animator& a = MakeAnimator();
  a.Play("fly");
  a.CrossFade("roll", 0.2f, 3);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("idle"));
  // Asking about a missing layer gives an information record marked invalid instead of failing.
  EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(3).valid);
  EXPECT_TRUE(log().Contains("no state 'fly'"));
  EXPECT_TRUE(log().Contains("layer 3, which does not exist"));
}

TEST_F(AnimatorTest, SwitchingOffAndOnStartsAgainFromTheDefaultState) {
  Animator& a = MakeAnimator();
  a.Play("walk");
  a.SetBool("moving", true);
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("idle"));
  // Parameters set at run time are dropped together with the current state when the object is
  // switched off.
  EXPECT_FALSE(a.HasParameter("moving"));

  // The flag has to be set before the object is switched off, as that is when the state would be
  // lost.
  a.keepStateOnDisable = true;
  a.Play("walk");
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("walk"));
}

}  // namespace
}  // namespace cantoss::animator
