/*
 * Keeps the texts of each tag by language and converts them between the in-memory dictionary, the
 * spreadsheet table, an import's JSON array and the asset file. Table columns and JSON members are
 * named like "English (9)", and GetLanguageSplit takes the code out of the brackets for both. Each
 * import fills a fresh dictionary and moves it into place after the last check, so a refused one
 * leaves the old texts standing. Look-ups go by tag, then by language; GetPrimaryLanguage turns
 * any LCID into a listed language for them.
 */
#include "economy/localization/LocalizationData.h"

#include <charconv>
#include <limits>

#include "economy/localization/LocalizationTextFormats.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"

namespace cantoss {

// Replaces the language's text where it stands or appends a new one, so repeated calls leave one
// text per language and do not change the order.
void LocalizedTexts::Set(int32_t language, std::string text) {
  for (auto& [id, t] : texts) {
    if (id == language) {
      t = std::move(text);
      return;
    }
  }
  texts.emplace_back(language, std::move(text));
}

// The index maps a tag to a position in _entries, not to an address, so it stays right while
// _entries grows.
const LocalizedTexts* LocalizationDictionary::Find(std::string_view tag) const {
  auto it = _index.find(tag);
  return it == _index.end() ? nullptr : &_entries[it->second].value;
}

// The first entry of a tag wins: a repeated tag returns false and changes nothing, which the
// importers turn into an error.
bool LocalizationDictionary::Add(std::string tag, LocalizedTexts value) {
  if (_index.find(tag) != _index.end()) return false;
  // Indexed before the append: size() is the position the entry is about to take, and the next
  // line moves tag away.
  _index.emplace(tag, _entries.size());
  _entries.push_back(Entry{std::move(tag), std::move(value)});
  return true;
}

// Both are emptied together, as a position left in _index would point past the end of _entries.
void LocalizationDictionary::Clear() {
  _entries.clear();
  _index.clear();
}

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A piece of input for an error message, escaped as a JSON string and cut to its first 60 bytes.
std::string Quoted(std::string_view s) {
  std::string out;
  localization::AppendJsonString(out, s.size() > 60 ? s.substr(0, 60) : s);
  return out;
}

// The header's language columns, added to languages where unlisted; error set (and the
// codes so far returned) on a code that is not a number or a language with two columns.
std::vector<int32_t> ReadHeader(const std::vector<std::string>& header, std::vector<LanguagesData>& languages,
                                std::string& error) {
  // Column order matters: ReadRows pairs codes[i] with cell i + 1 of each row. The header {"Tags",
  // "English (9)", "Español (10)"} gives {9, 10}.
  std::vector<int32_t> codes;
  for (size_t c = 0; c < header.size(); ++c) {
    const std::string& cell = header[c];
    // A cell without a bracket, such as the tag column's, names no language.
    if (cell.find('(') == std::string::npos) continue;
    int32_t code = 0;
    std::optional<std::string> name = LocalizationData::GetLanguageSplit(cell, code);
    if (!name) {
      error = "header column " + std::to_string(c + 1) + " " + Quoted(cell) + ": the language code is not a whole number";
      return codes;
    }
    // ReadRows appends texts without looking for an earlier one, so a second column of the same
    // language has to be refused here.
    for (int32_t seen : codes) {
      if (seen == code) {
        error = "header column " + std::to_string(c + 1) + " " + Quoted(cell) + ": language " + std::to_string(code) +
                " has a column already";
        return codes;
      }
    }
    bool listed = false;
    for (const auto& l : languages) listed |= l.Id == code;
    // "English (9)" comes back from the split as "English " with its space, hence the Trim. A
    // language already listed keeps the name it has, whatever the header calls it.
    if (!listed) languages.push_back(LanguagesData{code, std::string(Trim(*name))});
    codes.push_back(code);
  }
  return codes;
}

// The table's rows under the column codes, into dictionary; "" or why it was refused.
std::string ReadRows(const LocalizationData::Table& table, const std::vector<int32_t>& codes,
                     LocalizationDictionary& dictionary, std::vector<size_t>* skippedRows) {
  std::vector<size_t> firstRow;
  for (size_t r = 1; r < table.size(); ++r) {
    const auto& row = table[r];
    // A row needs its tag and one cell per code. A shorter one is skipped whole and reported by
    // its zero-based index in the table; cells beyond the last code are ignored.
    if (row.size() < codes.size() + 1) {
      Debug::Log("not importing");
      if (skippedRows != nullptr) skippedRows->push_back(r);
      continue;
    }
    LocalizedTexts texts;
    texts.texts.reserve(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) texts.texts.emplace_back(codes[i], row[i + 1]);
    if (!dictionary.Add(row[0], std::move(texts))) {
      // The earlier row is searched for only once a repeat is found. Rows skipped as too short
      // never reached the dictionary, so they cannot be the first use. Messages count from 1 with
      // the header included: r = 4 reads "row 5".
      size_t first = 0;
      for (size_t k = 1; k < r; ++k) {
        if (table[k].size() >= codes.size() + 1 && table[k][0] == row[0]) {
          first = k;
          break;
        }
      }
      return "row " + std::to_string(r + 1) + ": the tag " + Quoted(row[0]) + " is repeated (first on row " +
             std::to_string(first + 1) + ")";
    }
  }
  return {};
}

}  // namespace

