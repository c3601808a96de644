// The widgets over the table through their pooled windows, built from the game's own
// templates: a camera, a target that moves, and the three windows open. What is checked:
// the pools' order and growth, the bars' polling and ending, the bubbles' timings and their
// return only once switched off, the pulsing images, widgets whose target is destroyed, and
// the windows' load checks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"
#include "ui/widgets/UI_CircleController.h"
#include "ui/widgets/UI_RadialSprite.h"
#include "ui/windows/WindowBubbleImages.h"
#include "ui/windows/WindowCircularBars.h"
#include "ui/windows/WindowUISprites.h"

namespace cantoss::testing {
namespace {

// Loads a scene with one camera, a target and the table widgets, opens the three windows and steps
// frames by hand, so that pool contents, positions, fills and scales can be compared at known
// times. A request takes the widget at the front of its window's queue, or makes one when the
// queue is empty, and a finished widget goes to the back. Bars return through their completion
// callback, bubbles and images by being switched off, and several tests depend on that difference.
// Some tests build their own bars, circles or windows for cases the template does not offer.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"id": "target", "name": "Target", "position": [0, 0, 0]},
  {"name": "TableWidgets", "template": "templates/ui/table_widgets.json"}]})";

class WorldWidgetsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadScene(kScene);
    bars = FindObjectOfType<WindowCircularBars>();
    bubbles = FindObjectOfType<WindowBubbleImages>();
    sprites = FindObjectOfType<WindowUISprites>();
    // The windows' own default minimum counts; the match's template makes its widgets when
    // first needed.
    bars->minCircleBarQty = 2;
    bubbles->minBubbleImages = 1;
    sprites->minSprites = 2;
    for (WindowBase* w : std::vector<WindowBase*>{bars, bubbles, sprites}) {
      // The minimum counts have to be set before this call, which fills the pools: 2 bars, 1
      // bubble and 2 images wait in the queues afterwards.
      w->Initialize();  // as the window manager does at registration
      w->Open();
    }
    target = &engine().Find("Target")->transform();
  }

  // The anchored position the widget over world point p should have.
  Vector2 Expected(Vector3 p, const WindowBase& window) {
    // Viewport coordinates run from 0 to 1 across the screen, while the anchored position is
    // measured from the canvas centre. On a canvas 1000 wide, v.x = 0.75 gives 750 - 500 = 250,
    // and 0.5 gives 0.
    const Vector3 v = render::Camera::main()->WorldToViewportPoint(p);
    const Vector2 size = window.transform().root()->gameObject().GetComponent<ui::RectTransform>()->rect().size();
    // On a canvas of size zero the formula gives 0 for any point, and a widget that never moved
    // would match it.
    EXPECT_GT(size.x, 100.0f) << "the widgets' canvas has no size";
    return Vector2(v.x * size.x - size.x / 2, v.y * size.y - size.y / 2);
  }
  static Vector2 At(const Component& widget) { return widget.gameObject().GetComponent<ui::RectTransform>()->anchoredPosition(); }

  // The callback holds pointers and not values, so a test changes the progress by writing to its
  // own variable. That variable, and the counter if one is given, must outlive the bar's polling.
  CircularBarData FillingBar(float* progress, int* polls = nullptr) {
    CircularBarData data;
    data.TargetPosition = target;
    data.Progress = [progress, polls] {
      if (polls != nullptr) ++*polls;
      return *progress;
    };
    return data;
  }

  WindowCircularBars* bars = nullptr;
  WindowBubbleImages* bubbles = nullptr;
  WindowUISprites* sprites = nullptr;
  Transform* target = nullptr;
};

