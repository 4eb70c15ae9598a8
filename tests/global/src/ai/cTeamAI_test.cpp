// The teams' AI bookkeeping and kick-off reset: the kick-off spots, controllers, roles, marks, the order in which
// the fielders reach the ball, and what stops when play stops; on the passive players of the player tests.
#include "global/src/ai/cTeam.h"

#include "global/src/ai/FormationManager.h"
#include "global/src/db/GameInfoManager.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "tests/global/src/ai/MatchBuilder.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

class cTeamAITest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        mInfo = GameInfoManager::CreateInstance();
        mInfo->SetMode(GM_FRIENDLY);
        for (int c = 0; c < 4; ++c)
            AIPadManager::mAIPads[c].m_pGlobalPad = &mMatch.mPads[c];
    }
    void TearDown() override
    {
        g_pBall->m_pOwner = nullptr;
        g_pBall->m_pPassTarget = nullptr;
        for (cTeam* team : g_pTeams)
            for (cPlayer* p : team->m_pPlayers)
                p->m_pController = nullptr;
        for (cAIPad& pad : AIPadManager::mAIPads)
            pad = cAIPad();
        GameInfoManager::DestroyInstance();
        PlayerFixture::TearDown();
    }

    cTeam& Team(int side) { return *g_pTeams[side]; }
    // Puts the fielders of a side at the given (x, y), z 0.
    void Place(int side, std::initializer_list<std::pair<float, float>> at)
    {
        int i = 0;
        for (const auto& [x, y] : at)
            F(side, i++).m_v3Position.Set(x, y, 0.0f);
    }
    void Step(float dt = 0.02f)
    {
        Team(0).Update(dt);
        Team(1).Update(dt);
    }
    std::array<cFielder*, 4> Roles(int side)
    {
        std::array<cFielder*, 4> out;
        std::copy(std::begin(Team(side).m_pAIOrderedFielders), std::end(Team(side).m_pAIOrderedFielders),
                  out.begin());
        return out;
    }

    GameInfoManager* mInfo = nullptr;
};

} // namespace

namespace {

// The kick-off formations of a formations file: slot k of the neutral one at (1 + 0.1 k, 0.2 + 0.1 k) in AI
// space, of the advantage one at (2 - 0.2 k, 0.3 k), slot 0 on the centre spot.
std::string KickoffFormations()
{
    std::string text = "Number Of Formation Sets = 1\n[FORMATION_SET0]\nF0_NAME = Neutral\nF1_NAME = Advantage\n";
    for (int k = 0; k < 4; ++k) {
        const std::string slot = "_P" + std::to_string(k);
        text += "F0" + slot + "_X = " + std::to_string(1.0f + 0.1f * k) + "\nF0" + slot +
                "_Y = " + std::to_string(0.2f + 0.1f * k) + "\n";
        text += "F1" + slot + "_X = " + std::to_string(2.0f - 0.2f * k) + "\nF1" + slot +
                "_Y = " + std::to_string(0.3f * k) + "\n";
    }
    return text;
}

} // namespace

