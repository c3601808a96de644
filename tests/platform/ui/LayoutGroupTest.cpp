// Horizontal and vertical layout groups, layout elements, content size fitters.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace cantoss::testing {
namespace {

class LayoutGroupTest : public UiTest {
 protected:
  // A child's edges measured from the group's top-left corner: x to the right, y downward.
  struct Span {
    float left, right, top, bottom;
  };
  // Corner 0 is the bottom left, 1 the top left and 2 the top right. The result is in world units
  // and reads each edge from one corner, so it holds only for elements that are not rotated, and
  // it equals layout units only while the canvas is not scaled.
  static Span SpanIn(ui::RectTransform& child, ui::RectTransform& group) {
    Vector3 g[4], c[4];
    group.GetWorldCorners(g);
    child.GetWorldCorners(c);
    return {c[0].x - g[1].x, c[2].x - g[1].x, g[1].y - c[1].y, g[1].y - c[0].y};
  }

  // A value of -1 leaves that size unset, so the element makes no statement about it. The
  // component is returned so that a caller can set further fields, such as flexibleHeight.
  ui::LayoutElement& Element(ui::RectTransform& rt, float minW, float prefW, float flexW, float prefH = 40) {
    auto& e = rt.gameObject().AddComponent<ui::LayoutElement>();
    e.minWidth = minW;
    e.preferredWidth = prefW;
    e.flexibleWidth = flexW;
    e.preferredHeight = prefH;
    return e;
  }
};

struct RowCase {
  const char* name;
  float groupWidth;
  bool forceExpandWidth;
  float secondFlexible;  // -1: none
  bool reverse;
  ui::TextAnchor alignment;
  float lefts[3];  // of children 0, 1, 2
  float widths[3];
};

TEST_F(LayoutGroupTest, HorizontalGroupSizesAndPlacesItsChildren) {
  // Children prefer 100, 200 and 50 wide (minimum 50 each); padding 10 left, 20 right;
  // spacing 10: the preferred total is 400.
  const RowCase cases[] = {
      {"preferred sizes, block centred", 600, false, -1, false, ui::TextAnchor::MiddleCenter, {110, 220, 430}, {100, 200, 50}},
      {"preferred sizes, block on the right", 600, false, -1, false, ui::TextAnchor::UpperRight, {210, 320, 530}, {100, 200, 50}},
      {"room shared by force expand", 600, true, -1, false, ui::TextAnchor::UpperLeft,
       {10, 10 + 166.6667f + 10, 10 + 166.6667f + 10 + 266.6667f + 10}, {166.6667f, 266.6667f, 116.6667f}},
      {"room to the one flexible child", 600, false, 2, false, ui::TextAnchor::MiddleCenter, {10, 120, 530}, {100, 400, 50}},
      {"squeezed between minimum and preferred", 250, false, -1, false, ui::TextAnchor::UpperLeft,
       {10, 82.5f, 180}, {62.5f, 87.5f, 50}},
      {"reversed", 600, false, -1, true, ui::TextAnchor::UpperLeft, {280, 70, 10}, {100, 200, 50}},
  };
  // With 600 units, padding leaves 570 and the block takes 350 + 2 * 10 = 370, so 200 are free.
  // Centred, it starts at 10 + 100 = 110; on the right, at 210. Force expand gives each child 200
  // / 3 = 66.6667 more. At 250 the minimum total is 200 and the preferred 400, so each child goes
  // (250 - 200) / 200 = 0.25 of the way: 50 + 0.25 * 50 = 62.5 and 50 + 0.25 * 150 = 87.5.
  for (const auto& c : cases) {
    ui::Canvas& canvas = MakeCanvas(c.name);
    ui::RectTransform& group = MakeRect(canvas.transform(), "row", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {c.groupWidth, 100}});
    auto& layout = group.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    // The order is left, right, top, bottom. The unequal values on each axis make a swap of two
    // sides visible in the expected positions.
    layout.padding = {10, 20, 5, 15};
    layout.spacing = 10;
    layout.childForceExpandWidth = c.forceExpandWidth;
    layout.childForceExpandHeight = false;
    layout.childAlignment = c.alignment;
    // Reversing changes the places but not the indices: child 2 now starts at the padding, 10,
    // then child 1 at 10 + 50 + 10 = 70 and child 0 at 70 + 200 + 10 = 280.
    layout.reverseArrangement = c.reverse;
    std::vector<ui::RectTransform*> kids;
    const float preferred[3] = {100, 200, 50};
    for (int i = 0; i < 3; ++i) {
      kids.push_back(&MakeRect(group.transform(), "child" + std::to_string(i)));
      // Only the middle child can be flexible. Being alone, it takes all 200 free units and grows
      // to 400, whatever its weight; the 2 in the table would matter only beside another flexible
      // child.
      Element(*kids.back(), 50, preferred[i], i == 1 ? c.secondFlexible : -1);
    }
    ui().LayOut();
    for (int i = 0; i < 3; ++i) {
      const Span s = SpanIn(*kids[static_cast<size_t>(i)], group);
      EXPECT_NEAR(s.left, c.lefts[i], 1e-3f) << c.name << " child " << i;
      EXPECT_NEAR(s.right - s.left, c.widths[i], 1e-3f) << c.name << " child " << i;
      // The row has 80 units of inner height, but without force expand and without a flexible
      // height the children keep their preferred 40.
      EXPECT_NEAR(s.bottom - s.top, 40, 1e-3f) << c.name << " child " << i;
    }
    Destroy(&canvas.gameObject());
    engine().FlushDestroys();
  }
}

