// The reader half of the save file codec (SaveFileCodec.h).
#include <optional>
#include <utility>

#include "economy/save/PlayerData.h"
#include "economy/save/SaveFileCodec.h"
#include "economy/save/SaveFileIo.h"
#include "economy/save/detail/NrbfFormat.h"
#include "economy/save/detail/NrbfReader.h"

namespace cantoss {

namespace {

using namespace detail;  // the format's constants and the cursor's helpers

// A value read from the file and the byte offset it came from. References are checked in
// Resolve(), long after the cursor has moved on, and `at` lets an error still point at the right
// byte.
struct Located {
  std::int32_t value = 0;
  std::size_t at = 0;
};

// `name` is a view into the input bytes, not a copy, so it stays valid while the caller's buffer
// does.
struct LibraryRecord {
  std::int32_t id;
  std::string_view name;
};

// The scalars are final once read. `libraryId` and `listRef` are mere numbers until Resolve()
// matches them with the records they name.
struct ClassRecord {
  std::int32_t id;
  Located libraryId;
  Located listRef;
  std::int32_t score;
  std::int32_t highScore;
  float cash;
  std::int32_t selectedSkinID;
  bool soundSetting;
  bool adsRemoved;
};

// `size` can't be checked while this record is read, because the array it must fit stands in a
// record of its own.
struct ListRecord {
  std::int32_t id;
  Located itemsRef;
  Located size;
};

// `items` is a view of exactly `length` * 4 raw input bytes. Resolve() turns them into integers,
// and just as many as the list's `_size` counts.
struct ArrayRecord {
  std::int32_t id;
  std::int32_t length;
  std::span<const std::uint8_t> items;
};

// Gathers at most one record of each kind, in whatever order they come, then joins them by id. The
// cursor, the ids and the records are not reset, so a Decoder serves for one Run().
class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes) : _in(bytes) {}

  // Leaves by exception through Fail() on bad input, before `out` or `*libraryName` has been
  // touched. `at` is the offset of the record's type byte, so a complaint about a repeated record
  // points at its start.
  void Run(PlayerData& out, std::string* libraryName) {
    Header();
    for (;;) {
      const std::size_t at = _in.offset();
      // Tested ahead of U8(), which would report the same situation as a cut in the middle of a
      // record.
      if (_in.remaining() == 0) Fail(at, "the file ends before its end-of-message record (cut short)");
      const std::uint8_t type = _in.U8("the next record");
      if (type == kMessageEnd) break;
      switch (type) {
        case kBinaryLibrary: Library(at); break;
        case kClassWithMembersAndTypes: Class(at); break;
        case kSystemClassWithMembersAndTypes: List(at); break;
        case kArraySinglePrimitive: Array(at); break;
        default: Fail(at, "a record of type " + RecordTypeName(type) + ", which a save file does not hold");
      }
    }
    if (_in.remaining() > 0) {
      Fail(_in.offset(), std::to_string(_in.remaining()) + " bytes follow the end-of-message record");
    }
    // Ids can be matched only now, since a reference may point forward: the writer puts the
    // PlayerData record, which names list 3, before the list itself.
    Resolve(out, libraryName);
  }

 private:
  void Header() {
    const std::uint8_t type = _in.U8("the stream header");
    if (type != kSerializedStreamHeader) {
      Fail(0, "not a save file: it starts with " + Hex(type) + ", not with a stream header (0x00)");
    }
    // The root id follows the one-byte record type, hence offset 1.
    _rootId = {_in.Id("the root id"), 1};
    const std::size_t headerIdAt = _in.offset();
    if (const std::int32_t headerId = _in.I32("the header id"); headerId != -1) {
      Fail(headerIdAt, "the header id is " + std::to_string(headerId) + ", but a save file carries no headers (-1)");
    }
    // Both halves are read before either is compared, so the message can show the whole version
    // and point at its first byte.
    const std::size_t versionAt = _in.offset();
    const std::int32_t major = _in.I32("the format version");
    const std::int32_t minor = _in.I32("the format version");
    if (major != 1 || minor != 0) {
      Fail(versionAt, "format version " + std::to_string(major) + "." + std::to_string(minor) + ", not 1.0");
    }
  }

