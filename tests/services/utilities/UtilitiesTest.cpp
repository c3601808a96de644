// The shared helpers: rounding, numeric operations, random selection, enum aliases,
// composite log formatting, the vector parser, singletons and scene-lifetime components.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "platform/engine/Registration.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "services/ArrayExtensions.h"
#include "services/DebugLog.h"
#include "services/EnumUtils.h"
#include "services/Extensions.h"
#include "services/LazySingleton.h"
#include "services/PersistAcrossScenes.h"
#include "services/SingletonDataAsset.h"
#include "services/Utility.h"
#include "support/EngineFixture.h"

namespace cantoss {

// The members are chosen for the alias tests: Apple is the zero value, and PLUM alone is spelled
// in upper case, which decides whether ToAlias finds it.
enum class Fruit { Apple, Pear, PLUM };
// The specialisation has to come before the first use of the enum with EnumUtils, because C++ does
// not allow one after the template has been instantiated for that type.
template <>
struct EnumInfo<Fruit> {
  static std::span<const EnumMember<Fruit>> Members() {
    // Static because the returned span only points at the table; a local array would be gone when
    // the function returns.
    static const EnumMember<Fruit> m[] = {{Fruit::Apple, "Apple", {{{"GreenOne"}, {"red"}}}},
                                          {Fruit::Pear, "Pear", {}},
                                          {Fruit::PLUM, "PLUM", {{{"prune"}}}}};
    return m;
  }
};

// Has no behaviour of its own. It stands for any component singleton and is registered so that
// scene data and the lookups by name can find it.
class Manager : public LazySingleton<Manager> {};
CANTOSS_TYPE(Manager) { t.Base<Component>(); }

// The data asset counterpart of Manager: found among the loaded assets, not on a scene object. Its
// one field lets a test tell that it got the right instance.
class Catalogue : public SingletonDataAsset<Catalogue> {
 public:
  int size = 0;
};
CANTOSS_TYPE(Catalogue) { t.Field("size", &Catalogue::size); }

namespace {

TEST(RoundingTest, RoundToMultipleNeverGoesBelowTheStepAndHalvesGoEven) {
  struct Case {
    float value, step;
    int32_t expected;
  };
  // 125 / 50 is 2.5 and goes to the even 2, giving 100, while 175 / 50 is 3.5 and goes to 4,
  // giving 200. -30 would round to -50 but is raised to the step, 50. 1e12 does not fit an int32_t
  // and stops at the largest one.
  const Case cases[] = {{0, 50, 50},   {125, 50, 100}, {175, 50, 200}, {-30, 50, 50}, {14, 10, 10},
                        {15, 10, 20},  {25, 10, 20},   {26, 10, 30},   {1e12f, 1, INT32_MAX}, {5, 0, 0}};  // a step of 0 has no multiple: 0
  for (const auto& c : cases) {
    EXPECT_EQ(Extensions::RoundUp(c.value, c.step), c.expected) << c.value << " step " << c.step;
    // The integer version must agree with the float one. The value is capped at 2e9 first because
    // converting a float beyond the int32_t range is undefined, and 2e9 still fits.
    EXPECT_EQ(MathUtils::RoundToValue(static_cast<int32_t>(std::min(c.value, 2e9f)), c.step),
              Extensions::RoundUp(std::min(c.value, 2e9f), c.step));
  }
}

TEST(RoundingTest, NumericHelpers) {
  // Goes up to the next half: 2.2 gives 2.5. An exact half moves on to the next whole number, so
  // 2.5 gives 3, but a whole number such as 4 stays as it is.
  EXPECT_FLOAT_EQ(MathUtils::RoundUpHalfDecimal(2.2f), 2.5f);
  EXPECT_FLOAT_EQ(MathUtils::RoundUpHalfDecimal(2.5f), 3.0f);
  EXPECT_FLOAT_EQ(MathUtils::RoundUpHalfDecimal(2.7f), 3.0f);
  EXPECT_FLOAT_EQ(MathUtils::RoundUpHalfDecimal(4.0f), 4.0f);
  EXPECT_EQ(MathUtils::GetRemainder(7, 3), 1);
  // The remainder takes the sign of the first operand, as the C++ operator does, so it can be
  // negative.
  EXPECT_EQ(MathUtils::GetRemainder(-7, 3), -1);
  // The built-in operator is undefined for this pair because the quotient does not fit an int32_t,
  // so the helper has to answer 0 without using it.
  EXPECT_EQ(MathUtils::GetRemainder(INT32_MIN, -1), 0);
  EXPECT_EQ(MathUtils::Clamp(5, 0, 3), 3);
  EXPECT_EQ(MathUtils::Clamp(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(MathUtils::Map(5, 0, 10, 100, 200), 150);
  // A value past one bound jumps to the other bound; the excess is not carried over. 11 in the
  // range 0 to 10 gives 0, where a modulo would give 1.
  EXPECT_FLOAT_EQ(MathUtils::Wrap(11, 0, 10), 0);
  EXPECT_FLOAT_EQ(MathUtils::Wrap(-1, 0, 10), 10);
  EXPECT_FLOAT_EQ(MathUtils::Wrap(5, 0, 10), 5);
  // The short way round through 0 is measured, without a sign, so the order of the two angles
  // makes no difference.
  EXPECT_FLOAT_EQ(MathUtils::AngleDifference(350, 10), 20);
  EXPECT_FLOAT_EQ(MathUtils::AngleDifference(10, 350), 20);
  // The tolerance is relative to the size of the numbers. A difference of 1 near 1000 passes at
  // 0.001, while 1e-30 against 0 fails even at 0.5. Two equal values pass with no tolerance at
  // all.
  EXPECT_FALSE(MathUtils::NearlyEqual(0, 1e-30f, 0.5f));
  EXPECT_TRUE(MathUtils::NearlyEqual(1000, 1001, 0.001f));
  EXPECT_TRUE(MathUtils::NearlyEqual(0, 0, 0));
  // Here the direction counts: from 350 to 10 degrees is a turn of +20, and the way back is -20.
  EXPECT_NEAR(MathUtils::SignedAngleXZ(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0)), 20, 1e-3);
  EXPECT_NEAR(MathUtils::SignedAngleXZ(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), -20, 1e-3);
}

TEST(RoundingTest, ParseTakesExactlyThreeNumbers) {
  LogCapture log;
  EXPECT_EQ(MathUtils::Parse("(1.5, -2.25, 3.0)"), (Vector3{1.5f, -2.25f, 3.0f}));
  EXPECT_FALSE(log.Contains("Error parsing"));
  // Whole numbers without a decimal part are refused, as are two or four numbers, a stray letter,
  // a doubled minus and an empty string. Each gives the zero vector and a log line that quotes the
  // input.
  for (const char* bad : {"(1, 2, 3)", "(1.5, 2.5)", "(1.5, 2.5, 3.5, 4.5)", "(1x5, 2.5, 3.5)", "(--1.5, 2.5, 3.5)", ""}) {
    // Cleared for each input, so that an earlier message cannot satisfy the check.
    log.Clear();
    EXPECT_EQ(MathUtils::Parse(bad), Vector3::zero()) << bad;
    EXPECT_TRUE(log.Contains(std::string("Error parsing string ") + bad + " into a Vector3")) << bad;
  }
}

// Fixes how many random numbers a shuffle uses, one fewer than the list has elements. Code that
// relies on a seed gets other results for everything drawn afterwards if this number changes.
TEST(RandomTest, ShuffleDrawsOncePerStepFromTheEnd) {
  struct Case {
    std::vector<int> list;
    int draws;
  };
  for (const Case& c : {Case{{1}, 0}, Case{{1, 2}, 1}, Case{{1, 2, 3, 4, 5}, 4}}) {
    Random::InitState(7);
    auto list = c.list;
    Extensions::Shuffle(list);
    const auto after = Random::GetState();
    Random::InitState(7);
    // Starts from the same seed and makes the expected number of draws; equal generator states
    // then show that the shuffle made just as many. For 5 elements that is 4.
    for (int i = 0; i < c.draws; ++i) (void)Random::Range(0, 10);
    const auto expected = Random::GetState();
    EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0) << c.list.size();
    std::multiset<int> a(list.begin(), list.end()), b(c.list.begin(), c.list.end());
    // Multisets ignore order but count duplicates, so this holds exactly when the shuffle neither
    // lost nor repeated an element.
    EXPECT_EQ(a, b);
  }
}

TEST(RandomTest, PickRandomDistinctAndWithDuplicates) {
  const std::vector<int> three{1, 2, 3};
  // Asks for 5 out of 3, which is not an error: each of the three elements is picked.
  auto picked = Extensions::PickRandom(three, 5);
  EXPECT_EQ(std::set<int>(picked.begin(), picked.end()), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(Extensions::PickRandom(three, 2).size(), 2u);
  // An empty list gives an empty result, whatever number is asked for, since there is nothing to
  // repeat.
  EXPECT_TRUE(Extensions::PickRandomWithDuplicates(std::vector<int>{}, 4).empty());
  EXPECT_EQ(Extensions::PickRandomWithDuplicates(three, 7).size(), 7u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(std::set<int>({1, 2, 3}).count(Extensions::PickRandom(three)), 1u);
}

TEST(RandomTest, WeightedIndexFollowsTheUnitDraw) {
  // -1 means that no choice is possible, either because the list is empty or because the weights
  // add up to 0.
  EXPECT_EQ(Extensions::GetRandomWeightedIndex(std::vector<float>{}), -1);
  EXPECT_EQ(Extensions::GetRandomWeightedIndex(std::vector<float>{0, 0}), -1);
  // Find seeds whose unit draw falls on each side of 0.5 and check the choice.
  int low = 0, high = 0;
  for (uint32_t seed = 1; seed < 200; ++seed) {
    Random::InitState(seed);
    const float r = Random::value();
    // Reseeding makes the function draw the same number that was just read into r, so the expected
    // index can be worked out beforehand.
    Random::InitState(seed);
    const int i = Extensions::GetRandomWeightedIndex(std::vector<float>{0, 2, 2});
    // The weights add up to 4, so the draw is a point r * 4 along them. Index 1 covers it up to 2,
    // which is r = 0.5 inclusive, and index 2 takes the rest. The weight of 0 at index 0 is passed
    // over.
    EXPECT_EQ(i, r <= 0.5f ? 1 : 2) << r;
    (r <= 0.5f ? low : high)++;
    Random::InitState(seed);
    // A negative weight must not be chosen either.
    EXPECT_NE(Extensions::GetRandomWeightedIndex(std::vector<float>{-5, 1, 1}), 0);
  }
  // Makes sure that the seeds produced draws on both sides of the middle, so that both branches
  // above were really tested.
  EXPECT_GT(low, 0);
  EXPECT_GT(high, 0);
  Random::InitState(3);
  EXPECT_EQ(Extensions::GetRandomWeightedIndex(std::vector<int32_t>{0, 0, 9}), 2);
}

TEST(EnumUtilsTest, NamesAndAliases) {
  // Names and aliases are both matched without regard to case, and every alias of a member leads
  // to it.
  EXPECT_EQ(EnumUtils::ToEnum<Fruit>("pear"), Fruit::Pear);
  EXPECT_EQ(EnumUtils::ToEnum<Fruit>("GREENONE"), Fruit::Apple);
  EXPECT_EQ(EnumUtils::ToEnum<Fruit>("Prune"), Fruit::PLUM);
  EXPECT_EQ(EnumUtils::ToEnum<Fruit>("banana"), Fruit::Apple);  // the zero value
  EXPECT_EQ(EnumUtils::ToAlias<Fruit>("plum"), "prune");       // PLUM is its name in upper case
  EXPECT_EQ(EnumUtils::ToAlias<Fruit>("apple"), "");           // "APPLE" is no member's name
  EXPECT_EQ(EnumUtils::ToAlias<Fruit>("pear"), "");
  Random::InitState(1);
  const Fruit f = EnumUtils::PickRandomEnum<Fruit>();
  EXPECT_TRUE(f == Fruit::Apple || f == Fruit::Pear || f == Fruit::PLUM);
}

TEST(DebugLogTest, OnlyImportantInfoReachesTheLog) {
  LogCapture log;
  DebugLog::Info("quiet {0}", 1);
  DebugLog::Warning("quiet");
  DebugLog::Error("quiet {0}", "x");
  EXPECT_TRUE(log.Lines().empty());
  // Doubled braces become single ones, a placeholder with no matching argument is left as written,
  // and a bool prints with a capital letter.
  DebugLog::ImportantInfo("Level {0} of {1}: {2} {{ok}} {5}", 3, 8, true);
  // With no arguments the text is not treated as a format at all, so a placeholder passes through
  // unchanged.
  DebugLog::ImportantInfo("as it is {0}");
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "Level 3 of 8: True {ok} {5}");
  EXPECT_EQ(log.Lines()[1].text, "as it is {0}");
  // A number format applied to a string argument is ignored and the string is used as it is.
  EXPECT_EQ(FormatComposite("{0:N2} and {1}", {"a", "b"}), "a and b");
  // Stays empty even though Error was called above, since that call is as quiet as the others.
  EXPECT_TRUE(DebugLog::seenError().empty());
}

TEST(ArrayExtensionsTest, ForEachWalksLikeAnOdometer) {
  ArrayExtensions::ArrayND<int> a{{2, 3}, std::vector<int>(6)};
  std::vector<std::vector<size_t>> seen;
  ArrayExtensions::ForEach<int>(a, [&](auto&, const std::vector<size_t>& i) { seen.push_back(i); });
  // The first index runs fastest: in a 2 by 3 array, (1, 0) comes straight after (0, 0), and the
  // second index moves on only when the first has wrapped.
  EXPECT_EQ(seen, (std::vector<std::vector<size_t>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));
  // A dimension of 0 leaves no elements, so the callback must not be called even once, although
  // the other dimension is 2.
  ArrayExtensions::ArrayND<int> empty{{2, 0}, {}};
  ArrayExtensions::ForEach<int>(empty, [&](auto&, const auto&) { FAIL(); });
  // A null list counts as empty, so adding to it makes a new list with the one item.
  EXPECT_EQ(ArrayExtensions::AddItem<int>(nullptr, 4), std::vector<int>{4});
  EXPECT_EQ(ArrayExtensions::AddToArray(std::vector<int>{1}, 2), (std::vector<int>{1, 2}));
}

class SingletonTest : public testing::EngineTest {};

TEST_F(SingletonTest, LazySingletonFindsCachesAndForgetsTheDestroyed) {
  // Finding nothing must not be remembered, because the lookup just below has to find the
  // component added in between.
  EXPECT_EQ(Manager::Instance(), nullptr);
  auto& first = GameObject::Create("M1").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &first);
  auto& second = GameObject::Create("M2").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &first);  // cached
  Destroy(&first.gameObject());
  // The step carries out the destruction. The cached pointer then counts as gone, and a new search
  // finds the second component.
  engine().Step();
  EXPECT_EQ(Manager::Instance(), &second);
}

TEST_F(SingletonTest, SingletonDataAssetTakesTheFirstAssetOfItsType) {
  auto a = std::make_unique<Catalogue>();
  a->size = 4;
  // Taken before the move, because the unique pointer is empty once the asset has been handed
  // over.
  Catalogue* raw = a.get();
  Resources::AddAsset("code/catalogue", std::move(a));
  EXPECT_EQ(Catalogue::Instance(), raw);
  EXPECT_EQ(Catalogue::Instance()->size, 4);
}

// The same two objects arrive again with a second scene. Audio asks for duplicates to be
// destroyed, so one remains; Loose does not, so the kept object and the new one exist side by
// side.
TEST_F(SingletonTest, PersistAcrossScenesKeepsAndDestroysDuplicatesByName) {
  LoadScene(R"({"objects": [
    {"name": "Audio", "components": [{"type": "PersistAcrossScenes", "destroyIfPresent": true}]},
    {"name": "Loose", "components": [{"type": "PersistAcrossScenes"}]}]})");
  ASSERT_EQ(engine().LoadSceneFromJson(R"({"objects": [
    {"name": "Audio", "components": [{"type": "PersistAcrossScenes", "destroyIfPresent": true}]},
    {"name": "Loose", "components": [{"type": "PersistAcrossScenes"}]}]})", "second"), "");
  engine().Step();
  int audio = 0, loose = 0;
  // Each comparison adds 1 or 0 to its counter, so one pass counts both names.
  for (const auto& go : engine().objects()) {
    audio += go->name() == "Audio";
    loose += go->name() == "Loose";
  }
  EXPECT_EQ(audio, 1);
  EXPECT_EQ(loose, 2);
}