bool LocalizationData::LanguageExists(int32_t languageCode) const {
  for (const auto& l : languages) {
    if (l.Id == languageCode) return true;
  }
  return false;
}

std::vector<std::string> LocalizationData::GetAllTags() const {
  std::vector<std::string> tags;
  tags.reserve(localizationDictionary.size());
  for (const auto& e : localizationDictionary.entries()) tags.push_back(e.tag);
  return tags;
}

std::vector<std::string> LocalizationData::GetLanguagesFullName() const {
  std::vector<std::string> out;
  for (const auto& l : languages) out.push_back(l.FullName());
  return out;
}

std::vector<std::string> LocalizationData::GetLanguagesNames() const {
  std::vector<std::string> out;
  for (const auto& l : languages) out.push_back(l.Name);
  return out;
}

std::vector<int32_t> LocalizationData::GetLanguagesIds() const {
  std::vector<int32_t> out;
  for (const auto& l : languages) out.push_back(l.Id);
  return out;
}

// Steps through the languages in list order and wraps round: with {9, 10}, 9 gives 10 and 10 gives
// 9. An id that is not listed gives the first language.
int32_t LocalizationData::GetNextLanguage(int32_t currentLanguageId) const {
  if (languages.empty()) {
    Debug::LogWarning("GetNextLanguage: the localization data lists no language; the language stays " +
                      std::to_string(currentLanguageId));
    return currentLanguageId;
  }
  size_t next = 0;
  for (size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].Id == currentLanguageId) {
      next = i + 1 < languages.size() ? i + 1 : 0;
      break;
    }
  }
  return languages[next].Id;
}

void LocalizationData::Init() {
  for (auto& entry : localizationDictionary.entries()) {
    for (auto& [id, text] : entry.value.texts) {
      // Turns a typed backslash and "n" into a real line break. Two characters become one, so at +
      // 1 is the first character not yet examined. A second run finds nothing left to replace.
      for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
      }
    }
  }
}

