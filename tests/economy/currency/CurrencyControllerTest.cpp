// The balance and lifetime revenue in the stored settings: credits with and without a
// multiplier, debits, clamping at 0 and at the int32 range, the change event, persistence,
// the coin-count helpers and the methods scene wiring calls.
#include <cmath>
#include <limits>

#include "CurrencyFixture.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/script/ActionList.h"

namespace cantoss {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// A negative marker cannot clash with a real balance, because the controller never stores less
// than 0.
constexpr int32_t kAbsent = -1;  // the key is not stored

// Writes straight to the settings, past the controller, so setting up a case raises no event and
// clamps nothing.
void Store(std::string_view key, int32_t value) {
  if (value == kAbsent) {
    settings::Settings::DeleteKey(key);
  } else {
    settings::Settings::SetInt(key, value);
  }
}

TEST_F(CurrencyTest, FreshInstallHasTheDefaultBalanceAndNoRevenue) {
  CurrencyController& currency = LoadController();
  EXPECT_EQ(currency.CurrentMoney(), 1000);
  EXPECT_EQ(currency.TotalRevenue(), 0);
  EXPECT_EQ(currency.LastMatchMoney, 0);
  // Reading writes nothing: the defaults stay defaults until something is credited.
  EXPECT_FALSE(settings::Settings::HasKey("Money"));
  EXPECT_FALSE(settings::Settings::HasKey("TotalRevenue"));
}

struct CreditCase {
  const char* name;
  int32_t money, revenue;  // stored before, or kAbsent
  int32_t cash;
  bool withMultiplier;  // the float form, else the bool form
  float multiplier;
  // The match money is not clamped at 0 like the other two, so it needs its own expected value.
  int32_t moneyAfter, revenueAfter, lastMatchAfter;
};

TEST_F(CurrencyTest, AddCreditsBalanceRevenueAndMatchMoneyOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A multiplier counts only above 1; 0.5, 0, -3 and NaN all credit the plain amount. Fractions
  // round up: 3 x 1.1 is 3.3 and credits 4. Taking 5000 from 1000 leaves a balance of 0, yet
  // LastMatchMoney keeps the full -5000. A float has 24 bits of precision, so 16777217 becomes
  // 16777216.
  const CreditCase cases[] = {
      {"bool form, fresh install", kAbsent, kAbsent, 250, false, 0, 1250, 250, 250},
      {"multiplier below 1 credits the amount", kAbsent, kAbsent, 500, true, 0.5f, 1500, 500, 500},
      {"multiplier 1.5", kAbsent, kAbsent, 500, true, 1.5f, 1750, 750, 750},
      {"3 x 1.1 rounds up to 4", kAbsent, kAbsent, 3, true, 1.1f, 1004, 4, 4},
      {"multiplier 0", kAbsent, kAbsent, 500, true, 0.0f, 1500, 500, 500},
      {"negative multiplier", kAbsent, kAbsent, 500, true, -3.0f, 1500, 500, 500},
      {"NaN multiplier credits the amount", kAbsent, kAbsent, 500, true, nan, 1500, 500, 500},
      {"a negative amount stops the balance at 0", 1000, 0, -5000, false, 0, 0, 0, -5000},
      {"a negative amount lowers revenue down to 0", 1000, 3000, -1000, false, 0, 0, 2000, -1000},
      {"sums past int32 stop at its top, not wrap to 0", kMax - 10, kMax - 5, 100, false, 0, kMax, kMax, 100},
      {"infinite multiplier stops at the top", 0, 0, 10, true, inf, kMax, kMax, kMax},
      {"above 2^24 the amount goes through a float", 0, 0, 16777217, false, 0, 16777216, 16777216, 16777216},
  };
  // One controller serves all the cases, which works because balance and revenue are read from the
  // store each time. LastMatchMoney lives in the controller and has to be reset by hand.
  CurrencyController& currency = LoadController();
  for (const CreditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Store("Money", c.money);
    Store("TotalRevenue", c.revenue);
    currency.LastMatchMoney = 0;
    events.clear();
    if (c.withMultiplier) {
      currency.Add(c.cash, c.multiplier);
    } else {
      // The type of the second argument picks the overload: false takes the bool form, where 0.0f
      // would take the multiplier form.
      currency.Add(c.cash, false);
    }
    // The fallback of -99 shows up if the key was never written, which a fallback of 0 would hide
    // in the rows that expect 0.
    EXPECT_EQ(settings::Settings::GetInt("Money", -99), c.moneyAfter);
    EXPECT_EQ(settings::Settings::GetInt("TotalRevenue", -99), c.revenueAfter);
    EXPECT_EQ(currency.LastMatchMoney, c.lastMatchAfter);
    // Comparing the whole vector also proves that one credit raises exactly one event, carrying
    // the balance after clamping.
    EXPECT_EQ(events, std::vector<int32_t>{c.moneyAfter});
  }
}

TEST_F(CurrencyTest, SubstractDebitsOnlyWhatTheBalanceCovers) {
  struct Case {
    const char* name;
    int32_t money, cash;
    bool ok;
    int32_t moneyAfter;
  };
  // The limit is inclusive: 1000 from 1000 succeeds and 1001 does not. A balance never stored
  // counts as the default, so a debit of 1 writes 999. Debiting 0 from 0 is a success too and
  // still raises its event.
  const Case cases[] = {
      {"the whole balance", 1000, 1000, true, 0},
      {"one more than the balance", 1000, 1001, false, 1000},
      {"from the default balance", kAbsent, 1, true, 999},
      {"nothing from nothing", 0, 0, true, 0},
  };
  CurrencyController& currency = LoadController();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store("Money", c.money);
    // 700 here and 40 below are arbitrary marks; a debit must leave both revenue and match money
    // as they were.
    settings::Settings::SetInt("TotalRevenue", 700);
    currency.LastMatchMoney = 40;
    events.clear();
    EXPECT_EQ(currency.Substract(c.cash), c.ok);
    EXPECT_EQ(currency.CurrentMoney(), c.moneyAfter);
    EXPECT_EQ(currency.TotalRevenue(), 700);
    EXPECT_EQ(currency.LastMatchMoney, 40);
    EXPECT_EQ(events, c.ok ? std::vector<int32_t>{c.moneyAfter} : std::vector<int32_t>{});
    // A refused debit writes nothing either.
    EXPECT_EQ(settings::Settings::HasKey("Money"), c.ok || c.money != kAbsent);
  }
}

