// The script questions on built match states: time and score, the ball, facing, distances, lanes and openness,
// scoring chances, pressure, the selection chance, the power-up roll and tuning read from "FuzzyTweaks.ini".
#include "global/src/ai/scripts/ScriptQuestions.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/FuzzyTweaks.h"
#include "global/src/ai/SkillTweaks.h"
#include "engine/global/src/clock/zkClock.h"
#include "tests/global/src/ai/MatchBuilder.h"
#include "tools/tweaks/TweaksWriter.h"

namespace {

class ScriptQuestions : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        mB.Spread();
    }
    void TearDown() override
    {
        ResetAIRandomState();
        PlayerFixture::TearDown();
    }
    // The engine's generators and the AI's filtered ones back to one start.
    static void Reseed()
    {
        zkSRand(5);
        zkSetRandomSeed(5, &zkDefaultSeed);
        ResetAIRandomState();
    }
    float GoalX() const { return g_pTeams[1]->m_pNet->m_v3NetLocation.x; }
    MatchBuilder mB{mMatch};
};

TEST_F(ScriptQuestions, ScoreAndTime)
{
    cTeam& home = *g_pTeams[0];
    cTeam& away = *g_pTeams[1];
    const struct {
        int home, away;
        float tied, winning, losingAway;
    } scores[] = {{0, 0, 1.0f, 0.0f, 0.0f}, {1, 0, 1.0f / 3.0f, 0.4f, 0.4f}, {2, 1, 1.0f / 3.0f, 0.4f, 0.4f},
                  {3, 1, 0.0f, 0.8f, 0.8f}, {4, 0, 0.0f, 1.0f, 1.0f}};
    for (const auto& c : scores) {
        SCOPED_TRACE(testing::Message() << c.home << "-" << c.away);
        home.m_nScore = c.home;
        away.m_nScore = c.away;
        EXPECT_NEAR(c.tied, Tied(&home), 1e-5f);
        EXPECT_NEAR(c.winning, Winning(&home), 1e-5f);
        EXPECT_NEAR(c.losingAway, Losing(&away), 1e-5f);
        EXPECT_EQ(0.0f, Losing(&home));
    }
    mGame.m_fGameDuration = 100.0f;
    const struct {
        float seconds, far, nearly, close;
    } times[] = {{0, 1, 0, 0}, {20, 1, 0, 0}, {60, 0.5f, 0, 0}, {80, 0.25f, 0.5f, 0}, {90, 0.125f, 0.75f, 0.5f},
                 {100, 0, 1, 1}};
    for (const auto& c : times) {
        SCOPED_TRACE(c.seconds);
        mGame.m_pGameClock->m_fTimer = c.seconds;
        EXPECT_NEAR(c.far, TimeFarFromOver(&mGame), 1e-5f);
        EXPECT_NEAR(c.nearly, TimeNearlyOver(&mGame), 1e-5f);
        EXPECT_NEAR(c.close, TimeCloseToOver(&mGame), 1e-5f);
    }
    EXPECT_EQ(0.0f, TimeFarFromOver(nullptr));
    EXPECT_EQ(0.0f, Tied(nullptr));
}

