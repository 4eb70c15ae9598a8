// The AI's value types: hashes, equality and text of Variant, and FuzzyVariant's not-set state, copies and reset.
#include "global/src/ai/FuzzyVariant.h"

#include "global/src/ai/Fielder.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/TestTeams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Builds tagged values with small factories and setters, then checks what hashing, comparison, the
// typed getters, text and reset make of them. Int, Float and Vector return a finished value, so it
// can stand in a table row or inside an expression; other tags go through their setters. The tag
// decides how the union is read throughout: the same bytes hash, compare and print differently
// under another tag. Only the text test needs global state, the teams, which it creates and
// destroys itself.
Variant Int(s32 v)
{
    Variant out;
    out.SetInt(v);
    return out;
}
Variant Float(f32 v)
{
    Variant out;
    out.SetFloat(v);
    return out;
}
Variant Vector(f32 x, f32 y, f32 z)
{
    Variant out;
    out.SetVector({{{x, y, z}}});
    return out;
}
// Players at chosen addresses: the values are compared and hashed, never followed.
cPlayer* FakePlayer(std::uintptr_t address)
{
    return reinterpret_cast<cPlayer*>(address);
}

TEST(Variant, HashesByTag)
{
    Variant b, c, s, u, p, notSet;
    b.SetBool(true);
    c.SetChar(-1);
    s.SetShort(-2);
    u.SetU32(0xDEADBEEFu);
    p.SetPlayer(FakePlayer(0x0000000300001000u));
    // Floats are cut toward zero and held within u32, so -3.5 gives 0 and 5e9 gives 0xFFFFFFFF.
    // The vector cuts each component first: 1 | (2 ^ 3) = 1. The player gives 0x3 ^ 0x1000 =
    // 0x1003.
    const struct {
        const char* what;
        Variant v;
        u32 hash;
    } cases[] = {
        {"float -3.5", Float(-3.5f), 0u},
        {"float 7.9", Float(7.9f), 7u},
        {"float beyond 32 bits", Float(5e9f), 0xFFFFFFFFu},
        {"float NaN", Float(std::numeric_limits<float>::quiet_NaN()), 0u},
        {"vector", Vector(1.5f, 2.0f, 3.9f), 1u | (0x2u ^ 0x3u)},
        {"bool", b, 1u},
        {"char sign-extended", c, 0xFFFFFFFFu},
        {"short sign-extended", s, 0xFFFFFFFEu},
        {"int", Int(-7), static_cast<u32>(-7)},
        {"u32", u, 0xDEADBEEFu},
        {"player: its halves XORed", p, 0x00001003u},
        {"not set", notSet, 0u},
    };
    for (const auto& k : cases)
        EXPECT_EQ(k.hash, k.v.GetHash()) << k.what;
}

