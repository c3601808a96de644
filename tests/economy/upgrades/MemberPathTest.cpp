// Driven members named by path: fields, properties, structs held by value, indexes, the two
// failures and the read-only struct warning, and how the controller walks its entries.
#include <array>

#include "UpgradesFixture.h"
#include "economy/upgrades/DriveableUpgradeProperty.h"
#include "economy/upgrades/UpgradesController.h"
#include "platform/engine/Registration.h"

namespace cantoss {
namespace {

struct Tuning {
  using CantossSerializable = void;
  float speed = 0;
  int32_t count = 0;
};

// Offers one member for each kind of step a path can take: plain fields, structs held by value, a
// reference to another object, and properties with a setter, without one, with an index and of
// struct type. The backing fields are public, so a test reads the result directly instead of
// through the path code.
class PathTarget : public DataAsset {
 public:
  float speed = 0;
  int32_t count = 0;
  Tuning tuning;
  Tuning frozen;
  Ref<PathTarget> child;

  float Power() const { return power; }
  void SetPower(float v) { power = v; }
  float Mass() const { return 7; }
  // There are three slots; at() throws for an index outside 0 to 2, including a negative one,
  // which turns into a huge size_t.
  float Weight(int32_t i) const { return weights.at(static_cast<size_t>(i)); }
  void SetWeight(int32_t i, float v) { weights.at(static_cast<size_t>(i)) = v; }
  // Hands out a copy, so a change to it reaches held only through SetHeld.
  Tuning Held() const { return held; }
  void SetHeld(Tuning t) { held = t; }

  float power = 0;
  std::array<float, 3> weights{};
  Tuning held;
};

CANTOSS_TYPE(Tuning) {
  t.Member("speed", &Tuning::speed);
  t.Member("count", &Tuning::count);
}

// What a path may write is decided by this registration, not by the C++ declaration: frozen is an
// ordinary member that is made read-only here, and Mass is read-only because it is given no
// setter.
CANTOSS_TYPE(PathTarget) {
  t.Member("speed", &PathTarget::speed);
  t.Member("count", &PathTarget::count);
  t.Member("tuning", &PathTarget::tuning);
  t.ReadOnlyField("frozen", &PathTarget::frozen);
  t.Member("child", &PathTarget::child);
  t.Property("Power", &PathTarget::Power, &PathTarget::SetPower);
  t.Property("Mass", &PathTarget::Mass);
  t.IndexedProperty("Weight", &PathTarget::Weight, &PathTarget::SetWeight);
  t.Property("Held", &PathTarget::Held, &PathTarget::SetHeld);
}

using Entry = DriveableUpgradeProperty::FieldWithUpgradeSettingsKey;

class MemberPathTest : public testing::EngineTest {
 protected:
  // Runs a single entry against target without a controller and returns its error text, which is
  // empty on success.
  std::string Drive(const std::string& path, float value) {
    Entry entry;
    entry.target = Ref<Object>(&target);
    entry.fieldPath = path;
    MemberValue v;
    v.value = value;
    std::string error;
    EXPECT_FALSE(entry.SetValue(v, error).has_value()) << "an object target is never handed back";
    return error;
  }

