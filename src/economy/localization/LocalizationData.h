#pragma once
// LocalizationData: every text a player reads, by tag, per language (LCID), and the
// languages the game offers in the order the language button cycles them. One asset,
// assets/data/localization.json:
//
//   {"type": "LocalizationData", "spreadSheetID": "",
//    "languages": [{"Id": 9, "Name": "English"}, {"Id": 10, "Name": "Español"}],
//    "localizationDictionary": [
//      {"tag": "menu.play", "texts": [{"id": 9, "text": "PLAY"}, {"id": 10, "text": "JUGAR"}]},
//      ...]}
//
// A tag keeps its texts in the order they were added (after an import, the column order),
// and the tags keep theirs; exports follow both. A repeated tag, or a tag with two texts
// for one language, is refused when the asset loads.
//
// The imports (the spreadsheet table and the JSON array the authoring tools bring) build
// the new table aside and take it only when the whole import is sound: a refused import
// leaves the asset as it was. Lookups cost one hash of the tag and a walk over its few
// texts (bench/localization.cpp). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "economy/localization/LanguagesData.h"
#include "platform/engine/DataError.h"
#include "services/SingletonDataAsset.h"

namespace cantoss {

// The texts of one tag: LCID and text, in the order they were added.
struct LocalizedTexts {
  std::vector<std::pair<int32_t, std::string>> texts;

  const std::string* Find(int32_t language) const {
    for (const auto& [id, text] : texts) {
      if (id == language) return &text;
    }
    return nullptr;
  }
  // Replaces the text of language, or adds it at the end.
  void Set(int32_t language, std::string text);
};

// Tag to texts, in insertion order, with a hashed index for lookups.
class LocalizationDictionary {
 public:
  struct Entry {
    std::string tag;
    LocalizedTexts value;
  };

  const std::vector<Entry>& entries() const { return _entries; }
  std::vector<Entry>& entries() { return _entries; }
  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  const LocalizedTexts* Find(std::string_view tag) const;
  // False (and nothing added) when the tag is there already.
  bool Add(std::string tag, LocalizedTexts value);
  void Clear();

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::vector<Entry> _entries;
  std::unordered_map<std::string, size_t, Hash, std::equal_to<>> _index;
};

class LocalizationData : public SingletonDataAsset<LocalizationData> {
 public:
  // The header of the tag column and the first member of every JSON object.
  static constexpr std::string_view Tags = "Tags";
  // The spreadsheet shape: row 0 the header, a row per tag after it.
  using Table = std::vector<std::vector<std::string>>;

  std::string spreadSheetID;  // authoring tools only
  std::vector<LanguagesData> languages;
  LocalizationDictionary localizationDictionary;
  // The JSON text JsonToDictionary reads; none: it does nothing.
  std::optional<std::string> jsonFile;

  const std::string& SpreadSheetId() const { return spreadSheetID; }
  void SetSpreadsheetId(std::string newId) { spreadSheetID = std::move(newId); }

  bool LanguageExists(int32_t languageCode) const;
  std::vector<std::string> GetAllTags() const;
  std::vector<std::string> GetLanguagesFullName() const;
  std::vector<std::string> GetLanguagesNames() const;
  std::vector<int32_t> GetLanguagesIds() const;
  // The language after currentLanguageId in the list, the first one after the last or for
  // an unlisted id; 0 (logged) when the list is empty.
  int32_t GetNextLanguage(int32_t currentLanguageId) const;

  // Turns every backslash-n pair of every text into a line break.
  void Init();

  // The compact JSON array of the table: {"Tags": tag, "English (9)": text, ...} per tag.
  std::string DictionaryToJson() const;
  // Fills the texts from jsonFile (the language list stays). Returns what refused it: the
  // texts are then as they were.
  DataError JsonToDictionary();

  Table GetDataAsList() const;
  // Fills languages and texts from a table. Rows too short are skipped ("not importing",
  // logged; their numbers in skippedRows when given). Returns what refused it ("No data to
  // pull", a header code that is not a number, a language twice, a repeated tag): the
  // asset is then as it was.
  DataError UpdateLocalizationDictionary(const Table& newData, std::vector<size_t>* skippedRows = nullptr);
  // Adds the header's unlisted languages to the list; the header's codes in column order.
  // A header code that is not a number stops it with error set, the list unchanged.
  std::vector<int32_t> UpdateLanguages(const Table& newData, std::string* error = nullptr);
  // Replaces the texts with the table's rows under the given column codes.
  DataError UpdateLocalizationDicationary(const Table& newData, const std::vector<int32_t>& languageData,
                                          std::vector<size_t>* skippedRows = nullptr);
  // "English (9)" -> "English " with languageCode 9. A code that is not a whole number
  // leaves languageCode alone and returns nothing.
  static std::optional<std::string> GetLanguageSplit(std::string_view stringHeader, int32_t& languageCode);

  // The text, or the tag itself when the tag or its text in that language is missing.
  std::string GetLocalizedEntry(std::string_view tag, int32_t language) const;
  // In the first listed language (0 when there is none).
  std::string GetLocalizedEntry(std::string_view tag) const;
  // The text without a copy, or nullptr.
  const std::string* FindLocalizedEntry(std::string_view tag, int32_t language) const;
  bool HasLocalizedEntry(std::string_view tag, int32_t language) const;

  std::string GetLanguageNameFullName(int32_t languageCode) const;
  std::string GetLanguageName(int32_t languageCode) const;
  // The listed language for a device's LCID: itself when listed, else the first listed one
  // of the same two-letter language, else the first listed one (0 for an empty list).
  int32_t GetPrimaryLanguage(int32_t languageCode) const;

  // The asset's file form (the form shown above), read back by the asset loader.
  std::string ToAssetJson() const;
};

}  // namespace cantoss
