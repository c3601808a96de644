// The haptics switch, the request ring and the backend hand-off.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/haptics/Haptics.h"
#include "support/EngineFixture.h"

namespace cantoss::haptics {
namespace {

// Writes what it is asked to play into a vector it does not own, which must outlive it.
class RecordingBackend final : public HapticsBackend {
 public:
  explicit RecordingBackend(std::vector<HapticTypes>& played) : _played(played) {}
  void Play(HapticTypes type) override { _played.push_back(type); }
  const char* name() const override { return "recording"; }

 private:
  std::vector<HapticTypes>& _played;
};

class HapticsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Ownership of the backend passes to Haptics, while the test goes on watching it through the
    // fixture's vector.
    Haptics::Current().SetBackend(std::make_unique<RecordingBackend>(played));
  }
  std::vector<HapticTypes> played;
};

TEST_F(HapticsTest, OnByDefaultAndEveryKindIsPlayedRecordedAndLogged) {
  Haptics& haptics = Haptics::Current();
  EXPECT_TRUE(haptics.enabled());
  std::vector<HapticTypes> all;
  // Relies on the kinds being numbered from 0 to kHapticTypeCount - 1 without gaps. A new kind is
  // covered once the count includes it.
  for (int i = 0; i < kHapticTypeCount; ++i) all.push_back(static_cast<HapticTypes>(i));
  for (HapticTypes type : all) haptics.Request(type);

  EXPECT_EQ(played, all);
  // Holds only while the default history capacity is at least the number of kinds; otherwise the
  // oldest would have been pushed out.
  ASSERT_EQ(haptics.history().size(), all.size());
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(haptics.history()[i].type, all[i]);
  EXPECT_EQ(haptics.playedCount(), all.size());
  EXPECT_TRUE(log().Contains("Haptic LightImpact"));
  EXPECT_TRUE(log().Contains("Haptic Selection"));
}

TEST_F(HapticsTest, RequestsWhileOffAreDroppedAndTheSwitchComesBack) {
  Haptics& haptics = Haptics::Current();
  haptics.SetEnabled(false);
  haptics.Request(HapticTypes::Vibrate);
  haptics.Request(HapticTypes::MediumImpact);
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(haptics.history().empty());
  // With nothing in the history there is no last request, so the result is null and callers must
  // check it.
  EXPECT_EQ(haptics.last(), nullptr);
  EXPECT_EQ(haptics.droppedCount(), 2u);

  haptics.SetEnabled(true);
  haptics.Request(HapticTypes::Success);
  // Only the new request arrives: those made while off are counted as dropped and not played
  // later.
  EXPECT_EQ(played, std::vector<HapticTypes>{HapticTypes::Success});
  ASSERT_NE(haptics.last(), nullptr);
  EXPECT_EQ(haptics.last()->type, HapticTypes::Success);
}

TEST_F(HapticsTest, TheRingKeepsTheNewestRequestsInOrder) {
  Haptics& haptics = Haptics::Current();
  haptics.SetHistoryCapacity(3);
  const HapticTypes sequence[] = {HapticTypes::Warning, HapticTypes::Failure, HapticTypes::Success,
                                  HapticTypes::LightImpact, HapticTypes::HeavyImpact};
  // Five requests into a ring of three push out the two oldest, Warning and Failure.
  for (HapticTypes type : sequence) haptics.Request(type);
  std::vector<HapticTypes> kept;
  for (const HapticRequest& r : haptics.history()) kept.push_back(r.type);
  EXPECT_EQ(kept, (std::vector<HapticTypes>{HapticTypes::Success, HapticTypes::LightImpact, HapticTypes::HeavyImpact}));

  // Shrinking keeps the newest; growing keeps what is there.
  haptics.SetHistoryCapacity(2);
  ASSERT_EQ(haptics.history().size(), 2u);
  EXPECT_EQ(haptics.history()[0].type, HapticTypes::LightImpact);
  // Growing does not bring back what shrinking threw away: the two kept entries plus the new one
  // make three.
  haptics.SetHistoryCapacity(10);
  haptics.Request(HapticTypes::Selection);
  ASSERT_EQ(haptics.history().size(), 3u);
  EXPECT_EQ(haptics.history()[2].type, HapticTypes::Selection);
  // Counts requests played, not entries kept: five from the sequence and one after it, whatever
  // the ring's size.
  EXPECT_EQ(haptics.playedCount(), 6u);

  haptics.ClearHistory();
  EXPECT_TRUE(haptics.history().empty());
}

TEST_F(HapticsTest, RequestsCarryTheFrameTheyWereMadeIn) {
  engine().StepFrames(3);
  Haptics::Current().Request(HapticTypes::Default);
  ASSERT_NE(Haptics::Current().last(), nullptr);
  // The frame is stamped when the request is made, here after three steps.
  EXPECT_EQ(Haptics::Current().last()->frame, 3);
}

TEST_F(HapticsTest, AnUnknownKindIsRefused) {
  // A cast can carry a number outside the known kinds, so Request has to check the range itself.
  // The number goes into the log, and the backend is not called.
  Haptics::Current().Request(static_cast<HapticTypes>(42));
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(log().Contains("unknown kind 42"));
}

TEST(HapticTypeNames, RoundTripEveryKind) {
  for (int i = 0; i < kHapticTypeCount; ++i) {
    const auto type = static_cast<HapticTypes>(i);
    // Both directions must agree, so a kind missing from either one fails here with its number.
    EXPECT_EQ(ParseHapticType(HapticTypeName(type)), type) << i;
  }
  // Only a full name is accepted; the beginning of "LightImpact" gives no value.
  EXPECT_EQ(ParseHapticType("Light"), std::nullopt);
}

}  // namespace
}  // namespace cantoss::haptics
