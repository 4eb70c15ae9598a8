// The common script routines on built match states: pass targets, shot grading, whom to hit, strafing, the swap
// score, the defensive power-up choice and the three action choosers, with the question cache of a match.
#include "global/src/ai/scripts/CommonScript.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/scripts/CommonScript_local.h"
#include "global/src/ai/scripts/ScriptCaching.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "tests/global/src/ai/MatchBuilder.h"

#include <cmath>
#include <tuple>

namespace {

class CommonScript : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        mNetWidth = cNet::m_fNetWidth;
        cNet::m_fNetWidth = 1.0f;
        ScriptQuestionCache::CreateInstance();
        mB.Spread();
        Reseed();
    }
    void TearDown() override
    {
        FuzzyScriptClearGlobals();
        ScriptQuestionCache::DestroyInstance();
        cNet::m_fNetWidth = mNetWidth;
        ResetAIRandomState();
        PlayerFixture::TearDown();
    }
    static void Reseed()
    {
        zkSRand(5);
        zkSetRandomSeed(5, &zkDefaultSeed);
        ResetAIRandomState();
    }
    // The draws the call makes from the shared filtered generator.
    template <typename Call>
    static int DrawsOf(Call call)
    {
        Reseed();
        call();
        const float next = GenerateFilteredRandom();
        for (int n = 0; n < 20; ++n) {
            Reseed();
            for (int i = 0; i < n; ++i)
                GenerateFilteredRandom();
            if (GenerateFilteredRandom() == next)
                return n;
        }
        return -1;
    }
    // A result the cache hands out for the routine and player in this update.
    static void Cached(eCachedRoutine routine, cPlayer* player, const FuzzyVariant& result)
    {
        ScriptQuestionCache::s_pInstance->Store(MakeScriptCacheKey(routine, Player(player)), result);
    }
    static FuzzyVariant Result(const Variant& value, float confidence, float chance = 1.0f)
    {
        FuzzyVariant r;
        static_cast<Variant&>(r) = value;
        r.Confidence = confidence;
        r.SelectionChance = chance;
        return r;
    }
    static Variant Float(float f) { return CommonScriptLocal::FloatValue(f); }
    static Variant Player(cPlayer* p) { return CommonScriptLocal::PlayerValue(p); }
    float GoalX() const { return g_pTeams[1]->m_pNet->m_v3NetLocation.x; }

    MatchBuilder mB{mMatch};
    float mNetWidth = 1.0f;
};

TEST_F(CommonScript, BestPassTarget)
{
    cFielder& passer = F(0, 0);
    mB.At(0, 0, 0, 0).At(0, 1, 1, 0); // a team-mate at the passer's side
    const FuzzyVariant fromFielder = Fuzzy::GetBestPassTarget(&passer);
    EXPECT_GT(fromFielder.Confidence, 0.0f);
    EXPECT_NE(&F(0, 1), fromFielder.GetPlayer()) << "a near team-mate is never a fielder's target";
    EXPECT_EQ(0.0f, Fuzzy::GoodPassTargetFrom(&F(0, 1), &passer).GetFloat());

    // A keeper prefers near team-mates; of two equal ones the lower slot.
    ScriptQuestionCache::s_pInstance->Clear();
    const float netX = g_pTeams[0]->m_pNet->m_v3NetLocation.x;
    mB.At(0, 1, netX + 3.5f, 3).At(0, 2, netX + 3.5f, -3).At(0, 0, 0, 0);
    const FuzzyVariant fromKeeper = Fuzzy::GetBestPassTarget(&mGoalies[0]);
    EXPECT_EQ(&F(0, 1), fromKeeper.GetPlayer());
    EXPECT_GT(fromKeeper.Confidence, 0.5f);

    // Nobody able to take it: not set, confidence 0.
    ScriptQuestionCache::s_pInstance->Clear();
    for (int i = 1; i < 4; ++i)
        F(0, i).m_tFrozenTimer.SetSeconds(1.0f);
    const FuzzyVariant none = Fuzzy::GetBestPassTarget(&F(0, 0));
    EXPECT_FALSE(none.IsSet());
    EXPECT_EQ(0.0f, none.Confidence);
    const FuzzyVariant down = Fuzzy::GoodPassTargetFrom(&F(0, 1), &F(0, 0));
    EXPECT_EQ(0.0f, down.GetFloat());
    EXPECT_EQ(1.0f, down.Confidence);
}