TEST_F(CurrencyTest, WritingThePropertiesClampsAtZeroAndRaisesNothing) {
  CurrencyController& currency = LoadController();
  // The setters only clamp and store. Code that writes through them has to call
  // TriggerCurrencyChangedEvent itself if listeners should hear of the change.
  currency.SetCurrentMoney(-7);
  currency.SetTotalRevenue(-1);
  EXPECT_EQ(settings::Settings::GetInt("Money", -99), 0);
  EXPECT_EQ(settings::Settings::GetInt("TotalRevenue", -99), 0);
  currency.SetCurrentMoney(321);
  EXPECT_EQ(currency.CurrentMoney(), 321);
  EXPECT_TRUE(events.empty());
}

TEST_F(CurrencyTest, EveryReadGoesToTheStore) {
  CurrencyController& currency = LoadController();
  settings::Settings::SetInt("Money", 42);  // written by someone else
  EXPECT_EQ(currency.CurrentMoney(), 42);
  // The event takes its value from the store at the moment it is raised, so it reports 42 although
  // this controller never wrote that number.
  currency.TriggerCurrencyChangedEvent();
  EXPECT_EQ(events, std::vector<int32_t>{42});
}

TEST_F(CurrencyTest, BalanceSurvivesARestartAndBeatsTheDefault) {
  LoadController().Add(500, false);
  // A new process: the store is opened again and the next scene's controller has another
  // default, which applies only to a balance never stored.
  settings::Settings::Close();
  ASSERT_EQ(settings::Settings::OpenInDataFolder(), "");
  CurrencyController& next = LoadController(R"(, "defaultCoins": 50)");
  // 1000 + 500 was stored by the first controller, so the new default of 50 is ignored until the
  // key is deleted below.
  EXPECT_EQ(next.CurrentMoney(), 1500);
  EXPECT_EQ(next.TotalRevenue(), 500);
  EXPECT_EQ(next.LastMatchMoney, 0);  // not stored
  settings::Settings::DeleteKey("Money");
  EXPECT_EQ(next.CurrentMoney(), 50);
}

