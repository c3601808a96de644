/*
 * Turns a PlayerData record into one line of JSON and back. Writing appends the fields in a fixed
 * order and leaves the number layout of cash to FormatCash. Reading is event-driven:
 * ReadJsonEvents calls a RecordReader, whose Key selects the current field and whose value
 * handlers check and store into a draft. A handler that refuses an event records a message and
 * returns false. The caller's record is replaced only after the whole text has been read, so a
 * failure part-way changes nothing.
 */
#include "economy/save/PlayerDataJson.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "economy/save/PlayerData.h"
#include "economy/save/SaveFileCodec.h"
#include "economy/save/detail/NrbfReader.h"
#include "platform/engine/Json.h"

namespace cantoss {

namespace {

// Leaves room for the longest list a save may hold: 65536 items at up to 12 characters each are
// 786432 bytes, below this bound of 1048576.
constexpr std::size_t kMaxJsonBytes = std::size_t{1} << 20;
constexpr std::uint32_t kRuntimeNaNBits = 0xFFC00000;  // float.NaN of the runtime that reads our saves

// The order must match kFieldNames, because Key casts an index in that array straight to a Field.
// The value none is 7, one past the last name, so it must never be used as an index.
enum class Field { score, highScore, cash, unlockedSkinItems, selectedSkinID, soundSetting, adsRemoved, none };
constexpr std::array<std::string_view, 7> kFieldNames{
    "score", "highScore", "cash", "unlockedSkinItems", "selectedSkinID", "soundSetting", "adsRemoved"};

// Receives the parser's events one by one and fills a draft record, checking each value as it
// comes: the record is flat, so nothing nests deeper than the one list.
class RecordReader final : public JsonEvents {
 public:
  // Starting from a copy is what lets fields missing from the JSON keep their present values.
  explicit RecordReader(const PlayerData& record) : draft(record) {}

  PlayerData draft;
  SaveError error;

  bool StartObject() override {
    if (_depth != 0) return Wrong("an object");
    _depth = 1;
    return true;
  }
  bool EndObject() override { return true; }
  bool Key(std::string& name) override {
    _field = Field::none;
    for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
      if (name == kFieldNames[i]) _field = static_cast<Field>(i);
    }
    if (_field == Field::none) {
      return Fail("unknown field " + detail::Quoted(name) +
                  "; the fields are score, highScore, cash, unlockedSkinItems, selectedSkinID, soundSetting, "
                  "adsRemoved");
    }
    // Without this check a repeated name would silently overwrite the earlier value.
    const auto index = static_cast<std::size_t>(_field);
    if (_seen[index]) return Fail("field " + FieldName() + " is given twice");
    _seen[index] = true;
    return true;
  }
  bool StartArray() override {
    if (_depth != 1 || _field != Field::unlockedSkinItems) return Wrong("an array");
    _depth = 2;
    // The draft still holds the items copied from the old record; a list in the JSON replaces them
    // instead of adding to them.
    draft.unlockedSkinItems.clear();
    return true;
  }
  bool EndArray() override {
    _depth = 1;
    return true;
  }
  bool Null() override { return Wrong("null"); }
  bool Boolean(bool value) override {
    if (_depth != 1 || (_field != Field::soundSetting && _field != Field::adsRemoved)) {
      return Wrong(value ? "true" : "false");
    }
    (_field == Field::soundSetting ? draft.soundSetting : draft.adsRemoved) = value;
    return true;
  }
  bool Integer(std::int64_t value) override { return TakeInteger(value, std::to_string(value)); }
  // Cash converts directly from the unsigned value, so numbers above the signed 64-bit range keep
  // their size. For other fields such a number is clamped to the signed maximum, which is still
  // outside 32 bits and so still refused, while the message shows the number as given.
  bool Unsigned(std::uint64_t value) override {
    if (_depth == 1 && _field == Field::cash) return SetCash(static_cast<float>(value));
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return TakeInteger(std::numeric_limits<std::int64_t>::max(), std::to_string(value));
    }
    return TakeInteger(static_cast<std::int64_t>(value), std::to_string(value));
  }
  bool Float(float value, const std::string& text) override {
    if (_depth != 1 || _field != Field::cash) return Wrong("the number " + text);
    // JSON has no literal for infinity, so an infinite value here means the digits were too large
    // for a float, such as 1e39.
    if (std::isinf(value)) {
      return Fail("field 'cash': " + text + " is outside the single-precision range (write \"Infinity\" for infinity)");
    }
    draft.cash = value;
    return true;
  }
  bool String(std::string& text) override {
    if (_depth == 1 && _field == Field::cash) {
      // Built from bits because the library's quiet NaN need not have this sign and payload.
      if (text == "NaN") return SetCash(std::bit_cast<float>(kRuntimeNaNBits));
      if (text == "Infinity") return SetCash(std::numeric_limits<float>::infinity());
      if (text == "-Infinity") return SetCash(-std::numeric_limits<float>::infinity());
    }
    return Wrong("the string " + detail::Quoted(text));
  }
 private:
  // Needs a current field: with Field::none the index would run past the array. Wrong therefore
  // deals with depth 0 before it calls this.
  std::string FieldName() const { return "'" + std::string(kFieldNames[static_cast<std::size_t>(_field)]) + "'"; }

