// The popup records as values: which differences make two requests different popups, and
// the order in which waiting popups leave the queue.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "ui/popup/PopupData.h"
#include "ui/popup/PriorityQueue.h"

namespace cantoss::testing {
namespace {

// Checks popup records by themselves, with no engine or scene. Titled makes records that differ
// from one another only in title and priority; the queue tests push such records in and take them
// out, and the equality test applies one change to a copy and compares it with the untouched
// record. Equality matters because the queue's Contains rests on it, so a field left out of the
// comparison cannot tell two waiting requests apart.
PopupData Titled(const std::string& title, int32_t priority = 0) {
  PopupData data(title, "");
  data.priority = priority;
  return data;
}

TEST(PriorityQueueTest, LowerPriorityFirstEqualOnesInTheOrderTheyCame) {
  struct Request {
    const char* title;
    int32_t priority;
  };
  // Sorted by hand: d at -1, then b and e at 0, then a, c and g at 2, then f at 5. Equal
  // priorities are spread out among the others, so a queue that sorts by priority alone could mix
  // up a, c and g.
  const Request requests[] = {{"a", 2}, {"b", 0}, {"c", 2}, {"d", -1}, {"e", 0}, {"f", 5}, {"g", 2}};
  PriorityQueue<PopupData> queue;
  for (const Request& r : requests) queue.Enqueue(Titled(r.title, r.priority));

  std::vector<std::string> order;
  while (queue.Count() > 0) order.push_back(*queue.Dequeue().titleSettings.text);
  EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "e", "a", "c", "g", "f"}));
}

TEST(PriorityQueueTest, ContainsComparesByEqualityNotByRank) {
  PriorityQueue<PopupData> queue;
  queue.Enqueue(Titled("a", 1));
  // The argument is a newly built record, so a match comes from comparing values, not from being
  // the same object.
  EXPECT_TRUE(queue.Contains(Titled("a", 1)));
  EXPECT_FALSE(queue.Contains(Titled("b", 1))) << "same rank, another popup";
  // Priority is part of equality: the same title at 2 is not the popup waiting at 1.
  EXPECT_FALSE(queue.Contains(Titled("a", 2)));
}

// Each case changes one thing of a default popup; `same` says whether it is still the same
// popup to the queue's duplicate check.
struct Difference {
  const char* what;
  std::function<void(PopupData&)> change;
  bool same;
};

class PopupDataEqualityTest : public ::testing::TestWithParam<Difference> {};

TEST_P(PopupDataEqualityTest, ComparesWhatItShowsNotItsCallbacksOrBorrowedPanels) {
  const PopupData base = Titled("Leave the match?");
  PopupData changed = base;
  GetParam().change(changed);
  EXPECT_EQ(changed == base, GetParam().same) << GetParam().what;
  // Compared both ways, so that equality does not depend on which side holds the change.
  EXPECT_EQ(base == changed, GetParam().same) << GetParam().what;
  // Equal records must have equal hashes; unequal ones may share a hash, so nothing is asked of
  // them.
  if (GetParam().same) {
    EXPECT_EQ(changed.GetHashCode(), base.GetHashCode()) << GetParam().what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopupDataEqualityTest,
    ::testing::Values(
        Difference{"close action", [](PopupData& d) { d.closeButtonAction = [] {}; }, true},
        Difference{"borrowed panels", [](PopupData& d) { d.additionalContent.emplace(2); }, true},
        Difference{"their placement", [](PopupData& d) { d.additionalContentPlacement = AdditionalContentPlacement::Middle; }, true},
        Difference{"report name", [](PopupData& d) { d.name = "other"; }, true},
        Difference{"a button's action", [](PopupData& d) { d.button2Settings.action = [] {}; }, true},
        Difference{"a button's polling", [](PopupData& d) { d.button1Settings.UpdateInteractable = [] { return true; }; }, true},
        Difference{"a button's press feedback", [](PopupData& d) { d.button1Settings.soundAction = nullptr; }, true},
        Difference{"priority", [](PopupData& d) { d.priority = 1; }, false},
        Difference{"title text", [](PopupData& d) { d.titleSettings.text = "Leave?"; }, false},
        Difference{"no text and empty text", [](PopupData& d) { d.topDescriptionSettings.text = ""; }, false},
        Difference{"a description's size", [](PopupData& d) { d.middleDescriptionSettings.fontSize = 15; }, false},
        Difference{"the picture", [](PopupData& d) { d.imageSettings.spriteName = "gift"; }, false},
        Difference{"the picture's shine", [](PopupData& d) { d.imageSettings.useShine = true; }, false},
        Difference{"a button's text", [](PopupData& d) { d.button3Settings.text = "NO"; }, false},
        Difference{"a button's delay", [](PopupData& d) { d.button1Settings.enableDelay = 2; }, false},
        Difference{"a button's colour", [](PopupData& d) { d.button1Settings.color = Color::green(); }, false},
        Difference{"a button's shine", [](PopupData& d) { d.button1Settings.useShine = true; }, false},
        Difference{"layout", [](PopupData& d) { d.buttonsLayout = ButtonsLayout::Vertical; }, false},
        Difference{"backdrop", [](PopupData& d) { d.BackgroundColor = Color::clear(); }, false},
        Difference{"title strip", [](PopupData& d) { d.titleBackgroundColor = Color::white(); }, false},
        Difference{"spacing", [](PopupData& d) { d.elementsSpacing = 16; }, false},
        Difference{"close button", [](PopupData& d) { d.showCloseButton = false; }, false},
        Difference{"particles", [](PopupData& d) { d.useLevelupParticles = true; }, false}),
    [](const ::testing::TestParamInfo<Difference>& info) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores in these names, and each must be
      // unique: "a button's text" becomes a_button_s_text. The cast matters because isalnum is
      // undefined for negative char values.
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(PopupDataTest, IsAValueTheCallersCopyNeverChanges) {
  PopupData original = Titled("a");
  PriorityQueue<PopupData> queue;
  queue.Enqueue(original);
  // The queue holds its own copy, so this later edit does not reach the waiting record.
  original.titleSettings.text = "b";
  EXPECT_EQ(*queue.Dequeue().titleSettings.text, "a");
}

}  // namespace
}  // namespace cantoss::testing
