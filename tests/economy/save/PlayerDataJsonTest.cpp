// The JSON form of the record that cantoss-tool save prints and reads.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "economy/save/PlayerData.h"
#include "economy/save/PlayerDataJson.h"

namespace cantoss {
namespace {

// Checks the record's JSON text in both directions: cash is printed by FormatCash, whole records
// by PlayerDataToJson, and PlayerDataFromJson reads text into a record that already has values.
// Fields found in the text replace those values and the others stay. If anything in the text is
// wrong, an error naming the problem comes back and the record is left as it was. The cash tests
// work on bit patterns, so signed zeros and NaN can be told apart exactly.
TEST(PlayerDataJson, PrintsCashAsTheShortestDecimalThatReadsBack) {
  // The rows cover the points where the form changes: 0.0001 is still written out while 1e-05 is
  // not, and the largest float below 1e+16 is written in full. Shortest means as few digits as
  // identify the float, so 0x4ceb79a3, which is 123456792, prints as 123456790.0.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0x41200000, "10.0"},         {0x3dcccccd, "0.1"},           {0x00000000, "0.0"},
      {0x80000000, "-0.0"},         {0xc2f6e979, "-123.456"},      {0x4cbebc20, "100000000.0"},
      {0x4ceb79a3, "123456790.0"},  {0x5a0e1bca, "1e+16"},         {0x5a0e1bc9, "9999999000000000.0"},
      {0x38d1b717, "0.0001"},       {0x3727c5ac, "1e-05"},         {0x7f7fffff, "3.4028235e+38"},
      {0x00000001, "1e-45"},        {0x60ad78ec, "1e+20"},         {0x7f800000, "Infinity"},
      {0xff800000, "-Infinity"},    {0xffc00000, "NaN"},           {0x7fa00001, "NaN"},
  };
  for (const auto& [bits, text] : cases) {
    EXPECT_EQ(FormatCash(std::bit_cast<float>(bits)), text) << std::hex << bits;
  }
}

TEST(PlayerDataJson, PrintsTheFieldsByNameInFileOrder) {
  PlayerData record;
  record.score = -5;
  record.highScore = 2147483647;
  // JSON has no number for NaN, so it is printed as a quoted string, while ordinary cash values
  // stay bare numbers.
  record.cash = std::numeric_limits<float>::quiet_NaN();
  record.unlockedSkinItems = {1, -2, 3};
  record.selectedSkinID = 9;
  record.soundSetting = false;
  record.adsRemoved = true;
  EXPECT_EQ(PlayerDataToJson(record),
            R"({"score":-5,"highScore":2147483647,"cash":"NaN","unlockedSkinItems":[1,-2,3],"selectedSkinID":9,)"
            R"("soundSetting":false,"adsRemoved":true})");
}

// Every finite float prints to a text that reads back to the same bits; a sample of them all,
// weighted to cover every exponent.
TEST(PlayerDataJson, ReadsBackEveryCashItPrints) {
  // Raw 32-bit patterns give each exponent the same chance, where drawing decimal values would
  // favour a narrow range. The fixed seed makes a failure repeatable.
  std::mt19937 random(12345);
  for (int i = 0; i < 200000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    PlayerData record;
    record.cash = std::bit_cast<float>(bits);
    PlayerData back;
    const SaveError error = PlayerDataFromJson(PlayerDataToJson(record), back);
    ASSERT_FALSE(error) << error.ToString();
    // NaN is handled apart because its text carries no payload bits, so whatever pattern went in,
    // a single one comes back.
    if (std::isnan(record.cash)) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(back.cash), 0xffc00000U) << "the runtime's own NaN";
    } else {
      // Compares bits because 0.0F == -0.0F is true, and a lost sign would go unnoticed.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(back.cash), bits) << PlayerDataToJson(record);
    }
  }
}