TEST_F(LayoutGroupTest, CrossAxisFollowsAlignmentAndSizeControl) {
  ui::Canvas& canvas = MakeCanvas();
  ui::RectTransform& group = MakeRect(canvas.transform(), "row", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100}});
  auto& layout = group.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  // Padding of 5 above and 15 below puts the inner area at 5 to 85 from the top, not centred in
  // the 100 high row, so alignment to the inner area can be told from alignment to the row.
  layout.padding = {0, 0, 5, 15};
  layout.childForceExpandWidth = false;
  layout.childForceExpandHeight = false;
  layout.childAlignment = ui::TextAnchor::MiddleLeft;
  ui::RectTransform& controlled = MakeRect(group.transform(), "controlled");
  Element(controlled, -1, 100, -1, 40);
  ui::RectTransform& stretched = MakeRect(group.transform(), "stretched");
  Element(stretched, -1, 100, -1, 40).flexibleHeight = 1;
  ui().LayOut();
  // Inner height 80: the preferred 40 sits in the middle of it; a flexible child fills it.
  Span s = SpanIn(controlled, group);
  // Half of the 40 spare units goes above the child: 5 + 20 = 25, and 25 + 40 = 65.
  EXPECT_NEAR(s.top, 25, 1e-3f);
  EXPECT_NEAR(s.bottom, 65, 1e-3f);
  s = SpanIn(stretched, group);
  EXPECT_NEAR(s.top, 5, 1e-3f);
  EXPECT_NEAR(s.bottom, 85, 1e-3f);

  // Without size control a child keeps its own size and is only placed.
  layout.childControlHeight = false;
  layout.childAlignment = ui::TextAnchor::LowerLeft;
  // The new size differs from the element's preferred height of 40, so a height of 30 afterwards
  // proves that the group no longer sets it. Lower alignment then places the child's bottom edge
  // on the inner edge at 85.
  controlled.SetSizeDelta({100, 30});
  ui().LayOut();
  s = SpanIn(controlled, group);
  EXPECT_NEAR(s.bottom - s.top, 30, 1e-3f);
  EXPECT_NEAR(s.bottom, 85, 1e-3f);
}

TEST_F(LayoutGroupTest, VerticalGroupStacksInSiblingOrderSkippingInactiveAndIgnored) {
  ui::Canvas& canvas = MakeCanvas();
  ui::RectTransform& column = MakeRect(canvas.transform(), "column", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 500}});
  auto& layout = column.gameObject().AddComponent<ui::VerticalLayoutGroup>();
  layout.spacing = 8;
  layout.padding = {4, 4, 12, 0};
  // The children's own heights of 100 and 60 are used for stacking, as they have no layout element
  // to ask.
  layout.childControlHeight = false;
  layout.childForceExpandHeight = false;
  ui::RectTransform& a = MakeRect(column.transform(), "a", {{}, {}, {0.5f, 0.5f}, {}, {50, 100}});
  ui::RectTransform& hidden = MakeRect(column.transform(), "hidden", {{}, {}, {0.5f, 0.5f}, {}, {50, 70}});
  hidden.gameObject().SetActive(false);
  ui::RectTransform& ignored = MakeRect(column.transform(), "ignored", {{}, {}, {0.5f, 0.5f}, {777, 0}, {50, 70}});
  ignored.gameObject().AddComponent<ui::LayoutElement>().ignoreLayout = true;
  ui::RectTransform& b = MakeRect(column.transform(), "b", {{}, {}, {0.5f, 0.5f}, {}, {50, 60}});
  ui().LayOut();
  Span sa = SpanIn(a, column), sb = SpanIn(b, column);
  EXPECT_NEAR(sa.top, 12, 1e-3f);
  // Neither skipped child leaves a trace: no 70 for its height and no extra spacing. Counting one
  // of them would move this edge down by 78.
  EXPECT_NEAR(sb.top, 12 + 100 + 8, 1e-3f);
  // Width is controlled and force-expanded by default: the inner width.
  EXPECT_NEAR(sa.right - sa.left, 292, 1e-3f);
  // The ignored child keeps the position it was made with, so the group does not write to it at
  // all.
  EXPECT_NEAR(ignored.anchoredPosition().x, 777, 1e-3f);

  // Moving a child in the sibling order moves it in the column.
  b.transform().SetAsFirstSibling();
  ui().LayOut();
  EXPECT_NEAR(SpanIn(b, column).top, 12, 1e-3f);
  EXPECT_NEAR(SpanIn(a, column).top, 12 + 60 + 8, 1e-3f);
}

