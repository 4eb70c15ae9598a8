// The world effect players: refusals, the crowd's random reactions and the power-ups' loops.
#include "engine/global/src/core/zkMath.h"
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/audio/AudioKitFixture.h"

#include <map>
#include <set>

namespace {

class WorldSFX : public AudioKitTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first, as the world is loaded into what it prepares. The one
        // row is a loop, which the power-up test relies on.
        AudioKitTest::SetUp();
        LoadWorld({Row("PWRUPSFX_PUCK_GREEN_MOVE", kFxLoop)});
    }
};

TEST_F(WorldSFX, TypeNoneIsRefusedWithoutTheKit)
{
    // Only entries added after this point count, so whatever the set-up logged does not matter.
    const size_t from = LogSize();
    EXPECT_EQ(Audio::GetSndIDError(), Audio::gWorldSFX.Play(WORLDSFX_NONE, 1.0f, -1.0f, true, 0.0f));
    Audio::SoundAttributes a;
    a.SetSoundType(WORLDSFX_NONE, true);
    // A position is given, so the refusal comes from the type and not from an incomplete request.
    a.UseStationaryPosVector(zkVector3{});
    EXPECT_EQ(Audio::GetSndIDError(), Audio::gStadGenSFX.Play(a));
    EXPECT_EQ(0u, LogSize() - from);
}

TEST_F(WorldSFX, ReactionsPickAmongTheirVariantsWithTheSharedSeed)
{
    const struct {
        CrowdReactionType reaction;
        // The full set of events each reaction may play; a draw outside it or a variant never
        // drawn fails the test.
        std::set<u32> variants;
    } cases[] = {
        {CROWD_REACTION_OH_BIG, {CROWDSFX_EVENT_OH_BIG1, CROWDSFX_EVENT_OH_BIG2, CROWDSFX_EVENT_OH_BIG3}},
        {CROWD_REACTION_OH_SMALL,
         {CROWDSFX_EVENT_OH_SMALL1, CROWDSFX_EVENT_OH_SMALL2, CROWDSFX_EVENT_OH_SMALL3, CROWDSFX_EVENT_OH_SMALL4}},
        {CROWD_REACTION_YEAH_SMALL, {CROWDSFX_EVENT_YEAH_SMALL1, CROWDSFX_EVENT_YEAH_SMALL2, CROWDSFX_EVENT_YEAH_SMALL3}},
        {CROWD_REACTION_BOO_SMALL, {CROWDSFX_EVENT_BOO_SMALL1, CROWDSFX_EVENT_BOO_SMALL2, CROWDSFX_EVENT_BOO_SMALL3}},
        {CROWD_REACTION_BOO_BIG, {CROWDSFX_EVENT_BOO_BIG1, CROWDSFX_EVENT_BOO_BIG2, CROWDSFX_EVENT_BOO_BIG3}},
    };
    for (const auto& c : cases) {
        std::vector<u32> drawn[2];
        for (std::vector<u32>& run : drawn) {
            // The seed is set again for each run. Without this the second run would carry on from
            // where the first left the generator, and the two sequences would differ.
            zkDefaultSeed = 99;
            // One trace per run keeps the two lists of draws apart.
            ScopedCallTrace trace;
            for (int i = 0; i < 40; ++i)
                Audio::gCrowdSFX.PlayRandomReaction(c.reaction, 1.0f, -1.0f, -1, 0.0f);
            // The trace holds the played event's id as a float, hence the cast back.
            for (u32 i = 0; i < zkCallTrace::Count(); ++i)
                run.push_back(static_cast<u32>(zkCallTrace::Get(i).mfValue));
        }
        EXPECT_EQ(drawn[0], drawn[1]) << "the same seed, the same reactions";
        // Both runs are equal by now, so the first stands for both. With a fixed seed the 40 draws
        // are the same every time, so this cannot fail by chance.
        EXPECT_EQ(c.variants, std::set<u32>(drawn[0].begin(), drawn[0].end())) << c.reaction;
    }
    ScopedCallTrace trace;
    // A value outside the reactions listed above gives the error id and makes no traced call.
    EXPECT_EQ(Audio::GetSndIDError(),
              Audio::gCrowdSFX.PlayRandomReaction(static_cast<CrowdReactionType>(5), 1.0f, -1.0f, -1, 0.0f));
    EXPECT_EQ(0u, zkCallTrace::Count());
}

TEST_F(WorldSFX, APowerupLoopStoppedThroughItsPlayerEndsItsVoice)
{
    StillBody body;
    Audio::SoundAttributes a;
    a.SetSoundType(PWRUPSFX_PUCK_GREEN_MOVE, true);
    a.UsePhysObj(&body);
    const u32 voice = gPowerupSFX.Play(a);
    ASSERT_TRUE(Audio::IsSFXPlaying(voice));
    // Half a second of updates would let a one-shot end, so a voice still playing shows the row's
    // loop flag took effect.
    Step(0.5f);
    EXPECT_TRUE(Audio::IsSFXPlaying(voice)) << "a loop";
    // Stopping goes by sound type, not by voice id, and the voice must be silent before any
    // further step.
    gPowerupSFX.Stop(PWRUPSFX_PUCK_GREEN_MOVE);
    EXPECT_FALSE(Audio::IsSFXPlaying(voice));
    // The player's record and its emitter are checked only after another step, which gives the
    // update time to let them go.
    Step(0.2f);
    EXPECT_FALSE(gPowerupSFX.IsKeepingTrackOf(PWRUPSFX_PUCK_GREEN_MOVE, nullptr));
    EXPECT_EQ(nullptr, EmitterOf(&gPowerupSFX, PWRUPSFX_PUCK_GREEN_MOVE));
}

} // namespace