TEST_F(WorldWidgetsTest, BarsComeFromTheQueueInOrderAndThePoolGrowsWhenItIsEmpty) {
  ASSERT_EQ(bars->pool().queue().size(), 2u);
  for (const auto& bar : bars->pool().queue()) EXPECT_FALSE(bar->gameObject().activeSelf());
  // The addresses are noted while both bars still wait, so that the order in which they are handed
  // out can be checked afterwards.
  const UI_BarController* first = bars->pool().queue()[0].get();
  const UI_BarController* second = bars->pool().queue()[1].get();

  // A bar whose progress is already 1 is still shown first; it ends at its first poll, when a
  // frame is stepped.
  float done = 1, running = 0.3f;
  UI_BarController* a = bars->AddAndGetCircularBar(FillingBar(&done));
  UI_BarController* b = bars->AddAndGetCircularBar(FillingBar(&running));
  UI_BarController* c = bars->AddAndGetCircularBar(FillingBar(&running));
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
  // Two bars came from the queue and the third was made on demand.
  EXPECT_EQ(bars->pool().created(), 3);
  EXPECT_TRUE(c->gameObject().activeSelf());

  engine().StepFrames(1);  // a's progress is 1: it ends and goes to the back of the queue
  EXPECT_FALSE(a->gameObject().activeSelf());
  ASSERT_EQ(bars->pool().queue().size(), 1u);
  // The returned bar is the sole one waiting, so it is handed out again and no fourth is made.
  EXPECT_EQ(bars->AddAndGetCircularBar(FillingBar(&running)), a);
}

TEST_F(WorldWidgetsTest, ABarPollsAtItsRateButFollowsItsTargetEveryFrame) {
  float progress = 0.25f;
  int polls = 0;
  CircularBarData data = FillingBar(&progress, &polls);
  // At 60 frames a second a poll is due every 30 frames, which gives two polls in the 60 steps
  // below.
  data.UpdateRate = 0.5f;
  data.showTextBubble = true;
  data.UpdateText = [&progress] { return std::to_string(static_cast<int>(progress * 100)) + "%"; };
  // The match's bar has no caption: this one gets a caption bubble of its own.
  UI_BarController* bar = bars->pool().queue().front().get();
  GameObject& captionBubble = GameObject::Create("CaptionBubble");
  captionBubble.transform().SetParent(&bar->transform(), false);
  // The bubble starts switched off, so finding it active later proves that showTextBubble switched
  // it on through the label's parent.
  captionBubble.SetActive(false);
  GameObject& caption = GameObject::Create("Caption");
  caption.transform().SetParent(&captionBubble.transform(), false);
  bar->showText = &caption.AddComponent<ui::TextLabel>();
  ASSERT_EQ(bars->AddAndGetCircularBar(data), bar);
  EXPECT_TRUE(captionBubble.activeSelf());
  const ui::Image* circle = bar->circleController->uiCircle.get();
  EXPECT_EQ(circle->fillAmount, 0.0f);  // a filling bar starts empty
  // The caption is filled in at once, while the circle waits for the first poll.
  EXPECT_EQ(bar->showText->text, "25%");

  progress = 0.5f;
  for (int frame = 0; frame < 60; ++frame) {
    target->SetPosition(Vector3(frame * 0.02f, 0, 0));
    engine().StepFrames(1);
    // The position is compared on each frame with the target moved just before, so following must
    // not wait for the poll rate. The bar's own offset is added in world units, before the
    // projection.
    EXPECT_NEAR(At(*bar).x, Expected(target->position() + Vector3(bar->offset.x, bar->offset.y, 0), *bars).x, 0.01f)
        << "frame " << frame;
    // Frames 0 to 28 are 29 steps, about 0.483 s, which is short of the first poll at 0.5 s. The
    // frame on the boundary itself is left out.
    if (frame < 29) {
      EXPECT_EQ(polls, 0) << "frame " << frame;
      EXPECT_EQ(circle->fillAmount, 0.0f);
      EXPECT_EQ(bar->showText->text, "25%");
    }
  }
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(circle->fillAmount, 0.5f);
  EXPECT_EQ(bar->showText->text, "50%");
}