  bool Fail(std::string message) {
    if (!error) error = SaveError(std::move(message));
    return false;
  }

  // A value of the wrong kind where it stands.
  bool Wrong(const std::string& found) {
    if (_depth == 0) return Fail("the record must be a JSON object of fields, not " + found);
    if (_depth == 2) return Fail("field 'unlockedSkinItems' must hold 32-bit integers, not " + found);
    std::string expected = "a 32-bit integer";
    if (_field == Field::cash) expected = "a number or \"NaN\", \"Infinity\", \"-Infinity\"";
    if (_field == Field::unlockedSkinItems) expected = "a list of 32-bit integers";
    if (_field == Field::soundSetting || _field == Field::adsRemoved) expected = "true or false";
    return Fail("field " + FieldName() + " must be " + expected + ", not " + found);
  }

  bool SetCash(float value) {
    draft.cash = value;
    return true;
  }

  // Integers are valid for cash too, rounded to the nearest float where needed: 16777217 is stored
  // as 16777216.
  bool TakeInteger(std::int64_t value, const std::string& text) {
    if (_depth == 1 && _field == Field::cash) return SetCash(static_cast<float>(value));
    const bool intField = _field == Field::score || _field == Field::highScore || _field == Field::selectedSkinID;
    if (!(_depth == 2 || (_depth == 1 && intField))) return Wrong("the number " + text);
    // Checked before the cast, which would otherwise wrap 2147483648 to -2147483648. Inside the
    // list _field is still unlockedSkinItems, so the message names the list.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
      return Fail("field " + FieldName() + ": " + text + " is outside the 32-bit range");
    }
    const auto v = static_cast<std::int32_t>(value);
    if (_depth == 2) {
      // Tested before the append, so item 65536 is accepted and item 65537 refused.
      if (draft.unlockedSkinItems.size() >= kMaxUnlockedSkinItems) {
        return Fail("field 'unlockedSkinItems' holds more than the " + std::to_string(kMaxUnlockedSkinItems) +
                    " items a save may hold");
      }
      draft.unlockedSkinItems.push_back(v);
    } else if (_field == Field::score) {
      draft.score = v;
    } else if (_field == Field::highScore) {
      draft.highScore = v;
    } else {
      draft.selectedSkinID = v;
    }
    return true;
  }

  int _depth = 0;  // 0 outside the record, 1 in it, 2 in the list
  Field _field = Field::none;
  std::array<bool, 7> _seen{};
};

}  // namespace

