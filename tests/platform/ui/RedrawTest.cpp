// Work the UI skips: triangles kept from the last draw, branches the frame's layout does not
// walk, and no drawing at all without a window. What is skipped must never show: a UI drawn
// again after a change looks exactly as one built with the change from the start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/detail/LayoutPass.h"

namespace cantoss::testing {
namespace {

// Handles to the parts a case may change. The pointers do not own anything: they are good until
// Clear destroys the canvas they hang under.
struct Scene {
  ui::Canvas* canvas = nullptr;
  ui::RectTransform* panel = nullptr;
  ui::CanvasGroup* group = nullptr;
  ui::Image* bar = nullptr;
  ui::TextLabel* label = nullptr;
  ui::Shadow* shadow = nullptr;
};

// A copy of one frame's output. It has to be a copy, because later frames are drawn before the two
// are compared.
struct Drawn {
  std::vector<render::Vertex2D> vertices;
  std::vector<render::DrawCommand2D> commands;
};

// Two frames are equal when vertices and draw commands match one by one in the same order. Nothing
// is rounded, so geometry that was kept must be identical to geometry that is rebuilt, not merely
// close to it.
bool operator==(const Drawn& a, const Drawn& b) {
  if (a.vertices.size() != b.vertices.size() || a.commands.size() != b.commands.size()) return false;
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    const render::Vertex2D &x = a.vertices[i], &y = b.vertices[i];
    if (x.position != y.position || x.uv != y.uv || x.color != y.color) return false;
  }
  for (size_t i = 0; i < a.commands.size(); ++i) {
    const render::DrawCommand2D &x = a.commands[i], &y = b.commands[i];
    if (x.layer != y.layer || x.texture != y.texture || x.firstVertex != y.firstVertex ||
        x.vertexCount != y.vertexCount)
      return false;
  }
  return true;
}

// Gives the tests a small UI to build, draw and tear down, so that one built and changed later can
// be compared with one changed before its first frame.
class RedrawTest : public UiTest {
 protected:
  // Both graphics hang under one panel with a CanvasGroup, so a change to the panel or the group
  // has to reach graphics that were not touched themselves. The bar is stretched along the panel's
  // bottom edge and follows its width; the label is pinned to the top-left corner and has a
  // shadow.
  Scene Build() {
    Scene s;
    s.canvas = &MakeCanvas("Hud", 3);
    s.panel = &MakeRect(s.canvas->transform(), "panel", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {600, 300}});
    s.group = &s.panel->gameObject().AddComponent<ui::CanvasGroup>();
    s.bar = &MakeUi<ui::Image>(s.panel->transform(), "bar", {{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 40}});
    s.bar->sprite = Ref<ui::Sprite>(ui::SpriteAtlas::Default()->GetSprite("play"));
    s.bar->type = ui::ImageType::Filled;
    s.bar->fillMethod = ui::FillMethod::Horizontal;
    // Half filled leaves room for the "fill" case to show, and horizontal filling makes the amount
    // visible in the vertex positions.
    s.bar->fillAmount = 0.5f;
    s.label = &MakeUi<ui::TextLabel>(s.panel->transform(), "money", {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {400, 80}});
    s.label->text = "$120";
    s.shadow = &s.label->gameObject().AddComponent<ui::Shadow>();
    return s;
  }

  Drawn Draw() {
    const render::Canvas2D& c = DrawFrame();
    return {c.vertices(), c.commands()};
  }

  // Destroying the canvas object takes the tree under it along. The flush carries the destruction
  // out at once, so the next Build does not share a frame with the old tree.
  void Clear(Scene& s) {
    Destroy(&s.canvas->gameObject());
    engine().FlushDestroys();
  }
};