// The tag goes first because JsonToDictionary identifies an object by its first member. The other
// members are named by GetLanguageNameFullName, whose brackets carry the code back in on import.
std::string LocalizationData::DictionaryToJson() const {
  std::string out = "[";
  bool firstEntry = true;
  for (const auto& entry : localizationDictionary.entries()) {
    if (!firstEntry) out.push_back(',');
    firstEntry = false;
    out += "{\"Tags\":";
    localization::AppendJsonString(out, entry.tag);
    for (const auto& [id, text] : entry.value.texts) {
      out.push_back(',');
      localization::AppendJsonString(out, GetLanguageNameFullName(id));
      out.push_back(':');
      localization::AppendJsonString(out, text);
    }
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

namespace {

// Reads the import's JSON array into objects of (name, text) members in file order. An item
// that is not an object, or an object holding an array or object, is left out (marked bad).
class ImportReader final : public JsonEvents {
 public:
  struct Member {
    std::string name, text;
  };
  struct Item {
    std::vector<Member> members;
    bool bad = false;
  };
  std::vector<Item> items;
  std::string error;

  bool Null() override { return Scalar({}); }
  bool Boolean(bool v) override { return Scalar(v ? "true" : "false"); }
  bool Integer(int64_t v) override { return Scalar(std::to_string(v)); }
  bool Unsigned(uint64_t v) override { return Scalar(std::to_string(v)); }
  bool Float(float, const std::string& text) override { return Scalar(text); }
  bool String(std::string& text) override { return Scalar(std::move(text)); }
  bool Key(std::string& name) override {
    // Names deeper down belong to a nested value, whose item is left out anyway.
    if (_depth == 2) _key = std::move(name);
    return true;
  }
  bool StartObject() override { return Open(true); }
  bool StartArray() override { return Open(false); }
  bool EndObject() override { return Close(); }
  bool EndArray() override { return Close(); }

 private:
  // Returning false stops the reading, and JsonToDictionary then reports the error set here.
  bool Open(bool object) {
    if (_depth == 0 && object) {
      error = "the file holds a JSON object, not an array of objects";
      return false;
    }
    // An item that is an array is kept as a bad one rather than dropped, so the items after it
    // keep their index for the error messages.
    if (_depth == 1) items.push_back(Item{{}, !object});
    if (_depth == 2) items.back().bad = true;
    ++_depth;
    return true;
  }
  bool Close() {
    --_depth;
    return true;
  }
  // Turns each value into text: null becomes an empty text, true becomes "true". Values nested
  // deeper than an item's own members are passed over.
  bool Scalar(std::string text) {
    if (_depth == 0) {
      error = "the file holds a single JSON value, not an array of objects";
      return false;
    }
    if (_depth == 1) items.push_back(Item{{}, true});
    if (_depth == 2) items.back().members.push_back(Member{std::move(_key), std::move(text)});
    return true;
  }
  // How many arrays and objects are open: 0 outside the file's array, 1 between its items, 2 among
  // the members of one item.
  int _depth = 0;
  std::string _key;
};

}  // namespace

DataError LocalizationData::JsonToDictionary() {
  // Having no file is not an error: the dictionary stays as it is.
  if (!jsonFile) return {};
  ImportReader reader;
  std::string syntax;
  switch (ReadJsonEvents(*jsonFile, reader, syntax)) {
    case JsonReadResult::Read: break;
    case JsonReadResult::Stopped: return DataError(reader.error);
    case JsonReadResult::BadSyntax: return DataError(syntax.empty() ? "not valid JSON" : "not valid JSON: " + syntax);
  }
  LocalizationDictionary fresh;
  for (size_t i = 0; i < reader.items.size(); ++i) {
    const auto& item = reader.items[i];
    // An item counts only when its first member is the tag and at least one more follows; others
    // are passed over without a message.
    if (item.bad || item.members.size() < 2 || item.members[0].name != Tags) continue;
    LocalizedTexts texts;
    for (size_t m = 1; m < item.members.size(); ++m) {
      const auto& member = item.members[m];
      if (member.name.find('(') == std::string::npos) continue;
      int32_t code = 0;
      if (!GetLanguageSplit(member.name, code)) {
        return DataError("[" + std::to_string(i) + "] " + Quoted(member.name) + ": the language code is not a whole number");
      }
      // Set rather than an append, since two members may carry the same code: the later text then
      // replaces the earlier one.
      texts.Set(code, member.text);
    }
    if (!fresh.Add(item.members[0].text, std::move(texts))) {
      return DataError("[" + std::to_string(i) + "]: the tag " + Quoted(item.members[0].text) + " is repeated");
    }
  }
  // The language list is left alone. A code it lacks keeps its texts here, and
  // GetLanguageNameFullName writes it as "(12)", which GetLanguageSplit can read again.
  localizationDictionary = std::move(fresh);
  return {};
}

LocalizationData::Table LocalizationData::GetDataAsList() const {
  Table table;
  table.reserve(localizationDictionary.size() + 1);
  std::vector<std::string> header{std::string(Tags)};
  for (const auto& l : languages) header.push_back(l.FullName());
  table.push_back(std::move(header));
  // One row per tag in dictionary order: the tag, then its texts in the order they are stored.
  for (const auto& entry : localizationDictionary.entries()) {
    std::vector<std::string> row{entry.tag};
    for (const auto& [id, text] : entry.value.texts) row.push_back(text);
    table.push_back(std::move(row));
  }
  return table;
}

// Needs a header and at least one row below it. Skipped rows are appended to skippedRows, which is
// not cleared first and may have grown even when the table is refused.
DataError LocalizationData::UpdateLocalizationDictionary(const Table& newData, std::vector<size_t>* skippedRows) {
  if (newData.size() < 2) {
    Debug::Log("No data to pull");
    return DataError("No data to pull");
  }
  // The header's new languages go into a copy, so that a row refused later leaves both the
  // language list and the dictionary unchanged.
  std::vector<LanguagesData> newLanguages = languages;
  std::string error;
  const std::vector<int32_t> codes = ReadHeader(newData[0], newLanguages, error);
  if (!error.empty()) return DataError(error);
  LocalizationDictionary fresh;
  if (std::string e = ReadRows(newData, codes, fresh, skippedRows); !e.empty()) return DataError(e);
  languages = std::move(newLanguages);
  localizationDictionary = std::move(fresh);
  return {};
}

// First step of an import in two steps: the returned codes are what UpdateLocalizationDicationary
// takes as languageData. A bad header leaves the list unchanged and returns the codes read before
// the bad cell. Since *error is written only then, the caller should pass it in empty.
std::vector<int32_t> LocalizationData::UpdateLanguages(const Table& newData, std::string* error) {
  if (newData.empty()) return {};
  std::vector<LanguagesData> newLanguages = languages;
  std::string e;
  std::vector<int32_t> codes = ReadHeader(newData[0], newLanguages, e);
  if (!e.empty()) {
    if (error != nullptr) *error = e;
    return codes;
  }
  languages = std::move(newLanguages);
  return codes;
}

// Second step: languageData must hold the codes in column order. The language list is not
// consulted or changed.
DataError LocalizationData::UpdateLocalizationDicationary(const Table& newData, const std::vector<int32_t>& languageData,
                                                          std::vector<size_t>* skippedRows) {
  LocalizationDictionary fresh;
  if (std::string e = ReadRows(newData, languageData, fresh, skippedRows); !e.empty()) return DataError(e);
  localizationDictionary = std::move(fresh);
  return {};
}

// For "English (9)" the first bracket is at 8, the rest is "9)", and dropping the closing bracket
// leaves 9. Only the text up to a second opening bracket is read, so "Chinese (Simplified) (4)"
// fails on "Simplified". On failure languageCode keeps its old value.
std::optional<std::string> LocalizationData::GetLanguageSplit(std::string_view stringHeader, int32_t& languageCode) {
  const size_t open = stringHeader.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view second = stringHeader.substr(open + 1);
  second = second.substr(0, second.find('('));
  std::string digits;
  for (const char c : second) {
    if (c != ')') digits.push_back(c);
  }
  const std::string_view number = Trim(digits);
  int32_t code = 0;
  const char* end = number.data() + number.size();
  auto [ptr, ec] = std::from_chars(number.data(), end, code);
  // The whole text must be a number: "9a" stops before the end, and a value past the int32 range
  // sets ec.
  if (number.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  languageCode = code;
  return std::string(stringHeader.substr(0, open));
}

// nullptr covers both an unknown tag and a known tag without a text in that language.
const std::string* LocalizationData::FindLocalizedEntry(std::string_view tag, int32_t language) const {
  const LocalizedTexts* texts = localizationDictionary.Find(tag);
  return texts == nullptr ? nullptr : texts->Find(language);
}

// A missing text shows as its tag, so a gap in the table is visible on screen instead of blank.
std::string LocalizationData::GetLocalizedEntry(std::string_view tag, int32_t language) const {
  const std::string* text = FindLocalizedEntry(tag, language);
  return text != nullptr ? *text : std::string(tag);
}

// Uses the first listed language, the same one GetPrimaryLanguage falls back to.
std::string LocalizationData::GetLocalizedEntry(std::string_view tag) const {
  return GetLocalizedEntry(tag, languages.empty() ? 0 : languages.front().Id);
}

bool LocalizationData::HasLocalizedEntry(std::string_view tag, int32_t language) const {
  return FindLocalizedEntry(tag, language) != nullptr;
}

std::string LocalizationData::GetLanguageNameFullName(int32_t languageCode) const {
  for (const auto& l : languages) {
    if (l.Id == languageCode) return l.FullName();
  }
  // An unlisted language (a JSON import may bring one) still names its column.
  return "(" + std::to_string(languageCode) + ")";
}

std::string LocalizationData::GetLanguageName(int32_t languageCode) const {
  for (const auto& l : languages) {
    if (l.Id == languageCode) return l.Name;
  }
  return {};
}

// Tries the exact code, then the first listed language with the same two-letter code, then the
// first in the list. With 9 and 10 listed, 2058 (es-MX) is not found itself, but shares "es" with
// 10 and gives 10. An empty list gives 0.
int32_t LocalizationData::GetPrimaryLanguage(int32_t languageCode) const {
  if (LanguageExists(languageCode)) return languageCode;
  const CultureSource& cultures = Cultures::Current();
  if (auto culture = cultures.CultureFromLcid(languageCode)) {
    for (const auto& l : languages) {
      auto listed = cultures.CultureFromLcid(l.Id);
      if (listed && listed->twoLetterIsoLanguageName == culture->twoLetterIsoLanguageName) return l.Id;
    }
  }
  return languages.empty() ? 0 : languages.front().Id;
}

// Writes the form the registrations below read back, so a field renamed there must be renamed here
// too. Texts carry the numeric id, not the column name, so they do not depend on the language
// list.
std::string LocalizationData::ToAssetJson() const {
  using localization::AppendJsonString;
  std::string out = "{\"type\": \"LocalizationData\",\n \"spreadSheetID\": ";
  AppendJsonString(out, spreadSheetID);
  out += ",\n \"languages\": [";
  for (size_t i = 0; i < languages.size(); ++i) {
    out += i == 0 ? "" : ", ";
    out += "{\"Id\": " + std::to_string(languages[i].Id) + ", \"Name\": ";
    AppendJsonString(out, languages[i].Name);
    out += "}";
  }
  out += "],\n \"localizationDictionary\": [";
  const auto& entries = localizationDictionary.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    out += i == 0 ? "\n  " : ",\n  ";
    out += "{\"tag\": ";
    AppendJsonString(out, entries[i].tag);
    out += ", \"texts\": [";
    const auto& texts = entries[i].value.texts;
    for (size_t k = 0; k < texts.size(); ++k) {
      out += k == 0 ? "" : ", ";
      out += "{\"id\": " + std::to_string(texts[k].first) + ", \"text\": ";
      AppendJsonString(out, texts[k].second);
      out += "}";
    }
    out += "]}";
  }
  out += "]}\n";
  return out;
}

// --- the asset's form ---------------------------------------------------------

namespace {
// This and LocalizationEntryData mirror the asset's nested objects, so the generic field reader
// can parse them before the dictionary is built.
struct LocalizedTextData {
  using CantossSerializable = void;
  int32_t id = 0;
  std::string text;
};
struct LocalizationEntryData {
  using CantossSerializable = void;
  std::string tag;
  std::vector<LocalizedTextData> texts;
};
}  // namespace

// Reads the plain list first, then rebuilds it through Add so that the index is filled and repeats
// are caught. An empty string means success; v is assigned only then. The specialisation must
// stand before the LocalizationData registration, which uses it.
template <>
struct FieldCodec<LocalizationDictionary> {
  static std::string Read(const nlohmann::json& j, LocalizationDictionary& v, LoadContext& ctx) {
    std::vector<LocalizationEntryData> read;
    if (std::string e = FieldCodec<std::vector<LocalizationEntryData>>::Read(j, read, ctx); !e.empty()) return e;
    LocalizationDictionary fresh;
    for (size_t i = 0; i < read.size(); ++i) {
      LocalizedTexts texts;
      for (size_t k = 0; k < read[i].texts.size(); ++k) {
        const LocalizedTextData& t = read[i].texts[k];
        if (texts.Find(t.id) != nullptr) {
          return "[" + std::to_string(i) + "] > texts[" + std::to_string(k) + "]: a second text for language " +
                 std::to_string(t.id) + " of the tag " + Quoted(read[i].tag);
        }
        // Appended directly, as the Find above has just ruled out a text for this language.
        texts.texts.emplace_back(t.id, t.text);
      }
      if (!fresh.Add(read[i].tag, std::move(texts))) {
        return "[" + std::to_string(i) + "]: the tag " + Quoted(read[i].tag) + " is repeated";
      }
    }
    v = std::move(fresh);
    return {};
  }
};

CANTOSS_TYPE(LocalizedTextData) {
  t.Field("id", &LocalizedTextData::id);
  t.Field("text", &LocalizedTextData::text);
}

CANTOSS_TYPE(LocalizationEntryData) {
  t.Field("tag", &LocalizationEntryData::tag);
  t.Field("texts", &LocalizationEntryData::texts);
}

// Compares each language with those before it, so the message names the later of two equal ids.
// Look-ups by id stop at the first match and would never reach the second.
std::string CheckLanguages(const LocalizationData& data) {
  for (size_t i = 0; i < data.languages.size(); ++i) {
    for (size_t k = 0; k < i; ++k) {
      if (data.languages[k].Id == data.languages[i].Id) {
        return "languages: [" + std::to_string(i) + "]: language " + std::to_string(data.languages[i].Id) +
               " is listed already";
      }
    }
  }
  return {};
}

CANTOSS_TYPE(LocalizationData) {
  // Field by field reading cannot see a repeated id across the list, so the check takes the whole
  // object.
  t.Check(&CheckLanguages);
  t.Field("spreadSheetID", &LocalizationData::spreadSheetID);
  t.Field("languages", &LocalizationData::languages);
  t.Field("localizationDictionary", &LocalizationData::localizationDictionary);
}

}  // namespace cantoss
