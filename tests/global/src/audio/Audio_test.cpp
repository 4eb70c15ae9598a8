// The audio stand-in's voice handles and sound requests.
#include "global/src/audio/Audio.h"

#include <gtest/gtest.h>

namespace {

// Starts a sound through each of three entry points, a world player, the power-up player and the
// lookup by name, and checks that each handle is usable, differs from its neighbour and counts as
// playing until it is stopped.
TEST(Audio, PlaysGiveDistinctNonZeroHandlesThatPlayUntilStopped)
{
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(BALLSFX_KICK, true);
    a.UseStationaryPosVector({{{1, 2, 0}}});

    const u32 world = Audio::gStadGenSFX.Play(a);
    const u32 power = gPowerupSFX.Play(BALLSFX_PASS, 100.0f, -1.0f, true, 0.0f);
    const u32 named = Audio::PlayWorldSFXbyStr("crowd_cheer", 1.0f, 0.0f, false, true, nullptr, nullptr);
    for (u32 h : {world, power, named}) {
        EXPECT_NE(0u, h);
        EXPECT_NE(Audio::GetSndIDError(), h);
        EXPECT_TRUE(Audio::IsSFXPlaying(h));
    }
    EXPECT_NE(world, power);
    EXPECT_NE(power, named);

    EXPECT_TRUE(Audio::StopSFX(power));
    EXPECT_FALSE(Audio::IsSFXPlaying(power));
    EXPECT_FALSE(Audio::StopSFX(power));
    EXPECT_FALSE(Audio::StopSFX(Audio::GetSndIDError()));

    // No sound type is set here, so the play is refused with the error ID.
    Audio::SoundAttributes none;
    EXPECT_EQ(Audio::GetSndIDError(), Audio::gWorldSFX.Play(none));
}

} // namespace