TEST_F(CommonScript, LooseBallPassOnlyUnderPressure)
{
    ScriptQuestionCache& cache = *ScriptQuestionCache::s_pInstance;
    const FuzzyVariant open = Fuzzy::GetBestLooseBallPassTarget(&F(0, 0));
    EXPECT_EQ(0.0f, open.Confidence);
    EXPECT_EQ(1u, cache.mTotalLookups) << "the pass target was not evaluated";
    // Pressed by an opponent on top of it: the best target, at no more than its own confidence.
    cache.Clear();
    mB.At(1, 0, F(0, 0).m_v3Position.x + 1.0f, F(0, 0).m_v3Position.y);
    const FuzzyVariant pass = Fuzzy::GetBestPassTarget(&F(0, 0));
    const FuzzyVariant pressed = Fuzzy::GetBestLooseBallPassTarget(&F(0, 0));
    EXPECT_EQ(pass.GetPlayer(), pressed.GetPlayer());
    EXPECT_GT(pressed.Confidence, 0.0f);
    EXPECT_LE(pressed.Confidence, pass.Confidence);
}

TEST_F(CommonScript, PassDirection)
{
    mB.At(0, 1, GoalX() - 1.5f, 0);
    FuzzyVariant d = Fuzzy::GetPassDirection(&F(0, 0), &F(0, 1));
    EXPECT_EQ(DIR_DOWNFIELD, d.GetInt());
    EXPECT_EQ(1.0f, d.Confidence);
    mB.At(0, 1, 0, 0);
    d = Fuzzy::GetPassDirection(&F(0, 0), &F(0, 1));
    EXPECT_EQ(DIR_UPFIELD, d.GetInt());
    EXPECT_EQ(1.0f, d.Confidence);
}