TEST(Variant, EqualityByTagAndWholeValue)
{
    // The two zeros differ in their sign bit and a NaN differs from itself, so floats must be
    // compared as numbers, not as bytes.
    EXPECT_TRUE(Float(0.0f) == Float(-0.0f));
    EXPECT_FALSE(Float(std::numeric_limits<float>::quiet_NaN()) == Float(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(Int(1) == Float(1.0f)) << "different tags";
    EXPECT_TRUE(Vector(1, 2, 3) == Vector(1, 2, 3));
    EXPECT_FALSE(Vector(1, 2, 3) == Vector(1, 2, 4));

    // Two players whose addresses share the low 32 bits are different players.
    Variant a, b;
    // Only the upper halves, 1 and 2, differ; a comparison cut to 32 bits would call these equal.
    a.SetPlayer(FakePlayer(0x0000000100002000u));
    b.SetPlayer(FakePlayer(0x0000000200002000u));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == a);

    // Not-set values are equal whatever their data says.
    Variant x, y;
    // Written behind the setters, so the tag stays not-set while the data differs from y's.
    x.mData.raw[0] = 12345;
    EXPECT_TRUE(x == y);
    EXPECT_TRUE(gvNotSet == fvNotSet);
}

TEST(Variant, GettersGiveNothingUnderAnotherTag)
{
    Variant v;
    v.SetTeam(reinterpret_cast<cTeam*>(std::uintptr_t{0x1000}));
    EXPECT_EQ(nullptr, v.GetPlayer());
    EXPECT_NE(nullptr, v.GetTeam());
    v.SetPlayer(FakePlayer(0x2000));
    EXPECT_EQ(nullptr, v.GetTeam());
    // Reading the bits without checking the tag would give 0x40800000 here, not 0.
    EXPECT_EQ(0, Float(4.0f).GetInt());
    EXPECT_EQ(0.0f, Int(4).GetFloat());
    EXPECT_EQ(0.0f, Int(4).GetVector().x);
    EXPECT_FALSE(Int(1).GetBool());
}

TEST(Variant, TextForEachTag)
{
    {
        zkCapturePrints quiet; // the teams' skill files are on no disc
        CreateTestTeams();
    }
    cFielder player;
    player.m_pTeam = g_pTeams[1];
    player.m_ID = 2;
    Variant on, team, nullTeam, who, nobody;
    on.SetBool(true);
    team.SetTeam(g_pTeams[1]);
    nullTeam.SetTeam(nullptr);
    who.SetPlayer(&player);
    nobody.SetPlayer(nullptr);
    const struct {
        Variant v;
        const char* text;
    } cases[] = {
        {gvNotSet, "N/A"}, {on, "TRUE"}, {Int(-12), "-12"}, {team, "Team=Away"}, {who, "UPID=7"},
        {nullTeam, "???"}, {nobody, "???"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.v.ToString() == c.text) << c.text;
    // player is destroyed at the closing brace, after the teams, so its team pointer is cleared
    // while the team still exists.
    player.m_pTeam = nullptr;
    DestroyTestTeams();
}

TEST(FuzzyVariant, NotSetCopiesAndReset)
{
    // Compiles only while fvNotSet is a constant expression, so it needs no start-up code and has
    // no initialisation order to depend on.
    static_assert(fvNotSet.SelectionChance == 1.0f && fvNotSet.Confidence == 0.0f, "constant-initialised");
    const FuzzyVariant fresh;
    EXPECT_FALSE(fresh.IsSet());
    EXPECT_EQ(1.0f, fresh.SelectionChance);
    EXPECT_FALSE(fresh.ExtraData.IsSet());

    const FuzzyVariant best(0.75f);
    EXPECT_EQ(FT_FLOAT, best.GetType());
    EXPECT_EQ(0.75f, best.GetFloat());
    EXPECT_EQ(0.0f, best.Confidence) << "the float is the value, not the confidence";

    FuzzyVariant v;
    v.SetVector({{{1, 2, 3}}});
    v.Confidence = 0.4f;
    v.SelectionChance = 0.2f;
    v.ExtraData.SetPlayer(FakePlayer(0x3000));
    const FuzzyVariant copy = v;
    EXPECT_TRUE(copy == v);
    EXPECT_EQ(0.2f, copy.SelectionChance);
    EXPECT_EQ(FakePlayer(0x3000), copy.ExtraData.GetPlayer());

    v.Reset();
    EXPECT_FALSE(v.IsSet());
    // The OR is zero only when both words are.
    EXPECT_EQ(0u, v.mData.raw[0] | v.mData.raw[1]) << "the whole union cleared";
    EXPECT_EQ(0.0f, v.Confidence);
    EXPECT_EQ(1.0f, v.SelectionChance);
    EXPECT_FALSE(v.ExtraData.IsSet());
    // Setting a smaller member clears what a larger one left.
    v.SetVector({{{9, 9, 9}}});
    v.SetBool(true);
    // Byte 0 is the bool itself, so the loop starts at 1. A leftover 9.0f is 0x41100000, which on
    // a little-endian machine would show in bytes 2 and 3.
    u8 bytes[sizeof v.mData];
    std::memcpy(bytes, &v.mData, sizeof bytes);
    for (size_t i = 1; i < sizeof bytes; ++i)
        EXPECT_EQ(0, bytes[i]) << i;
}

} // namespace