TEST_F(WorldWidgetsTest, AFilledBarEndsAtThatPollAndRunsItsCompletionOnce) {
  float progress = 0.9f;
  UI_BarController* bar = bars->AddAndGetCircularBar(FillingBar(&progress));
  int completed = 0;
  // This replaces the callback the window had set, which is what puts a bar back into the queue.
  // The bar here ends without returning to the pool.
  bar->OnCompleted = [&completed] { ++completed; };
  engine().StepFrames(2);
  EXPECT_TRUE(bar->gameObject().activeSelf());
  progress = 1.0f;
  // Three frames are stepped although one is enough, to show that the completion does not repeat.
  engine().StepFrames(3);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(bar->gameObject().activeSelf());

  // Ended without callback: nothing runs and the bar stays out of the queue.
  UI_BarController* kept = bars->AddAndGetCircularBar(FillingBar(&progress));
  // Counted after the bar has left the queue, so an unchanged number means that it did not come
  // back.
  const size_t waiting = bars->pool().queue().size();
  kept->OnCompleted = [&completed] { ++completed; };
  // Progress is still 1, so the next poll would have completed this bar. The unchanged counter
  // shows that neither this call nor a later poll ran the callback.
  kept->TurnOffWithoutCallBack();
  engine().StepFrames(2);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(bars->pool().queue().size(), waiting);
}

TEST_F(WorldWidgetsTest, AnEmptyingBarStartsFullAndEndsAtZero) {
  float progress = 0.6f;
  CircularBarData data = FillingBar(&progress);
  data.EndsOnZero = true;
  UI_BarController* bar = bars->AddAndGetCircularBar(data);
  // The circle starts full whatever the progress is: 0.6 is not shown before the first poll.
  EXPECT_EQ(bar->circleController->uiCircle->fillAmount, 1.0f);
  engine().StepFrames(1);
  EXPECT_TRUE(bar->gameObject().activeSelf());
  progress = 0.0f;
  engine().StepFrames(1);
  EXPECT_FALSE(bar->gameObject().activeSelf());
}

TEST_F(WorldWidgetsTest, WidgetsWhoseTargetIsDestroyedEndThemselvesAndComeBack) {
  GameObject& doomed = GameObject::Create("Doomed");
  float progress = 0.2f;
  CircularBarData barData = FillingBar(&progress);
  barData.TargetPosition = &doomed.transform();
  UI_BarController* bar = bars->AddAndGetCircularBar(barData);
  int barDone = 0;
  // The window's callback is copied into the lambda before being replaced, and has to be called
  // from it: it returns the bar to the queue, and the count below depends on that.
  bar->OnCompleted = [&barDone, inner = bar->OnCompleted] {
    ++barDone;
    inner();
  };
  BubbleImageData bubbleData;
  bubbleData.TargetPosition = &doomed.transform();
  // Far longer than the test runs, so the bubble can only end because its target is gone.
  bubbleData.lifeTime = 30;
  bubbles->AddBubbleImageElement(bubbleData);
  GameObject* image = sprites->AddImageAtWorldPosition({}, Color::white(), &doomed.transform());
  // Both counts are taken with the widgets out, so each must rise by exactly one when its widget
  // returns.
  const size_t barsWaiting = bars->pool().queue().size();
  const size_t imagesWaiting = sprites->pool().queue().size();
  engine().StepFrames(2);

  Destroy(&doomed);
  engine().StepFrames(2);
  EXPECT_EQ(barDone, 1);
  EXPECT_FALSE(bar->gameObject().activeSelf());
  EXPECT_EQ(bars->pool().queue().size(), barsWaiting + 1);
  EXPECT_FALSE(image->activeSelf());
  EXPECT_EQ(sprites->pool().queue().size(), imagesWaiting + 1);
  // Unlike the bar and the image, the bubble needs time to shrink before it is switched off and
  // queued.
  StepSeconds(1.0f);  // the bubble pops out
  EXPECT_EQ(bubbles->pool().queue().size(), static_cast<size_t>(bubbles->pool().created()));
}