TEST_F(ScriptQuestions, TheBallAndWhoIsOnIt)
{
    cFielder& passer = F(0, 0);
    cFielder& receiver = F(0, 1);
    mB.At(0, 1, 0, 0).BallAt(1, 0).PassTo(&receiver);
    EXPECT_NEAR(0.4f, IsPassInPlay(), 1e-5f); // 1 m of the 2.5 m
    g_pBall->m_pPrevOwner = &passer;
    EXPECT_EQ(0.0f, IsPerfectPassInPlay()); // a fielder's pass that is not perfect
    g_pBall->mbIsPerfectPass = true;
    EXPECT_NEAR(0.8f, IsPerfectPassInPlay(), 1e-5f);
    g_pBall->m_pPrevOwner = &mGoalies[0];
    EXPECT_NEAR(0.4f, IsPerfectPassInPlay(), 1e-5f); // a keeper's pass keeps its in-play value
    mB.BallAt(5, 0);
    EXPECT_EQ(1.0f, IsPassInPlay());

    // Strategic ownership, first match wins.
    receiver.m_eFielderDesireState = FIELDERDESIRE_RECEIVE_PASS_FROM_RUN;
    EXPECT_EQ(0.8f, StrategicBallOwner(&receiver));
    F(0, 2).m_eFielderDesireState = FIELDERDESIRE_INTERCEPT_BALL;
    EXPECT_EQ(0.4f, StrategicBallOwner(&F(0, 2)));
    EXPECT_EQ(0.0f, StrategicBallOwner(&F(0, 3)));
    mB.PassTo(nullptr).Owner(&F(0, 3));
    EXPECT_EQ(1.0f, StrategicBallOwner(&F(0, 3)));

    // Chasing: intercepting 1, just intercepted 0.75, marking the owner 0.5, a keeper never.
    mB.Owner(&F(1, 0));
    F(1, 0).m_pBall = g_pBall;
    cFielder& marker = F(0, 0);
    marker.m_pMark = &F(1, 0);
    marker.m_eFielderDesireState = FIELDERDESIRE_MARK;
    EXPECT_EQ(0.5f, ChasingBall(&marker));
    marker.m_ePrevFielderDesireState = FIELDERDESIRE_INTERCEPT_BALL;
    EXPECT_EQ(0.75f, ChasingBall(&marker));
    EXPECT_EQ(1.0f, ChasingBall(&F(0, 2)));
    EXPECT_EQ(0.0f, ChasingBall(&mGoalies[0]));
    EXPECT_EQ(1.0f, BallOwner(&F(1, 0)));
    EXPECT_EQ(1.0f, BallOwnerT(g_pTeams[1]));
    EXPECT_EQ(0.0f, BallOwnerT(g_pTeams[0]));
    F(1, 0).m_pBall = nullptr;

    // Places in the intercept order.
    cFielder** order = g_pTeams[0]->m_pBallInterceptOrderedFielders;
    order[0] = &F(0, 1), order[1] = &F(0, 3), order[2] = &F(0, 0), order[3] = &F(0, 2);
    EXPECT_NEAR(1.0f / 3.0f, ClosestToBallAmongstMyTeam(&F(0, 0)), 1e-5f);
    EXPECT_EQ(1.0f, ClosestToBallAmongstMyTeam(&F(0, 1)));
    EXPECT_EQ(0.0f, ClosestToBallAmongstMyTeam(&F(0, 2)));
}

TEST_F(ScriptQuestions, IncapacitationAndMakeUp)
{
    mGoalies[1].mGoalieActionState = GOALIEACTION_STS_RECOVER;
    EXPECT_EQ(1.0f, Incapacitated(&mGoalies[1]));
    EXPECT_EQ(1.0f, Stunned(&mGoalies[1]));
    EXPECT_EQ(0.0f, Incapacitated(&mGoalies[0])); // at MOVE
    EXPECT_EQ(0.0f, Incapacitated(&F(0, 0)));
    F(0, 0).m_tFrozenTimer.SetSeconds(1.0f);
    EXPECT_EQ(1.0f, Incapacitated(&F(0, 0)));
    EXPECT_EQ(1.0f, GoalieType(&mGoalies[0]));
    EXPECT_EQ(0.0f, GoalieType(&F(0, 0)));
    EXPECT_FLOAT_EQ(0.8f, Shooter(&F(0, 1))); // the attribute as the tuning gives it
    mB.Role(0, 2, ROLE_WINGER);
    EXPECT_EQ(1.0f, Winger(&F(0, 2)));
    EXPECT_EQ(0.0f, Striker(&F(0, 2)));
    EXPECT_NEAR(0.68f, CalcSelectChance(0.6f, 1.0f), 1e-6f); // "Fielder Attributes Weight" 0.2
    EXPECT_EQ(0.0f, CalcSelectChance(0.0f, 1.0f));
    EXPECT_EQ(0.0f, CalcSelectChance(-0.5f, 1.0f));
}

