#pragma once
// A bounded cursor over the bytes of a save file. Every read checks what is left first; a
// failure unwinds to DecodeSaveFile() as a DecodeFailure (offset and reason), which turns it
// into the returned error. Nothing outside the save reader sees the exception.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cantoss::detail {

struct DecodeFailure {
  std::size_t offset;
  std::string what;
};

[[noreturn]] void Fail(std::size_t offset, std::string what);

std::string Hex(std::size_t value);  // "0x0b"
// For messages: in quotes, at most 64 bytes, anything but printable ASCII as \xNN.
std::string Quoted(std::string_view text);
bool IsValidUtf8(std::string_view text);

std::string BinaryTypeName(std::uint8_t type);     // "0x03 (SystemClass)"
std::string PrimitiveTypeName(std::uint8_t type);  // "0x0b (Single)"
std::string RecordTypeName(std::uint8_t type);     // "0x09 (MemberReference)"

// The list's class name names the core library in full; only its version number differs
// between runtimes (older profiles say 2.0.0.0), so that part may be any a.b.c.d.
bool IsInt32ListName(std::string_view name);

inline std::uint32_t LoadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

class NrbfReader {
 public:
  explicit NrbfReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

  std::size_t offset() const { return _pos; }
  std::size_t remaining() const { return _bytes.size() - _pos; }

  // `what` names the value for the message when the file ends before it.
  std::span<const std::uint8_t> Take(std::size_t count, std::string_view what);
  std::uint8_t U8(std::string_view what) { return Take(1, what)[0]; }
  std::int32_t I32(std::string_view what) { return static_cast<std::int32_t>(LoadU32(Take(4, what).data())); }
  float F32(std::string_view what);
  bool Bool(std::string_view what);         // the byte 0 or 1, nothing else
  std::int32_t Id(std::string_view what);   // a positive object id
  std::string_view String(std::string_view what);  // 7-bit length, then that many bytes

 private:
  std::span<const std::uint8_t> _bytes;
  std::size_t _pos = 0;
};

}  // namespace cantoss::detail