TEST_F(WorldWidgetsTest, ABubbleShrinksAfterItsLifeAndIsSwitchedOffATweenLater) {
  ASSERT_EQ(bubbles->pool().queue().size(), 1u);
  UI_BubbleElementController* bubble = bubbles->pool().queue().front().get();
  BubbleImageData data;
  data.TargetPosition = target;
  data.lifeTime = 2.0f;
  data.v2_offset = Vector2(0, 0.5f);
  bubbles->AddBubbleImageElement(data);
  float completedAt = -1;
  // Replacing this callback does not keep the bubble out of the queue, as it would a bar: the
  // return hangs on the object being switched off, as the end of the test shows.
  bubble->onCompleted = [&] { completedAt = Time::time(); };
  const float shownAt = Time::time();
  EXPECT_NEAR(At(*bubble).y, Expected(target->position() + Vector3(0, 0.5f, 0), *bubbles).y, 0.01f);

  StepSeconds(1.0f);
  EXPECT_NEAR(bubble->transform().localScale().x, 1.0f, 1e-3f);  // popped in
  while (completedAt < 0 && Time::time() - shownAt < 5) engine().StepFrames(1);
  // The expected 2.845 s is the life of 2.0 s plus 0.845 s, within one and a half frames (0.025
  // s). The loop above gives up after 5 s, so a callback that never comes leaves -1 and fails here
  // instead of hanging.
  EXPECT_NEAR(completedAt - shownAt, 2.845f, 1.5f / 60);
  EXPECT_TRUE(bubble->gameObject().activeSelf());
  // Completion comes while the bubble is still visible. Queued at this point, it could be handed
  // out again and then be switched off by its own earlier hiding.
  EXPECT_TRUE(bubbles->pool().queue().empty()) << "back in the queue before it was switched off";

  while (bubble->gameObject().activeSelf() && Time::time() - completedAt < 3) engine().StepFrames(1);
  // The shrinking takes a further 0.845 s, so this bubble is switched off about 3.69 s after it
  // was shown.
  EXPECT_NEAR(Time::time() - completedAt, 0.845f, 1.5f / 60);
  EXPECT_NEAR(bubble->transform().localScale().x, 0.0f, 1e-3f);
  EXPECT_EQ(bubbles->pool().queue().size(), 1u);
  EXPECT_EQ(bubbles->pool().queue().back().get(), bubble);
}

TEST_F(WorldWidgetsTest, ABubbleAskedForWhileAnotherShrinksIsNeverLost) {
  BubbleImageData data;
  data.TargetPosition = target;
  data.lifeTime = 0.2f;
  for (int i = 0; i < 2; ++i) bubbles->AddBubbleImageElement(data);
  // With a life of 0.2 s completion falls at about 1.045 s and the switch-off at about 1.89 s, so
  // 1.1 s lies between the two.
  StepSeconds(1.1f);  // both are shrinking now
  ASSERT_TRUE(bubbles->pool().queue().empty());
  data.lifeTime = 5;
  bubbles->AddBubbleImageElement(data);  // a third is made, none taken from under its hiding
  EXPECT_EQ(bubbles->pool().created(), 3);
  StepSeconds(1.0f);
  // By 2.1 s the first two are back, while the third, with its life of 5 s, is still out.
  EXPECT_EQ(bubbles->pool().queue().size(), 2u);
  int shown = 0;
  // Counts queued bubbles that are still active; one of those would be on screen and up for reuse
  // at the same time.
  for (const auto& b : bubbles->pool().queue()) shown += b->gameObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 0);
}

TEST_F(WorldWidgetsTest, ImagesPulseUnlessAskedNotToAndComeBackAtScaleOneWhenSwitchedOff) {
  ASSERT_EQ(sprites->pool().queue().size(), 2u);
  struct Case {
    bool canTween;
    float scaleAfterOneHalfPeriod;
  };
  for (const Case c : {Case{true, 1.5f}, Case{false, 1.0f}}) {
    // A point off the centre, so that a widget left at the canvas centre fails the position check.
    target->SetPosition(Vector3(1, 1, 0));
    GameObject* image = sprites->AddImageAtWorldPosition({}, Color(1, 0, 0, 1), target, c.canTween);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetComponent<ui::Image>()->color, Color(1, 0, 0, 1));
    StepSeconds(sprites->tweenDuration);
    EXPECT_NEAR(image->transform().localScale().x, c.scaleAfterOneHalfPeriod, 0.02f) << c.canTween;
    EXPECT_NEAR(At(*image->GetComponent<ImageAtWorldPosition>()).x, Expected(target->position(), *sprites).x, 0.01f);

    image->SetActive(false);
    // Switching off resets the scale and queues the image within the same call, before another
    // frame is stepped. The next user therefore does not inherit a size from the middle of a
    // pulse.
    EXPECT_EQ(image->transform().localScale(), Vector3::one());
    EXPECT_EQ(sprites->pool().queue().back().get(), image->GetComponent<ImageAtWorldPosition>());
    // Time runs on after the switch-off, because a pulse that was still alive would change the
    // scale again.
    StepSeconds(0.5f);
    EXPECT_EQ(image->transform().localScale(), Vector3::one()) << "the pulse went on after its image was switched off";
  }
}

