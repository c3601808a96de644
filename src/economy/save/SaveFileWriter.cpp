// The writer half of the save file codec (SaveFileCodec.h).
#include <bit>

#include "economy/save/PlayerData.h"
#include "economy/save/SaveFileCodec.h"
#include "economy/save/detail/NrbfFormat.h"
#include "economy/save/detail/NrbfReader.h"

namespace cantoss {

namespace {

using namespace detail;

// Appends values to a vector it does not own, in the layout that NrbfReader reads back. It does no
// checking; EncodeSaveFile() does that before the first write.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : _out(out) {}

  void U8(std::uint8_t value) { _out.push_back(value); }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
  void U32(std::uint32_t value) {
    // Low byte first whatever the host's order: 1 becomes 01 00 00 00, and -1 from I32() becomes
    // FF FF FF FF.
    for (int shift = 0; shift < 32; shift += 8) _out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  // Length in bytes, 7 bits at a time, least significant group first.
  void String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // The high bit says that another length byte follows. 300 gives AC, then 300 >> 7 = 2 gives
    // 02. An empty text skips the loop and writes a single 00.
    while (length >= 0x80) {
      _out.push_back(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    _out.push_back(static_cast<std::uint8_t>(length));
    _out.insert(_out.end(), text.begin(), text.end());
  }

  template <std::size_t N>
  void Members(const std::array<Member, N>& members) {
    // Three separate runs over the table, in the order in which Decoder::Members() checks them.
    I32(static_cast<std::int32_t>(N));
    for (const Member& member : members) String(member.name);
    for (const Member& member : members) U8(member.binaryType);
    for (const Member& member : members) {
      if (member.binaryType == kSystemClass) {
        String(kListClassName);
      } else {
        U8(member.primitiveType);
      }
    }
  }

 private:
  std::vector<std::uint8_t>& _out;
};

}  // namespace

SaveError EncodeSaveFile(const PlayerData& record, std::vector<std::uint8_t>& out, std::string_view libraryName) {
  const std::vector<std::int32_t>& items = record.unlockedSkinItems;
  // Both refusals come before `out.clear()`, so a failed call leaves the buffer's old contents in
  // place.
  if (items.size() > kMaxUnlockedSkinItems) {
    return SaveError("unlockedSkinItems holds " + std::to_string(items.size()) + " items, more than the " +
                     std::to_string(kMaxUnlockedSkinItems) + " a save may hold");
  }
  if (libraryName.size() > kMaxLibraryNameBytes || !detail::IsValidUtf8(libraryName)) {
    return SaveError("the library name must be valid UTF-8 of at most " + std::to_string(kMaxLibraryNameBytes) +
                     " bytes");
  }
  // The array is written at a list's capacity: none when empty, else 4 doubled until the items
  // fit. Five items give 8. Starting from 4 matters, since doubling 0 would never end.
  std::size_t capacity = items.empty() ? 0 : 4;
  while (capacity < items.size()) capacity *= 2;

  out.clear();
  // The list's class name is counted twice because it is written as the type of unlockedSkinItems
  // and again in the list's own record.
  out.reserve(2 * kListClassName.size() + libraryName.size() + 4 * capacity + 160);
  Writer w(out);
  w.U8(kSerializedStreamHeader);
  w.I32(kRootId);
  w.I32(-1);  // no headers
  w.I32(1);   // format version 1.0
  w.I32(0);

  w.U8(kBinaryLibrary);
  w.I32(kLibraryId);
  w.String(libraryName);

  w.U8(kClassWithMembersAndTypes);
  w.I32(kRootId);
  w.String(kClassName);
  w.Members(kPlayerDataMembers);
  w.I32(kLibraryId);
  // The values must follow the order of kPlayerDataMembers, written just above; the reader takes
  // them by position.
  w.I32(record.score);
  w.I32(record.highScore);
  w.F32(record.cash);
  w.U8(kMemberReference);
  w.I32(kListId);
  w.I32(record.selectedSkinID);
  w.U8(record.soundSetting ? 1 : 0);
  w.U8(record.adsRemoved ? 1 : 0);

  const auto count = static_cast<std::int32_t>(items.size());
  w.U8(kSystemClassWithMembersAndTypes);
  w.I32(kListId);
  w.String(kListClassName);
  w.Members(kListMembers);
  w.U8(kMemberReference);
  w.I32(kArrayId);
  w.I32(count);
  w.I32(count);  // _version: one modification per item added

  w.U8(kArraySinglePrimitive);
  w.I32(kArrayId);
  // The length is the capacity, while `_size` above holds the count. The zeros written after the
  // items make up the difference: three of them for five items in eight slots.
  w.I32(static_cast<std::int32_t>(capacity));
  w.U8(kInt32);
  for (const std::int32_t item : items) w.I32(item);
  for (std::size_t i = items.size(); i < capacity; ++i) w.I32(0);

  w.U8(kMessageEnd);
  return {};
}

}  // namespace cantoss