TEST(PlayerDataJson, ReadsGivenFieldsAndKeepsTheRest) {
  PlayerData record;
  // Cash is given as the integer 2, which is accepted although the field is a float.
  ASSERT_FALSE(PlayerDataFromJson(R"({"soundSetting":false,"unlockedSkinItems":[7,8],"cash":2})", record));
  EXPECT_FALSE(record.soundSetting);
  EXPECT_EQ(record.unlockedSkinItems, (std::vector<std::int32_t>{7, 8}));
  EXPECT_EQ(record.cash, 2.0F);
  EXPECT_EQ(record.score, 0);
  EXPECT_FALSE(record.adsRemoved);

  // An error is expected here, hence the check that its message is not empty. The text is then
  // read again without highScore, and this time cash and score are taken over.
  ASSERT_FALSE(PlayerDataFromJson(R"({"cash":"-Infinity","score":-2147483648,"highScore":4294967295e-1})", record)
                   .message.empty());  // highScore with an exponent is no integer
  ASSERT_FALSE(PlayerDataFromJson(R"({"cash":"-Infinity","score":-2147483648,"unlockedSkinItems":[]})", record));
  EXPECT_EQ(record.cash, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(record.score, std::numeric_limits<std::int32_t>::min());
  EXPECT_TRUE(record.unlockedSkinItems.empty());
  // An empty object is valid input and changes nothing.
  ASSERT_FALSE(PlayerDataFromJson(" { } ", record));
}

TEST(PlayerDataJson, RejectsWrongInputNamingTheField) {
  // The second text is a part of the expected error. Range cases sit one step outside the limits,
  // such as 2147483648, so a check that is off by one would be caught.
  const std::pair<const char*, const char*> cases[] = {
      {"", "bad JSON"},
      {"{\"score\":1", "bad JSON"},
      {"{\"score\":1} x", "bad JSON"},
      {"[1,2]", "must be a JSON object"},
      {"7", "must be a JSON object"},
      {R"({"level":3})", "unknown field 'level'"},
      {R"({"score":"5"})", "field 'score' must be a 32-bit integer, not the string '5'"},
      {R"({"score":1.5})", "field 'score' must be a 32-bit integer, not the number 1.5"},
      {R"({"score":2147483648})", "field 'score': 2147483648 is outside the 32-bit range"},
      {R"({"highScore":-2147483649})", "field 'highScore': -2147483649 is outside the 32-bit range"},
      {R"({"selectedSkinID":18446744073709551615})", "outside the 32-bit range"},
      {R"({"score":null})", "field 'score' must be a 32-bit integer, not null"},
      {R"({"soundSetting":1})", "field 'soundSetting' must be true or false, not the number 1"},
      {R"({"adsRemoved":"true"})", "field 'adsRemoved' must be true or false"},
      {R"({"cash":"nan"})", "field 'cash' must be a number or \"NaN\""},
      {R"({"cash":true})", "field 'cash' must be a number"},
      {R"({"cash":1e39})", "number overflow parsing '1e39'"},
      {R"({"unlockedSkinItems":5})", "field 'unlockedSkinItems' must be a list of 32-bit integers"},
      {R"({"unlockedSkinItems":[1,"a"]})", "field 'unlockedSkinItems' must hold 32-bit integers, not the string"},
      {R"({"unlockedSkinItems":[1.5]})", "must hold 32-bit integers, not the number 1.5"},
      {R"({"unlockedSkinItems":[[1]]})", "must hold 32-bit integers, not an array"},
      {R"({"unlockedSkinItems":[4294967296]})", "field 'unlockedSkinItems': 4294967296 is outside"},
      {R"({"score":{"a":1}})", "field 'score' must be a 32-bit integer, not an object"},
      {R"({"score":1,"score":2})", "field 'score' is given twice"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    PlayerData record;
    // 77 is neither the default nor a value in the cases. Where a score of 1 is read before the
    // same field turns up again, the record must still hold 77, so nothing may be stored until the
    // whole text has passed.
    record.score = 77;
    const SaveError error = PlayerDataFromJson(text, record);
    ASSERT_TRUE(error);
    EXPECT_NE(error.ToString().find(reason), std::string::npos) << error.ToString();
    EXPECT_EQ(record.score, 77) << "a failed read must leave the record alone";
    EXPECT_TRUE(record.soundSetting);
  }
}

TEST(PlayerDataJson, BoundsTheList) {
  // The text starts with one item and the loop adds the full limit, which makes 65537, one more
  // than allowed.
  std::string text = R"({"unlockedSkinItems":[0)";
  for (std::size_t i = 1; i <= kMaxUnlockedSkinItems; ++i) text += ",0";
  PlayerData record;
  const SaveError error = PlayerDataFromJson(text + "]}", record);
  ASSERT_TRUE(error);
  EXPECT_NE(error.ToString().find("more than the 65536 items"), std::string::npos) << error.ToString();
}

}  // namespace
}  // namespace cantoss