  // Ids share one space across the record kinds, so a reference can match one record at most. A
  // duplicate is reported at the id, not at the record's start.
  std::int32_t DefineId(std::string_view what) {
    const std::size_t at = _in.offset();
    const std::int32_t id = _in.Id(what);
    for (std::size_t i = 0; i < _idCount; ++i) {
      if (_ids[i] == id) Fail(at, "object id " + std::to_string(id) + " is defined twice");
    }
    _ids[_idCount++] = id;  // one id per record kind, each kind at most once: four at most
    return id;
  }

  void Library(std::size_t at) {
    // This test has to stay ahead of DefineId(), here and in the three methods below. It limits
    // the kinds to one record each, which keeps `_ids` within its four slots.
    if (_library) Fail(at, "a second library record; a save file holds one");
    const std::int32_t id = DefineId("the library id");
    const std::size_t nameAt = _in.offset();
    const std::string_view name = _in.String("the library name");
    // The other names in the file are compared with known ones, but this one is handed to the
    // caller as it stands, so its encoding is checked here.
    if (!detail::IsValidUtf8(name)) Fail(nameAt, "the library name is not valid UTF-8");
    _library = LibraryRecord{id, name};
  }

  void Class(std::size_t at) {
    if (_class) Fail(at, "a second class record; a save file holds one PlayerData");
    const std::int32_t id = DefineId("the PlayerData object id");
    const std::size_t nameAt = _in.offset();
    if (const std::string_view name = _in.String("the class name"); name != kClassName) {
      Fail(nameAt, "the record is of class " + Quoted(name) + ", not PlayerData");
    }
    // Once the member table matches, the values can be read by fixed calls. Their order and types
    // below must follow kPlayerDataMembers, so a change to that table needs the same change here
    // and in EncodeSaveFile().
    Members(kPlayerDataMembers, "PlayerData");
    ClassRecord record{};
    record.id = id;
    // Braced initializers are evaluated left to right, so the offset is taken after the four-byte
    // read and 4 is subtracted to get back to the value's start.
    record.libraryId = {_in.I32("the library id of PlayerData"), _in.offset() - 4};
    record.score = _in.I32("score");
    record.highScore = _in.I32("highScore");
    record.cash = _in.F32("cash");
    // The record holds just a reference in this place; the list's contents come in a separate
    // record.
    record.listRef = Reference("unlockedSkinItems");
    record.selectedSkinID = _in.I32("selectedSkinID");
    record.soundSetting = _in.Bool("soundSetting");
    record.adsRemoved = _in.Bool("adsRemoved");
    _class = record;
  }

  void List(std::size_t at) {
    if (_list) Fail(at, "a second system class record; a save file holds one list");
    const std::int32_t id = DefineId("the list's object id");
    const std::size_t nameAt = _in.offset();
    if (const std::string_view name = _in.String("the list's class name"); !IsInt32ListName(name)) {
      Fail(nameAt, "the system class is " + Quoted(name) + ", not the generic list of Int32");
    }
    // No library id follows the member table of a system class, unlike that of PlayerData, so the
    // values start right after it.
    Members(kListMembers, "the list");
    ListRecord record{};
    record.id = id;
    record.itemsRef = Reference("_items");
    record.size = {_in.I32("_size"), _in.offset() - 4};
    // The result is dropped, but the read must stay: it moves the cursor past these four bytes to
    // the next record's type.
    _in.I32("_version");  // a modification counter; nothing reads it
    _list = record;
  }

