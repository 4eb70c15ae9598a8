// The teams: the two power-up slots through awards, toggles and use, the power-up meter, and the players.
#include "global/src/ai/cTeam.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/Fielder.h"
#include "global/src/audio/SoundIDs.h"
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/ai/TestTeams.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Exercises a team's state through its public calls on teams rebuilt for each test, with team 0 as
// the home side and team 1 as its opponent. Awards fill the two power-up slots, a toggle swaps
// them, and using one either closes the gap or leaves it, depending on whether a toggle came
// before. The meter tests feed gains in and read back the remainder. The player and sound tests
// check which pointers a slot hands out, and read the call trace for effects that leave no state
// on the team.
class cTeamTest : public ::testing::Test {
protected:
    void SetUp() override { CreateTestTeams(); }
    void TearDown() override { DestroyTestTeams(); }
    cTeam& Home() { return *g_pTeams[0]; }
    std::pair<ePowerUpType, ePowerUpType> Kinds() { return {Home().m_ePowerupList[0].eType, Home().m_ePowerupList[1].eType}; }
};

using Slots = std::pair<ePowerUpType, ePowerUpType>;

} // namespace

TEST_F(cTeamTest, SlotsFillInOrderAndBothFullChangeNothing)
{
    cTeam& t = Home();
    EXPECT_TRUE(t.IsCurrentNoPowerup());
    t.SetCurrentPowerUp(POWERUP_AEGIS, 1);
    t.SetCurrentPowerUp(POWERUP_FUSEBUG, 3);
    // Both slots are taken by now, so this third award is dropped instead of replacing either of
    // them.
    t.SetCurrentPowerUp(POWERUP_TONIC, 1);
    EXPECT_EQ(Slots(POWERUP_AEGIS, POWERUP_FUSEBUG), Kinds());
    EXPECT_EQ(3, t.m_ePowerupList[1].nnumOfPowerups);
    EXPECT_TRUE(t.m_ePowerupList[1].bIsNew);
    EXPECT_TRUE(t.IsCurrentAegis());
    // An index below the first slot answers with an empty entry, so callers can pass -1 for no
    // slot.
    EXPECT_EQ(POWERUP_NONE, t.GetPowerUpByIndex(-1).eType);
    EXPECT_EQ(POWERUP_FUSEBUG, t.GetPowerUpByIndex(1).eType);
}

TEST_F(cTeamTest, UsingThePowerUpMovesTheOtherUpUnlessTheSlotsWereToggled)
{
    cTeam& t = Home();
    t.SetCurrentPowerUp(POWERUP_AEGIS, 1);
    t.SetCurrentPowerUp(POWERUP_FUSEBUG, 3);
    // No toggle has happened, so using slot 0 pulls the fusebug up from slot 1 and leaves slot 1
    // empty.
    t.ClearCurrentPowerUp();
    EXPECT_EQ(Slots(POWERUP_FUSEBUG, POWERUP_NONE), Kinds());
    EXPECT_EQ(POWERUP_FUSEBUG, t.GetCurrentPowerUp()->eType);

    t.ClearAllPowerUps();
    t.SetCurrentPowerUp(POWERUP_AEGIS, 1);
    t.SetCurrentPowerUp(POWERUP_TONIC, 1);
    // The toggle exchanges the contents, (aegis, tonic) becoming (tonic, aegis), and sets the flag
    // that makes the next use leave the remaining power-up where it is.
    t.TogglePowerup(true);
    EXPECT_EQ(Slots(POWERUP_TONIC, POWERUP_AEGIS), Kinds());
    EXPECT_TRUE(t.mbHasToggledPowerup);
    t.ClearCurrentPowerUp();
    // The other stays in slot 1 and is the current one.
    EXPECT_EQ(Slots(POWERUP_NONE, POWERUP_AEGIS), Kinds());
    EXPECT_EQ(POWERUP_AEGIS, t.GetCurrentPowerUp()->eType);
    // Using the last one also drops the toggled flag, so the next pair starts with the untoggled
    // behaviour.
    t.ClearCurrentPowerUp();
    EXPECT_EQ(Slots(POWERUP_NONE, POWERUP_NONE), Kinds());
    EXPECT_FALSE(t.mbHasToggledPowerup);
}