TEST_F(ScriptQuestions, FacingAndDistances)
{
    cFielder& a = F(0, 0);
    mB.At(0, 0, 0, 0);
    a.m_aActualFacingDirection = 0; // along +x
    const struct {
        float x, y, facing;
    } cases[] = {{5, 0, 1}, {-5, 0, 0}, {0, 5, 1.0f - (16384.0f - 5000.0f) / 20000.0f}, {5, 0.2f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        mB.At(1, 0, c.x, c.y);
        EXPECT_NEAR(c.facing, Facing(&a, &F(1, 0)), 1e-4f);
    }
    const zkVector3 goal = {};
    for (auto [d, want] : {std::pair{10.0f, 1.0f}, {6.75f, 0.5f}, {13.25f, 0.5f}, {3.5f, 0.0f}, {16.5f, 0.0f}}) {
        const zkVector3 at = {{{d, 0.0f, 0.0f}}};
        EXPECT_NEAR(want, PositionIsAtIdealDistanceForShooting(at, goal), 1e-5f) << d;
    }
    // Ramps by who the two are: an opponent at 3 m is not close (3 -> 1.5), a team-mate 3 m away is half close
    // (5 -> 1), a keeper 3.5 m away half close (6 -> 1).
    mB.At(1, 0, 3, 0).At(0, 1, 0, 3);
    EXPECT_EQ(0.0f, CloseTo(&a, &F(1, 0)));
    EXPECT_NEAR(0.5f, CloseTo(&a, &F(0, 1)), 1e-5f);
    mB.KeeperAt(1, 3.5f, 0);
    EXPECT_NEAR(0.5f, CloseTo(&a, &mGoalies[1]), 1e-5f);
    EXPECT_EQ(0.0f, CloseTo(&a, nullptr));
    // Down and up the field, for the home side attacking +x.
    EXPECT_NEAR(0.6f, DownfieldFrom(&a, &F(1, 0)), 1e-5f);
    EXPECT_EQ(0.0f, UpfieldFrom(&a, &F(1, 0)));
    EXPECT_NEAR(0.6f, DownfieldFrom(&F(1, 0), &a), 1e-5f); // the away side attacks -x
    EXPECT_EQ(0.0f, UpfieldFrom(&F(1, 0), &a));
}

TEST_F(ScriptQuestions, InBetweenMyNetAnd)
{
    cFielder& f = F(0, 0);
    const float netX = g_pTeams[0]->m_pNet->m_v3NetLocation.x;
    mB.At(1, 0, 0, 0).BallAt(0, 0);
    const struct {
        float x, y, want;
    } cases[] = {{-10, 0, 1},                          // on the segment
                 {netX - 1.5f, 0, 0},                  // behind its own net
                 {1, 0, 0},                            // beyond the other end
                 {-0.5f, 0.5f, 1.0f - 0.5f / 2.0f},    // near the reference: the cone is 2 m wide
                 {-10, 7.5f, 0.5f}};                   // far along: 15 m wide
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        mB.At(0, 0, c.x, c.y);
        EXPECT_NEAR(c.want, InBetweenMyNetAnd(&f, &F(1, 0)), 1e-3f);
    }
    mB.At(0, 0, -10, 0);
    EXPECT_NEAR(1.0f, InBetweenMyNetAnd(&f, g_pBall), 1e-3f); // the ball above the ground changes nothing
    EXPECT_EQ(0.0f, InBetweenMyNetAnd(&f, static_cast<cFielder*>(nullptr)));
}