TEST_F(WorldWidgetsTest, IconSlotsShowAsManySpritesAsBothListsHoldAndCheckMarksDimThem) {
  // A bar of its own with two icon slots, each an image with a check mark.
  GameObject& barObject = GameObject::Create("IconBar");
  barObject.transform().SetParent(&bars->transform(), false);
  barObject.AddComponent<ui::RectTransform>();
  UI_BarController& bar = barObject.AddComponent<UI_BarController>();
  std::vector<UI_RadialSprite*> slots;
  for (int i = 0; i < 2; ++i) {
    GameObject& slot = GameObject::Create("Slot");
    slot.transform().SetParent(&barObject.transform(), false);
    GameObject& mark = GameObject::Create("Check");
    mark.transform().SetParent(&slot.transform(), false);
    UI_RadialSprite& radial = slot.AddComponent<UI_RadialSprite>();
    radial.image = &slot.AddComponent<ui::Image>();
    radial.checkMark = &mark;
    // The order of this list decides which sprite and which check state a slot gets.
    bar.radialSprites.push_back(&radial);
    slots.push_back(&radial);
  }
  const Ref<ui::Sprite> icon = ui::SpriteAtlas::Default()->GetSprite("gift");
  struct Case {
    const char* name;
    std::optional<std::vector<Ref<ui::Sprite>>> sprites;
    std::vector<bool> shown;
  };
  // The shorter list decides: two slots with one sprite show the first slot, with three sprites
  // both, and the third sprite has no place. A missing list hides them both.
  const Case cases[] = {
      {"none", std::nullopt, {false, false}},
      {"fewer sprites than slots", std::vector<Ref<ui::Sprite>>{icon}, {true, false}},
      {"more sprites than slots", std::vector<Ref<ui::Sprite>>{icon, icon, icon}, {true, true}},
  };
  for (const Case& c : cases) {
    CircularBarData data;
    data.GetSprites = [&c] { return c.sprites; };
    // The second slot's state is already true, yet SetData leaves its mark off and the image
    // opaque. The states take effect with UpdateSpritesState, called after the loop.
    data.GetSpriteState = [] { return std::vector<bool>{false, true, true}; };
    bar.SetData(data);
    for (size_t i = 0; i < slots.size(); ++i) {
      EXPECT_EQ(slots[i]->gameObject().activeSelf(), c.shown[i]) << c.name << " slot " << i;
      if (c.shown[i]) {
        EXPECT_EQ(slots[i]->image->color.a, 1.0f) << c.name;
        EXPECT_FALSE(slots[i]->checkMark->activeSelf()) << c.name;
      }
    }
  }
  // The last row left both slots shown. Slot 0 reads false and stays as it is, slot 1 reads true
  // and gets its mark and the reduced alpha; the third state has no slot.
  bar.UpdateSpritesState();
  EXPECT_FALSE(slots[0]->checkMark->activeSelf());
  EXPECT_TRUE(slots[1]->checkMark->activeSelf());
  EXPECT_EQ(slots[1]->image->color.a, slots[1]->chekMarkEnabledAlpha);
}

TEST_F(WorldWidgetsTest, TheCircleClampsItsTweenTimeAndLogsWhatItCannotDo) {
  UI_CircleController& circle = GameObject::Create("Lonely").AddComponent<UI_CircleController>();
  EXPECT_TRUE(log().Contains("No Slider"));
  // Pairs of the time set and the time read back: 5 is cut to 0.9, 0 is raised to 0.09, and 0.5
  // lies inside the range and stays.
  for (const auto& [set, read] : std::vector<std::pair<float, float>>{{5, 0.9f}, {0, 0.09f}, {0.5f, 0.5f}}) {
    circle.SetTweenAnimationTime(set);
    EXPECT_FLOAT_EQ(circle.TweenAnimationTime(), read) << set;
  }
  log().Clear();
  // The object carries no Image, so the colour has nowhere to go and the call logs that instead of
  // failing.
  circle.UpdateSliderColor(Color(1, 0, 0, 1));
  EXPECT_TRUE(log().Contains("The Color Will not be tweened because there is no Image"));
}

