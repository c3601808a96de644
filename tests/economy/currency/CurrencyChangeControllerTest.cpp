// The money label: its text, its delta event, subscribing late through the retry routine,
// and leaving the controller when disabled.
#include "CurrencyFixture.h"
#include "economy/currency/CurrencyChangeController.h"
#include "platform/engine/Registration.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {

// Counts the label's onCurrencyDelta.
class DeltaProbe : public Component {
 public:
  int count = 0;
  void Count() { ++count; }
};

// Registration lets the scene JSON name this component by type and wire onCurrencyDelta to "Count"
// by string, so both strings in LabelObject must match it.
CANTOSS_TYPE(DeltaProbe) {
  t.Base<Component>();
  t.Method("Count", &DeltaProbe::Count);
}

namespace {

// A label object wired to a DeltaProbe; the controller comes separately.
std::string LabelObject(const std::string& fields = "") {
  // The text starts as "designed", so a test can tell a label that was never written from one
  // showing a balance. The extra fields land inside the CurrencyChangeController object and must
  // therefore begin with a comma, as in , "maxTryCount": 2.
  return R"({"id": "label", "name": "Label", "components": [
      {"type": "RectTransform"}, {"type": "TextLabel", "text": "designed"},
      {"type": "DeltaProbe"},
      {"type": "CurrencyChangeController", "_moneyText": "@label", "onCurrencyDelta": [{"target": {"ref": "label", "component": "DeltaProbe"}, "method": "Count"}])" +
         fields + "}]}";
}

class MoneyLabelTest : public CurrencyTest {
 protected:
  // With no controller in the scene, the label has nothing to subscribe to and must fall back on
  // its retries.
  void LoadLabelOnly(const std::string& fields = "") { LoadScene(R"({"objects": [)" + LabelObject(fields) + "]}"); }

  // Nothing is attached to its event here, so the fixture's events vector stays empty for a
  // controller made this way.
  CurrencyController& CreateController() {
    return GameObject::Create("Currency").AddComponent<CurrencyController>();
  }

