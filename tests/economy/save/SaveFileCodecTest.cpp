// The save file codec against the files a real .NET runtime wrote (tests/fixtures/save).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "SaveTestSupport.h"
#include "economy/save/PlayerData.h"
#include "economy/save/PlayerDataJson.h"
#include "economy/save/SaveFileCodec.h"
#include "economy/save/SaveFileIo.h"

namespace cantoss {
namespace {

using save_test::kFixtureLibrary;
using save_test::kSaveFixtures;
using save_test::ReadBytes;
using save_test::ReadLine;
using save_test::SaveFixturePath;
using Bytes = std::vector<std::uint8_t>;

// Reads the file anew on each call, so a test may damage the bytes it gets without affecting
// another. Pass the bare name; the values sit beside it under the same name with .json.
Bytes Fixture(const std::string& name) { return ReadBytes(SaveFixturePath(name + ".sv")); }

// A SaveError that converts to true is a failure, so success is checked with EXPECT_FALSE. That
// check does not stop the caller: after a failed encode the test goes on with whatever bytes then
// holds.
Bytes Encode(const PlayerData& record, std::string_view library = kSaveLibraryName) {
  Bytes bytes;
  const SaveError error = EncodeSaveFile(record, bytes, library);
  EXPECT_FALSE(error) << error.ToString();
  return bytes;
}

// Same values, bit for bit (a NaN cash equals a NaN of the same pattern).
void ExpectSameRecord(const PlayerData& actual, const PlayerData& expected) {
  EXPECT_EQ(actual.score, expected.score);
  EXPECT_EQ(actual.highScore, expected.highScore);
  // Plain float equality would take -0 for 0 and would fail two identical NaNs, so the 32-bit
  // patterns are compared.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.cash), std::bit_cast<std::uint32_t>(expected.cash));
  EXPECT_EQ(actual.unlockedSkinItems, expected.unlockedSkinItems);
  EXPECT_EQ(actual.selectedSkinID, expected.selectedSkinID);
  EXPECT_EQ(actual.soundSetting, expected.soundSetting);
  EXPECT_EQ(actual.adsRemoved, expected.adsRemoved);
}

// Each fixture is checked in three ways: the library name handed back, the printed JSON against
// the stored text, and each field against the parsed JSON. A file that does not decode ends the
// test at once, since its record would say nothing.
TEST(SaveFileCodec, ReadsEveryFixtureToItsValues) {
  for (const std::string& name : kSaveFixtures) {
    SCOPED_TRACE(name);
    PlayerData record;
    std::string library;
    const SaveError error = DecodeSaveFile(Fixture(name), record, &library);
    ASSERT_FALSE(error) << error.ToString();
    EXPECT_EQ(library, kFixtureLibrary);
    EXPECT_EQ(PlayerDataToJson(record), ReadLine(SaveFixturePath(name + ".json")));

    // The text says what the values are; check them apart from our own printer too.
    const auto expected = nlohmann::json::parse(ReadLine(SaveFixturePath(name + ".json")));
    EXPECT_EQ(record.score, expected["score"].get<int>());
    EXPECT_EQ(record.highScore, expected["highScore"].get<int>());
    // JSON has no NaN literal, so the fixture stores such a cash as a string. Only being NaN is
    // checked here; the exact pattern is covered by the byte comparison in the next test.
    if (expected["cash"].is_string()) {
      EXPECT_TRUE(std::isnan(record.cash));
    } else {
      // get<float> narrows the parsed double to the nearest float, so an exact comparison is fair:
      // 0.1 in the text becomes 0x3dcccccd, the same pattern a Single holds.
      EXPECT_EQ(record.cash, expected["cash"].get<float>());
    }
    EXPECT_EQ(record.unlockedSkinItems, expected["unlockedSkinItems"].get<std::vector<std::int32_t>>());
    EXPECT_EQ(record.selectedSkinID, expected["selectedSkinID"].get<int>());
    EXPECT_EQ(record.soundSetting, expected["soundSetting"].get<bool>());
    EXPECT_EQ(record.adsRemoved, expected["adsRemoved"].get<bool>());
  }
}

// The runtime's own byte image, from the values alone (the JSON) and from the file read back.
// capacity-gt-count is left out: it holds leftovers past the count and a _version of 8, which
// a fresh list never has.
TEST(SaveFileCodec, WritesTheRuntimesBytesForTheFixtureValues) {
  for (const std::string name : {"defaults", "sound-off", "skins-3", "cash-nan"}) {
    SCOPED_TRACE(name);
    PlayerData fromJson;
    const SaveError error = PlayerDataFromJson(ReadLine(SaveFixturePath(name + ".json")), fromJson);
    ASSERT_FALSE(error) << error.ToString();
    // Whole files are compared, so ids, record order, array capacity and list version must all
    // match, not just the values. The fixtures' library name is passed because it is part of those
    // bytes.
    EXPECT_EQ(Encode(fromJson, kFixtureLibrary), Fixture(name));

    PlayerData fromFile;
    ASSERT_FALSE(DecodeSaveFile(Fixture(name), fromFile));
    EXPECT_EQ(Encode(fromFile, kFixtureLibrary), Fixture(name));
  }
}

TEST(SaveFileCodec, RewritesLeftoversPastTheCountAsAFreshList) {
  PlayerData record;
  ASSERT_FALSE(DecodeSaveFile(Fixture("capacity-gt-count"), record));
  const Bytes bytes = Encode(record, kFixtureLibrary);
  // A list of two: _size 2, _version 2, an array of capacity 4 with zeros in the free slots.
  Bytes expected = Fixture("defaults");
  // The list's _size starts at 0x208. Up to there the file must equal defaults, since the two
  // records differ only in their items; the rest, down to the end record, is built by hand.
  expected.resize(0x208);
  const auto i32 = [&](std::int32_t v) {
    // Least significant byte first: 4 is written as 04 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) expected.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  i32(2);
  i32(2);
  // Record type 0x0f is an array of primitives. The 0x08 below is its element type, Int32, and the
  // closing 0x0b is the end-of-message record.
  expected.push_back(0x0f);
  i32(4);  // id
  i32(4);  // length
  expected.push_back(0x08);
  for (const std::int32_t item : {44, 55, 0, 0}) i32(item);
  expected.push_back(0x0b);
  EXPECT_EQ(bytes, expected);
}

TEST(SaveFileCodec, KeepsEveryValueThroughWriteAndRead) {
  // The factor spreads the items over several bytes (item 9 is 71271, or 0x11667), so items that
  // are dropped, swapped or read from the wrong offset show up.
  const auto withItems = [](std::size_t count) {
    PlayerData record;
    for (std::size_t i = 0; i < count; ++i) record.unlockedSkinItems.push_back(static_cast<std::int32_t>(i * 7919));
    return record;
  };
  std::vector<PlayerData> records;
  PlayerData extremes;
  // Both ends of the Int32 range and -1 use the sign bit and all four bytes, so a field that is
  // narrowed or read as unsigned on the way does not come back the same.
  extremes.score = std::numeric_limits<std::int32_t>::min();
  extremes.highScore = std::numeric_limits<std::int32_t>::max();
  extremes.selectedSkinID = -1;
  extremes.soundSetting = false;
  extremes.adsRemoved = true;
  extremes.unlockedSkinItems = {std::numeric_limits<std::int32_t>::min(), -1, 0, std::numeric_limits<std::int32_t>::max()};
  records.push_back(extremes);
  // Given as integers so that the sign of zero and the NaN payloads are fixed exactly. 0x7fa00001
  // is a signalling NaN, its quiet bit clear; it would come back changed if a conversion on the
  // way set that bit.
  for (const std::uint32_t bits : {0x80000000U, 0x00000001U, 0x7f7fffffU, 0x7f800000U, 0xff800000U, 0x7fc00000U,
                                   0xffc00000U, 0x7fa00001U, 0x3dcccccdU}) {
    PlayerData record;
    record.cash = std::bit_cast<float>(bits);  // -0, denormal, max, +-inf, NaNs with payloads, 0.1
    records.push_back(record);
  }
  // Counts on both sides of the growth steps: 4 items fill an array of 4, 5 need 8, 9 need 16 and
  // 17 need 32. The free slots after the count must not come back as items.
  for (const std::size_t count : {1, 4, 5, 8, 9, 17, 1000}) records.push_back(withItems(count));
  // The longest list the encoder takes; one item more is refused in
  // TakesAnyLibraryNameAndWritesOnlySoundOnes. Its file must also stay within the size the decoder
  // accepts.
  records.push_back(withItems(kMaxUnlockedSkinItems));

  for (const PlayerData& record : records) {
    PlayerData back;
    const SaveError error = DecodeSaveFile(Encode(record), back);
    ASSERT_FALSE(error) << error.ToString();
    ExpectSameRecord(back, record);
  }
}

TEST(SaveFileCodec, SizesTheArrayLikeAListGrownOneItemAtATime) {
  // Pairs of item count and expected capacity. The capacity is 0 for an empty list, 4 from the
  // first item, and then doubles: 33 items go past 4, 8, 16 and 32 and end at 64.
  const std::pair<std::size_t, std::size_t> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {33, 64}};
  for (const auto& [count, capacity] : cases) {
    PlayerData record;
    record.unlockedSkinItems.assign(count, 1);
    const Bytes bytes = Encode(record, kFixtureLibrary);
    // The array record's length sits 0x215 bytes in with the fixtures' library name.
    std::int32_t length = 0;
    // 0x215 is the array record's start, 0x210, plus one type byte and four id bytes. The offset
    // is not a multiple of four, so the value is copied out rather than read through an int32
    // pointer. The copy relies on a little-endian host, as the file's integers are little-endian.
    std::memcpy(&length, bytes.data() + 0x215, 4);
    EXPECT_EQ(static_cast<std::size_t>(length), capacity) << count << " items";
    // 539 is the size with an empty array, end record included. Each slot adds four bytes whether
    // used or free: 9 items take 16 slots, so 539 + 64 = 603 bytes.
    EXPECT_EQ(bytes.size(), 539 + 4 * capacity) << count << " items";
  }
}

TEST(SaveFileCodec, TakesAnyLibraryNameAndWritesOnlySoundOnes) {
  // The name's length prefix holds seven bits a byte, so an empty name needs one prefix byte and
  // 200 characters need two (c8 01). The third name has characters of several bytes each, and the
  // last is exactly at the limit.
  for (const std::string& name : {std::string(), std::string(200, 'x'), std::string("Gäme, Version=1.0 ☃"),
                                  std::string(kMaxLibraryNameBytes, 'L')}) {
    PlayerData record;
    std::string library;
    ASSERT_FALSE(DecodeSaveFile(Encode(record, name), record, &library));
    EXPECT_EQ(library, name);
  }
  Bytes bytes;
  PlayerData record;
  // One byte over the length that the loop above still writes and reads back.
  EXPECT_TRUE(EncodeSaveFile(record, bytes, std::string(kMaxLibraryNameBytes + 1, 'L')));
  // Neither 0xff nor 0xfe can occur in UTF-8, so no part of this name is valid text.
  EXPECT_TRUE(EncodeSaveFile(record, bytes, "\xff\xfe"));
  // One item over the count that KeepsEveryValueThroughWriteAndRead still writes.
  record.unlockedSkinItems.assign(kMaxUnlockedSkinItems + 1, 0);
  EXPECT_TRUE(EncodeSaveFile(record, bytes));
}

// Records in another order and ids other than the runtime's still name the same graph.
TEST(SaveFileCodec, FollowsIdsNotPositions) {
  const Bytes file = Fixture("skins-3");
  const auto part = [&](std::size_t from, std::size_t to) { return Bytes(file.begin() + from, file.begin() + to); };
  Bytes reordered = part(0, 0x11);  // header
  // The slices are the array, the list, the class and the library, so every reference now points
  // the other way: the list and array come before the records that refer to them, the library
  // after the class that names it. They stop short of 0x22A, where skins-3 has its end record, so
  // that byte is added back below.
  for (const Bytes& record : {part(0x210, 0x22A), part(0x15F, 0x210), part(0x56, 0x15F), part(0x11, 0x56)}) {
    reordered.insert(reordered.end(), record.begin(), record.end());
  }
  reordered.push_back(0x0b);
  PlayerData record;
  SaveError error = DecodeSaveFile(reordered, record);
  ASSERT_FALSE(error) << error.ToString();
  EXPECT_EQ(record.unlockedSkinItems, (std::vector<std::int32_t>{3, 300, 70000}));

  Bytes renumbered = file;
  // Each id is changed both where the object is defined and where it is referred to; changing one
  // alone would leave a dangling reference. Ids are four little-endian bytes with the upper three
  // zero here, so the low byte is enough, and 40 to 43 stay positive and distinct.
  for (const std::size_t at : {0x001, 0x057}) renumbered[at] = 40;  // root
  for (const std::size_t at : {0x012, 0x144}) renumbered[at] = 41;  // library
  for (const std::size_t at : {0x155, 0x160}) renumbered[at] = 42;  // list
  for (const std::size_t at : {0x204, 0x211}) renumbered[at] = 43;  // array
  error = DecodeSaveFile(renumbered, record);
  ASSERT_FALSE(error) << error.ToString();
  EXPECT_EQ(record.unlockedSkinItems, (std::vector<std::int32_t>{3, 300, 70000}));
}

// Older runtimes name their core library Version=2.0.0.0 in the list's class name.
TEST(SaveFileCodec, TakesTheListOfAnyCoreLibraryVersion) {
  Bytes bytes = Fixture("skins-3");
  // The version digit stands in two places: in the class record, which spells out the member's
  // type, and in the list's own record. Both change, so the file still agrees with itself.
  bytes[0x106] = '2';
  bytes[0x1A8] = '2';
  PlayerData record;
  const SaveError error = DecodeSaveFile(bytes, record);
  ASSERT_FALSE(error) << error.ToString();
  EXPECT_EQ(record.unlockedSkinItems, (std::vector<std::int32_t>{3, 300, 70000}));
}

// One row of the table below: a single kind of damage to a sound file and the message it must
// bring. The reason is matched as a substring, so a row can check the offset, the wording or both.
struct Malformed {
  const char* name;
  std::function<void(Bytes&)> change;  // applied to defaults.sv (skins-3.sv for the array cases)
  const char* reason;                  // a piece of the expected message
  // True when the damage needs an array with items, as the one in defaults.sv is empty. In
  // skins-3.sv a length of 5 asks for 20 bytes while 17 are left: four slots of four bytes and the
  // end record.
  bool skins = false;
};

// Overwrites in place and never grows the buffer, so at plus the number of values must stay within
// it. The offsets of everything behind it hold.
void Put(Bytes& bytes, std::size_t at, std::initializer_list<std::uint8_t> values) {
  std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

TEST(SaveFileCodec, RejectsMalformedFilesSayingWhatAndWhere) {
  // Offsets in defaults.sv: header 0x00, library 0x11, class 0x56, list 0x15F, array 0x210, end
  // record 0x21A. Integers are little-endian, so ff ff ff 7f is 2147483647 and four ff bytes are
  // -1. String lengths carry seven bits a byte, lowest first: ff ff 03 is 127 + 127 * 128 + 3 *
  // 16384 = 65535, and ff ff ff ff 0f sets all 32 bits. The 0xC7 put into the library name opens a
  // two-byte UTF-8 character that the 'a' after it cannot complete.
  const Malformed cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, "byte 0 (0x00): the file ends in the middle of the stream header"},
      {"foreign", [](Bytes& b) { b = {'P', 'K', 3, 4, 0, 0}; }, "byte 0 (0x00): not a save file"},
      {"remoting headers", [](Bytes& b) { Put(b, 0x05, {2, 0, 0, 0}); }, "byte 5 (0x05): the header id is 2"},
      {"format version", [](Bytes& b) { Put(b, 0x09, {2}); }, "format version 2.0"},
      {"foreign class", [](Bytes& b) { b[0x65] = 'b'; }, "byte 91 (0x5b): the record is of class 'PlayerDatb'"},
      {"renamed member", [](Bytes& b) { b[0x6F] = 'f'; }, "named 'scorf' where 'score' belongs"},
      {"cash as Double", [](Bytes& b) { b[0xC1] = 0x06; }, "member 'cash' is of type 0x06 (Double), not 0x0b (Single)"},
      {"score as Int64", [](Bytes& b) { b[0xBF] = 0x09; }, "member 'score' is of type 0x09 (Int64)"},
      {"score as a string", [](Bytes& b) { b[0xB8] = 0x01; }, "member 'score' has binary type 0x01 (String)"},
      {"six members", [](Bytes& b) { b[0x66] = 6; }, "PlayerData has 6 members, not 7"},
      {"list of Int64", [](Bytes& b) { Put(b, 0x0F0, {'6', '4'}); }, "byte 194 (0xc2): member 'unlockedSkinItems' is of class"},
      {"list of another mscorlib", [](Bytes& b) { b[0x1E0] = 'a'; }, "byte 356 (0x164): the system class is"},
      {"boolean 2", [](Bytes& b) { b[0x15D] = 2; }, "byte 349 (0x15d): soundSetting is 0x02, not a boolean"},
      {"null list", [](Bytes& b) { b[0x154] = 0x0A; }, "unlockedSkinItems is null"},
      {"string in place of the list", [](Bytes& b) { b[0x154] = 0x06; }, "a record of type 0x06 (BinaryObjectString)"},
      {"dangling list reference", [](Bytes& b) { b[0x155] = 7; }, "byte 340 (0x154): unlockedSkinItems refers to object 7"},
      {"dangling array reference", [](Bytes& b) { b[0x204] = 9; }, "_items refers to object 9"},
      {"id defined twice", [](Bytes& b) { b[0x211] = 3; }, "object id 3 is defined twice"},
      {"negative id", [](Bytes& b) { Put(b, 0x160, {0xff, 0xff, 0xff, 0xff}); }, "is -1; object ids are positive"},
      {"root elsewhere", [](Bytes& b) { b[0x01] = 3; }, "byte 1 (0x01): the header names object 3 as the root"},
      {"unknown library", [](Bytes& b) { b[0x144] = 9; }, "PlayerData names library 9"},
      {"count past the array", [](Bytes& b) { b[0x208] = 1; }, "the list counts 1 items, but its array holds 0"},
      {"negative count", [](Bytes& b) { Put(b, 0x208, {0xff, 0xff, 0xff, 0xff}); }, "the list counts -1 items"},
      {"array of Int64", [](Bytes& b) { b[0x219] = 0x09; }, "the array holds 0x09 (Int64), not Int32"},
      {"huge array", [](Bytes& b) { Put(b, 0x215, {0xff, 0xff, 0xff, 0x7f}); }, "the array claims 2147483647 items"},
      {"negative array length", [](Bytes& b) { Put(b, 0x215, {0xff, 0xff, 0xff, 0xff}); }, "the array length is negative"},
      {"array longer than the file", [](Bytes& b) { b[0x215] = 5; }, "the array claims 5 items, more than the 17 bytes", true},
      {"no end record", [](Bytes& b) { b.pop_back(); }, "byte 538 (0x21a): the file ends before its end-of-message record"},
      {"bytes after the end", [](Bytes& b) { b.push_back(0); }, "byte 539 (0x21b): 1 bytes follow the end-of-message record"},
      {"unknown record", [](Bytes& b) { b[0x210] = 0x07; }, "byte 528 (0x210): a record of type 0x07 (BinaryArray)"},
      {"second header", [](Bytes& b) { b.insert(b.begin() + 0x11, b.begin(), b.begin() + 0x11); }, "record of type 0x00"},
      {"second library", [](Bytes& b) { b.insert(b.begin() + 0x56, b.begin() + 0x11, b.begin() + 0x56); }, "a second library record"},
      {"no class record", [](Bytes& b) { b.erase(b.begin() + 0x56, b.begin() + 0x15F); }, "no PlayerData record"},
      {"string longer than the file", [](Bytes& b) { Put(b, 0x16, {0xff, 0xff, 0x03}); }, "the library name is 65535 bytes long"},
      {"string length past 31 bits", [](Bytes& b) { Put(b, 0x16, {0xff, 0xff, 0xff, 0xff, 0x0f}); }, "does not fit 31 bits"},
      {"library name not UTF-8", [](Bytes& b) { b[0x17] = 0xC7; }, "the library name is not valid UTF-8"},
      {"oversized", [](Bytes& b) { b.resize(kMaxSaveFileBytes + 1); }, "more than the 1048576 a save file may hold"},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = Fixture(c.skins ? "skins-3" : "defaults");
    c.change(bytes);
    PlayerData record;
    // Marks the record, so a decoder that fills it in, or resets it to defaults, before it finds
    // the damage is caught below.
    record.score = 77;
    const SaveError error = DecodeSaveFile(bytes, record);
    // A file accepted by mistake ends the test, as there is no message to look at. A wrong message
    // only fails its own row, and the loop goes on.
    ASSERT_TRUE(error);
    EXPECT_NE(error.ToString().find(c.reason), std::string::npos) << error.ToString();
    EXPECT_EQ(record.score, 77) << "a failed read must leave the record alone";
  }
}

TEST(SaveFileCodec, RejectsEveryTruncation) {
  for (const std::string& name : kSaveFixtures) {
    const Bytes file = Fixture(name);
    // Covers each proper prefix, from the empty file to one byte short of the whole, which is left
    // out because it is sound. The span views the prefix without copying it.
    for (std::size_t length = 0; length < file.size(); ++length) {
      PlayerData record;
      const SaveError error = DecodeSaveFile(std::span(file.data(), length), record);
      ASSERT_TRUE(error) << name << " cut to " << length << " bytes";
      // With position 0, rfind can match only at the very start, so the message has to open with
      // its byte offset.
      ASSERT_EQ(error.ToString().rfind("byte ", 0), 0U) << error.ToString();
    }
  }
}

// A changed byte inside a value is still a sound file; anywhere else it is an error. Either
// way the outcome is clean: a message, or a record that writes and reads back the same.
TEST(SaveFileCodec, SurvivesEverySingleByteCorruption) {
  for (const std::string name : {"defaults", "skins-3", "capacity-gt-count"}) {
    const Bytes file = Fixture(name);
    std::size_t accepted = 0;
    for (std::size_t at = 0; at < file.size(); ++at) {
      // The lowest bit, the top bit and all bits flipped, then two fixed values: a byte of 0x01
      // becomes 0x00, 0x81, 0xfe, 0x00 and 0x7f. A value that comes up twice only repeats a case.
      for (const std::uint8_t value : {std::uint8_t(file[at] ^ 0x01), std::uint8_t(file[at] ^ 0x80),
                                       std::uint8_t(file[at] ^ 0xff), std::uint8_t(0x00), std::uint8_t(0x7f)}) {
        // An unchanged file would be accepted and counted without testing anything.
        if (value == file[at]) continue;
        Bytes corrupt = file;
        corrupt[at] = value;
        PlayerData record;
        if (const SaveError error = DecodeSaveFile(corrupt, record)) {
          ASSERT_EQ(error.ToString().rfind("byte ", 0), 0U) << error.ToString();
          continue;
        }
        ++accepted;
        PlayerData back;
        // Encoded under the default library name, since only the record has to survive; a name
        // changed by the corruption is not carried over.
        ASSERT_FALSE(DecodeSaveFile(Encode(record), back)) << name << " byte " << at;
        ExpectSameRecord(back, record);
        PlayerData fromJson;
        ASSERT_FALSE(PlayerDataFromJson(PlayerDataToJson(record), fromJson));
        // Compared as text rather than with ExpectSameRecord, so this route has to keep only what
        // the JSON expresses.
        EXPECT_EQ(PlayerDataToJson(fromJson), PlayerDataToJson(record));
      }
    }
    // Without this the test would also pass if the decoder refused every changed file.
    EXPECT_GT(accepted, 0U) << "flips inside values read as other values";
  }
}

}  // namespace
}  // namespace cantoss
