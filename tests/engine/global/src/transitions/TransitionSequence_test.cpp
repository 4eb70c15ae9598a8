// Colour blends and sequences: the blended colour, overlapping members, the length with overlaps, the cut flag
// and the members' sounds.
#include "engine/global/src/transitions/TransitionSequence.h"

#include "engine/global/src/transitions/ColourBlendScreenTransition.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/engine/global/src/transitions/TransitionTestHelpers.h"

#include <gtest/gtest.h>

using transition_test::ManagerHolder;
using transition_test::RecordingCallback;

namespace {

// The sound hook is given a lambda without captures, so the list it writes to must be reachable
// without one; a static inside a function serves that.
std::vector<std::string>& PlayedSounds()
{
    static std::vector<std::string> played;
    return played;
}

// Installs a sound player that records names instead of playing them, on top of the graphics setup
// that drawing needs.
class TransitionSequenceTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // The list outlives each test, so names left by an earlier one are dropped first.
        PlayedSounds().clear();
        TransitionSequence::s_pfnPlaySound = [](const char* name) { PlayedSounds().emplace_back(name); };
    }
    void TearDown() override
    {
        // The hook is static and shared by all sequences, so it must not stay installed for tests
        // outside this fixture.
        TransitionSequence::s_pfnPlaySound = nullptr;
        GraphicsFixture::TearDown();
    }
};

// Puts channel 0 in the top byte and channel 3 in the lowest, so a colour compares as one hex
// number: 0, 0, 0, 127 gives 0x0000007F. The cast comes before the shift because a channel of 128
// or more shifted by 24 would not fit a signed int.
u32 Packed(const zkColour& c)
{
    return (static_cast<u32>(c.c[0]) << 24) | (static_cast<u32>(c.c[1]) << 16) | (static_cast<u32>(c.c[2]) << 8) |
           c.c[3];
}

} // namespace

TEST_F(TransitionSequenceTest, AColourBlendDrawsItsBlendedColourAndAZeroLengthOneIsTransparent)
{
    ManagerHolder manager("colourblend black 0.5 0 0 0 0 0 0 0 1\ncolourblend zero 0 1 1 1 1 1 1 1 1\n");
    auto* black = manager.Get<ColourBlendScreenTransition>("black");
    black->Reset();
    // Half of the 0.5 length, so alpha is halfway from 0 to 1: 127.5, cut to 127 or 0x7F.
    black->Update(0.25f);
    EXPECT_EQ(0x0000007Fu, Packed(black->CurrentColour())) << "0.5 x 255 truncated";
    black->Render(GLV_Transitions);
    const auto packets = ViewPackets(GLV_Transitions);
    ASSERT_EQ(1u, packets.size());
    EXPECT_EQ(0x0000007Fu, Packed(PacketColour(*packets[0], 0)));

    // Its script asks for opaque white at both ends, yet a length of 0 must give transparent
    // black, and it finishes only once some time has passed.
    auto* zero = manager.Get<ColourBlendScreenTransition>("zero");
    zero->Reset();
    EXPECT_EQ(0u, Packed(zero->CurrentColour()));
    EXPECT_EQ(0.0f, zero->Time());
    EXPECT_FALSE(zero->IsFinished());
    zero->Update(0.001f);
    EXPECT_TRUE(zero->IsFinished());
}

