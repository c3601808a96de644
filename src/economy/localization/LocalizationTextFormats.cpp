/*
 * Turns text into JSON string literals and CSV, reads CSV back into rows and checks UTF-8 byte by
 * byte. The functions share no state and can be called in any order. Both readers stop at the
 * first problem: one reports a byte offset, the other a line number counted from 1. Rows with at
 * least one field that go through WriteCsv come back the same from ParseCsv.
 */
#include "economy/localization/LocalizationTextFormats.h"

#include <cstdint>
#include <cstdio>

namespace cantoss::localization {

void AppendJsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (const char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

// badOffset is written only on failure and points at the first byte of the bad sequence, even when
// a later byte of it is the wrong one.
bool IsText(std::string_view text, size_t& badOffset) {
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = b[i];
    size_t len = 0;
    uint32_t cp = 0, min = 0;
    if (c == 0) {
      badOffset = i;
      return false;
    } else if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      // min is the smallest code point that needs this length. C0 80 decodes to 0, below 0x80, so
      // the overlong form is refused further down.
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, min = 0x10000;
    } else {
      badOffset = i;
      return false;
    }
    // Checked before the following bytes are read, so a sequence cut off by the end of the text is
    // never read past it.
    if (i + len > n) {
      badOffset = i;
      return false;
    }
    for (size_t k = 1; k < len; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) {
        badOffset = i;
        return false;
      }
      // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (b[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      badOffset = i;
      return false;
    }
    i += len;
  }
  return true;
}

// The records are built aside and moved into rows at the end, so an error leaves the caller's rows
// as they were.
DataError ParseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows) {
  std::vector<std::vector<std::string>> out;
  std::vector<std::string> record;
  std::string field;
  size_t line = 1;
  size_t i = 0;
  const size_t n = text.size();
  auto where = [&](size_t l) { return "line " + std::to_string(l) + ": "; };
  while (i < n) {
    // One field.
    field.clear();
    if (text[i] == '"') {
      // Kept because line moves on inside the quotes; an unclosed field is reported where it
      // opened, not at the end of the text.
      const size_t startLine = line;
      ++i;
      bool closed = false;
      while (i < n) {
        const char c = text[i];
        if (c == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            field.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        if (c == '\n') ++line;
        field.push_back(c);
        ++i;
      }
      if (!closed) return DataError(where(startLine) + "a quoted field is never closed");
      if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
        return DataError(where(line) + "text after the closing quote of a field");
      }
    } else {
      while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
        if (text[i] == '"') return DataError(where(line) + "a quote inside a field that does not start with one");
        field.push_back(text[i]);
        ++i;
      }
    }
    record.push_back(std::move(field));
    if (i >= n) break;
    if (text[i] == ',') {
      ++i;
      // A comma as the last character still promises one more field: "a," gives "a" and an empty
      // one. The loop would end before adding it.
      if (i == n) record.emplace_back();
      continue;
    }
    // A line break: \r\n, \n or a lone \r.
    if (text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
    ++line;
    out.push_back(std::move(record));
    record.clear();
  }
  if (!record.empty()) out.push_back(std::move(record));
  rows = std::move(out);
  return {};
}

std::string WriteCsv(const std::vector<std::vector<std::string>>& rows) {
  std::string out;
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out.push_back(',');
      const std::string& f = row[c];
      const bool quote = f.find_first_of(",\"\r\n") != std::string::npos ||
                         (!f.empty() && (f.front() == ' ' || f.back() == ' '));
      if (!quote) {
        out += f;
        continue;
      }
      out.push_back('"');
      for (const char ch : f) {
        if (ch == '"') out.push_back('"');
        out.push_back(ch);
      }
      out.push_back('"');
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace cantoss::localization