// Each change is made twice: to a UI that has already been drawn, so that kept triangles may be
// stale, and to a new one before its first draw. Both must give the same frame.
TEST_F(RedrawTest, AGraphicDrawnAgainAfterAChangeLooksAsIfBuiltWithIt) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
  };
  // The changes come by different roads: assigned members, setters, the Transform, a parent, an
  // added or disabled component, and the screen. Each road must lead to the affected triangles
  // being made again.
  const Case cases[] = {
      {"colour", [](Scene& s) { s.bar->color = Color(1, 0, 0, 1); }},
      {"tint", [](Scene& s) { s.label->SetTint(Color(0.5f, 0.5f, 0.5f, 1)); }},
      {"fill", [](Scene& s) { s.bar->fillAmount = 0.8f; }},
      {"sprite", [](Scene& s) { s.bar->sprite = Ref<ui::Sprite>(ui::SpriteAtlas::Default()->GetSprite("dollar_bill")); }},
      {"image type", [](Scene& s) { s.bar->type = ui::ImageType::Simple; }},
      {"text", [](Scene& s) { s.label->text = "$1,250"; }},
      {"text by its setter", [](Scene& s) { s.label->SetText("$9"); }},
      {"font size", [](Scene& s) { s.label->fontSize = 50; }},
      {"alignment", [](Scene& s) { s.label->alignment = ui::TextAlignmentOptions::Center; }},
      {"rect size", [](Scene& s) { s.panel->SetSizeDelta({500, 300}); }},
      {"moved by its transform", [](Scene& s) { s.panel->transform().SetLocalPosition(Vector3(150, 260, 0)); }},
      {"scaled", [](Scene& s) { s.panel->transform().SetLocalScale(Vector3(2, 2, 1)); }},
      {"group alpha", [](Scene& s) { s.group->alpha = 0.25f; }},
      {"shadow moved", [](Scene& s) { s.shadow->effectDistance = Vector2(4, -4); }},
      {"shadow recoloured", [](Scene& s) { s.shadow->effectColor = Color(0, 0, 1, 1); }},
      {"shadow switched off", [](Scene& s) { s.shadow->SetEnabled(false); }},
      {"shadow added", [](Scene& s) { s.bar->gameObject().AddComponent<ui::Shadow>(); }},
      {"screen size", [](Scene&) { render::Screen::SetSize(720, 1280); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The "screen size" case leaves the screen at 720 by 1280, so the size is put back before
    // either UI is built.
    render::Screen::SetSize(1080, 1920);
    Scene kept = Build();
    const Drawn before = Draw();
    c.change(kept);
    // This is the draw under test: it may reuse triangles from the draw before it, but must not
    // reuse those the change made out of date.
    const Drawn redrawn = Draw();
    Clear(kept);

    // The change may just have resized the screen, and the new UI has to start from the same state
    // as the first one did.
    render::Screen::SetSize(1080, 1920);
    Scene fresh = Build();
    c.change(fresh);
    const Drawn built = Draw();
    Clear(fresh);

    EXPECT_FALSE(before == built);  // the change shows at all
    EXPECT_TRUE(redrawn == built);
  }
}

TEST_F(RedrawTest, AnUnchangedUiDrawsTheSameEveryFrame) {
  Build();
  const Drawn first = Draw();
  // Two empty frames would also compare equal, so the loop below proves something only if the
  // first frame holds vertices.
  ASSERT_FALSE(first.vertices.empty());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Draw() == first);
  // The bar and the label are the two graphics; the shadow is an effect on the label and is not
  // counted by itself.
  EXPECT_EQ(ui().drawnGraphics(), 2);
}

// Stepping the engine without DrawFrame stands for a run without a window: the layout still has to
// work, because game code and pointer queries read positions.
TEST_F(RedrawTest, HeadlessFramesPlaceRectsButDrawNothing) {
  ui::Canvas& canvas = MakeCanvas();
  ui::RectTransform& row = MakeRect(canvas.transform(), "row", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 50}});
  auto& group = row.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  // Two children share a row 300 wide, so each gets 150. The second covers x 150 to 300 and its
  // centre is at 225.
  group.childForceExpandWidth = true;
  ui::RectTransform& a = MakeRect(row.transform(), "a");
  a.gameObject().AddComponent<ui::Image>();
  ui::RectTransform& b = MakeRect(row.transform(), "b");
  b.gameObject().AddComponent<ui::Image>();
  engine().Step();
  EXPECT_NEAR(a.rect().width, 150, 1e-3f);
  EXPECT_NEAR(b.transform().position().x, 225, 1e-3f);
  // The rects are in place, but no vertices were made for them, and the count of drawn graphics
  // below stays at zero as well.
  EXPECT_TRUE(render::Canvas2D::Get().lastFrame().vertices.empty());
  EXPECT_EQ(ui().drawnGraphics(), 0);
  // The hit list is collected when asked for.
  EXPECT_EQ(ui().Raycast({225, 25}), b.gameObject().GetComponent<ui::Image>());
}

