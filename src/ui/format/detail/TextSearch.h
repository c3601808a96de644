#pragma once
// Case-insensitive substring search over UTF-8 text, for StringExtensions::Contains.
#include <string_view>

namespace cantoss::detail {

// Letters match by their simple upper case (ASCII, Latin-1, Latin Extended-A, Greek,
// Cyrillic); other characters, and bytes that are not valid UTF-8, match only themselves.
// An empty needle is always found.
bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle);

}  // namespace cantoss::detail