  void Array(std::size_t at) {
    if (_array) Fail(at, "a second array record; a save file holds one");
    const std::int32_t id = DefineId("the array's object id");
    const std::size_t lengthAt = _in.offset();
    const std::int32_t length = _in.I32("the array length");
    // Must precede the cast to std::size_t, which would turn -1 into a huge count.
    if (length < 0) Fail(lengthAt, "the array length is negative (" + std::to_string(length) + ")");
    const std::size_t typeAt = _in.offset();
    if (const std::uint8_t type = _in.U8("the array's element type"); type != kInt32) {
      Fail(typeAt, "the array holds " + PrimitiveTypeName(type) + ", not Int32 (0x08)");
    }
    const auto count = static_cast<std::size_t>(length);
    // Dividing the bytes left avoids a product that could overflow: with a 32-bit size_t,
    // 0x40000000 items times 4 would wrap to 0. With 10 bytes left, 10 / 4 allows 2 items, and a
    // claim of 3 is refused.
    if (count > _in.remaining() / 4) {
      Fail(lengthAt, "the array claims " + std::to_string(count) + " items, more than the " +
                         std::to_string(_in.remaining()) + " bytes left can hold");
    }
    _array = ArrayRecord{id, length, _in.Take(count * 4, "the array items")};
  }

  // Member names, then their binary types, then what each type needs, all against `members`.
  template <std::size_t N>
  void Members(const std::array<Member, N>& members, std::string_view owner) {
    const std::size_t countAt = _in.offset();
    // With the count fixed to N, the loops below can run over `members` instead of trusting a
    // number from the file. Names must match in order as well as in spelling.
    if (const std::int32_t count = _in.I32("the member count"); count != static_cast<std::int32_t>(N)) {
      Fail(countAt, std::string(owner) + " has " + std::to_string(count) + " members, not " + std::to_string(N));
    }
    for (const Member& member : members) {
      const std::size_t at = _in.offset();
      if (const std::string_view name = _in.String("a member name"); name != member.name) {
        Fail(at, "a member of " + std::string(owner) + " is named " + Quoted(name) + " where " +
                     Quoted(member.name) + " belongs");
      }
    }
    for (const Member& member : members) {
      const std::size_t at = _in.offset();
      if (const std::uint8_t type = _in.U8("the member types"); type != member.binaryType) {
        Fail(at, "member " + Quoted(member.name) + " has binary type " + BinaryTypeName(type) + ", not " +
                     BinaryTypeName(member.binaryType));
      }
    }
    // For PlayerData this third run is 08, 08, 0B, the list's class name, 08, 01, 01. A system
    // class is followed by its name; the primitives and the primitive array in these tables by one
    // type byte.
    for (const Member& member : members) {
      const std::size_t at = _in.offset();
      if (member.binaryType == kSystemClass) {
        if (const std::string_view name = _in.String("a member's class name"); !IsInt32ListName(name)) {
          Fail(at, "member " + Quoted(member.name) + " is of class " + Quoted(name) +
                       ", not the generic list of Int32");
        }
      } else if (const std::uint8_t type = _in.U8("the member types"); type != member.primitiveType) {
        Fail(at, "member " + Quoted(member.name) + " is of type " + PrimitiveTypeName(type) + ", not " +
                     PrimitiveTypeName(member.primitiveType));
      }
    }
  }

  // Reads a type byte and an id, five bytes in all. The offset returned is that of the type byte.
  // Null gets its own message because it is a legal record in the format, though not here.
  Located Reference(std::string_view member) {
    const std::size_t at = _in.offset();
    const std::uint8_t type = _in.U8(member);
    if (type == kObjectNull) Fail(at, std::string(member) + " is null, where a reference to its object belongs");
    if (type != kMemberReference) {
      Fail(at, std::string(member) + " holds a record of type " + RecordTypeName(type) +
                   ", not a reference (0x09) to its object");
    }
    return {_in.Id(member), at};
  }

