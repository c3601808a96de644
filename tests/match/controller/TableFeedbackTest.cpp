// The signs over the table in a small match: rings over the empty slots during setup, a
// bar over the resting can during the revive wait, a bubble over a slot whose prize is won.
#include <gtest/gtest.h>

#include <string>

#include "MatchScene.h"
#include "match/controller/TableFeedback.h"
#include "platform/ui/Image.h"
#include "ui/widgets/UI_BubleImageController.h"
#include "ui/widgets/UI_CircleController.h"
#include "ui/windows/WindowBubbleImages.h"
#include "ui/windows/WindowCircularBars.h"
#include "ui/windows/WindowUISprites.h"

namespace cantoss::match_tests {
namespace {

// Loads a match with the table widgets added and hands the tests its three widget windows. The
// tests act through the match helpers and then read the pooled widgets, so they check what a
// window shows and what each widget follows.
class TableFeedbackTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    MatchOptions options;
    options.extraObjects = {R"({"name": "TableWidgets", "template": "templates/ui/table_widgets.json"})"};
    LoadMatch(options);
    bars = engine().FindObjectOfType<WindowCircularBars>();
    bubbles = engine().FindObjectOfType<WindowBubbleImages>();
    sprites = engine().FindObjectOfType<WindowUISprites>();
    ASSERT_TRUE(bars && bubbles && sprites);
    // One step lets the signs come up before a test begins; the first test looks for its rings at
    // once, without stepping.
    engine().Step();
  }

  // The pooled widgets of a window now in use, by what they follow.
  template <class W>
  static std::vector<const W*> InUse(const WindowBase& window) {
    std::vector<const W*> out;
    for (const W* w : FindObjectsOfType<W>(true)) {
      // The active check leaves out widgets waiting in the pool, and the parent check leaves out
      // widgets of the same type that sit under something else.
      if (w->gameObject().activeSelf() && w->transform().parent() == &window.transform()) out.push_back(w);
    }
    return out;
  }

  void ConcludeSetup() {
    Place(0, "duck");
    Place(1, "ball");
    // Two filled slots do not end setup by themselves, so it is concluded by hand and slot 2 stays
    // empty.
    game->ConcludeRewardsSetup();
  }

  WindowCircularBars* bars = nullptr;
  WindowBubbleImages* bubbles = nullptr;
  WindowUISprites* sprites = nullptr;
};

TEST_F(TableFeedbackTest, EmptySlotsPulseDuringSetupUntilFilled) {
  EXPECT_TRUE(sprites->IsOpen());
  auto hints = InUse<ImageAtWorldPosition>(*sprites);
  // The count of three, together with a ring found for each tape below, rules out two rings over
  // one slot.
  ASSERT_EQ(hints.size(), 3u);
  for (int i = 0; i < kTapeCount; ++i) {
    bool marked = false;
    for (const ImageAtWorldPosition* h : hints) marked = marked || h->target() == &tapes[i]->PrizeSlot->transform();
    EXPECT_TRUE(marked) << "tape " << i;
  }
  Place(1, "duck");
  engine().Step();
  EXPECT_EQ(InUse<ImageAtWorldPosition>(*sprites).size(), 2u);
  game->ConcludeRewardsSetup();
  engine().Step();
  EXPECT_TRUE(InUse<ImageAtWorldPosition>(*sprites).empty());
  // The queue holds as many widgets as the pool has created, so the rings were handed back and not
  // just hidden.
  EXPECT_EQ(sprites->pool().queue().size(), static_cast<size_t>(sprites->pool().created()));
}

TEST_F(TableFeedbackTest, ABarFillsOverTheRestingCanUntilItIsPutBack) {
  ConcludeSetup();
  engine().Step();
  ThrowTo(kOnPlainTable);
  ASSERT_TRUE(engine().StepUntil([this] { return !InUse<UI_BarController>(*bars).empty(); }, 600)) << "no bar";
  const UI_BarController* bar = InUse<UI_BarController>(*bars).front();
  EXPECT_EQ(bar->data().TargetPosition.get(), &can->transform());
  StepSeconds(game->reviveWaitTime / 2);
  // Half of reviveWaitTime should fill half the circle; the tolerance of 0.05 allows for the
  // frames by which the bar's start and this reading differ.
  EXPECT_NEAR(bar->circleController->uiCircle->fillAmount, 0.5f, 0.05f);
  ASSERT_TRUE(WaitForReset());
  engine().Step();
  EXPECT_TRUE(InUse<UI_BarController>(*bars).empty());
  // As with the rings, a full queue shows that the bar went back to its pool.
  EXPECT_EQ(bars->pool().queue().size(), static_cast<size_t>(bars->pool().created()));
}

TEST_F(TableFeedbackTest, AWonPrizePopsABubbleOverItsSlotInTheWinnersColour) {
  ConcludeSetup();
  engine().Step();
  ThrowTo(InTape(1));
  ASSERT_TRUE(engine().StepUntil([this] { return !InUse<UI_BubbleElementController>(*bubbles).empty(); }, 600));
  const UI_BubbleElementController* bubble = InUse<UI_BubbleElementController>(*bubbles).front();
  EXPECT_EQ(bubble->data().TargetPosition.get(), &tapes[1]->PrizeSlot->transform());
  const TableFeedback* feedback = engine().FindObjectOfType<TableFeedback>();
  // The player made this throw, so the bubble must carry the player's colour and not the other
  // side's.
  EXPECT_EQ(bubble->data().bubbleImageColor, feedback->playerBubbleColor);
  EXPECT_EQ(bubble->imageController->targetImage->sprite.value().get(), feedback->prizeIcon.get());
}

}  // namespace
}  // namespace cantoss::match_tests