std::string FormatCash(float cash) {
  // The sign and payload of a NaN are dropped here, so reading the text back gives kRuntimeNaNBits
  // whatever the original bits were.
  if (std::isnan(cash)) return "NaN";
  if (std::isinf(cash)) return cash > 0 ? "Infinity" : "-Infinity";
  // The shortest digits that read back as `cash`, as d.ddde+XX; then laid out the way people
  // read numbers: plain for exponents -4..15, else scientific.
  std::array<char, 32> text{};
  // The sign is left out here and added later from signbit, which also sees the sign of -0.0. The
  // buffer cannot run out: nine digits, a point and an exponent such as e-45 take 14 characters.
  const auto result = std::to_chars(text.data(), text.data() + text.size(), std::fabs(cash),
                                    std::chars_format::scientific);
  const std::string_view scientific(text.data(), static_cast<std::size_t>(result.ptr - text.data()));
  const auto e = scientific.find('e');
  std::string digits(1, scientific[0]);
  // A single digit has no point: in "1e+01" the 'e' is at index 1, and e - 2 would wrap around and
  // pull the exponent into the digits.
  if (e > 1) digits += scientific.substr(2, e - 2);
  int exponent = 0;
  std::string_view power = scientific.substr(e + 1);
  const bool negativePower = power.front() == '-';
  // from_chars does not accept a leading '+', so the sign is read separately and removed.
  power.remove_prefix(1);
  std::from_chars(power.data(), power.data() + power.size(), exponent);
  if (negativePower) exponent = -exponent;

  std::string out = std::signbit(cash) ? "-" : "";
  if (exponent >= -4 && exponent < 16) {
    if (exponent < 0) {
      out += "0.";
      // For 1.5e-04 the digits are "15" and three zeros are added, giving 0.00015.
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      // The number of digits before the point. 1e+01 has whole = 2, so "1" gains one zero and
      // becomes 10.0; 1.2345e+03 has whole = 4 and splits into 1234.5.
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
        out += ".0";
      } else {
        out += digits.substr(0, whole);
        out += '.';
        out += digits.substr(whole);
      }
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    // Pads the exponent to two digits, so 0.00001 becomes 1e-05.
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  }
  return out;
}

std::string PlayerDataToJson(const PlayerData& record) {
  std::string out;
  // Twelve per item covers the longest 32-bit integer, -2147483648, at 11 characters plus its
  // comma.
  out.reserve(160 + record.unlockedSkinItems.size() * 12);
  out += "{\"score\":" + std::to_string(record.score);
  out += ",\"highScore\":" + std::to_string(record.highScore);
  out += ",\"cash\":";
  // JSON numbers cannot express NaN or the infinities, so those go out as strings, which
  // RecordReader::String accepts for cash.
  out += std::isfinite(record.cash) ? FormatCash(record.cash) : "\"" + FormatCash(record.cash) + "\"";
  out += ",\"unlockedSkinItems\":[";
  for (std::size_t i = 0; i < record.unlockedSkinItems.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(record.unlockedSkinItems[i]);
  }
  out += "],\"selectedSkinID\":" + std::to_string(record.selectedSkinID);
  out += std::string(",\"soundSetting\":") + (record.soundSetting ? "true" : "false");
  out += std::string(",\"adsRemoved\":") + (record.adsRemoved ? "true" : "false");
  out += '}';
  return out;
}

SaveError PlayerDataFromJson(std::string_view text, PlayerData& record) {
  if (text.size() > kMaxJsonBytes) {
    return SaveError("the JSON text is " + std::to_string(text.size()) + " bytes long, more than the " +
                     std::to_string(kMaxJsonBytes) + " a record may take");
  }
  RecordReader reader(record);
  std::string syntax;
  switch (ReadJsonEvents(text, reader, syntax)) {
    case JsonReadResult::Read: break;
    // A stop normally comes from a handler that called Fail, so its message is preferred to the
    // general one.
    case JsonReadResult::Stopped: return reader.error ? reader.error : SaveError("bad JSON");
    case JsonReadResult::BadSyntax: return SaveError(syntax.empty() ? "bad JSON" : "bad JSON: " + syntax);
  }
  record = std::move(reader.draft);
  return {};
}

}  // namespace cantoss