TEST_F(cTeamAITest, KickoffSpotsAreMirroredForTheTwoSidesAndTheConcedingSideHasTheAdvantage)
{
    TempDisc disc;
    disc.LoadFormations(KickoffFormations());
    mGame.m_nLastTeamToScore = 0; // home scored last: the away side kicks off with the advantage
    F(0, 1).m_eActionState = ACTION_SHOT;
    F(0, 1).m_sQueuedDesireParams.eDesireType = FIELDERDESIRE_SHOOT;
    F(0, 1).m_ePositionSeekState = PSS_FAR_SEEKING;
    Team(0).ResetCharacters();
    Team(1).ResetCharacters();

    const FormationSpec* neutral = FormationManager::GetFormationSpec(FORMATION_OFF_DEF_KICKOFF_NEUTRAL);
    const FormationSpec* advantage = FormationManager::GetFormationSpec(FORMATION_OFF_DEF_KICKOFF_ADVANTAGE);
    for (int s = 0; s < 4; ++s) {
        // Home defends negative x: the slot as stored with y negated, facing up the field.
        const zkVector2 home = neutral->m_Positions[s].m_Location;
        EXPECT_FLOAT_EQ(home.x, F(0, s).m_v3Position.x) << s;
        EXPECT_FLOAT_EQ(-home.y, F(0, s).m_v3Position.y) << s;
        EXPECT_EQ(0, F(0, s).m_aActualFacingDirection);
        // Away: the slot through the centre spot, facing half a turn less the advantage table's 180.
        const zkVector2 away = advantage->m_Positions[s].m_Location;
        EXPECT_FLOAT_EQ(-away.x, F(1, s).m_v3Position.x) << s;
        EXPECT_FLOAT_EQ(-away.y, F(1, s).m_v3Position.y) << s;
        EXPECT_EQ(32768 - 180, F(1, s).m_aActualFacingDirection);
        EXPECT_EQ(32768 - 180, F(1, s).m_aDesiredMovementDirection);
    }
    // Slot 0 of the advantage formation is the centre spot; home's neutral slot 3 is (1.3, 0.5) in AI space.
    EXPECT_NEAR(0.0f, F(1, 0).m_v3Position.x, 1e-5f);
    EXPECT_NEAR(0.0f, F(1, 0).m_v3Position.y, 1e-5f);
    EXPECT_NEAR(1.3f / 4.0f * 41.20422f - 20.60211f, F(0, 3).m_v3Position.x, 1e-4f);
    EXPECT_NEAR(-(1.5f / 2.0f * 24.165f - 12.0825f), F(0, 3).m_v3Position.y, 1e-4f);
    EXPECT_FLOAT_EQ(-18.0f, mGoalies[0].m_v3Position.x);
    EXPECT_FLOAT_EQ(18.0f, mGoalies[1].m_v3Position.x);
    EXPECT_FLOAT_EQ(0.0f, mGoalies[1].m_v3Position.y);
    EXPECT_EQ(32768, mGoalies[1].m_aActualFacingDirection);
    // The fielders start afresh, holding still for the whistle.
    EXPECT_EQ(ACTION_POST_WHISTLE, F(0, 1).m_eActionState);
    EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, F(0, 1).m_sQueuedDesireParams.eDesireType);
    EXPECT_EQ(PSS_ARRIVED, F(0, 1).m_ePositionSeekState);
}

TEST_F(cTeamAITest, AHumanOnASidekickKicksOffInTheCaptainsSpot)
{
    TempDisc disc;
    disc.LoadFormations(KickoffFormations());
    mInfo->SetPlayingSide(0, 0);
    // The sidekick holds the ball at the reset: the controller bound to the captain moves to it.
    g_pBall->m_pOwner = &F(0, 2);
    Team(0).ResetCharacters();
    EXPECT_EQ(&AIPadManager::mAIPads[0], F(0, 2).m_pController);
    EXPECT_EQ(nullptr, F(0, 0).m_pController);

    // The away side scored last (as at the start): home kicks off with the advantage.
    const FormationSpec* spec = FormationManager::GetFormationSpec(FORMATION_OFF_DEF_KICKOFF_ADVANTAGE);
    EXPECT_FLOAT_EQ(spec->m_Positions[0].m_Location.x, F(0, 2).m_v3Position.x);
    EXPECT_FLOAT_EQ(spec->m_Positions[2].m_Location.x, F(0, 0).m_v3Position.x);
    EXPECT_FLOAT_EQ(-spec->m_Positions[2].m_Location.y, F(0, 0).m_v3Position.y);
}

TEST_F(cTeamAITest, WithoutAFormationsFileTheBuiltInSpotsAreUsedAndReportedOnce)
{
    TempDisc disc; // without the file
    FormationManager::UnloadFormationSets();
    FormationManager::LoadFormationSets(); // nothing to read: the report is due again
    zkCapturePrints prints;
    for (int reset = 0; reset < 2; ++reset) {
        Team(0).ResetCharacters();
        Team(1).ResetCharacters();
    }
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: "));
    // The kicking side (home, as at the start) has its kicker half a metre short of the centre spot.
    EXPECT_FLOAT_EQ(-0.5f, F(0, 0).m_v3Position.x);
    EXPECT_FLOAT_EQ(0.0f, F(0, 0).m_v3Position.y);
    EXPECT_FLOAT_EQ(4.0f, F(1, 0).m_v3Position.x) << "the neutral spots, through the centre for the away side";
    EXPECT_FLOAT_EQ(-2.5f, F(1, 0).m_v3Position.y);
}

TEST_F(cTeamAITest, SidekicksTakeTheirCaptainsStyle)
{
    F(0, 0).m_eCharacterClass = GORRIK;
    F(0, 1).m_eCharacterClass = PUFFET;
    F(0, 2).m_eCharacterClass = VESSA; // a captain's class keeps its own
    auto& captain = *static_cast<FielderTweaks*>(F(0, 0).m_pTweaks);
    captain.fAggression = 0.9f;
    captain.fPassing = 0.8f;
    captain.fShotChipMaxSpeed = 31.0f;
    captain.fPassVolleySpeedMin = 13.5f;
    Team(0).ResetCharacters();
    const auto& sidekick = *static_cast<const FielderTweaks*>(F(0, 1).m_pTweaks);
    EXPECT_EQ(0.9f, sidekick.fAggression);
    EXPECT_EQ(0.8f, sidekick.fPassing);
    EXPECT_EQ(31.0f, sidekick.fShotChipMaxSpeed);
    EXPECT_EQ(13.5f, sidekick.fPassVolleySpeedMin);
    EXPECT_EQ(6.0f, sidekick.fRunningSpeed) << "only the style values are copied";
    EXPECT_NE(0.9f, static_cast<const FielderTweaks*>(F(0, 2).m_pTweaks)->fAggression);
}

