#pragma once
// The text forms the localization table travels in: JSON strings, CSV (RFC 4180) and the
// UTF-8 check an import makes first.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/DataError.h"

namespace cantoss::localization {

// Appends s as a JSON string literal (quotes, backslashes and control characters escaped;
// other UTF-8 kept as it is).
void AppendJsonString(std::string& out, std::string_view s);

// True when text is well-formed UTF-8 without NUL bytes; else false with the byte offset.
bool IsText(std::string_view text, size_t& badOffset);

// RFC 4180: fields split by commas, records by CRLF or LF, quoted fields with "" for a
// quote and line breaks inside. A final line break makes no empty record.
DataError ParseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows);
// Quotes a field when it holds a comma, a quote, a line break or a leading or trailing
// space; records end with CRLF.
std::string WriteCsv(const std::vector<std::vector<std::string>>& rows);

}  // namespace cantoss::localization
