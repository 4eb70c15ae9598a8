// Variant's hash, text and equality.
#include "global/src/ai/Variant.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkFormat.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"

#include <cstdint>

namespace {

using String = BasicString<char, Detail::TempStringAllocator>;

u32 FloatHash(f32 f)
{
    // Floats that differ just in their fraction share a hash: 2.25 and 2.75 both give 2. An equal
    // hash is therefore a hint, and operator== has to decide.
    return zkFloatToInt<u32>(f);
}

u32 PointerHash(const void* p)
{
    const auto v = static_cast<u64>(reinterpret_cast<std::uintptr_t>(p));
    // Widening to 64 bits first keeps the shift by 32 defined where pointers have 32 bits; there
    // the upper half is 0 and the hash is the address.
    return static_cast<u32>(v) ^ static_cast<u32>(v >> 32);
}

} // namespace

u32 Variant::GetHash() const
{
    switch (mType) {
    case FT_BOOL: return mData.b ? 1u : 0u;
    // Going through s32 extends the sign, so -1 hashes to 0xFFFFFFFF here just as it does for a
    // short or an int. The tag takes no part in the hash.
    case FT_CHAR: return static_cast<u32>(static_cast<s32>(mData.c));
    case FT_SHORT: return static_cast<u32>(static_cast<s32>(mData.s));
    case FT_INT: return static_cast<u32>(mData.i);
    case FT_U32: return mData.u;
    case FT_FLOAT: return FloatHash(mData.f);
    case FT_PLAYER: return PointerHash(mData.pPlayer);
    case FT_TEAM: return PointerHash(mData.pTeam);
    // For (1, 2, 3) this is 1 | (2 ^ 3) = 1. A negative component counts as 0.
    case FT_VECTOR: return FloatHash(mData.vector.x) | (FloatHash(mData.vector.y) ^ FloatHash(mData.vector.z));
    default: return 0;
    }
}

BasicString<char, Detail::TempStringAllocator> Variant::ToString() const
{
    switch (mType) {
    case FT_UNSPECIFIED: return "N/A";
    case FT_BOOL: return mData.b ? "TRUE" : "FALSE";
    case FT_CHAR: return Format(String("{0}"), static_cast<char>(mData.c));
    case FT_SHORT: return Format(String("{0}"), static_cast<s32>(mData.s));
    case FT_INT: return Format(String("{0}"), mData.i);
    case FT_U32: return Format(String("{0}"), mData.u);
    case FT_FLOAT: return Format(String("{0}"), mData.f);
    case FT_VECTOR: return Format(String("({0},{1},{2})"), mData.vector.x, mData.vector.y, mData.vector.z);
    case FT_PLAYER:
        if (mData.pPlayer != nullptr)
            return Format(String("UPID={0}"), mData.pPlayer->GetUniqueID(-1));
        break;
    case FT_TEAM:
        if (mData.pTeam != nullptr)
            return Format(String("Team={0}"), mData.pTeam->m_nSide == 0 ? "Home" : "Away");
        break;
    default: break;
    }
    return "???";
}

bool operator==(const Variant& a, const Variant& b)
{
    // Values of different tags are unequal even when their hashes agree, as for the bool true and
    // the integer 1.
    if (a.mType != b.mType)
        return false;
    switch (a.mType) {
    case FT_UNSPECIFIED: return true;
    case FT_BOOL: return a.mData.b == b.mData.b;
    case FT_CHAR: return a.mData.c == b.mData.c;
    case FT_SHORT: return a.mData.s == b.mData.s;
    case FT_INT: return a.mData.i == b.mData.i;
    case FT_U32: return a.mData.u == b.mData.u;
    case FT_FLOAT: return a.mData.f == b.mData.f;
    case FT_PLAYER: return a.mData.pPlayer == b.mData.pPlayer;
    case FT_TEAM: return a.mData.pTeam == b.mData.pTeam;
    case FT_VECTOR:
        return a.mData.vector.x == b.mData.vector.x && a.mData.vector.y == b.mData.vector.y &&
               a.mData.vector.z == b.mData.vector.z;
    default: return false;
    }
}