TEST_F(ScriptQuestions, LanesAndOpenness)
{
    const zkVector3 a = {{{0.0f, 0.0f, 0.0f}}};
    const zkVector3 b = {{{10.0f, 0.0f, 0.0f}}};
    const float allowed = 2.0f + 2.0f * (3.0f - 0.1f) / 4.9f; // at 3 m along
    const struct {
        float y, want;
    } lanes[] = {{0.0f, 0.0f},                                                     // blocked: 1, the search ends
                 {1.6f, 1.0f - (1.0f - 1.6f / allowed) * (1.0f - 1.6f / allowed)}, // partly in the way
                 {4.5f, 1.0f}};                                                    // beyond 4 m off the lane
    for (const auto& c : lanes) {
        SCOPED_TRACE(c.y);
        mB.At(1, 0, 3, c.y);
        EXPECT_NEAR(c.want, OpenToPosition(a, b, nullptr, nullptr, nullptr, false), 1e-5f);
    }
    // Players at the ends of the lane do not block it; the ignored ones neither.
    mB.At(1, 0, 3, 0);
    EXPECT_EQ(1.0f, OpenToPosition(a, b, nullptr, &F(1, 0), nullptr, false));
    mB.At(1, 0, -1, 0);
    EXPECT_EQ(1.0f, OpenToPosition(a, b, nullptr, nullptr, nullptr, false));
    // Only the keeper of a team other than the blocking one counts, and none with the keepers ignored.
    mB.At(1, 0, 20, 20).KeeperAt(0, 3, 0);
    EXPECT_EQ(0.0f, OpenToPosition(a, b, g_pTeams[1], nullptr, nullptr, false));
    EXPECT_EQ(1.0f, OpenToPosition(a, b, g_pTeams[1], nullptr, nullptr, true));
    mB.At(0, 1, 3, 0); // a team-mate of the blocking team's opponents
    EXPECT_EQ(1.0f, OpenToPosition(a, b, g_pTeams[1], nullptr, nullptr, true));
    mB.KeeperAt(0, g_pTeams[0]->m_pNet->m_v3NetLocation.x, 0).At(0, 1, -4, -11);

    // Openness: each nearby opponent counts half as much as the one before it in slot order.
    cFielder& f = F(0, 0);
    mB.At(0, 0, 0, 0).At(1, 0, 3, 0).At(1, 1, -3, 0);
    EXPECT_NEAR(0.25f, Open(&f), 1e-5f);
    F(1, 1).m_tFrozenTimer.SetSeconds(1.0f); // an incapacitated opponent does not count
    EXPECT_NEAR(0.5f, Open(&f), 1e-5f);
    const zkVector2 wide = {{{4.0f, 2.0f}}};
    EXPECT_NEAR(0.5f, OpenPosition(f.m_v3Position, g_pTeams[1], nullptr, &wide), 1e-5f); // 3 m: 0.5 of (4 -> 2)
    mB.At(1, 0, 2.5f, 0);
    EXPECT_NEAR(1.0f - 0.75f, OpenPosition(f.m_v3Position, g_pTeams[1], nullptr, &wide), 1e-5f);
    // Wide open counts the fielder's team-mates too (not itself) within 10 m.
    mB.At(1, 0, 7, 0).At(0, 1, 0, 5.5f);
    EXPECT_NEAR(1.0f - (3.0f / 9.0f + 0.5f * 0.5f), WideOpen(&f), 1e-5f);
    EXPECT_EQ(0.0f, Open(nullptr));
}

TEST_F(ScriptQuestions, PassingLaneOfAPassInFlight)
{
    cFielder& d = F(1, 0); // running speed 6 m/s
    mB.At(0, 1, 10, 0).BallAt(0, 0).PassTo(&F(0, 1));
    g_pBall->m_pPrevOwner = &F(0, 0);
    mB.At(1, 0, 5, 2);
    EXPECT_EQ(0.0f, InPassingLane(&d)) << "a ball at rest: no time to reach the line";
    g_pBall->m_v3Velocity.Set(10.0f, 0.0f, 0.0f); // 0.5 s to the defender's point of the line: reach 3 m
    EXPECT_EQ(1.0f, InPassingLane(&d));
    mB.At(1, 0, 5, 4.5f);
    EXPECT_NEAR((4.5f - 4.75f) / (3.0f - 4.75f), InPassingLane(&d), 1e-3f); // the ball above the ground
    EXPECT_EQ(0.0f, InPassingLane(&F(0, 2))) << "the passing side";
}

TEST_F(ScriptQuestions, ScoringChances)
{
    const cNet* net = g_pTeams[1]->m_pNet;
    const float x = GoalX();
    const float width = cNet::m_fNetWidth;
    cNet::m_fNetWidth = 1.0f;
    const struct {
        float px, py, want;
    } fronts[] = {{x - 10, 0, 1}, {x - 10, 10.0f * std::tan(55.0f * 3.14159265f / 180.0f), 0.75f},
                  {x - 10, -10.0f * std::tan(70.0f * 3.14159265f / 180.0f), 0.375f}, {x + 1.5f, 0, 0}};
    for (const auto& c : fronts) {
        SCOPED_TRACE(c.py);
        EXPECT_NEAR(c.want, PositionIsInFrontOfNet({{{c.px, c.py, 0.0f}}}, net), 2e-3f);
    }
    // One metre out the mouth is seen under 53 degrees, more than the 45 wanted.
    const zkVector3 p = {{{x - 1.0f, 0.0f, 0.0f}}};
    EXPECT_EQ(1.0f, LikelyToScoreFromPosition(p, {{{x, 8.0f, 0.0f}}}, net)) << "the keeper wholly outside";
    EXPECT_EQ(0.0f, LikelyToScoreFromPosition(p, {{{x - 0.5f, 0.0f, 0.0f}}}, net)) << "the keeper covers it all";
    const float half = LikelyToScoreFromPosition(p, {{{x, 0.4f, 0.0f}}}, net); // the keeper at one side
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 1.0f);
    EXPECT_EQ(0.0f, LikelyToScoreFromPosition(p, p, nullptr));

    // The keeper off its line: a ratio of the distances.
    mB.At(0, 0, x - 5, 0).KeeperAt(1, x - 2, 0);
    EXPECT_NEAR(NormalizeVal(2.0f / 5.0f, 0.25f, 0.6f), GoalieOutOfPosition(&F(0, 0)), 1e-4f);
    EXPECT_NEAR(NormalizeVal(2.0f, 0.5f, 4.0f), OutOfNet(&mGoalies[1]), 1e-4f);
    cNet::m_fNetWidth = width;
}

