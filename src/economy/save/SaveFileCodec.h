#pragma once
// gameData.sv: the PlayerData record in the remoting binary format (MS-NRBF), the byte image
// a .NET runtime's binary formatter writes for it, so that files travel both ways between
// that runtime and us (tests/fixtures/save/FORMAT-NOTES.md walks through the bytes).
//
// The reader takes exactly the records that image holds (stream header, one library, the
// PlayerData class record, the list of Int32, its backing array, end of message), in any
// order and with any positive ids, and rejects everything else with the offset and the
// reason: a cut-short or oversized file, a foreign class, a member of the wrong name or
// type, a count that disagrees with its array, a boolean byte other than 0 or 1, bytes after
// the end. It allocates nothing beyond the items it returns.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "economy/save/SaveError.h"

namespace cantoss {

struct PlayerData;

// The code library our library record names. Any name reads back; the runtime resolves it
// to an assembly holding PlayerData (through a binder if the name is not one of its own).
inline constexpr std::string_view kSaveLibraryName = "cantoss, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Bounds that keep every save the writer makes readable again (and far under the reader's
// file bound): the list of skins, and the library name.
inline constexpr std::size_t kMaxUnlockedSkinItems = std::size_t{1} << 16;
inline constexpr std::size_t kMaxLibraryNameBytes = std::size_t{1} << 12;

// Reads one record. On error `out` is untouched and the message names the byte offset.
// libraryName, when given, receives the name the file's library record holds.
SaveError DecodeSaveFile(std::span<const std::uint8_t> bytes, PlayerData& out, std::string* libraryName = nullptr);

// Writes `record` as the runtime's formatter would: ids 1 to 4, the list's _version equal to
// its count, its array as long as the capacity a list grown one item at a time would have
// (0, 4, 8, 16, ...) with zeros past the count. NaN payloads and the sign of zero are kept.
// Replaces the content of `out` (reusing its storage). Fails only past the bounds above.
SaveError EncodeSaveFile(const PlayerData& record, std::vector<std::uint8_t>& out,
                         std::string_view libraryName = kSaveLibraryName);

}  // namespace cantoss