TEST_F(CurrencyTest, LastMatchMoneyCountsCreditsSinceTheGameStarted) {
  CurrencyController& currency = LoadController();
  currency.Add(100, false);
  currency.Add(50, 2.0f);
  // 100 plus 50 x 2 makes 200. The debit of 30 leaves this figure alone, and OnGameStarted clears
  // it without touching the balance, which ends at 1000 + 200 - 30 = 1170.
  EXPECT_EQ(currency.LastMatchMoney, 200);
  ASSERT_TRUE(currency.Substract(30));
  EXPECT_EQ(currency.LastMatchMoney, 200);
  currency.OnGameStarted();
  EXPECT_EQ(currency.LastMatchMoney, 0);
  EXPECT_EQ(currency.CurrentMoney(), 1170);
}

TEST_F(CurrencyTest, CoinCountsForAPayout) {
  struct Case {
    int32_t visualCoinValue, maxVisualCoinsQty, amount, coins;
  };
  // The count is the amount divided by the coin value, cut towards zero and capped from above
  // only: 250 / 100 gives 2, 5000 / 100 gives 50 and is cut to 15, -250 / 100 gives -2. In the
  // last row the quotient is 2147483648, one more than an int32 holds, so it must be capped before
  // it is narrowed.
  const Case cases[] = {
      {100, 15, 250, 2},   {100, 15, 5000, 15}, {100, 15, 99, 0}, {100, 15, 0, 0},
      {100, 15, -250, -2},  // a debit shows no coins: Emit ignores counts below 1
      {0, 15, 500, 0},      // a coin worth nothing: a configuration error, not a division by 0
      {-1, 15, std::numeric_limits<int32_t>::min(), 15},
  };
  CurrencyController& currency = LoadController();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " with coins of " + std::to_string(c.visualCoinValue));
    currency.visualCoinValue = c.visualCoinValue;
    currency.maxVisualCoinsQty = c.maxVisualCoinsQty;
    EXPECT_EQ(currency.GetVisualCoinsQty(c.amount), c.coins);
  }
  // Sizes round down, not towards zero: 59.9 stays at 2 and -1 gives -1. NaN has to be caught
  // before the conversion, since turning it into an integer is undefined in C++.
  EXPECT_EQ(currency.GetCoinsFromSize(59.9f), 2);
  EXPECT_EQ(currency.GetCoinsFromSize(60.0f), 3);
  EXPECT_EQ(currency.GetCoinsFromSize(-1.0f), -1);
  EXPECT_EQ(currency.GetCoinsFromSize(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(CurrencyTest, SceneDataOverridesTheSettings) {
  CurrencyController& currency = LoadController(R"(, "visualCoinValue": 10, "maxVisualCoinsQty": 3, "defaultCoins": 7)");
  // Nothing is stored yet, so the balance read is defaultCoins. With coins worth 10, 25 gives 2,
  // and 1000 gives 100, capped at 3.
  EXPECT_EQ(currency.CurrentMoney(), 7);
  EXPECT_EQ(currency.GetVisualCoinsQty(25), 2);
  EXPECT_EQ(currency.GetVisualCoinsQty(1000), 3);
}

// The forms an end-of-match action list uses.
TEST_F(CurrencyTest, ActionListsCreditAndDebitByMethodName) {
  // The methods are looked up by their registered names with at most one argument, so renaming one
  // in C++ without its registration breaks scene data and not the build.
  CurrencyController& currency = LoadController("", R"(,
    {"id": "list", "name": "EndOfMatch", "components": [{"type": "ActionList", "actions": [
      {"type": "ActionCallMethod", "object": "@currency", "component": "CurrencyController", "method": "OnGameStarted"},
      {"type": "ActionCallMethod", "object": "@currency", "component": "CurrencyController", "method": "Add", "argument": 300},
      {"type": "ActionCallMethod", "object": "@currency", "component": "CurrencyController", "method": "Substract", "argument": 100}]}]})");
  auto* list = engine().Find("EndOfMatch")->GetComponent<script::ActionList>();
  ASSERT_NE(list, nullptr);
  list->Execute();
  // Gives the list frames to work through its actions before the results are read.
  engine().StepFrames(2);
  EXPECT_EQ(currency.CurrentMoney(), 1200);
  EXPECT_EQ(currency.TotalRevenue(), 300);
  // The order matters as well as the sum: 1000 + 300 is announced first, then 1300 - 100. Revenue
  // stays at 300 because a debit does not lower it.
  EXPECT_EQ(events, (std::vector<int32_t>{1300, 1200}));
  // The same lookup without an action list; an integer argument alone is enough to reach a credit.
  EXPECT_TRUE(CallMethod(currency, "Add", int32_t{5}));
  EXPECT_EQ(currency.CurrentMoney(), 1205);
}

}  // namespace
}  // namespace cantoss