TEST_F(ScriptQuestions, Pressure)
{
    cFielder& f = F(0, 0);
    mB.At(0, 0, 0, 0).At(1, 0, 2, 0);
    EXPECT_NEAR(0.5f * 0.45f, Pressured(&f), 1e-5f); // near (2 m) and standing
    mB.Moving(1, 0, -7, 0);
    EXPECT_NEAR(0.5f, Pressured(&f), 1e-5f); // closing at 7 m/s
    EXPECT_EQ(0.0f, Attacked(&f));
    F(1, 0).m_eActionState = ACTION_HIT;
    F(1, 0).m_aActualFacingDirection = 32768; // facing the fielder
    EXPECT_EQ(1.0f, Attacked(&f));
    F(1, 0).m_tFrozenTimer.SetSeconds(1.0f);
    EXPECT_EQ(0.0f, Pressured(&f));
}

TEST_F(ScriptQuestions, ThePowerupRollDrawsOncePerCall)
{
    cFielder& f = F(0, 0);
    g_pTeams[0]->SetCurrentPowerUp(POWERUP_SLICK, 1);
    SkillTweaks& skills = SkillTweaks::GetSkillTweaks(0);
    const float kept = skills.PowerupUsageChance[SITUATION_LOOSE][POWERUP_SLICK];
    skills.PowerupUsageChance[SITUATION_LOOSE][POWERUP_SLICK] = 1.0f;
    for (int kind : {int{POWERUP_SLICK}, int{POWERUP_GREEN_PUCK}, -1, 99}) {
        SCOPED_TRACE(kind);
        Reseed();
        const float answer = LikelyToUsePowerup(&f, kind);
        const float next = GenerateFilteredRandom();
        Reseed();
        const float roll = RandomChance(kind == POWERUP_SLICK ? 1.0f : 0.0f);
        EXPECT_EQ(next, GenerateFilteredRandom()) << "one draw";
        EXPECT_EQ(kind == POWERUP_SLICK ? roll : 0.0f, answer);
    }
    Reseed();
    LikelyToUsePowerup(nullptr, POWERUP_SLICK);
    const float next = GenerateFilteredRandom();
    Reseed();
    GenerateFilteredRandom();
    EXPECT_EQ(next, GenerateFilteredRandom()) << "a null fielder draws as well";
    skills.PowerupUsageChance[SITUATION_LOOSE][POWERUP_SLICK] = kept;
}

TEST_F(ScriptQuestions, RampsComeFromFuzzyTweaksIni)
{
    TempDisc disc;
    std::string text;
    std::string error;
    ASSERT_TRUE(WriteTweaksText(eTweakSet::FUZZY,
                                {{"Close 2 Opponent No Confidence Dist", "4"},
                                 {"Close 2 Opponent Full Confidence Dist", "2"},
                                 {"Pass In Play Dist 2 Target Full Confidence", "5"}},
                                text, error))
        << error;
    disc.Write("FuzzyTweaks.ini", text);
    FuzzyTweaks* builtIn = mGame.m_pFuzzyTweaks;
    FuzzyTweaks read("FuzzyTweaks.ini");
    mGame.m_pFuzzyTweaks = &read;
    mB.At(0, 0, 0, 0).At(1, 0, 3, 0).At(0, 1, 10, 0).BallAt(9, 0).PassTo(&F(0, 1));
    EXPECT_NEAR(0.5f, CloseTo(&F(0, 0), &F(1, 0)), 1e-5f);
    EXPECT_NEAR(0.2f, IsPassInPlay(), 1e-5f);
    mGame.m_pFuzzyTweaks = builtIn;
    EXPECT_EQ(0.0f, CloseTo(&F(0, 0), &F(1, 0)));
    EXPECT_NEAR(0.4f, IsPassInPlay(), 1e-5f);
}

} // namespace