TEST_F(cTeamAITest, ControllersFollowThePlayingSidesAndMoveToTheBallOwner)
{
    mInfo->SetPlayingSide(0, 0);
    mInfo->SetPlayingSide(1, 1);
    F(0, 3).SetAIPad(&AIPadManager::mAIPads[2]); // controller 2 plays for neither side
    Team(0).UpdateControllers();
    Team(1).UpdateControllers();
    EXPECT_EQ(&AIPadManager::mAIPads[0], F(0, 0).m_pController);
    EXPECT_EQ(nullptr, F(0, 3).m_pController);
    EXPECT_EQ(&AIPadManager::mAIPads[1], F(1, 0).m_pController);
    EXPECT_EQ(1, Team(0).GetNumAssignedControllers());

    // A goalkeeper holding the ball takes the controller only in play.
    g_pBall->m_pOwner = &mGoalies[0];
    mGame.m_eGameState = cGame::GS_KICKOFF;
    Team(0).UpdateControllers();
    EXPECT_EQ(nullptr, mGoalies[0].m_pController);
    mGame.m_eGameState = cGame::GS_GAMEPLAY;
    Team(0).UpdateControllers();
    EXPECT_EQ(&AIPadManager::mAIPads[0], mGoalies[0].m_pController);
    EXPECT_EQ(nullptr, F(0, 0).m_pController);
    // The other team's owner takes nothing from this team.
    g_pBall->m_pOwner = &F(1, 2);
    Team(0).UpdateControllers();
    EXPECT_EQ(nullptr, F(1, 2).m_pController);
}

TEST_F(cTeamAITest, RolesAreResortedAtOnceOnASituationChangeElseEveryThirdOfASecond)
{
    // Home attacks toward positive x: the fielder nearest that goal is the striker.
    Place(0, {{-10.0f, 0.0f}, {5.0f, 0.0f}, {-2.0f, 0.0f}, {12.0f, 0.0f}});
    g_pBall->m_pOwner = &F(0, 0);
    Step();
    EXPECT_EQ(SITUATION_OFFENSE, Team(0).mpCurrentSituation);
    EXPECT_EQ(SITUATION_DEFENSE, Team(1).mpCurrentSituation);
    const std::array<cFielder*, 4> attack = {&F(0, 3), &F(0, 1), &F(0, 2), &F(0, 0)};
    EXPECT_EQ(attack, Roles(0));
    EXPECT_EQ(ROLE_DEFENCE, F(0, 0).m_eRole);

    // Moved about: the roles stay until the role timer runs out.
    Place(0, {{12.0f, 0.0f}, {5.0f, 0.0f}, {-2.0f, 0.0f}, {-10.0f, 0.0f}});
    for (int i = 0; i < 15; ++i)
        Step();
    EXPECT_EQ(attack, Roles(0)) << "0.30 s after the sort";
    for (int i = 0; i < 2; ++i)
        Step();
    const std::array<cFielder*, 4> later = {&F(0, 0), &F(0, 1), &F(0, 2), &F(0, 3)};
    EXPECT_EQ(later, Roles(0));

    // The other side wins the ball: defence at once, the fielder nearest its own goal defends.
    g_pBall->m_pOwner = &F(1, 1);
    Step();
    EXPECT_EQ(SITUATION_DEFENSE, Team(0).mpCurrentSituation);
    const std::array<cFielder*, 4> defence = {&F(0, 0), &F(0, 1), &F(0, 2), &F(0, 3)};
    EXPECT_EQ(defence, Roles(0));
    EXPECT_EQ(ROLE_DEFENCE, F(0, 3).m_eRole);

    // Nobody holds the ball: the order of reaching it.
    g_pBall->m_pOwner = nullptr;
    Step();
    EXPECT_EQ(SITUATION_LOOSE, Team(0).mpCurrentSituation);
    for (int role = 0; role < 4; ++role)
        EXPECT_EQ(Team(0).m_pBallInterceptOrderedFielders[role], Team(0).m_pAIOrderedFielders[role]);
}