// The frame's layout leaves branches without drivers alone; these are the ways a branch
// comes to need it again, each seen on the frame after.
TEST_F(RedrawTest, TheFramesLayoutReachesEveryBranchThatNeedsIt) {
  // A case builds its own branch, lets it settle with one frame, and makes the change that should
  // bring the layout back. The frame that must react is run by the loop, not by the case.
  struct Case {
    const char* name;
    // Returns the rect to look at and the width it must have after the next frame.
    std::function<std::pair<ui::RectTransform*, float>(UiTest&, ui::Canvas&)> setUp;
  };
  const Case cases[] = {
      {"a stretched child of a rect a fitter resizes",
       [](UiTest&, ui::Canvas& canvas) {
         GameObject& box = GameObject::Create("box", &canvas.transform());
         box.AddComponent<ui::RectTransform>();
         auto& label = box.AddComponent<ui::TextLabel>();
         label.text = "x";
         label.enableWordWrapping = false;
         auto& fitter = box.AddComponent<ui::ContentSizeFitter>();
         fitter.horizontalFit = ui::FitMode::PreferredSize;
         GameObject& fill = GameObject::Create("fill", &box.transform());
         ui::RectTransform& f = fill.AddComponent<ui::RectTransform>();
         // Anchors over the whole box and a zero size delta make the fill exactly as wide as the
         // box, so its width shows whether the fitter's new size was passed down.
         f.SetAnchors({0, 0}, {1, 1});
         f.SetSizeDelta({0, 0});
         // The frame settles the branch with the short text. Without it the longer text would be
         // laid out in the first pass, and the case would not test a return to the branch.
         Engine::Current().Step();
         label.text = "a much longer line";
         // The expected width is asked of the label after its text changed, so it does not depend
         // on the font's measurements.
         return std::pair{&f, label.preferredWidth()};
       }},
      {"a layout group added under a settled branch",
       [](UiTest&, ui::Canvas& canvas) {
         GameObject& outer = GameObject::Create("outer", &canvas.transform());
         outer.AddComponent<ui::RectTransform>();
         GameObject& row = GameObject::Create("row", &outer.transform());
         row.AddComponent<ui::RectTransform>().SetSizeDelta({400, 50});
         GameObject& cell = GameObject::Create("cell", &row.transform());
         ui::RectTransform& c = cell.AddComponent<ui::RectTransform>();
         // At this point the branch holds no layout group or fitter, so it settles as one the
         // layout can leave alone.
         Engine::Current().Step();
         row.AddComponent<ui::HorizontalLayoutGroup>();  // forces its one child to the full width
         return std::pair{&c, 400.0f};
       }},
      {"a group moved under a settled branch",
       [](UiTest&, ui::Canvas& canvas) {
         GameObject& outer = GameObject::Create("outer", &canvas.transform());
         outer.AddComponent<ui::RectTransform>();
         // The row is created without a parent and goes through a frame outside the canvas. Moving
         // it in later must mark its new ancestors as needing the walk.
         GameObject& row = GameObject::Create("row");
         row.AddComponent<ui::RectTransform>().SetSizeDelta({400, 50});
         row.AddComponent<ui::HorizontalLayoutGroup>();
         GameObject& cell = GameObject::Create("cell", &row.transform());
         ui::RectTransform& c = cell.AddComponent<ui::RectTransform>();
         Engine::Current().Step();
         // The branch under outer had settled without a group. The row's single child must get the
         // full 400 on the next frame.
         row.transform().SetParent(&outer.transform());
         return std::pair{&c, 400.0f};
       }},
      {"a group's child shown again",
       [](UiTest&, ui::Canvas& canvas) {
         GameObject& row = GameObject::Create("row", &canvas.transform());
         row.AddComponent<ui::RectTransform>().SetSizeDelta({400, 50});
         row.AddComponent<ui::HorizontalLayoutGroup>();
         GameObject& first = GameObject::Create("first", &row.transform());
         ui::RectTransform& a = first.AddComponent<ui::RectTransform>();
         GameObject& second = GameObject::Create("second", &row.transform());
         second.AddComponent<ui::RectTransform>();
         // While the second child is hidden the first one has the row's 400 to itself. Once both
         // are shown they share it, 400 / 2 = 200.
         second.SetActive(false);
         Engine::Current().Step();
         second.SetActive(true);
         return std::pair{&a, 200.0f};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Canvas& canvas = MakeCanvas();
    const auto [rect, width] = c.setUp(*this, canvas);
    // One frame is all a case gets: a branch that is reached a frame late fails here.
    engine().Step();
    EXPECT_NEAR(rect->rect().width, width, 1e-3f);
    // The canvas goes after each case, since the cases reuse names such as "row" and "outer" and
    // must not see each other's objects.
    Destroy(&canvas.gameObject());
    engine().FlushDestroys();
  }
}

// A row like the HUD's: a label, an icon, a fixed-width spacer and a nested column, in a
// group that controls and expands its children.
struct Row {
  ui::Canvas* canvas = nullptr;
  ui::RectTransform* row = nullptr;
  ui::HorizontalLayoutGroup* group = nullptr;
  ui::TextLabel* label = nullptr;
  ui::Image* icon = nullptr;
  ui::LayoutElement* spacer = nullptr;
  ui::VerticalLayoutGroup* column = nullptr;
  ui::TextLabel* line = nullptr;  // in the column
};

// Compares the placement of a whole row, taken as a flat list of numbers, and counts how often the
// layout works on it.
class GroupLayoutTest : public UiTest {
 protected:
  // The mix of children covers the different sources of a size: measured text, a sprite's shape,
  // fixed numbers on a LayoutElement, and a nested group whose size comes from its own child.
  Row Build() {
    Row r;
    r.canvas = &MakeCanvas("Hud");
    // The row is stretched across the top of the canvas: 1080 - 40 = 1040 wide and 120 high, with
    // its top edge 20 units down. It therefore follows the screen's width.
    r.row = &MakeRect(r.canvas->transform(), "row", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 120}});
    r.group = &r.row->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    r.group->padding = {10, 10, 5, 5};
    r.group->spacing = 8;
    // With forced expansion off, the spacer's flexible width has a say in who gets the spare room;
    // the "expands" case turns it on to change that.
    r.group->childForceExpandWidth = false;
    r.label = &MakeUi<ui::TextLabel>(r.row->transform(), "money");
    r.label->text = "$120";
    r.label->enableWordWrapping = false;
    r.icon = &MakeUi<ui::Image>(r.row->transform(), "icon");
    r.icon->sprite = Ref<ui::Sprite>(ui::SpriteAtlas::Default()->GetSprite("play"));
    r.icon->preserveAspect = true;
    r.spacer = &MakeRect(r.row->transform(), "spacer").gameObject().AddComponent<ui::LayoutElement>();
    r.spacer->preferredWidth = 60;
    r.spacer->flexibleWidth = 1;
    ui::RectTransform& column = MakeRect(r.row->transform(), "column");
    r.column = &column.gameObject().AddComponent<ui::VerticalLayoutGroup>();
    r.line = &MakeUi<ui::TextLabel>(column.transform(), "line");
    r.line->text = "x2";
    r.line->enableWordWrapping = false;
    // A stretched child of a placed child follows it.
    MakeRect(r.icon->transform(), "glow", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {4, 4}});
    return r;
  }

  // Every rect of the tree and where it is on the screen, depth first.
  static void Snapshot(ui::RectTransform& rt, std::vector<float>& out) {
    const Rect r = rt.rect();
    const Vector3 p = rt.transform().position();
    // Each rect adds six numbers: its local rect, which shows size and pivot, and its world
    // position, which shows moves inherited from its parents.
    out.insert(out.end(), {r.x, r.y, r.width, r.height, p.x, p.y});
    for (Transform* child : rt.transform().children()) {
      // Inactive children are left out with everything below them, so hiding a child shortens the
      // list. That alone makes it differ from the earlier snapshot.
      if (ui::RectTransform* c = ui::RectTransform::Of(child->gameObject()); c != nullptr && child->gameObject().activeSelf())
        Snapshot(*c, out);
    }
  }
  // The walk starts at the canvas itself, so a new canvas size counts as a difference too.
  static std::vector<float> Snapshot(Row& r) {
    std::vector<float> out;
    Snapshot(r.canvas->rectTransform(), out);
    return out;
  }

  void Clear(Row& r) {
    Destroy(&r.canvas->gameObject());
    engine().FlushDestroys();
  }
};

