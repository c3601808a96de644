// Putting things back: the can that falls off the table is revived at its start point, and
// the generic revive spot's placement, filters and delayed revive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FreeCan.h"
#include "TableScene.h"
#include "match/can/BaseReviveSpot.h"
#include "platform/engine/Time.h"
#include "platform/physics3d/BoxCollider.h"
#include "platform/physics3d/SphereCollider.h"

namespace cantoss::can_tests {
namespace {

// Notes the frame in which the can first touched the revive volume.
class EntryFrame : public Component {
 public:
  void OnTriggerEnter(physics3d::Collider& other) override {
    if (frame < 0 && other.CompareTag("Can")) frame = Time::frameCount();
  }
  int64_t frame = -1;
};

class ReviveSpotTest : public TableSceneTest {
 protected:
  void SetUp() override {
    TableSceneTest::SetUp();
    initialRotation = can->transform().rotation();
    entry = &spot->gameObject().AddComponent<EntryFrame>();
    spot->OnRevive.AddListener([this] {
      ++revives;
      revivedInFrame = Time::frameCount();
      // What the match controller's handler finds when it runs: the can already reset.
      atRevive = {CanPosition(), can->IsThrown(), body->isKinematic};
    });
  }
  // Rolls the can along +z hard enough to leave the table at its far end.
  void ThrowOffTheEnd() {
    can->transform().SetRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()));
    body->isKinematic = false;
    can->Fling({0, 0, 20});
  }

  struct Seen {
    Vector3 position;
    bool thrown = true;
    bool kinematic = false;
  };
  Quaternion initialRotation;
  EntryFrame* entry = nullptr;
  int64_t revivedInFrame = -1;
  int revives = 0;
  Seen atRevive;
};

TEST_F(ReviveSpotTest, ACanThatFallsOffTheTableIsPutBackAtItsStartPoint) {
  ThrowOffTheEnd();
  ASSERT_TRUE(engine().StepUntil([&] { return revives > 0; }, 60 * 10)) << "never reached the volume; at " << CanPosition();
  EXPECT_EQ(revives, 1);
  EXPECT_EQ(revivedInFrame, entry->frame) << "in the very frame it entered";
  EXPECT_EQ(stops, 0) << "it never came to rest";
  EXPECT_TRUE(Vector3::Approximately(atRevive.position, kCanStart, 1e-4f)) << atRevive.position;
  EXPECT_FALSE(atRevive.thrown) << "reset before OnRevive";
  EXPECT_TRUE(atRevive.kinematic);

  EXPECT_TRUE(Vector3::Approximately(CanPosition(), kCanStart, 1e-4f)) << CanPosition();
  EXPECT_LT(Quaternion::Angle(can->transform().rotation(), initialRotation), 0.01f) << "back in its first rotation";
  EXPECT_FALSE(can->IsThrown());
  EXPECT_TRUE(body->isKinematic);
  StepSeconds(2);
  EXPECT_TRUE(Vector3::Approximately(CanPosition(), kCanStart, 1e-4f)) << "frozen there: " << CanPosition();
  EXPECT_EQ(stops, 0) << "a can that is not thrown is not watched";
  EXPECT_EQ(revives, 1);

  // The launcher may throw it again, as the match controller hands it over in OnRevive.
  thrower->ProvideCan(can);
  thrower->ThrowInRandomArcDirection();
  EXPECT_TRUE(can->IsThrown());
}

TEST_F(ReviveSpotTest, OnReviveRunsBetweenTheTwoResets) {
  // A listener that moves the can away: the second reset puts it back all the same.
  spot->OnRevive.AddListener([this] {
    can->transform().SetPosition({0.5f, 1, 3});
    body->isKinematic = false;
  });
  ThrowOffTheEnd();
  ASSERT_TRUE(engine().StepUntil([&] { return revives > 0; }, 60 * 10));
  EXPECT_TRUE(Vector3::Approximately(atRevive.position, kCanStart, 1e-4f));
  EXPECT_TRUE(Vector3::Approximately(CanPosition(), kCanStart, 1e-4f)) << CanPosition();
  EXPECT_TRUE(body->isKinematic);
}

TEST_F(ReviveSpotTest, ADelayedReviveWaitsItsPauseAndSkipsACanResetMeanwhile) {
  spot->useDelayedRevive = true;
  spot->reviveWaitTimeRange = {0.5f, 0.5f};
  int fellInFrame = -1;
  ThrowOffTheEnd();
  ASSERT_TRUE(engine().StepUntil([&] { return CanPosition().y < -2.4f; }, 60 * 10));
  fellInFrame = static_cast<int>(Time::frameCount());
  ASSERT_TRUE(engine().StepUntil([&] { return revives > 0; }, 60));
  const int waited = static_cast<int>(Time::frameCount()) - fellInFrame;
  EXPECT_NEAR(waited, 30, 2) << "half a second after it entered";
  EXPECT_FALSE(can->IsThrown());
  EXPECT_TRUE(Vector3::Approximately(CanPosition(), kCanStart, 1e-4f));

  // Again, but the can is reset (as after a stop or a retry) before the pause ends.
  spot->reviveWaitTimeRange = {1, 1};
  thrower->ProvideCan(can);
  ThrowOffTheEnd();
  ASSERT_TRUE(engine().StepUntil([&] { return CanPosition().y < -2.4f; }, 60 * 10));
  spot->ResetPosition(*can);
  StepSeconds(1.5f);
  EXPECT_EQ(revives, 1) << "the pending revive found the can no longer thrown";
}

