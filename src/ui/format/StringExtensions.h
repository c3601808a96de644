#pragma once
// StringExtensions: the short money and count texts of the UI ("12.3K", "1.23M", "2.5B")
// and the string clean-ups. Stateless; safe from any thread.
//
// The texts never follow the process or device locale: the decimal point is always "." and
// the group separator always ",", so a balance reads the same on every phone and in every
// test. Every rounding is done on the decimal value, half away from zero.
//
// A float amount carries seven significant digits into the rounding, about all a float is
// good for: its exact binary value is first rounded (half away from zero) to 7 significant
// digits and only that decimal is scaled and rounded by the format. So 1.005f, stored as
// 1.00499999523, shows as "1.01", the number the designer typed. The price of it is a
// second rounding: 123999.97f lowered by its offset is 123499.97, which becomes 123500.0
// and shows as "124K" where whole amounts would truncate.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace cantoss {

// How Contains and FindIndexContains compare characters. The culture modes compare like
// their ordinal counterparts (the texts are pinned to no culture, as the numbers are);
// the IgnoreCase modes match letters by their simple upper case: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic.
enum class StringComparison {
  CurrentCulture,
  CurrentCultureIgnoreCase,
  InvariantCulture,
  InvariantCultureIgnoreCase,
  Ordinal,
  OrdinalIgnoreCase,
};

namespace StringExtensions {

// Up to two decimals: 999 -> "999", 1234 -> "1.23K", 12345678 -> "12.3M",
// 2500000000 -> "2.5B". Negative amounts are written in full ("-5").
std::string FormatNumber(int64_t n);
// The same table; amounts above the int64 range keep their true value in the "B" row
// (18446744073709551615 -> "18446744073.7B") instead of wrapping to a negative number.
std::string FormatNumber(uint64_t n);
// Float amounts (upgrade values): below 10000 fixed-point with two decimals ("1234.50"),
// otherwise the short text. NaN reads "NaN", infinities "Infinity" and "-Infinity".
std::string FormatNumber(float n);
// Narrower integers (the coin counts are int32) take the integer table, never the float
// one; a double has no overload, on purpose: say which one you mean.
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, int64_t> && !std::same_as<T, uint64_t>)
std::string FormatNumber(T n) {
  if constexpr (std::is_signed_v<T>) {
    return FormatNumber(static_cast<int64_t>(n));
  } else {
    return FormatNumber(static_cast<uint64_t>(n));
  }
}

// The balance label: in full up to 9999, then whole K, M or B ("16K", "1230K", "13B").
std::string FormatNumberOver10K(int64_t n);
// Whole K, M or B from 1000 on ("1K", "10K", "2B").
std::string FormatNumberNoDecimals(int64_t n);
// Coin rewards: digits grouped in threes up to 9,999,999 ("1,234,567"; 0 gives an empty
// text), above that FormatNumber ("12.3M").
std::string FormatNumberOverTenMillion(int64_t n);

// Keeps ASCII letters, digits, "." and "_"; everything else (spaces, punctuation, letters
// outside ASCII) is dropped. UTF-8 in, UTF-8 out.
std::string RemoveSpecialCharacters(std::string_view str);
// The same without ".".
std::string RemoveSpecialCharactersAndPunctuaction(std::string_view str);

// Whether source contains toCheck under the mode; an empty toCheck is always contained.
bool Contains(std::string_view source, std::string_view toCheck, StringComparison comp);
// Index of the first element that contains item under the mode, or -1.
int FindIndexContains(std::span<const std::string> list, std::string_view item,
                      StringComparison comparison);

}  // namespace StringExtensions
}  // namespace cantoss