TEST_F(cTeamAITest, APassNobodyReceivesIsDropped)
{
    g_pBall->m_pPassTarget = &F(0, 2); // its target is not receiving it
    zkCapturePrints prints;
    Step();
    EXPECT_NE(std::string::npos, prints.Take().find("caught bad pass case"));
    EXPECT_EQ(nullptr, g_pBall->m_pPassTarget);
    EXPECT_EQ(SITUATION_LOOSE, Team(0).mpCurrentSituation);

    // The receiver of a pass counts as holding the ball.
    F(1, 2).m_eFielderDesireState = FIELDERDESIRE_RECEIVE_PASS_FROM_RUN;
    g_pBall->m_pPassTarget = &F(1, 2);
    Step();
    EXPECT_EQ(SITUATION_DEFENSE, Team(0).mpCurrentSituation);
    EXPECT_EQ(&F(1, 2), g_pBall->m_pPassTarget);
}

TEST_F(cTeamAITest, MarksTakeThePairingWithTheLargestTotalAndNobodyMarksInAttack)
{
    // Greedy pairing would give away fielder 0 its nearest opponent (home 0); the best total pairs it with
    // home 1 and away 1 with home 0. Fielders 2 and 3 pair far from the rest.
    Place(1, {{0.0f, 0.0f}, {0.0f, 2.5f}, {20.0f, 0.5f}, {-20.0f, 0.5f}});
    Place(0, {{0.0f, 2.0f}, {0.0f, -2.5f}, {20.0f, 0.0f}, {-20.0f, 0.0f}});
    g_pBall->m_pOwner = &F(0, 3);
    Step();
    EXPECT_EQ(&F(0, 1), F(1, 0).m_pMark);
    EXPECT_EQ(&F(0, 0), F(1, 1).m_pMark);
    EXPECT_EQ(&F(0, 2), F(1, 2).m_pMark);
    EXPECT_EQ(&F(0, 3), F(1, 3).m_pMark);
    EXPECT_EQ(&F(1, 1), F(0, 0).m_pMarker);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(nullptr, F(0, i).m_pMark) << "home attacks";

    // The sides swap: the home side marks at once, the away side stops.
    g_pBall->m_pOwner = &F(1, 3);
    Step();
    EXPECT_EQ(&F(1, 1), F(0, 0).m_pMark);
    EXPECT_EQ(nullptr, F(1, 0).m_pMark);
}

TEST_F(cTeamAITest, InterceptTimesComeFromTheFasterOfCurrentAndRunningSpeed)
{
    const struct {
        float ballVelocityX, actualSpeed, want;
    } cases[] = {
        {0.0f, 0.0f, 10.0f / 6.0f}, // the running speed of the tuning
        {0.0f, 8.0f, 10.0f / 8.0f}, // running faster than that now
        {9.0f, 0.0f, 100000000.0f}, // a ball running away faster: never
    };
    g_pBall->m_v3Position.Set(10.0f, 0.0f, 0.18f);
    F(0, 0).m_v3Position.Set(0.0f, 0.0f, 0.0f);
    for (const auto& c : cases) {
        g_pBall->m_v3Velocity.Set(c.ballVelocityX, 0.0f, 0.0f);
        F(0, 0).m_fActualSpeed = c.actualSpeed;
        Team(0).Update(0.02f);
        EXPECT_NEAR(c.want, Team(0).mfBallInterceptTimes[0], 1e-3f * c.want) << c.ballVelocityX;
    }
}

TEST_F(cTeamAITest, StoppingPlayEndsTheCharactersEffectsAndTheLingeringSounds)
{
    fxDefineGroup("lingering");
    EmissionController* mine = EmissionManager::Create(fxGetGroup("lingering"), 0);
    mine->m_uUserData = 9;
    EmissionController* stadium = EmissionManager::Create(fxGetGroup("lingering"), 0);
    stadium->m_uUserData = 42;
    for (cFielder* f : Team(0).m_pAIOrderedFielders)
        f->m_ePowerup = POWERUP_TONIC;
    Team(0).StopGameplayEffectsAndSounds();
    for (cFielder* f : Team(0).m_pAIOrderedFielders)
        EXPECT_EQ(POWERUP_NONE, f->m_ePowerup) << "the tonic's effect has ended";
    EXPECT_FALSE(EmissionManager::IsStillAlive(mine));
    EXPECT_TRUE(EmissionManager::IsStillAlive(stadium));
    EXPECT_EQ(5u, zkCallTrace::CountOf("cGameSFX::StopPlayingAllTrackedSFX"));
    EXPECT_EQ(6u, zkCallTrace::CountOf("gStadGenSFX.Stop"));
    // The power-ups' flight loops and the bomb's fuse stop with play.
    EXPECT_EQ(7u, zkCallTrace::CountOf("gPowerupSFX.Stop"));
    fxClearGroups();
}