  PathTarget target;
  PathTarget other;
};

TEST_F(MemberPathTest, EachKindOfMemberOnThePathIsWritten) {
  target.SetName("Tuning");
  other.SetName("Other");
  target.child = Ref<PathTarget>(&other);
  const struct {
    const char* path;
    float (*read)(const PathTarget&, const PathTarget&);
  } cases[] = {
      {"speed", [](const PathTarget& t, const PathTarget&) { return t.speed; }},
      {"Power", [](const PathTarget& t, const PathTarget&) { return t.power; }},
      // The changed copy of the struct goes back into its owner.
      {"tuning.speed", [](const PathTarget& t, const PathTarget&) { return t.tuning.speed; }},
      {"Held.speed", [](const PathTarget& t, const PathTarget&) { return t.held.speed; }},
      {"Weight.2", [](const PathTarget& t, const PathTarget&) { return t.weights[2]; }},
      {"child.tuning.speed", [](const PathTarget&, const PathTarget& o) { return o.tuning.speed; }},
  };
  float value = 1.5f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Grows before each case, from 2.5 to 7.5, so a value left by an earlier case cannot pass for
    // a fresh write. Halves are exact in a float, so EXPECT_EQ is enough.
    value += 1;
    EXPECT_EQ(Drive(c.path, value), "");
    EXPECT_EQ(c.read(target, other), value);
  }
  // Weight.2 must change its own slot and no other.
  EXPECT_EQ(target.weights[0], 0);
  EXPECT_FALSE(log().Contains("readonly struct"));
}

TEST_F(MemberPathTest, AnUnknownMemberOrAReadOnlyPropertyFailsWithItsMessage) {
  // The object gets the same name as the struct type, so the messages for "nothing" and
  // "tuning.nothing" both say "target Tuning"; the one for the object adds its class in
  // parentheses. The child is left unset for the last case.
  target.SetName("Tuning");
  const struct {
    const char* path;
    const char* error;
  } cases[] = {
      {"nothing", "Member 'nothing' on target Tuning (PathTarget) is neither a field nor property"},
      {"tuning.nothing", "Member 'nothing' on target Tuning is neither a field nor property"},
      {"Mass", "Property 'Mass' on target Tuning (PathTarget) is readonly"},
      {"Weight", "Property 'Weight' on target Tuning (PathTarget) takes an index"},
      {"Weight.x", "Property 'Weight' on target Tuning (PathTarget) takes an index"},
      // Through an empty reference there is no object to look the member up on.
      {"child.speed", "Member 'speed' on target null is neither a field nor property"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Drive(c.path, 3), c.error);
  }
}

TEST_F(MemberPathTest, AReadOnlyFieldIsStillWrittenWithAWarning) {
  // The write counts as a success: the error stays empty and the value is stored, so only the log
  // tells it apart from an ordinary field.
  EXPECT_EQ(Drive("frozen.speed", 4), "");
  EXPECT_EQ(target.frozen.speed, 4);
  EXPECT_TRUE(log().Contains("You probably shouldn't set a field on a readonly struct even though it works (sometimes)"));
}

TEST_F(MemberPathTest, AFloatIsNotNarrowedIntoAnIntegerMember) {
  // Only the failure matters here, not its wording. Truncation takes an entry with IsInteger, as
  // the count entry of the controller test shows.
  EXPECT_NE(Drive("count", 2.9f), "");
  EXPECT_EQ(target.count, 0);
}

TEST_F(MemberPathTest, AStructTargetIsHandedBackForItsOwnerToStore) {
  MemberValue node;
  node.value = Tuning{};
  // any_cast on a pointer gives an address inside the any it is handed, so a write through it
  // changes that any's own struct and not a temporary.
  node.structAt = [](std::any& a) -> void* { return std::any_cast<Tuning>(&a); };
  MemberValue v;
  v.value = 6.0f;
  std::string error;
  // The walk starts at a struct, and nothing on the path owns it, so the changed struct comes back
  // as the result. With an object as the target, Drive expects no result.
  std::optional<MemberValue> back = Entry::SetValueRecursive(v, node, "speed", error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(std::any_cast<Tuning>(back->value).speed, 6.0f);
}

class UpgradesControllerTest : public UpgradesTest {
 protected:
  void SetUp() override {
    UpgradesTest::SetUp();
    // The raw pointer is taken before the move gives the asset away. The asset is added before any
    // test loads its JSON, which names it by this path.
    auto t = std::make_unique<PathTarget>();
    target = t.get();
    Resources::AddAsset("test/target.json", std::move(t));
  }

  // The fields text is spliced into a JSON array as it is, so it must hold objects separated by
  // commas. UpgradeSpeed starts at 2.9 and reads 3.0 after one purchase.
  UpgradesController& LoadController(const std::string& fields) {
    Load({Linear("UpgradeSpeed", 10, 10, 2.9f, 3.9f), Linear("UpgradeCount", 10, 10, 2.9f, 2.9f)}, 1000,
         R"(, {"id": "driven", "components": [{"type": "UpgradesController", "driveableProperty": {"fields": [)" + fields + "]}}]}");
    return *FindObjectOfType<UpgradesController>();
  }

  PathTarget* target = nullptr;
};

TEST_F(UpgradesControllerTest, EveryEntryIsWrittenOnEnableAndAfterEveryUpgradeEvent) {
  LoadController(R"({"target": "test/target.json", "fieldPath": "speed", "upgradeKeyName": "UpgradeSpeed"},
                    {"target": "test/target.json", "fieldPath": "count", "upgradeKeyName": "UpgradeCount", "IsInteger": true},
                    {"target": "test/target.json", "fieldPath": "Power", "upgradeKeyName": "UpgradeNone"},
                    {"target": "test/target.json", "fieldPath": "", "upgradeKeyName": "UpgradeSpeed"},
                    {"fieldPath": "speed", "upgradeKeyName": "UpgradeSpeed"})");
  // Nothing has been bought yet, so this value comes from enabling alone.
  EXPECT_FLOAT_EQ(target->speed, 2.9f);
  EXPECT_EQ(target->count, 2);  // toward zero
  // Power would be 0 anyway, so it is set to 5 to make the written 0 visible.
  target->power = 5;
  // Any upgrade's event rewrites them all, whether it was bought or not; a key not in the
  // asset writes 0.
  UpgradesManager::Instance()->TryPurchaseUpgrade("UpgradeSpeed");
  EXPECT_FLOAT_EQ(target->speed, 3.0f);
  EXPECT_EQ(target->power, 0);
}

TEST_F(UpgradesControllerTest, AFailingEntryStopsTheWalk) {
  // The order of the entries is the point: the speed entry alone would write 2.9, but the failing
  // one stands before it, so speed stays 0.
  LoadController(R"({"target": "test/target.json", "fieldPath": "Mass", "upgradeKeyName": "UpgradeSpeed"},
                    {"target": "test/target.json", "fieldPath": "speed", "upgradeKeyName": "UpgradeSpeed"})");
  EXPECT_TRUE(log().Contains("Property 'Mass' on target"));
  EXPECT_EQ(target->speed, 0);
}

TEST_F(UpgradesControllerTest, EnabledAgainItListensOnceAndADisabledOneKeepsListening) {
  UpgradesController& controller =
      LoadController(R"({"target": "test/target.json", "fieldPath": "speed", "upgradeKeyName": "UpgradeSpeed"})");
  UpgradesManager& manager = *UpgradesManager::Instance();
  // Counted while the controller already listens, so switching it off and on must leave the number
  // as it is.
  const size_t listeners = manager.OnUpgraded.GetRunTimeListenerCount();
  for (int i = 0; i < 3; ++i) {
    controller.gameObject().SetActive(false);
    controller.gameObject().SetActive(true);
  }
  EXPECT_EQ(manager.OnUpgraded.GetRunTimeListenerCount(), listeners);
  // The listener outlives the disabling, so the purchase below still moves speed from 2.9 to 3.0.
  controller.gameObject().SetActive(false);
  manager.TryPurchaseUpgrade("UpgradeSpeed");
  EXPECT_FLOAT_EQ(target->speed, 3.0f);
  engine().Destroy(&controller);
  engine().StepFrames(1);
  // Destroying the controller, unlike disabling it, takes its listener away; the count is read one
  // frame later.
  EXPECT_EQ(manager.OnUpgraded.GetRunTimeListenerCount(), listeners - 1);
}

}  // namespace
}  // namespace cantoss
