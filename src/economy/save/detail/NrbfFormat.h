#pragma once
// The constants of the remoting binary format that gameData.sv uses, and the shape of the
// two classes it holds, shared by the reader and the writer of the save file.
#include <array>
#include <cstdint>
#include <string_view>

namespace cantoss::detail {

// Record types.
inline constexpr std::uint8_t kSerializedStreamHeader = 0x00;
inline constexpr std::uint8_t kSystemClassWithMembersAndTypes = 0x04;
inline constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
inline constexpr std::uint8_t kMemberReference = 0x09;
inline constexpr std::uint8_t kObjectNull = 0x0A;
inline constexpr std::uint8_t kMessageEnd = 0x0B;
inline constexpr std::uint8_t kBinaryLibrary = 0x0C;
inline constexpr std::uint8_t kArraySinglePrimitive = 0x0F;

// Binary types of members, and primitive types.
inline constexpr std::uint8_t kPrimitive = 0;
inline constexpr std::uint8_t kSystemClass = 3;
inline constexpr std::uint8_t kPrimitiveArray = 7;
inline constexpr std::uint8_t kBoolean = 0x01;
inline constexpr std::uint8_t kInt32 = 0x08;
inline constexpr std::uint8_t kSingle = 0x0B;

// Ids in the order the runtime's formatter hands them out (libraries share the counter).
// The reader takes any positive ids; the writer uses these.
inline constexpr std::int32_t kRootId = 1;
inline constexpr std::int32_t kLibraryId = 2;
inline constexpr std::int32_t kListId = 3;
inline constexpr std::int32_t kArrayId = 4;

inline constexpr std::string_view kClassName = "PlayerData";
inline constexpr std::string_view kListClassName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

struct Member {
  std::string_view name;
  std::uint8_t binaryType;
  std::uint8_t primitiveType;  // of a primitive, or of a primitive array's elements
};

// In file order, which is the declaration order of PlayerData's fields.
inline constexpr std::array<Member, 7> kPlayerDataMembers{{
    {"score", kPrimitive, kInt32},
    {"highScore", kPrimitive, kInt32},
    {"cash", kPrimitive, kSingle},
    {"unlockedSkinItems", kSystemClass, 0},
    {"selectedSkinID", kPrimitive, kInt32},
    {"soundSetting", kPrimitive, kBoolean},
    {"adsRemoved", kPrimitive, kBoolean},
}};

// The generic list's storage: its array (capacity long), its count, its modification counter.
inline constexpr std::array<Member, 3> kListMembers{{
    {"_items", kPrimitiveArray, kInt32},
    {"_size", kPrimitive, kInt32},
    {"_version", kPrimitive, kInt32},
}};

}  // namespace cantoss::detail