// --- the generic spot, with a type of its own -----------------------------------

class Marker : public Component {};

class MarkerSpot : public BaseReviveSpot<Marker> {
 public:
  using BaseReviveSpot<Marker>::DelayedRevive;
};

class BaseReviveSpotTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject& go = GameObject::Create("Revive Volume");
    go.transform().SetPosition({5, 0, 0});
    go.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    go.AddComponent<physics3d::BoxCollider>().isTrigger = true;
    go.GetComponent<physics3d::BoxCollider>()->size = {4, 1, 4};
    spot = &go.AddComponent<MarkerSpot>();
    spot->spawnPosition = {1, 2, 0};
    spot->OnRevive.AddListener([this] { ++revives; });
  }
  // A ball dropped into the volume from above.
  GameObject& Drop(const std::string& tag, bool marked) {
    GameObject& go = GameObject::Create("Ball");
    go.SetTag(tag);
    go.transform().SetPosition({5, 1, 0});
    go.AddComponent<physics3d::Rigidbody>();
    go.AddComponent<physics3d::SphereCollider>().radius = 0.1f;
    if (marked) go.AddComponent<Marker>();
    return go;
  }

  MarkerSpot* spot = nullptr;
  int revives = 0;
};

TEST_F(BaseReviveSpotTest, PutsTheObjectAtTheSpawnPositionInWorldOrLocalSpace) {
  struct Case {
    bool useLocalSpace;
    Vector3 expected;
  };
  // The spot stands at (5, 0, 0) turned 90 degrees: its local +x is the world's -z.
  const Case cases[] = {{false, {1, 2, 0}}, {true, {5, 2, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.useLocalSpace ? "local" : "world");
    spot->useLocalSpace = c.useLocalSpace;
    GameObject& go = GameObject::Create("Thing");
    spot->ResetPosition(go.AddComponent<Marker>());
    EXPECT_TRUE(Vector3::Approximately(go.transform().position(), c.expected, 1e-5f)) << go.transform().position();
  }
}

TEST_F(BaseReviveSpotTest, RevivesOnlyTaggedObjectsOfItsType) {
  struct Case {
    const char* what;
    const char* tag;
    bool marked;
    bool revived;
  };
  const Case cases[] = {
      {"tagged, of the type", "Can", true, true},
      {"not tagged", "Untagged", true, false},
      {"tagged, not of the type", "Can", false, false},
  };
  Ref<GameObject> ball;
  Vector3 revivedAt;
  spot->OnRevive.AddListener([&] { revivedAt = ball->transform().position(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    revives = 0;
    ball = &Drop(c.tag, c.marked);
    StepSeconds(0.7f);
    EXPECT_EQ(revives, c.revived ? 1 : 0);
    if (c.revived) {
      EXPECT_EQ(revivedAt, spot->spawnPosition);
    } else {
      EXPECT_LT(ball->transform().position().y, -0.5f) << "fell through the volume";
    }
    Destroy(ball.get());
    engine().Step();
  }
}

TEST_F(BaseReviveSpotTest, ARandomPauseSpansTheWholeRange) {
  // Many revives pending at once, each with its own draw from (0, 1).
  std::vector<float> revivedAt;
  spot->OnRevive.AddListener([&] { revivedAt.push_back(Time::time()); });
  GameObject& go = GameObject::Create("Thing");
  Marker& marker = go.AddComponent<Marker>();
  const float start = Time::time();
  for (int i = 0; i < 200; ++i) spot->DelayedRevive(marker);
  StepSeconds(1.2f);
  ASSERT_EQ(revivedAt.size(), 200u);
  const auto [lo, hi] = std::minmax_element(revivedAt.begin(), revivedAt.end());
  EXPECT_GE(*lo - start, 0.0f);
  EXPECT_LT(*lo - start, 0.05f) << "pauses near 0 occur";
  EXPECT_GT(*hi - start, 0.95f) << "pauses near 1 occur";
  EXPECT_LE(*hi - start, 1.0f + 1.0f / 60 + 1e-4f) << "none longer than the range (to the frame)";

  // An object destroyed during its pause is not revived.
  revives = 0;
  spot->DelayedRevive(marker);
  Destroy(&go);
  StepSeconds(1.2f);
  EXPECT_EQ(revives, 0);
}

}  // namespace
}  // namespace cantoss::can_tests
