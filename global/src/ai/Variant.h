// The value type of the AI's decisions: a small tagged value (a bool, a number, a player, a team or a vector),
// copied by assignment, owning nothing. Its pointers never keep a player or team alive.
#pragma once

#include "engine/global/src/core/zkBasicString.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/math/math.h"

class cPlayer;
class cTeam;

enum eVariantType : s32 {
    FT_UNSPECIFIED = -1, // not set
    FT_BOOL = 0,
    FT_CHAR,
    FT_SHORT,
    FT_INT,
    FT_U32,
    FT_FLOAT,
    FT_PLAYER,
    FT_TEAM,
    FT_VECTOR,
    NUM_V_TYPES
};

class Variant {
public:
    constexpr Variant() {}

    // Not set, the whole data cleared.
    constexpr void Reset()
    {
        mType = FT_UNSPECIFIED;
        mData = Data();
    }

    // Setters: the tag and its member.
    void SetBool(bool v) { Set(FT_BOOL).b = v; }
    void SetChar(s8 v) { Set(FT_CHAR).c = v; }
    void SetShort(s16 v) { Set(FT_SHORT).s = v; }
    void SetInt(s32 v) { Set(FT_INT).i = v; }
    void SetU32(u32 v) { Set(FT_U32).u = v; }
    void SetFloat(f32 v) { Set(FT_FLOAT).f = v; }
    void SetPlayer(cPlayer* v) { Set(FT_PLAYER).pPlayer = v; }
    void SetTeam(cTeam* v) { Set(FT_TEAM).pTeam = v; }
    void SetVector(const zkVector3& v) { Set(FT_VECTOR).vector = v; }

    // Getters read the member of their own tag; under any other tag they give false, 0, null or the zero vector.
    bool GetBool() const { return mType == FT_BOOL && mData.b; }
    s8 GetChar() const { return mType == FT_CHAR ? mData.c : 0; }
    s16 GetShort() const { return mType == FT_SHORT ? mData.s : 0; }
    s32 GetInt() const { return mType == FT_INT ? mData.i : 0; }
    u32 GetU32() const { return mType == FT_U32 ? mData.u : 0; }
    f32 GetFloat() const { return mType == FT_FLOAT ? mData.f : 0.0f; }
    cPlayer* GetPlayer() const { return mType == FT_PLAYER ? mData.pPlayer : nullptr; }
    cTeam* GetTeam() const { return mType == FT_TEAM ? mData.pTeam : nullptr; }
    zkVector3 GetVector() const { return mType == FT_VECTOR ? mData.vector : zkVector3{}; }

    bool IsSet() const { return mType != FT_UNSPECIFIED; }
    eVariantType GetType() const { return mType; }

    // A 32-bit hash of the value: bools, characters, shorts and integers as themselves (sign-extended); a float
    // truncated to unsigned (negative 0, too large all bits); a vector U(x) | (U(y) ^ U(z)); a pointer its two
    // halves XORed; not set (or an unknown tag) 0.
    u32 GetHash() const;
    // A text of the value for diagnostics: "N/A" when not set, "UPID=n" for a player, "Team=Home" or "Team=Away"
    // for a team, "???" for a null pointer or an unknown tag.
    BasicString<char, Detail::TempStringAllocator> ToString() const;

    // Same tag and same value: not-set values are always equal; floats compare as floats (0.0 equals -0.0, NaN
    // equals nothing); pointers compare whole.
    friend bool operator==(const Variant& a, const Variant& b);

    eVariantType mType = FT_UNSPECIFIED;
    union Data {
        u64 raw[2] = {}; // first, so that value-initialising the union clears all of it
        bool b;
        s8 c;
        s16 s;
        f32 f;
        s32 i;
        u32 u;
        cPlayer* pPlayer;
        cTeam* pTeam;
        zkVector3 vector;
    } mData;

private:
    Data& Set(eVariantType type)
    {
        Reset();
        mType = type;
        return mData;
    }
};
static_assert(sizeof(Variant::Data) == 16);

// The shared not-set value.
inline constexpr Variant gvNotSet{};