  GameObject& labelObject() { return *engine().Find("Label"); }
  std::string text() { return labelObject().GetComponent<ui::TextLabel>()->text; }
  int deltas() { return labelObject().GetComponent<DeltaProbe>()->count; }
  CurrencyChangeController& label() { return *labelObject().GetComponent<CurrencyChangeController>(); }
};

TEST_F(MoneyLabelTest, ShowsTheDollarBalanceAndFollowsEveryChange) {
  CurrencyController& currency = LoadController("", "," + LabelObject());
  EXPECT_EQ(text(), "$1000");  // FormatNumberOver10K leaves 4 digits in full
  EXPECT_TRUE(label()._isListening);
  EXPECT_EQ(deltas(), 0);  // subscribing shows the balance without a delta
  struct Step {
    int32_t add;
    const char* shown;
  };
  // The steps add up from 1000: 9999 still shows in full, 10000 becomes $10K, 16000 becomes $16K,
  // and taking off 100000 stops at 0 instead of showing a negative balance.
  const Step steps[] = {{8999, "$9999"}, {1, "$10K"}, {6000, "$16K"}, {-100000, "$0"}};
  int expectedDeltas = 0;
  for (const Step& s : steps) {
    currency.Add(s.add, false);
    EXPECT_EQ(text(), s.shown);
    EXPECT_EQ(deltas(), ++expectedDeltas);
  }
  // The balance is 0 by now, so the debit is refused, and a refused debit must not raise a delta.
  ASSERT_FALSE(currency.Substract(1));
  EXPECT_EQ(deltas(), expectedDeltas);
}

TEST_F(MoneyLabelTest, SubscribesOnTheFirstRetryAfterTheControllerAppears) {
  LoadLabelOnly();
  EXPECT_FALSE(label()._isListening);
  StepSeconds(0.6f);  // one attempt found nothing
  CreateController();
  EXPECT_EQ(text(), "designed");
  StepSeconds(0.35f);  // short of the second attempt at 1.0 s
  EXPECT_EQ(text(), "designed");
  // 0.6 + 0.35 + 0.1 s makes 1.05 s, just past the second attempt. The controller has been there
  // since 0.6 s, so only the retry can have changed the text.
  StepSeconds(0.1f);
  EXPECT_EQ(text(), "$1000");
  CurrencyController::Instance()->Add(5, false);
  EXPECT_EQ(text(), "$1005");
  EXPECT_EQ(deltas(), 1);
}

TEST_F(MoneyLabelTest, GivesUpAfterMaxTryCountAttempts) {
  struct Case {
    const char* name;
    std::string fields;
    float controllerAfter;  // seconds
    bool subscribes;
  };
  // Attempts are half a second apart, so four of them end at 2.0 s: a controller made at 1.8 s is
  // found, one made at 2.1 s is not. Two attempts end at 1.0 s, which makes 1.1 s too late.
  const Case cases[] = {
      {"found on the last of four attempts", "", 1.8f, true},
      {"too late for four attempts", "", 2.1f, false},
      {"two attempts", R"(, "maxTryCount": 2)", 1.1f, false},
      {"no retry at all", R"(, "shouldListenerRetryAddingLater": false)", 0.1f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadLabelOnly(c.fields);
    StepSeconds(c.controllerAfter);
    CurrencyController& currency = CreateController();
    // Three seconds outlast whatever attempts are left, so the result checked below is final.
    StepSeconds(3.0f);
    EXPECT_EQ(label()._isListening, c.subscribes);
    EXPECT_EQ(text(), c.subscribes ? "$1000" : "designed");
    // The next enable finds the controller at once.
    GameObject& object = labelObject();
    // Running out of attempts is not permanent: enabling the object again subscribes afresh, even
    // with retries switched off.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(text(), "$1000");
    // The controller has to be gone before the next case loads its label, or that label would find
    // it without waiting.
    Destroy(&currency.gameObject());
    engine().StepFrames(1);
  }
}

TEST_F(MoneyLabelTest, ADisabledLabelStopsListening) {
  CurrencyController& currency = LoadController("", "," + LabelObject());
  label().SetEnabled(false);
  currency.Add(500, false);
  EXPECT_EQ(text(), "$1000");
  EXPECT_EQ(deltas(), 0);
  label().SetEnabled(true);
  // Enabling again reads the balance missed while disabled, 1000 + 500, but raises no delta for
  // it; the count of 1 below comes from the later Add alone.
  EXPECT_EQ(text(), "$1500");
  currency.Add(1, false);
  EXPECT_EQ(deltas(), 1);  // subscribed once, however often it was enabled
}

// Routines outlive a disabled component; the retry must not subscribe a disabled label.
TEST_F(MoneyLabelTest, DisablingDuringTheRetriesEndsThem) {
  LoadLabelOnly();
  // 0.2 s is before the first attempt at 0.5 s, so the routine is still waiting when the label is
  // disabled.
  StepSeconds(0.2f);
  label().SetEnabled(false);
  CreateController();
  StepSeconds(2.5f);
  EXPECT_FALSE(label()._isListening);
  CurrencyController::Instance()->Add(1, false);
  EXPECT_EQ(text(), "designed");
  EXPECT_EQ(deltas(), 0);
}

TEST_F(MoneyLabelTest, TakesTheLabelOnItsOwnObjectWhenNoneIsSet) {
  // "Own" has no _moneyText but sits beside a TextLabel, which it picks up. "Bare" has neither,
  // which is what the logged error is about.
  LoadController("", R"(,
    {"name": "Own", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}, {"type": "CurrencyChangeController"}]},
    {"name": "Bare", "components": [{"type": "CurrencyChangeController"}]})");
  EXPECT_EQ(engine().Find("Own")->GetComponent<ui::TextLabel>()->text, "$1000");
  EXPECT_TRUE(log().Contains("Error: Missing Thing"));
  // The label without a text still listens, silently.
  CurrencyController::Instance()->Add(1, false);
  EXPECT_TRUE(engine().Find("Bare")->GetComponent<CurrencyChangeController>()->_isListening);
}

TEST_F(MoneyLabelTest, MoneyStringTable) {
  // Four digits stay in full, while 15678 is rounded to the nearest thousand, 15.678 to 16.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "$0"}, {9999, "$9999"}, {15678, "$16K"}};
  for (const auto& [money, shown] : cases) EXPECT_EQ(CurrencyChangeController::MoneyString(money), shown) << money;
}

}  // namespace
}  // namespace cantoss