TEST_F(LayoutGroupTest, NestedGroupsReportTheirSizesToFittersAndParents) {
  ui::Canvas& canvas = MakeCanvas();
  ui::RectTransform& popup = MakeRect(canvas.transform(), "popup", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
  auto& column = popup.gameObject().AddComponent<ui::VerticalLayoutGroup>();
  column.padding = {20, 20, 30, 30};
  column.spacing = 10;
  column.childForceExpandWidth = false;
  column.childForceExpandHeight = false;
  auto& fitter = popup.gameObject().AddComponent<ui::ContentSizeFitter>();
  // The popup starts at 10 by 10, far too small for its rows, so the expected size can only come
  // from the content.
  fitter.horizontalFit = ui::FitMode::PreferredSize;
  fitter.verticalFit = ui::FitMode::PreferredSize;
  // Two rows of buttons: 3 x 120 + 2 x 15 = 390 wide and 80 high; 2 x 200 + 15 = 415 and 60.
  const float widths[2] = {120, 200};
  const int counts[2] = {3, 2};
  const float heights[2] = {80, 60};
  for (int r = 0; r < 2; ++r) {
    ui::RectTransform& row = MakeRect(popup.transform(), "row" + std::to_string(r));
    auto& h = row.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    h.spacing = 15;
    h.childForceExpandWidth = false;
    // The buttons' sizes are wanted two levels up: each row reports the sum of its buttons, and
    // the column builds its own preferred size from the rows.
    for (int i = 0; i < counts[r]; ++i) Element(MakeRect(row.transform(), "button"), -1, widths[r], -1, heights[r]);
  }
  ui().LayOut();
  // Across the column the widest row counts, so the width is 20 + 20 + 415. Along it everything
  // adds up: padding 60, the rows 80 and 60, and one spacing of 10, which is 210.
  EXPECT_TRUE(Near(popup.rect().size(), {40 + 415, 60 + 80 + 10 + 60}));
  EXPECT_NEAR(ui::LayoutUtility::GetPreferredWidth(popup), 455, 1e-3f);
  // The fitter keeps the pivot where it was: the popup stays centred on the screen.
  EXPECT_TRUE(Near({popup.transform().position().x, popup.transform().position().y}, {540, 960}));
}

TEST_F(LayoutGroupTest, ImagesPreferTheirSpriteSize) {
  ui::Canvas& canvas = MakeCanvas();
  ui::RectTransform& row = MakeRect(canvas.transform(), "row", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 300}});
  auto& h = row.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  // Without this the row's free width would be shared out, and even the image with no preferred
  // size would get some.
  h.childForceExpandWidth = false;
  h.childForceExpandHeight = false;
  auto& coin = MakeUi<ui::Image>(row.transform(), "coin");
  coin.sprite = Ref<ui::Sprite>(ui::SpriteAtlas::Default()->GetSprite("coin"));
  auto& plain = MakeUi<ui::Image>(row.transform(), "plain");
  ui().LayOut();
  EXPECT_TRUE(Near(coin.rectTransform().rect().size(), {128, 128}));
  // An image without a sprite has nothing to prefer, so a group that controls its size shrinks it
  // to nothing. Such an image needs a layout element or a flexible size to show up in a row.
  EXPECT_TRUE(Near(plain.rectTransform().rect().size(), {0, 0}));
}

}  // namespace
}  // namespace cantoss::testing
