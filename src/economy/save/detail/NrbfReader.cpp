/*
 * Reads primitive values from a bounded run of bytes and words the errors for what it finds wrong.
 * The cursor's typed reads go through Take(), which checks the bytes left before it moves the
 * position. A failed check calls Fail(), whose exception ends the whole decode, so callers need no
 * result to test. The name tables and Quoted() serve the messages, while IsValidUtf8() and
 * IsInt32ListName() judge text that has already been read.
 */
#include "economy/save/detail/NrbfReader.h"

#include <array>
#include <bit>
#include <cstdio>
#include <utility>

namespace cantoss::detail {

void Fail(std::size_t offset, std::string what) { throw DecodeFailure{offset, std::move(what)}; }

std::string Hex(std::size_t value) {
  // Room for the prefix, the 16 digits of a 64-bit value and the terminator.
  std::array<char, 24> text{};
  std::snprintf(text.data(), text.size(), "0x%02zx", value);
  return text.data();
}

// The backslash and the quote are escaped too, so text that happens to contain \x0a can't be
// mistaken for an escaped newline.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 64;
  std::string out = "'";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    // Without the unsigned type, a byte above 0x7F could be negative where char is signed and
    // would print as more than two hex digits.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
      out += static_cast<char>(c);
    } else {
      std::array<char, 8> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02x", c);
      out += escaped.data();
    }
  }
  if (text.size() > kShown) out += "...";
  return out + "'";
}

// Decodes each sequence to its code point, because the byte patterns alone don't show overlong
// forms or surrogates. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      // Leads C0 and C1 could start nothing but overlong forms of ASCII. With them left out,
      // two-byte sequences need no minimum check below.
      length = 2;
      code = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07U;
    } else {
      // Reached by a continuation byte without a lead, by C0 and C1, and by F5 to FF, which would
      // lie past the last code point.
      return false;
    }
    // Keeps the loop below from reading past the end when the text stops inside a sequence.
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0U) != 0x80U) return false;
      // Each continuation byte adds six bits. E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      code = (code << 6) | (next & 0x3FU);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      // E0 80 AF, for example, decodes to 0x2F, which fits in one byte, and ED A0 80 to the
      // surrogate 0xD800.
      return false;
    }
    i += length;
  }
  return true;
}

namespace {
// A type is an index into its table, and one past the end is shown as unknown, so a byte straight
// from the file can be passed in.
template <std::size_t N>
std::string Named(std::uint8_t type, const std::array<const char*, N>& names) {
  return Hex(type) + " (" + (type < N ? names[type] : "unknown") + ")";
}
}  // namespace

std::string BinaryTypeName(std::uint8_t type) {
  static constexpr std::array<const char*, 8> kNames{
      "Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray", "PrimitiveArray"};
  return Named(type, kNames);
}

std::string PrimitiveTypeName(std::uint8_t type) {
  static constexpr std::array<const char*, 19> kNames{
      "none",   "Boolean", "Byte",     "Char",     "unused", "Decimal", "Double", "Int16", "Int32", "Int64",
      "SByte",  "Single",  "TimeSpan", "DateTime", "UInt16", "UInt32",  "UInt64", "Null",  "String"};
  return Named(type, kNames);
}

std::string RecordTypeName(std::uint8_t type) {
  // The position is the record type's number, so the "unknown" entries must stay: they fill 18 to
  // 20 and keep MethodCall at 21.
  static constexpr std::array<const char*, 23> kNames{"SerializedStreamHeader",
                                                      "ClassWithId",
                                                      "SystemClassWithMembers",
                                                      "ClassWithMembers",
                                                      "SystemClassWithMembersAndTypes",
                                                      "ClassWithMembersAndTypes",
                                                      "BinaryObjectString",
                                                      "BinaryArray",
                                                      "MemberPrimitiveTyped",
                                                      "MemberReference",
                                                      "ObjectNull",
                                                      "MessageEnd",
                                                      "BinaryLibrary",
                                                      "ObjectNullMultiple256",
                                                      "ObjectNullMultiple",
                                                      "ArraySinglePrimitive",
                                                      "ArraySingleObject",
                                                      "ArraySingleString",
                                                      "unknown",
                                                      "unknown",
                                                      "unknown",
                                                      "MethodCall",
                                                      "MethodReturn"};
  return Named(type, kNames);
}

bool IsInt32ListName(std::string_view name) {
  constexpr std::string_view kHead = "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=";
  constexpr std::string_view kTail = ", Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
  // The length test demands at least one character of version. It also stops head and tail from
  // overlapping and the subtraction below from wrapping.
  if (name.size() <= kHead.size() + kTail.size() || !name.starts_with(kHead) || !name.ends_with(kTail)) return false;
  // Four dotted numbers: 4.0.0.0, or 2.0.0.0 on older runtimes.
  const std::string_view version = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
  int numbers = 0;
  std::size_t digits = 0;
  for (const char c : version) {
    if (c >= '0' && c <= '9' && digits < 5) {
      ++digits;
    } else if (c == '.' && digits > 0 && numbers < 3) {
      ++numbers;
      digits = 0;
    } else {
      return false;
    }
  }
  return numbers == 3 && digits > 0;
}

// The view returned points into the input. On a short file the error is placed at the file's end,
// where the bytes are missing, not where the value starts.
std::span<const std::uint8_t> NrbfReader::Take(std::size_t count, std::string_view what) {
  if (remaining() < count) {
    Fail(_bytes.size(), "the file ends in the middle of " + std::string(what) + " (cut short)");
  }
  const auto taken = _bytes.subspan(_pos, count);
  _pos += count;
  return taken;
}

float NrbfReader::F32(std::string_view what) { return std::bit_cast<float>(LoadU32(Take(4, what).data())); }

// Refusing other values than 0 and 1 means that a bool read here is written back as the same byte.
bool NrbfReader::Bool(std::string_view what) {
  const std::size_t at = _pos;
  const std::uint8_t value = U8(what);
  if (value > 1) Fail(at, std::string(what) + " is " + Hex(value) + ", not a boolean (0x00 or 0x01)");
  return value == 1;
}

std::int32_t NrbfReader::Id(std::string_view what) {
  const std::size_t at = _pos;
  const std::int32_t id = I32(what);
  if (id <= 0) Fail(at, std::string(what) + " is " + std::to_string(id) + "; object ids are positive");
  return id;
}

// Returns a view into the input, neither copied nor checked for its encoding.
std::string_view NrbfReader::String(std::string_view what) {
  const std::size_t at = _pos;
  std::uint32_t length = 0;
  for (int group = 0;; ++group) {
    const std::uint8_t byte = U8(what);
    // The fifth byte may hold only the top bits of a non-negative 32-bit length.
    if (group == 4 && byte > 0x07) Fail(at, "the length of " + std::string(what) + " does not fit 31 bits");
    // Each byte adds seven bits, lowest group first: AC 02 gives 0x2C + (2 << 7) = 300. The fifth
    // byte is shifted by 28, and the limit of 0x07 above also rules out its continuation bit, so
    // the loop ends there at the latest.
    length |= static_cast<std::uint32_t>(byte & 0x7FU) << (7 * group);
    if ((byte & 0x80U) == 0) break;
  }
  // Take() would refuse this as well, but would blame the file's end. Here the error points at the
  // length that claims too much.
  if (length > remaining()) {
    Fail(at, std::string(what) + " is " + std::to_string(length) + " bytes long, more than the " +
                 std::to_string(remaining()) + " left in the file");
  }
  const auto bytes = Take(length, what);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace cantoss::detail