// The same change is made to a row that has settled and to one that has not yet been laid out. One
// frame later both must be placed alike, whatever the settled row had remembered.
TEST_F(GroupLayoutTest, AGroupArrangedAgainAfterAChangeMatchesOneBuiltWithIt) {
  struct Case {
    const char* name;
    std::function<void(Row&)> change;
    bool undone = false;  // the group puts back what the change did
  };
  const Case cases[] = {
      {"text grows", [](Row& r) { r.label->text = "$1,250,000"; }},
      {"font size", [](Row& r) { r.label->fontSize = 60; }},
      {"nested text grows", [](Row& r) { r.line->text = "x2 combo!"; }},
      {"child deactivated", [](Row& r) { r.icon->gameObject().SetActive(false); }},
      {"child added",
       [](Row& r) {
         GameObject& go = GameObject::Create("extra", &r.row->transform());
         go.AddComponent<ui::RectTransform>();
         go.AddComponent<ui::LayoutElement>().preferredWidth = 90;
       }},
      {"child destroyed",
       [](Row& r) {
         Destroy(&r.spacer->gameObject());
         // The flush removes the spacer within the change itself, so the next layout finds one
         // child fewer and not one that is merely marked.
         Engine::Current().FlushDestroys();
       }},
      {"child re-ordered", [](Row& r) { r.label->transform().SetAsLastSibling(); }},
      {"layout element width", [](Row& r) { r.spacer->preferredWidth = 150; }},
      {"layout element switched off", [](Row& r) { r.spacer->SetEnabled(false); }},
      {"parent resized", [](Row& r) { r.row->SetSizeDelta({-300, 160}); }},
      {"screen resized", [](Row&) { render::Screen::SetSize(720, 1280); }},
      {"spacing", [](Row& r) { r.group->spacing = 30; }},
      {"padding", [](Row& r) { r.group->padding = {50, 10, 5, 5}; }},
      {"alignment",
       [](Row& r) {
         r.spacer->flexibleWidth = -1;
         r.group->childAlignment = ui::TextAnchor::MiddleRight;
       }},
      {"reversed", [](Row& r) { r.group->reverseArrangement = true; }},
      {"expands", [](Row& r) { r.group->childForceExpandWidth = true; }},
      {"sprite of a preserve-aspect image",
       [](Row& r) { r.icon->sprite = Ref<ui::Sprite>(ui::SpriteAtlas::Default()->GetSprite("dollar_bill")); }},
      {"child moved by a setter", [](Row& r) { r.label->rectTransform().SetAnchoredPosition({300, -300}); }, true},
      {"child moved by its transform",
       [](Row& r) { r.label->transform().SetLocalPosition(Vector3(300, -300, 0)); }, true},
      {"child resized by a setter", [](Row& r) { r.icon->rectTransform().SetSizeDelta({10, 10}); }, true},
  };
  // Each round builds two rows one after the other, with the screen size restored before each,
  // since one of the changes alters it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render::Screen::SetSize(1080, 1920);
    Row kept = Build();
    engine().Step();
    // A second frame gives the row the chance to settle fully, so the change meets a layout that
    // would otherwise have nothing left to do.
    engine().Step();
    const std::vector<float> before = Snapshot(kept);
    c.change(kept);
    // A single frame has to be enough, both here and for the new row below.
    engine().Step();
    const std::vector<float> after = Snapshot(kept);
    Clear(kept);

    render::Screen::SetSize(1080, 1920);
    Row fresh = Build();
    c.change(fresh);
    engine().Step();
    const std::vector<float> built = Snapshot(fresh);
    Clear(fresh);

    // The group decides the place and size of these children, so a value written by hand is
    // overwritten. The result then equals the snapshot from before the change.
    if (c.undone) EXPECT_EQ(before, built);
    else EXPECT_NE(before, built);  // the change shows at all
    // The floats are compared exactly: arranging a settled row again must arrive at the very
    // numbers a new row gets.
    EXPECT_EQ(after, built);
  }
}