  // The order of the checks matters: each one dereferences records that an earlier one has shown
  // to be present, PlayerData first, then the list, then the array.
  void Resolve(PlayerData& out, std::string* libraryName) {
    const std::size_t end = _in.offset();
    if (!_class) Fail(end, "the file holds no PlayerData record");
    if (_class->id != _rootId.value) {
      Fail(_rootId.at, "the header names object " + std::to_string(_rootId.value) +
                           " as the root, but PlayerData is object " + std::to_string(_class->id));
    }
    // A missing library and one with another id give the same error, located at the id inside
    // PlayerData. The list and the array are handled alike below.
    if (!_library || _library->id != _class->libraryId.value) {
      Fail(_class->libraryId.at,
           "PlayerData names library " + std::to_string(_class->libraryId.value) + ", which the file does not hold");
    }
    if (!_list || _list->id != _class->listRef.value) {
      Fail(_class->listRef.at, "unlockedSkinItems refers to object " + std::to_string(_class->listRef.value) +
                                   ", which is not a list in the file");
    }
    if (!_array || _array->id != _list->itemsRef.value) {
      Fail(_list->itemsRef.at, "the list's _items refers to object " + std::to_string(_list->itemsRef.value) +
                                   ", which is not an array in the file");
    }
    const std::int32_t size = _list->size.value;
    // An array may be longer than the list's count. With `_size` 5 and a length of 8, the first
    // five items are taken and the three spare slots ignored; `_size` 9 is refused, as it would
    // read past the array.
    if (size < 0 || size > _array->length) {
      Fail(_list->size.at, "the list counts " + std::to_string(size) + " items, but its array holds " +
                               std::to_string(_array->length));
    }
    // The cast is sound because negative sizes are already refused. The limit bounds the resize()
    // below and applies to the count, not to the array's length.
    if (static_cast<std::size_t>(size) > kMaxUnlockedSkinItems) {
      Fail(_list->size.at, "the list holds " + std::to_string(size) + " items, more than the " +
                               std::to_string(kMaxUnlockedSkinItems) + " a save may hold");
    }

    // Filled aside and moved into `out` as the last step, so a refused file leaves the caller's
    // record as it was.
    PlayerData record;
    record.score = _class->score;
    record.highScore = _class->highScore;
    record.cash = _class->cash;
    record.unlockedSkinItems.resize(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < record.unlockedSkinItems.size(); ++i) {
      // LoadU32() puts the value together byte by byte, low byte first, so neither the alignment
      // of the input nor the host's byte order matters. FF FF FF FF comes out as -1.
      record.unlockedSkinItems[i] = static_cast<std::int32_t>(detail::LoadU32(_array->items.data() + i * 4));
    }
    record.selectedSkinID = _class->selectedSkinID;
    record.soundSetting = _class->soundSetting;
    record.adsRemoved = _class->adsRemoved;
    // Copied because the view points into the input bytes. Callers that don't need the name pass
    // null.
    if (libraryName != nullptr) libraryName->assign(_library->name);
    out = std::move(record);
  }

  NrbfReader _in;
  Located _rootId;
  std::array<std::int32_t, 4> _ids{};
  std::size_t _idCount = 0;
  // An empty optional means the record has not been read yet. The record methods use that to
  // refuse a second one, and Resolve() to notice a missing one.
  std::optional<LibraryRecord> _library;
  std::optional<ClassRecord> _class;
  std::optional<ListRecord> _list;
  std::optional<ArrayRecord> _array;
};

}  // namespace

// The size limit is tested before a single byte is parsed. Only DecodeFailure is turned into a
// returned error; other exceptions, such as a failed allocation, pass through to the caller.
SaveError DecodeSaveFile(std::span<const std::uint8_t> bytes, PlayerData& out, std::string* libraryName) {
  if (bytes.size() > kMaxSaveFileBytes) {
    return SaveError("the file is " + std::to_string(bytes.size()) + " bytes long, more than the " +
                     std::to_string(kMaxSaveFileBytes) + " a save file may hold");
  }
  try {
    Decoder(bytes).Run(out, libraryName);
  } catch (const detail::DecodeFailure& failure) {
    return SaveError::AtByte(failure.offset, failure.what);
  }
  return {};
}

}  // namespace cantoss