TEST_F(WorldWidgetsTest, TheCircleColoursByItsGradientOnlyWhenAskedTo) {
  struct Case {
    const char* name;
    const char* fields;
    Color expected;  // the image's colour after UpdateCircleColorGradient(0.5)
    bool logged;
  };
  const Color white = Color::white();
  // Halfway between red and blue, red falls from 1 to 0.5 and blue rises from 0 to 0.5. The other
  // two rows keep the image white, and the one with a single key also logs a line.
  const Case cases[] = {
      {"two keys, colour tweening off", R"("b_ShouldTweenColor": false, "ColourGradient": [[0, "#FF0000"], [1, "#0000FF"]])",
       Color(0.5f, 0, 0.5f, 1), false},
      {"two keys, the default leaves the colour", R"("ColourGradient": [[0, "#FF0000"], [1, "#0000FF"]])", white, false},
      {"one key is nothing to blend", R"("b_ShouldTweenColor": false, "ColourGradient": [[0, "#FF0000"]])", white, true},
  };
  for (const Case& c : cases) {
    // The row's fields are spliced in right after the component's type, so they must be complete
    // JSON members without a comma at either end.
    const std::string scene = std::string(R"({"objects": [{"name": "Circle", "components": [{"type": "RectTransform"}, )") +
                              R"({"type": "Image"}, {"type": "UI_CircleController", )" + c.fields + "}]}]}";
    ASSERT_EQ(engine().LoadSceneFromJson(scene, "circle-scene"), "") << c.name;
    auto* circle = engine().FindObjectOfType<UI_CircleController>();
    ASSERT_NE(circle, nullptr) << c.name;
    log().Clear();
    circle->UpdateCircleColorGradient(0.5f);
    const Color got = circle->GetComponent<ui::Image>()->color;
    // Red and blue are enough to tell the outcomes apart: both are 0.5 for the blend and 1 for
    // untouched white.
    EXPECT_NEAR(got.r, c.expected.r, 1e-4f) << c.name;
    EXPECT_NEAR(got.b, c.expected.b, 1e-4f) << c.name;
    EXPECT_EQ(log().Contains("The Color Will not be tweened because there is no Image"), c.logged) << c.name;
  }
}

TEST_F(WorldWidgetsTest, APooledWindowWhoseTemplateMakesNoWidgetDoesNotLoad) {
  struct Case {
    std::string window;
    const char* error;
  };
  // The first two rows name a template whose root carries a different widget, the third names
  // none, and the last two have a valid template with one number out of range. Each row thus has a
  // single reason to be refused.
  const Case cases[] = {
      {R"({"type": "WindowCircularBars", "circle": "templates/ui/widgets/bubble.json"})", "circle: its root has no UI_BarController"},
      {R"({"type": "WindowBubbleImages", "bubble": "templates/ui/widgets/world_image.json"})",
       "bubble: its root has no UI_BubbleElementController"},
      {R"({"type": "WindowUISprites"})", "imageSprite: a widget template is required"},
      {R"({"type": "WindowUISprites", "imageSprite": "templates/ui/widgets/world_image.json", "minSprites": -1})",
       "minSprites: must be 0 to 256"},
      {R"({"type": "WindowUISprites", "imageSprite": "templates/ui/widgets/world_image.json", "tweenDuration": 0})",
       "tweenDuration: must be above 0"},
  };
  for (const Case& c : cases) {
    const std::string scene = R"({"objects": [{"name": "W", "components": [{"type": "RectTransform"}, )" + c.window + "]}]}";
    const std::string error = engine().LoadSceneFromJson(scene, "pool-scene");
    // A window that loaded would give an empty error, in which the fragment is not found, so
    // accepting a bad window fails the test as well.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace cantoss::testing