TEST_F(cTeamTest, AFullMeterAwardsOncePerGainAndKeepsTheRest)
{
    ScopedCallTrace trace;
    cTeam& t = Home();
    // A meter at 1 or more gives up exactly 1 per call, however large the gain: 0 + 2.5 leaves
    // 1.5, not 0.5. The surplus waits for the next call, as in 1.5 + 0.01, which leaves 0.51.
    // Below 1 nothing is taken: 0.2 + 0.3 stays 0.5.
    const struct {
        float mfStart, mfGain, mfLeft;
    } cases[] = {{0.9f, 0.25f, 0.15f}, {0.0f, 2.5f, 1.5f}, {1.5f, 0.01f, 0.51f}, {0.2f, 0.3f, 0.5f}};
    for (const auto& c : cases) {
        zkCallTrace::Clear();
        t.mfPowerupMeter = c.mfStart;
        // Without a match nothing is awarded, so the answer is whether a slot is free.
        EXPECT_TRUE(t.IncrementPowerupMeter(c.mfGain));
        EXPECT_NEAR(c.mfLeft, t.mfPowerupMeter, 1e-5f) << c.mfStart << " + " << c.mfGain;
    }
    // The last case left the meter at 0.5, so a gain of 0.1 stays short of 1, and with both slots
    // filled neither reason for a true answer remains.
    t.SetCurrentPowerUp(POWERUP_AEGIS, 1);
    t.SetCurrentPowerUp(POWERUP_TONIC, 1);
    EXPECT_FALSE(t.IncrementPowerupMeter(0.1f)) << "no award and no free slot";
}

TEST_F(cTeamTest, PlayersAndTheOtherSide)
{
    cTeam& t = Home();
    cFielder f;
    f.m_eClassType = FIELDER;
    Goalie g;
    g.m_eClassType = GOALIE;
    // Setting a fielder also writes it to the same index of both ordered lists, which therefore
    // need no separate setup.
    t.SetPlayer(&f, 2);
    EXPECT_EQ(&f, t.GetFielder(2));
    EXPECT_EQ(&f, t.m_pAIOrderedFielders[2]);
    EXPECT_EQ(&f, t.m_pBallInterceptOrderedFielders[2]);
    EXPECT_EQ(nullptr, t.GetGoalie());
    t.SetPlayer(&f, 4);
    EXPECT_EQ(nullptr, t.GetGoalie()) << "a fielder in the goalkeeper's slot is no goalkeeper";
    t.SetGoalie(&g);
    EXPECT_EQ(&g, t.GetGoalie());
    EXPECT_EQ(nullptr, t.GetPlayer(5));
    EXPECT_EQ(g_pTeams[1], t.GetOtherTeam());
    EXPECT_EQ(g_pTeams[1]->m_pNet, t.GetOtherNet());
    EXPECT_EQ(1.0f, t.GetOtherNet()->m_fDirection);
    // Slots 2 and 4 hold the addresses of the local f and g, so they are emptied before those
    // objects go out of scope.
    t.SetPlayer(nullptr, 2);
    t.SetPlayer(nullptr, 4);
}

TEST_F(cTeamTest, TogglingSoundsUpAndDownInTurnAndSwapsTheIconsOfItsSide)
{
    ScopedCallTrace trace;
    cTeam& away = *g_pTeams[1];
    const auto played = [] {
        std::vector<float> out;
        for (u32 i = 0; i < zkCallTrace::Count(); ++i)
            if (std::string(zkCallTrace::Get(i).mpName) == "gWorldSFX.Play")
                out.push_back(zkCallTrace::Get(i).mfValue);
        return out;
    };
    // Both slots empty: no sound, but the icons still swap.
    away.TogglePowerup(false);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(1u, zkCallTrace::CountOf("MatchOverlays::SwapPowerUps"));
    EXPECT_EQ(1.0f, zkCallTrace::Get(static_cast<u32>(zkCallTrace::Find("MatchOverlays::SwapPowerUps"))).mfValue);

    away.SetCurrentPowerUp(POWERUP_AEGIS, 1);
    away.TogglePowerup(false);
    away.TogglePowerup(true); // the AI's silent toggle swaps the icons without a sound
    away.TogglePowerup(false);
    // The trace is not cleared along the way. Of the four toggles, the one with empty slots and
    // the silent one add no sound, leaving two sounds against four icon swaps.
    const std::vector<float> sounds = played();
    ASSERT_EQ(2u, sounds.size());
    const float up = static_cast<float>(WORLDSFX_HUD_TOGGLE_UP);
    const float down = static_cast<float>(WORLDSFX_HUD_TOGGLE_DOWN);
    // Which direction sounds first is left open; only the alternation is required.
    EXPECT_TRUE((sounds[0] == up && sounds[1] == down) || (sounds[0] == down && sounds[1] == up));
    EXPECT_EQ(4u, zkCallTrace::CountOf("MatchOverlays::SwapPowerUps"));
}