TEST_F(SingletonTest, DestroyComponentsEmptiesItsList) {
  LoadScene(R"({"objects": [{"id": "x", "name": "X", "components": [
    {"type": "Manager"}, {"type": "DestroyComponents", "behaviours": [{"ref": "x", "component": "Manager"}]}]}]})");
  auto* d = engine().Find("X")->GetComponent<DestroyComponents>();
  ASSERT_EQ(d->behaviours.size(), 1u);
  // The list is emptied inside the call, but the component itself is looked for only after a step,
  // when the destruction has been carried out.
  d->DestroyBehaviours();
  EXPECT_TRUE(d->behaviours.empty());
  engine().Step();
  EXPECT_EQ(engine().Find("X")->GetComponent<Manager>(), nullptr);
}

TEST_F(SingletonTest, UtilityFindsRegisteredTypesByName) {
  EXPECT_TRUE(Utility::TypeExists("Manager"));
  EXPECT_TRUE(Utility::TypeExists("cantoss.Manager"));
  EXPECT_FALSE(Utility::TypeExists("NoSuchClass"));
  // Methods are found by name only for types and methods that are registered, so an unknown method
  // gives false and raises no error.
  EXPECT_TRUE(Utility::MethodExists("DestroyComponents", "DestroyBehaviours"));
  EXPECT_FALSE(Utility::MethodExists("DestroyComponents", "Explode"));
  // The getter is stored under type, accessor and property, in that order, while the reads below
  // take the property before the accessor. All three are strings, so swapping two of them compiles
  // and simply finds nothing.
  Utility::RegisterSingletonProperty("cantoss.Manager", "Instance", "WeekSalary", [] { return std::any(int32_t{250}); });
  EXPECT_EQ(Utility::GetSingletonPropertyResult<int32_t>("cantoss.Manager", "WeekSalary", "Instance"), 250);
  // A wrong accessor, an unknown type or a result of another type than the stored int32_t each
  // give the default value, 0 or an empty string, and do not throw.
  EXPECT_EQ(Utility::GetSingletonPropertyResult<int32_t>("cantoss.Manager", "WeekSalary", "Other"), 0);
  EXPECT_EQ(Utility::GetSingletonPropertyResult<int32_t>("cantoss.Nobody", "WeekSalary", "Instance"), 0);
  EXPECT_EQ(Utility::GetSingletonPropertyResult<std::string>("cantoss.Manager", "WeekSalary", "Instance"), "");
  EXPECT_NE(Utility::GetInstance("cantoss.Catalogue"), nullptr);
  EXPECT_EQ(Utility::GetInstance("cantoss.Manager"), nullptr);
}

