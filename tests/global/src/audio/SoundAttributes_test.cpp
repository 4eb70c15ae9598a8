// The sound request record: its defaults and the position operations.
#include "global/src/audio/Audio.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(SoundAttributes, InitGivesTheDefaults)
{
    // Every field set here differs from the value expected after Init, so a field that Init
    // forgets shows up as a failure. The group priority and the other fields left alone are only
    // checked for their final value.
    Audio::SoundAttributes a;
    a.SetSoundType(7, true);
    // UseVectors also switches the update method to VECTORS and turns on continuous updates, so
    // the later checks for NONE and false prove that Init undoes both.
    a.UseVectors({{{1, 2, 3}}}, {{{4, 5, 6}}});
    a.mf_Volume = 0.2f;
    a.mb_KeepTrack = false;
    a.mb_NoPhasingFilter = false;
    a.mu_Pitch = 0x1000;
    a.me_ClassType = Audio::WORLD;
    a.Init();
    EXPECT_EQ(Audio::GAME, a.me_ClassType);
    EXPECT_EQ(0xFFFFFFFFu, a.mu_Type);
    EXPECT_EQ(0xFFFFFFFFu, a.mu_SfxID);
    EXPECT_EQ(PlatAudio::GetSndIDError(), a.mu_VoiceID);
    EXPECT_EQ(100.0f, a.mf_Volume);
    EXPECT_EQ(100.0f, a.mf_VolReverb);
    EXPECT_EQ(1.0f, a.mf_Attenuate);
    EXPECT_EQ(0.0f, a.mf_VolAdjustment);
    EXPECT_EQ(100.0f, a.mf_Panning);
    EXPECT_EQ(-1.0f, a.mf_DelayTime);
    EXPECT_EQ(-1.0f, a.mf_CutoffTime);
    EXPECT_FALSE(a.mb_Is3D);
    EXPECT_TRUE(a.mb_KeepTrack) << "a request keeps track of its sound";
    EXPECT_TRUE(a.mb_NoPhasingFilter) << "and uses the repeat filter";
    EXPECT_FALSE(a.mb_Update3DContinuously);
    EXPECT_FALSE(a.mf_ReturnEmitterOnPlay);
    EXPECT_EQ(nullptr, a.mp_OwnerSFX);
    EXPECT_EQ(nullptr, a.mp_PhysObj);
    EXPECT_EQ(NONE, a.posUpdateMethod);
    EXPECT_EQ(0.0f, a.pos.vec.x);
    EXPECT_EQ(0.0f, a.dir.vec.z);
    EXPECT_EQ(nullptr, a.ms_EventName);
    EXPECT_EQ(0, a.mi_SFXPriority);
    EXPECT_EQ(-1, a.mi_GroupPriority);
    EXPECT_EQ(-1, a.mi_VolGroup);
    EXPECT_EQ(0, a.mi_EmitterGroup);
    EXPECT_FALSE(a.mb_FilterOn);
    EXPECT_EQ(0, a.mu_FilterFreq);
    EXPECT_EQ(0x2000, a.mu_Pitch);
}

TEST(SoundAttributes, PositionsMakeAFollowingEmitterButNever3D)
{
    const zkVector3 where{{{1, 2, 3}}}, heading{{{0, 1, 0}}};
    // A made-up address: the test only stores it and compares it, and must not read through it.
    PhysicsObject* body = reinterpret_cast<PhysicsObject*>(0x40);
    // One case for each way of giving a position, with the update method that it must leave
    // behind.
    const struct {
        const char* mpName;
        std::function<void(Audio::SoundAttributes&)> mUse;
        PosUpdateMethod mWant;
    } cases[] = {
        {"stationary", [&](Audio::SoundAttributes& a) { a.UseStationaryPosVector(where); }, VECTORS},
        {"vectors", [&](Audio::SoundAttributes& a) { a.UseVectors(where, heading); }, VECTORS},
        {"pointers", [&](Audio::SoundAttributes& a) { a.UseVectorPtrs(&where, &heading); }, PTRS_TO_VECTORS},
        {"body", [&](Audio::SoundAttributes& a) { a.UsePhysObj(body); }, PHYSOBJ},
    };
    for (const auto& c : cases) {
        Audio::SoundAttributes a;
        // Each case starts from the defaults, where continuous updates are off and the method is
        // NONE, so both results must come from the call under test.
        a.Init();
        c.mUse(a);
        EXPECT_EQ(c.mWant, a.posUpdateMethod) << c.mpName;
        EXPECT_TRUE(a.mb_Update3DContinuously) << c.mpName;
        EXPECT_FALSE(a.mb_Is3D) << c.mpName << ": only SetSoundType makes a request 3D";
    }
    Audio::SoundAttributes a;
    a.UseVectors(where, heading);
    // The y components, 2 and 1, differ between the two vectors, so a swap of position and heading
    // would fail.
    EXPECT_EQ(2.0f, a.pos.vec.y);
    EXPECT_EQ(1.0f, a.dir.vec.y);
    a.UsePhysObj(body);
    EXPECT_EQ(body, a.mp_PhysObj);
}

TEST(SoundAttributes, VectorPointersKeepNoCopy)
{
    zkVector3 where{{{1, 2, 3}}}, heading{{{0, 1, 0}}};
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(BALLSFX_KICK, true);
    a.UseVectorPtrs(&where, &heading);
    where.x = 9.0f;
    // The vectors change after the request was filled in: a copy would still hold x = 1 and y = 1,
    // while reading through the pointers gives 9 and -1. The caller must therefore keep both
    // vectors alive for as long as the request is used.
    heading.y = -1.0f;
    EXPECT_EQ(&where, a.pos.pVec);
    EXPECT_EQ(9.0f, a.pos.pVec->x) << "the emitter reads the caller's vector as it is now";
    EXPECT_EQ(-1.0f, a.dir.pVec->y);
    EXPECT_TRUE(a.mb_Is3D);
}

} // namespace
