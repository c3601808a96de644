/*
 * Maps a language's number to its name by searching one constant table from the front. The table
 * is fixed at compile time and nothing changes it, so lookups need no setup and depend on no
 * earlier call.
 */
#include "economy/localization/SystemLanguageCustom.h"

#include <array>
#include <utility>

namespace cantoss {

namespace {
// Kept in step with the enum by hand: a new member needs an entry here and a larger array size, or
// its number is reported as unknown. The numbers differ from one another, so the order of entries
// does not affect the result.
constexpr std::array<std::pair<SystemLanguageCustom, std::string_view>, 44> kNames{{
    {SystemLanguageCustom::Unknown, "Unknown"},       {SystemLanguageCustom::Afrikaans, "Afrikaans"},
    {SystemLanguageCustom::Arabic, "Arabic"},         {SystemLanguageCustom::Basque, "Basque"},
    {SystemLanguageCustom::Belarusian, "Belarusian"}, {SystemLanguageCustom::Bulgarian, "Bulgarian"},
    {SystemLanguageCustom::Catalan, "Catalan"},       {SystemLanguageCustom::Chinese, "Chinese"},
    {SystemLanguageCustom::Czech, "Czech"},           {SystemLanguageCustom::Danish, "Danish"},
    {SystemLanguageCustom::Dutch, "Dutch"},           {SystemLanguageCustom::English, "English"},
    {SystemLanguageCustom::Estonian, "Estonian"},     {SystemLanguageCustom::Faroese, "Faroese"},
    {SystemLanguageCustom::Finnish, "Finnish"},       {SystemLanguageCustom::French, "French"},
    {SystemLanguageCustom::German, "German"},         {SystemLanguageCustom::Greek, "Greek"},
    {SystemLanguageCustom::Hebrew, "Hebrew"},         {SystemLanguageCustom::Hungarian, "Hungarian"},
    {SystemLanguageCustom::Icelandic, "Icelandic"},   {SystemLanguageCustom::Indonesian, "Indonesian"},
    {SystemLanguageCustom::Italian, "Italian"},       {SystemLanguageCustom::Japanese, "Japanese"},
    {SystemLanguageCustom::Korean, "Korean"},         {SystemLanguageCustom::Latvian, "Latvian"},
    {SystemLanguageCustom::Lithuanian, "Lithuanian"}, {SystemLanguageCustom::Norwegian, "Norwegian"},
    {SystemLanguageCustom::Polish, "Polish"},         {SystemLanguageCustom::Portuguese, "Portuguese"},
    {SystemLanguageCustom::Romanian, "Romanian"},     {SystemLanguageCustom::Russian, "Russian"},
    {SystemLanguageCustom::SerboCroatian, "SerboCroatian"}, {SystemLanguageCustom::Slovak, "Slovak"},
    {SystemLanguageCustom::Slovenian, "Slovenian"},   {SystemLanguageCustom::Spanish, "Spanish"},
    {SystemLanguageCustom::Swedish, "Swedish"},       {SystemLanguageCustom::Thai, "Thai"},
    {SystemLanguageCustom::Turkish, "Turkish"},       {SystemLanguageCustom::Ukrainian, "Ukrainian"},
    {SystemLanguageCustom::Vietnamese, "Vietnamese"}, {SystemLanguageCustom::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguageCustom::ChineseTraditional, "ChineseTraditional"}, {SystemLanguageCustom::Malay, "Malay"},
}};
}  // namespace

// The number 10 gives "Spanish" and 999 gives nothing. 0 is a hit, not a miss: it gives "Unknown",
// so callers must test the optional rather than the text. The views point at string literals and
// stay valid for the whole run.
std::optional<std::string_view> SystemLanguageCustomName(int32_t value) {
  for (const auto& [member, name] : kNames) {
    if (static_cast<int32_t>(member) == value) return name;
  }
  return std::nullopt;
}

}  // namespace cantoss