TEST_F(GroupLayoutTest, AnUnchangedGroupIsNotArrangedAgain) {
  Row r = Build();
  engine().Step();
  const std::vector<float> placed = Snapshot(r);
  // The counter is read as a starting point and later compared with itself, so what other tests
  // added to it does not matter.
  const uint64_t arranged = ui::LayoutPass::arrangeCount();
  for (int i = 0; i < 3; ++i) engine().Step();
  EXPECT_EQ(ui::LayoutPass::arrangeCount(), arranged);
  EXPECT_EQ(Snapshot(r), placed);
  // A change under the groups arranges them on the next frame, and only on that one.
  r.line->text = "x2 combo!";
  engine().Step();
  // The check asks for more and not for an exact count, because the changed label sits in a column
  // inside the row and both groups may be arranged.
  EXPECT_GT(ui::LayoutPass::arrangeCount(), arranged);
  const uint64_t again = ui::LayoutPass::arrangeCount();
  engine().Step();
  EXPECT_EQ(ui::LayoutPass::arrangeCount(), again);
}

// Here whole layout passes are counted, not single groups. A settled UI must run none, and each
// listed kind of change must start one again.
TEST_F(GroupLayoutTest, AFrameInWhichNothingTheLayoutReadsChangedRunsNoPass) {
  struct Case {
    const char* name;
    std::function<void(Row&)> change;
  };
  // Unlike the test above, the destroyed child is not flushed here: the frame that follows has to
  // notice the removal by itself.
  const Case cases[] = {
      {"a layout field", [](Row& r) { r.group->spacing = 30; }},
      {"a label's text", [](Row& r) { r.line->SetText("x3"); }},
      {"a rect setter", [](Row& r) { r.row->SetSizeDelta({-300, 160}); }},
      {"a Transform moved", [](Row& r) { r.label->transform().SetLocalPosition(Vector3(300, -300, 0)); }},
      {"a child deactivated", [](Row& r) { r.icon->gameObject().SetActive(false); }},
      {"a child marked for destruction", [](Row& r) { Destroy(&r.spacer->gameObject()); }},
      {"a child re-ordered", [](Row& r) { r.label->transform().SetAsLastSibling(); }},
      {"a component switched off", [](Row& r) { r.spacer->SetEnabled(false); }},
      {"the screen resized", [](Row&) { render::Screen::SetSize(720, 1280); }},
      {"a canvas field", [](Row& r) { r.canvas->matchWidthOrHeight = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render::Screen::SetSize(1080, 1920);
    Row r = Build();
    engine().Step();
    engine().Step();
    ui::UiSystem& ui = ui::UiSystem::Get();
    // The count after two frames is the baseline; another frame and a raycast must both leave it
    // as it is.
    const uint64_t settled = ui.passCount();
    engine().Step();
    ui.Raycast(Vector2(10, 10));  // a query lays out too, and finds nothing to do
    EXPECT_EQ(ui.passCount(), settled);

    c.change(r);
    engine().Step();
    // One frame after the change the count must have risen. A change the system fails to notice
    // would leave it at the baseline.
    EXPECT_GT(ui.passCount(), settled);
    // The pass after the change may write, and the one after that finds it all in place;
    // from then on the frames leave the UI alone again.
    engine().Step();
    engine().Step();
    // The new baseline is taken after three frames in all, when the passes that follow the change
    // are over; one more frame must not add to it.
    const uint64_t again = ui.passCount();
    engine().Step();
    EXPECT_EQ(ui.passCount(), again);
    // Without this the old row would stay in the engine, and its own layout work would be counted
    // in the next case.
    Clear(r);
  }
}

}  // namespace
}  // namespace cantoss::testing