// The second member begins 0.25 before the first ends, at 1 - 0.25 = 0.75, so the whole runs 1 + 1
// - 0.25 = 1.75.
TEST_F(TransitionSequenceTest, AnOverlappedMemberStartsEarlyAndDrawsOverTheOneBefore)
{
    RecordingCallback callback;
    ManagerHolder manager("sequence s\ncolourblend 1 1 0 0 1 1 0 0 1\nearly 0.25\nsound Swish\n"
                          "colourblend 1 0 1 0 1 0 1 0 1\nend\n");
    manager->m_pCallback = &callback;
    auto* s = manager.Get<TransitionSequence>("s");
    EXPECT_FLOAT_EQ(1.75f, s->GetTransitionLength());
    manager->EnableRandomTransition("s");
    for (int frame = 0; frame < 7; ++frame)
        manager->Render(0.1f);
    EXPECT_EQ(TransitionSequence::kWaiting, s->m_pPlaying[1]) << "0.7 is not past 0.75";
    // Drops what the first seven frames drew, so the packets counted below come from the next
    // frame alone.
    gl_ViewReset();
    manager->Render(0.1f);
    EXPECT_EQ(TransitionSequence::kPlaying, s->m_pPlaying[1]);
    EXPECT_EQ(std::vector<std::string>{"swish"}, PlayedSounds());
    EXPECT_NEAR(0.1f, s->m_pTransitions[1]->Time(), 1e-5f) << "started and updated in the same pass";
    const auto packets = ViewPackets(GLV_Transitions);
    ASSERT_EQ(2u, packets.size());
    EXPECT_EQ(0x00FF00FFu, Packed(PacketColour(*packets[1], 0))) << "the later member last, over the first";
    EXPECT_EQ(0xFF0000FFu, Packed(PacketColour(*packets[0], 0)));
    // Taken after the first frame of the overlap, so the check below measures just what the second
    // one adds.
    const int switches = callback.switches;
    manager->Render(0.1f);
    EXPECT_EQ(switches + 1, callback.switches) << "told on every frame of the overlap";
    // Twenty more frames carry the time from 0.9 to 2.9, well past the 1.75 length, so a second
    // finish or a repeated sound would show.
    for (int frame = 0; frame < 20; ++frame)
        manager->Render(0.1f);
    EXPECT_EQ(1, callback.finished);
    EXPECT_EQ(1u, PlayedSounds().size()) << "each start plays its sound once";
}

// An early line applies to the member after it, so 1 + 1 - 0.5 = 1.5.
TEST_F(TransitionSequenceTest, LengthSubtractsOverlapsInSeconds)
{
    ManagerHolder manager("sequence plain\ncolourblend 1\ncolourblend 1\nend\n"
                          "sequence early\ncolourblend 1\nearly 0.5\ncolourblend 1\nend\nsequence none\nend\n");
    EXPECT_FLOAT_EQ(2.0f, manager.Get("plain")->GetTransitionLength());
    EXPECT_FLOAT_EQ(1.5f, manager.Get("early")->GetTransitionLength());
    auto* none = manager.Get("none");
    none->Reset();
    EXPECT_TRUE(none->IsFinished()) << "a sequence without members is finished at once";
}

// The cut point is a share of the whole length: 0.5 of 2 s is 1 s. Read as seconds it would be
// crossed on frame 1, between 0.3 and 0.6. The plain sequence has no cut_at and must never raise
// the flag.
TEST_F(TransitionSequenceTest, TheCutFlagRisesOnceOnTheFrameCrossingTheCutPoint)
{
    ManagerHolder manager("sequence cut\ncut_at 0.5\ncolourblend 1\ncolourblend 1\nend\n"
                          "sequence plain\ncolourblend 1\ncolourblend 1\nend\n");
    for (const char* name : {"cut", "plain"}) {
        manager->EnableRandomTransition(name);
        std::vector<int> cutFrames;
        // Twelve steps of 0.3 reach 3.6 s, beyond the 2 s length, so a late or second rise would
        // be caught as well.
        for (int frame = 0; frame < 12; ++frame) {
            manager->Render(0.3f);
            if (manager->m_Cut)
                cutFrames.push_back(frame);
            // Lowered by hand after each frame; otherwise one rise would be counted again on the
            // frames that follow.
            manager->m_Cut = false;
        }
        // Frame 3 carries the time from 0.9 s to 1.2 s.
        EXPECT_EQ(std::string(name) == "cut" ? std::vector<int>{3} : std::vector<int>{}, cutFrames) << name;
    }
}

TEST_F(TransitionSequenceTest, TheFirstMembersSoundIsNotPlayed)
{
    ManagerHolder manager("sequence s\nsound first\ncolourblend 0.5\nsound second\ncolourblend 0.5\nend\n");
    manager->EnableRandomTransition("s");
    // Four steps of 0.2 reach 0.8, past the second member's start at 0.5 but before the end at 1.
    for (int frame = 0; frame < 4; ++frame)
        manager->Render(0.2f);
    EXPECT_EQ(std::vector<std::string>{"second"}, PlayedSounds());
    TransitionSequence::s_pfnPlaySound = nullptr;
    // Starts the sequence over while the first run is still going, and eight frames then carry it
    // past its end without a player. The count stays at the one sound from before.
    manager->EnableRandomTransition("s");
    for (int frame = 0; frame < 8; ++frame)
        manager->Render(0.2f);
    EXPECT_EQ(1u, PlayedSounds().size()) << "no sound player installed: skipped";
}