TEST_F(SingletonTest, PointsWithinBoundsLandOnTheGroundOrStayInTheBox) {
  LoadScene(R"({"objects": [{"name": "Ground", "position": [0, 0, 0], "scale": [10, 1, 10],
                             "components": [{"type": "BoxCollider"}]}]})");
  engine().Step();
  const Bounds box{Vector3{0, 2, 0}, Vector3{1, 2, 1}};  // from y 0 to y 4, above the ground
  for (int i = 0; i < 20; ++i) {
    const Vector3 p = Extensions::GetPointWithinBoundsXZ(box, 1.0f);
    // The ground is centred at y 0 with a height of 1, so its top is at 0.5. It is 10 wide, so it
    // lies under every point of the box, which reaches only 1 to each side.
    EXPECT_NEAR(p.y, 0.5f, 1e-3f);  // the ground's top
    EXPECT_LE(std::fabs(p.x), 1.0f);
    EXPECT_LE(std::fabs(p.z), 1.0f);
  }
  const Bounds air{Vector3{50, 50, 50}, Vector3{1, 1, 1}};  // nothing below: bounded retries
  // With no ground to land on, the search gives up and the point keeps the height of the box's
  // centre.
  EXPECT_NEAR(Extensions::GetPointWithinBoundsXZ(air, 1.0f).y, 50.0f, 1e-4f);
  const Vector3 q = Extensions::GetPointWithinBounds(air, 1.0f);  // no navigation mesh: as drawn
  EXPECT_TRUE(air.Contains(q));
}

}  // namespace
}  // namespace cantoss