TEST_F(CommonScript, GoodToShootWithTheDefaultWeights)
{
    cFielder& f = F(0, 0);
    const struct {
        const char* what;
        float distance;     // in front of the net
        float keeperOffset; // the keeper this far out of its goal toward the fielder
        float value, confidence;
    } cases[] = {
        {"far: badly placed for sure", 35.0f, 0.0f, 0.0f, 1.0f},
        {"in range, away from the keeper", 8.0f, 0.0f, 0.3f * (20.0f - 8.0f) / 17.0f, 1.0f - 0.5f / 22.5f},
        {"in range, close to the keeper", 8.0f, 7.0f, 0.0f, 1.0f - 0.5f / 22.5f},
        {"A at 0.3 is beaten by the stronger NOT A leaf", 14.25f, 0.0f, 0.3f * (20.0f - 14.25f) / 17.0f, 0.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptQuestionCache::s_pInstance->Clear();
        mB.At(0, 0, GoalX() - c.distance, 0).KeeperAt(1, GoalX() - c.keeperOffset, 0);
        const FuzzyVariant r = Fuzzy::GoodToShoot(&f);
        EXPECT_NEAR(c.value, r.GetFloat(), 1e-4f);
        EXPECT_NEAR(c.confidence, r.Confidence, 1e-4f);
    }
}

TEST_F(CommonScript, OneTimerOfAPerfectPass)
{
    cFielder& f = F(0, 0);
    mB.At(0, 0, GoalX() - 8.0f, 0).BallAt(0, 0).PassTo(&f);
    g_pBall->m_pPrevOwner = &F(0, 1);
    g_pBall->mbIsPerfectPass = true;
    const FuzzyVariant r = Fuzzy::ShouldIAttemptOneTimer(&f);
    EXPECT_EQ(1.0f, r.GetFloat());
    EXPECT_FLOAT_EQ(0.8f, r.SelectionChance) << "the shooting attribute itself";
    EXPECT_NEAR(1.0f - 0.5f / 22.5f, r.Confidence, 1e-4f);
    // The chip is never worth it while a volley pass is arriving.
    ScriptQuestionCache::s_pInstance->Clear();
    f.m_eFielderDesireState = FIELDERDESIRE_RECEIVE_PASS_FROM_RUN;
    f.m_DesireReceivePassSharedVars.bVolleyPassReceive = true;
    const FuzzyVariant chip = Fuzzy::GoodToChipShot(&f);
    EXPECT_EQ(0.0f, chip.GetFloat());
    EXPECT_EQ(1.0f, chip.Confidence);
}

TEST_F(CommonScript, WhomToHit)
{
    cFielder& f = F(0, 0);
    FuzzyScriptSetCurrentFielder(&f);
    mB.At(0, 0, 0, 0).At(1, 2, 2, 0).At(1, 3, 2.5f, 0);
    for (int i = 0; i < 4; ++i)
        F(1, i).m_ePowerup = POWERUP_AEGIS;
    EXPECT_EQ(0.0f, Fuzzy::GetBestHitTarget(&f).Confidence) << "all invincible";
    ScriptQuestionCache::s_pInstance->Clear();
    for (int i = 0; i < 4; ++i)
        F(1, i).m_ePowerup = POWERUP_NONE;
    F(1, 3).m_pBall = g_pBall; // the owner, not far at all
    mB.Owner(&F(1, 3));
    const FuzzyVariant hit = Fuzzy::GetBestHitTarget(&f);
    EXPECT_EQ(&F(1, 3), hit.GetPlayer());
    EXPECT_EQ(1.0f, hit.Confidence);
    F(1, 3).m_pBall = nullptr;
}

TEST_F(CommonScript, TakingOverTheBallOwnersMark)
{
    cFielder& me = F(0, 0);
    FuzzyScriptSetCurrentFielder(&me);
    FuzzyVariant r = Fuzzy::ShouldIMarkBallOwner(&me);
    EXPECT_EQ(0.0f, r.GetFloat()) << "no ball owner";
    EXPECT_EQ(1.0f, r.Confidence);
    // The owner has got past its marker (it stands behind the marker, toward the marker's own goal).
    mB.At(1, 0, 0, 0).At(0, 2, 5, 0).Owner(&F(1, 0)).Marks(0, 2, &F(1, 0));
    F(1, 0).m_pMarker = &F(0, 2);
    FuzzyScriptSetCurrentFielder(&me);
    r = Fuzzy::ShouldIMarkBallOwner(&me);
    EXPECT_EQ(1.0f, r.GetFloat());
    EXPECT_EQ(1.0f, r.Confidence);
    mB.Marks(0, 0, &F(1, 0)); // already marking it
    FuzzyScriptSetCurrentFielder(&me);
    EXPECT_EQ(0.0f, Fuzzy::ShouldIMarkBallOwner(&me).GetFloat());
    F(1, 0).m_pMarker = nullptr;
}

TEST_F(CommonScript, StrafeBallChain)
{
    cFielder& f = F(0, 1);
    FuzzyScriptSetCurrentFielder(&f);
    f.m_fDesiredSpeed = 5.0f;
    // Loose, running: how near the ball is.
    FuzzyVariant r = Fuzzy::ShouldIStrafeBall(&f);
    EXPECT_NEAR(1.0f - FarToBall(&f), r.GetFloat(), 1e-6f);
    EXPECT_EQ(1.0f, r.Confidence);
    g_pTeams[0]->mpCurrentSituation = SITUATION_OFFENSE;
    EXPECT_NEAR(1.0f - FarToTheirNet(&f), Fuzzy::ShouldIStrafeBall(&f).GetFloat(), 1e-6f);
    g_pTeams[0]->mpCurrentSituation = SITUATION_DEFENSE;
    EXPECT_NEAR(0.5f * InBetweenMyNetAnd(&f, g_pBall) + 0.5f * (1.0f - FarToMyNet(&f)),
                Fuzzy::ShouldIStrafeBall(&f).GetFloat(), 1e-6f);
    f.m_fDesiredSpeed = 1.0f; // an AI fielder standing still
    EXPECT_EQ(1.0f, Fuzzy::ShouldIStrafeBall(&f).GetFloat());
    f.m_fDesiredSpeed = 5.0f;
    mGoalies[1].m_pBall = g_pBall; // a keeper holds the ball
    EXPECT_EQ(1.0f, Fuzzy::ShouldIStrafeBall(&f).GetFloat());
    mGoalies[1].m_pBall = nullptr;
    f.m_eFielderDesireState = FIELDERDESIRE_INTERCEPT_BALL; // the strategic owner
    r = Fuzzy::ShouldIStrafeBall(&f);
    EXPECT_FALSE(r.IsSet());
    EXPECT_EQ(0.0f, r.Confidence);
}

TEST_F(CommonScript, KeeperSwapScoreAtTheBall)
{
    Goalie& g = mGoalies[0];
    mB.KeeperAt(0, -15, 3).BallAt(-15, 3);
    FuzzyVariant r = Fuzzy::GetSwapControllerScore(&g);
    EXPECT_NEAR(1.0f, r.GetFloat(), 1e-6f);
    EXPECT_EQ(1.0f, r.Confidence);
    ScriptQuestionCache::s_pInstance->Clear();
    g.m_v3ScreenPosition.Set(1.5f, 0.0f, 0.0f);
    EXPECT_NEAR(0.8f, Fuzzy::GetSwapControllerScore(&g).GetFloat(), 1e-6f);
    // A fielder whose terms are all 0 scores 0.
    ScriptQuestionCache::s_pInstance->Clear();
    mB.BallAt(0, 0).At(0, 0, 0, -40);
    g_pTeams[0]->mfBallInterceptTimes[0] = 5.0f;
    EXPECT_EQ(0.0f, Fuzzy::GetSwapControllerScore(&F(0, 0)).GetFloat());
}

TEST_F(CommonScript, DefensivePowerupChoice)
{
    cFielder& f = F(0, 0);
    FuzzyScriptSetCurrentFielder(&f);
    SkillTweaks& skills = SkillTweaks::GetSkillTweaks(0);
    float* chances = skills.PowerupUsageChance[SITUATION_LOOSE];
    const float kept[2] = {chances[POWERUP_SLICK], chances[POWERUP_AEGIS]};
    chances[POWERUP_SLICK] = chances[POWERUP_AEGIS] = 1.0f;

    // Nothing held: nothing likely; the six thrown kinds each drew once.
    EXPECT_EQ(6, DrawsOf([&] { EXPECT_EQ(0.0f, Fuzzy::GetPowerupToUseForPassReceiveDefence(&f).Confidence); }));
    // A slick held: offered at its roll.
    g_pTeams[0]->SetCurrentPowerUp(POWERUP_SLICK, 1);
    const FuzzyVariant slick = Fuzzy::GetPowerupToUseForPassReceiveDefence(&f);
    EXPECT_EQ(POWERUP_SLICK, slick.GetInt());
    EXPECT_GT(slick.Confidence, 0.0f);

    // The aegis: only for a captain in range in front of the net, asked (one more draw) only then.
    g_pTeams[0]->ClearAllPowerUps();
    g_pTeams[0]->SetCurrentPowerUp(POWERUP_AEGIS, 1);
    mB.At(0, 0, GoalX() - 5.0f, 0).Captain(0, 1);
    ScriptQuestionCache::s_pInstance->Clear(); // a new update: the shot grading where the fielder now stands
    EXPECT_EQ(6, DrawsOf([&] { EXPECT_EQ(0.0f, Fuzzy::GetPowerupToUseForPassReceiveDefence(&f).Confidence); }))
        << "not a captain";
    mB.Captain(0, 0);
    FuzzyVariant aegis;
    EXPECT_EQ(7, DrawsOf([&] { aegis = Fuzzy::GetPowerupToUseForPassReceiveDefence(&f); }));
    EXPECT_EQ(POWERUP_AEGIS, aegis.GetInt());
    EXPECT_GT(aegis.Confidence, 0.0f);
    Reseed();
    const FuzzyVariant windup = Fuzzy::GetPowerupToUseForWindupDefence(&f);
    EXPECT_EQ(aegis.GetInt(), windup.GetInt());
    EXPECT_EQ(aegis.Confidence, windup.Confidence);
    ScriptQuestionCache::s_pInstance->Clear();
    mB.At(0, 0, GoalX() - 35.0f, 0); // a captain far from the net
    EXPECT_EQ(0.0f, Fuzzy::GetPowerupToUseForPassReceiveDefence(&f).Confidence);
    chances[POWERUP_SLICK] = kept[0];
    chances[POWERUP_AEGIS] = kept[1];
}

TEST_F(CommonScript, WindupChooser)
{
    cFielder& f = F(0, 0);
    FuzzyScriptSetCurrentFielder(&f);
    // One metre out, the keeper wide: likely to score, so the shot, which nothing beats.
    mB.At(0, 0, GoalX() - 1.0f, 0).KeeperAt(1, GoalX(), 8);
    FuzzyVariant r = Fuzzy::GetBestWindupShotAction(&f);
    EXPECT_EQ(FIELDERDESIRE_SHOOT, r.GetInt());
    EXPECT_EQ(1.0f, r.Confidence);

    // Closed down in midfield: a pass at 0.4 leaves the fallback shot 0.6; a pass at 0.5 leaves it nothing.
    for (auto [pass, desire, confidence] : {std::tuple{0.4f, FIELDERDESIRE_SHOOT, 0.6f},
                                           std::tuple{0.5f, FIELDERDESIRE_PASS, 0.5f}}) {
        SCOPED_TRACE(pass);
        ScriptQuestionCache::s_pInstance->Clear();
        mB.At(0, 0, -10, 0).At(1, 0, -10, 0).KeeperAt(1, GoalX(), 0);
        Cached(CACHED_GET_BEST_PASS_TARGET, &f, Result(Player(&F(0, 2)), pass));
        r = Fuzzy::GetBestWindupShotAction(&f);
        EXPECT_EQ(desire, r.GetInt());
        EXPECT_NEAR(confidence, r.Confidence, 1e-6f);
        if (desire == FIELDERDESIRE_PASS) {
            EXPECT_EQ(&F(0, 2), r.ExtraData.GetPlayer());
            EXPECT_NEAR(CalcSelectChance(SkillTweaks::GetSkillTweaks(0).Off_WindupPassChance, Passer(&f)),
                        r.SelectionChance, 1e-6f);
        }
    }
    // An invincible fielder with no chance to score (the keeper just in front of it): nothing.
    ScriptQuestionCache::s_pInstance->Clear();
    f.m_ePowerup = POWERUP_AEGIS;
    mB.At(1, 0, 10, 11).At(0, 0, -10, 0).KeeperAt(1, -9.5f, 0);
    ASSERT_EQ(0.0f, LikelyToScore(&f));
    EXPECT_EQ(0.0f, Fuzzy::GetBestWindupShotAction(&f).Confidence);
    f.m_ePowerup = POWERUP_NONE;
}

TEST_F(CommonScript, ReceiveAndLooseChoosers)
{
    cFielder& f = F(0, 0);
    FuzzyScriptSetCurrentFielder(&f);
    f.m_eFielderDesireState = FIELDERDESIRE_RECEIVE_PASS_FROM_RUN;
    // The one-timer is opened by its value (0.7), not its confidence (0.2).
    Cached(CACHED_SHOULD_I_ATTEMPT_ONE_TIMER, &f, Result(Float(0.7f), 0.2f, 0.45f));
    Cached(CACHED_GOOD_TO_CHIP_SHOT, &f, Result(Float(0.0f), 1.0f));
    Cached(CACHED_GET_BEST_PASS_TARGET, &f, Result(Player(&F(0, 2)), 0.3f));
    Cached(CACHED_GET_BEST_LOOSE_BALL_PASS_TARGET, &f, Result(Player(&F(0, 2)), 1.0f));
    FuzzyVariant r = Fuzzy::GetBestPassReceiveAction(&f);
    EXPECT_EQ(FIELDERDESIRE_ONETIMER, r.GetInt());
    EXPECT_NEAR(0.7f, r.Confidence, 1e-6f);
    EXPECT_EQ(0.45f, r.SelectionChance);
    EXPECT_EQ(FT_BOOL, r.ExtraData.GetType());
    EXPECT_FALSE(r.ExtraData.GetBool());
    // At a loose ball the same one-timer and pass give nothing while a loose-ball shot or pass is impossible.
    EXPECT_EQ(0.0f, Fuzzy::GetBestLooseBallAction(&f).Confidence);

    // A team with a human controller gets nothing from these two choosers.
    ScriptQuestionCache::s_pInstance->Clear();
    mB.Human(0, 1, 0);
    Cached(CACHED_SHOULD_I_ATTEMPT_ONE_TIMER, &f, Result(Float(0.7f), 0.2f, 0.45f));
    EXPECT_EQ(0.0f, Fuzzy::GetBestPassReceiveAction(&f).Confidence);
    EXPECT_EQ(0.0f, Fuzzy::GetBestLooseBallAction(&f).Confidence);
    mB.At(0, 0, GoalX() - 1.0f, 0).KeeperAt(1, GoalX(), 8);
    EXPECT_EQ(FIELDERDESIRE_SHOOT, Fuzzy::GetBestWindupShotAction(&f).GetInt()) << "the wind-up chooser still acts";
}

TEST_F(CommonScript, CachedRoutinesAreEvaluatedOncePerUpdateAndNeverNaN)
{
    ScriptQuestionCache& cache = *ScriptQuestionCache::s_pInstance;
    mB.At(1, 0, -11, -10).At(0, 3, GoalX() - 6.0f, 2).Owner(&F(0, 3)).Marks(1, 1, &F(0, 3));
    F(0, 3).m_pBall = g_pBall;
    g_pTeams[0]->mpCurrentSituation = SITUATION_OFFENSE;
    g_pTeams[1]->mpCurrentSituation = SITUATION_DEFENSE;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) {
            cFielder* f = &F(side, i);
            FuzzyScriptSetCurrentFielder(f);
            const FuzzyVariant all[] = {
                Fuzzy::GetBestWindupShotAction(f), Fuzzy::GetBestPassReceiveAction(f),
                Fuzzy::GetBestLooseBallAction(f), Fuzzy::GetBestHitTarget(f), Fuzzy::GetSwapControllerScore(f),
                Fuzzy::GetBestBallInterceptor(f->m_pTeam), Fuzzy::GetStrategicBallCarrier(f->m_pTeam),
                Fuzzy::ShouldIMarkBallOwner(f), Fuzzy::ShouldIStrafeMark(f), Fuzzy::ShouldIStrafeBall(f),
                Fuzzy::GoodToChipShot(f), Fuzzy::GoodToShoot(f), Fuzzy::GetBestPassTarget(f),
                Fuzzy::GetBestLooseBallPassTarget(f), Fuzzy::ShouldIAttemptOneTimer(f)};
            for (const FuzzyVariant& v : all) {
                EXPECT_FALSE(std::isnan(v.Confidence));
                EXPECT_FALSE(std::isnan(v.SelectionChance));
                EXPECT_FALSE(std::isnan(v.GetFloat()));
            }
            // Asked again within the update: every cached routine is a hit, nothing new is stored.
            const u32 stored = cache.mQuestionCacheMap.CountElements();
            const u32 hits = cache.mCacheHits;
            Fuzzy::GetBestWindupShotAction(f);
            Fuzzy::GoodToShoot(f);
            Fuzzy::GetBestPassTarget(f);
            EXPECT_EQ(hits + 3, cache.mCacheHits);
            EXPECT_EQ(stored, cache.mQuestionCacheMap.CountElements());
            FuzzyScriptClearGlobals(); // the end of the update empties the cache
            EXPECT_EQ(0u, cache.mQuestionCacheMap.CountElements());
        }
    }
    F(0, 3).m_pBall = nullptr;
}

} // namespace
