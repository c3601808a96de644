// GetComponent and system look-ups are remembered per object and per engine; what they
// remember must never outlive a component or system coming, going or being destroyed.
#include <gtest/gtest.h>

#include "platform/engine/EngineSystem.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

class Marker : public Component {
 public:
  int id = 0;
};
class OtherMarker : public Component {};

class CountingSystem : public EngineSystem {};

using LookupTest = testing::EngineTest;

TEST_F(LookupTest, GetComponentSeesEveryAddAndDestroy) {
  GameObject& go = GameObject::Create("Holder");
  // Each type is asked for before it is added, so that a remembered "none" is there to go stale.
  EXPECT_EQ(go.GetComponent<Marker>(), nullptr);  // a miss, remembered
  auto& first = go.AddComponent<Marker>();
  first.id = 1;
  EXPECT_EQ(go.GetComponent<Marker>(), &first) << "the miss outlived an add";
  // A base type matches derived components too. The transform comes ahead of the added Marker, so
  // it is the answer.
  EXPECT_EQ(go.GetComponent<Component>(), &go.transform());
  auto& second = go.AddComponent<Marker>();
  second.id = 2;
  EXPECT_EQ(go.GetComponent<Marker>(), &first);

  // The component is passed over from this call on, before any frame has run. The same question is
  // asked again after Step, when a remembered pointer to it would dangle.
  Destroy(&first);
  EXPECT_EQ(go.GetComponent<Marker>(), &second) << "a component being destroyed is not found";
  engine().Step();
  EXPECT_EQ(go.GetComponent<Marker>(), &second);
  EXPECT_EQ(go.GetComponents<Marker>().size(), 1u);

  Destroy(&second);
  engine().Step();
  EXPECT_EQ(go.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(go.GetComponent<OtherMarker>(), nullptr);
  auto& other = go.AddComponent<OtherMarker>();
  EXPECT_EQ(go.GetComponent<OtherMarker>(), &other);

  Destroy(&go);
  // No Step has run since Destroy, so the object itself can still be asked, but it already answers
  // with nothing.
  EXPECT_EQ(go.GetComponent<OtherMarker>(), nullptr) << "an object being destroyed has no components to find";
}

TEST_F(LookupTest, FindSystemSeesASystemMadeAfterAMiss) {
  EXPECT_EQ(engine().FindSystem<CountingSystem>(), nullptr);
  // FindSystem only looks, while GetSystem makes the system if there is none. Making it must undo
  // the miss remembered on the line before, and a second GetSystem must return the same instance.
  CountingSystem& made = engine().GetSystem<CountingSystem>();
  EXPECT_EQ(engine().FindSystem<CountingSystem>(), &made);
  EXPECT_EQ(&engine().GetSystem<CountingSystem>(), &made) << "a second one was made";
}

}  // namespace
}  // namespace cantoss
