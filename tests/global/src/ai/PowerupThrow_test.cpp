// Power-up throws: the target choice, group layouts, sizes and exploders, the launch intercepts and the event of
// a throw, on the power-up test world with real bodies.
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/PowerupThrow.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/PowerupAward.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/gevent/GameEvents.h"
#include "tests/global/src/ai/FakeHazards.h"
#include "tests/global/src/ai/PowerupTestWorld.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Throws power-ups on a world of two home fielders and four away ones, then checks the objects
// left in g_pPowerups, their physics bodies and the events posted. Most tests go through
// Thrower(), which aims fielder 0 at fielder 2, then PowerupCreateAndThrow, then LiveObjects() to
// read the result back. Others call the target, style, position and intercept functions directly.
// SetUp takes chance out of sizes and exploders, so a test sees only the rule it switches on. The
// table is shared by all throws of a test, so DestroyAllPowerups separates stages whose objects
// are found by index.
class PowerupThrowTest : public PowerupTestWorld {
protected:
    void SetUp() override
    {
        PowerupTestWorld::SetUp();
        // The custom power-up sets used by the tests are switched through this singleton, so it
        // has to exist before a test throws.
        GameInfoManager::CreateInstance();
        // Home: fielders 0 and 1; away: fielders 2 and 3 and two more.
        Home().SetPlayer(&mFielders[0], 0);
        Home().SetPlayer(&mFielders[1], 1);
        Away().SetPlayer(&mFielders[2], 0);
        Away().SetPlayer(&mFielders[3], 1);
        // The extras belong to this fixture, so class type, team and position are filled in by
        // hand: the first stands at (6, -4) in away slot 2, the second at (8, -4) in slot 3.
        for (int i = 0; i < 2; ++i) {
            mExtra[i].m_eClassType = FIELDER;
            mExtra[i].m_pTeam = &Away();
            mExtra[i].m_v3Position = V3(6.0f + 2.0f * static_cast<float>(i), -4.0f, 0.0f);
            Away().SetPlayer(&mExtra[i], 2 + i);
        }
        // One common class for the world's fielders, so that a class rule shows only where a test
        // sets another class.
        for (cFielder& f : mFielders)
            f.m_eCharacterClass = VESSA;
        GameTweaks& t = *mpGame->m_pGameTweaks;
        // With these chances at 0, a large object or an exploder in a test comes from a fixed rule
        // and not from a draw.
        t.fPuckMediumChance = t.fPuckBigChance = t.fPuckExplodeChance = 0.0f;
        t.fSlickMediumChance = t.fSlickBigChance = t.fSlickExplodeChance = 0.0f;
        t.fFusebugMediumChance = t.fFusebugBigChance = t.fFusebugMineChance = 0.0f;
        t.fSlickSpeed = 10.0f;
        t.fFusebugSpeed = 8.0f;
        t.fFusebugMaxZSpeed = 12.0f;
        t.fAngleWeighting = 0.0025f;
        // Four quarters add up to 1 and leave no remainder, for which the style choice would fall
        // back to the arrow.
        t.fPowerupArrowThrowChance = t.fPowerupSpreadThrowChance = t.fPowerupSurroundThrowChance =
            t.fPowerupHorizontalLineThrowChance = 0.25f;
        // A fixed seed gives the draws that remain, such as the throw style, the same sequence in
        // each test.
        zkSetRandomSeed(3, &zkDefaultSeed);
    }
    void TearDown() override
    {
        // The teams are reached through globals and hold pointers to fielders owned by the
        // fixture. Emptying all five slots keeps them from pointing at fielders that are about to
        // go.
        for (cTeam* team : g_pTeams)
            for (int i = 0; i < 5; ++i)
                team->SetPlayer(nullptr, i);
        GameInfoManager::DestroyInstance();
        PowerupTestWorld::TearDown();
    }
    static cTeam& Home() { return *g_pTeams[0]; }
    static cTeam& Away() { return *g_pTeams[1]; }
    GameTweaks& T() { return *mpGame->m_pGameTweaks; }
    // The live objects made by the last throw, in table order.
    static std::vector<PowerupBase*> LiveObjects()
    {
        // Callers treat element 0 as the first object thrown. That holds as long as an emptied
        // table is filled from its lowest slot upward.
        std::vector<PowerupBase*> out;
        for (PowerupBase* p : g_pPowerups)
            if (p != nullptr)
                out.push_back(p);
        return out;
    }
    cFielder& Thrower()
    {
        cFielder& f = mFielders[0];
        // The lead object takes its target from this field, so it must be set before the throw.
        f.m_pPowerupTarget = &mFielders[2];
        return f;
    }
    cFielder mExtra[2];
};

float GroundAngleBetween(const zkVector3& a, const zkVector3& b)
{
    // The cross product over the dot product gives the signed angle from a to b, positive
    // counter-clockwise, within half a turn either way. Lengths and z play no part: a = (1, 0) and
    // b = (0, 1) give atan2(1, 0), a quarter turn.
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

} // namespace

TEST_F(PowerupThrowTest, TargetIsTheCarrierFirstElseTheBestAimElseTheStriker)
{
    cFielder& thrower = mFielders[0];
    thrower.m_v3Position = V3(0, 0, 0);
    thrower.m_aActualFacingDirection = 0; // along +x
    mFielders[2].m_v3Position = V3(5, 0, 0);   // straight ahead
    mFielders[3].m_v3Position = V3(0, 9, 0);   // off to the side
    mExtra[0].m_v3Position = V3(-8, 0, 0);     // behind
    mExtra[1].m_v3Position = V3(20, 20, 0);
    // Off the facing, fielder 2 is at 0, the second extra an eighth of a turn, fielder 3 a quarter
    // and the first extra half a turn.
    EXPECT_EQ(&mFielders[2], FindPowerupTarget(&thrower, nullptr));
    // The ball carrier, or the receiver of a pass, wins even when another stands on the aim line.
    g_pBall->m_pOwner = &mExtra[0];
    // The carrier stands right behind the thrower, so the aim could not have chosen it.
    EXPECT_EQ(&mExtra[0], FindPowerupTarget(&thrower, nullptr));
    // The owner is cleared first, so that the next answer can only come from the pass target.
    g_pBall->m_pOwner = nullptr;
    g_pBall->m_pPassTarget = &mFielders[3];
    mFielders[3].m_tFrozenTimer.SetSeconds(1.0f); // whatever its state
    EXPECT_EQ(&mFielders[3], FindPowerupTarget(&thrower, nullptr));
    g_pBall->m_pPassTarget = nullptr;
    // All four down or frozen: the team's striker.
    mFielders[2].m_eAnimID = ANIM_HIT_REACT_1200;
    // Fielder 3 is still frozen from the pass check, so this and its neighbours put the whole away
    // side out of the running.
    mExtra[0].m_tFrozenTimer.SetSeconds(1.0f);
    mExtra[1].m_eAnimID = ANIM_HIT_REACT_1200;
    // The striker is itself knocked down, which shows that the fallback goes by role and ignores
    // the fielder's state.
    Away().m_pAIOrderedFielders[ROLE_STRIKER] = &mExtra[1];
    EXPECT_EQ(&mExtra[1], FindPowerupTarget(&thrower, nullptr));
    EXPECT_EQ(nullptr, FindPowerupTarget(nullptr, nullptr));
}

TEST(ChoosePowerupThrowStyle, SlicksAndBarboPucksNeverSpreadOrSurroundRedPucksAlwaysSurround)
{
    GameTweaks t("none.ini");
    // The chances stack up to the bounds 0.1, 0.3, 0.6 and 0.8, and r is placed among them. So
    // 0.25 falls in the spread range (0.1 to 0.3), while 0.95 lies past the last bound and gives
    // the arrow.
    t.fPowerupArrowThrowChance = 0.1f;
    t.fPowerupSpreadThrowChance = 0.2f;
    t.fPowerupSurroundThrowChance = 0.3f;
    t.fPowerupHorizontalLineThrowChance = 0.2f;
    // The general column is for green pucks and fusebugs, the compact one for slicks and BARBO
    // pucks. They differ only in the spread and surround ranges, where the compact kinds get the
    // horizontal line.
    const struct {
        float r;
        eThrowStyle general, compact;
    } cases[] = {{0.05f, THROW_ARROW, THROW_ARROW},
                 {0.25f, THROW_SPREAD, THROW_HORIZONTAL_LINE},
                 {0.55f, THROW_SURROUND, THROW_HORIZONTAL_LINE},
                 {0.75f, THROW_HORIZONTAL_LINE, THROW_HORIZONTAL_LINE},
                 {0.95f, THROW_ARROW, THROW_ARROW}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.general, ChoosePowerupThrowStyle(POWERUP_GREEN_PUCK, c.r, t)) << c.r;
        EXPECT_EQ(c.general, ChoosePowerupThrowStyle(POWERUP_FUSEBUG, c.r, t)) << c.r;
        EXPECT_EQ(c.compact, ChoosePowerupThrowStyle(POWERUP_SLICK, c.r, t)) << c.r;
        EXPECT_EQ(c.compact, ChoosePowerupThrowStyle(POWERUP_BARBO_PUCK, c.r, t)) << c.r;
        // A red puck ignores r and the chances altogether.
        EXPECT_EQ(THROW_SURROUND, ChoosePowerupThrowStyle(POWERUP_RED_PUCK, c.r, t)) << c.r;
    }
}

TEST_F(PowerupThrowTest, ThreeRedPucksSurroundAndTheFollowersHomeOnTwoOtherFielders)
{
    cFielder& thrower = Thrower();
    ASSERT_TRUE(PowerupCreateAndThrow(&thrower, POWERUP_RED_PUCK, 3, nullptr));
    const std::vector<PowerupBase*> made = LiveObjects();
    ASSERT_EQ(3u, made.size());
    // The lead keeps the thrower's own target; the followers have to find others.
    EXPECT_EQ(&mFielders[2], made[0]->m_pTarget);
    std::set<cFielder*> targets;
    for (PowerupBase* p : made) {
        // The set drops duplicates, so three entries at the end mean that no two pucks chase the
        // same fielder.
        targets.insert(p->m_pTarget);
        EXPECT_EQ(POWERUP_SIZE_SMALL, p->meSize);
        EXPECT_FALSE(p->mbExploder);
    }
    EXPECT_EQ(3u, targets.size()) << "three different fielders";
    // Surround: same start, the velocity turned a fifth of a turn each way.
    const float fifth = 2.0f * 3.14159265f / 5.0f;
    // Odd followers turn clockwise, even ones counter-clockwise.
    EXPECT_NEAR(-fifth, GroundAngleBetween(made[0]->m_v3Velocity, made[1]->m_v3Velocity), 1e-3f);
    // A fifth of a turn is 72 degrees, about 1.257 radians: follower 1 goes to -72 and follower 2
    // to +72 from the lead.
    EXPECT_NEAR(fifth, GroundAngleBetween(made[0]->m_v3Velocity, made[2]->m_v3Velocity), 1e-3f);
    EXPECT_FLOAT_EQ(made[0]->m_v3Position.x, made[2]->m_v3Position.x);
}

TEST_F(PowerupThrowTest, LinesAndArrowsSpreadAcrossAndBackFromTheLead)
{
    // The lead flies along +x, so "across" is the y axis and "back" is negative x in the expected
    // offsets.
    PowerupBase* lead = Make(POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, V3(0, 0, 0.2f), V3(10, 0, 0));
    PowerupBase* follower = Make(POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, V3(0, 0, 0.2f), V3(0, 0, 0));
    // Two radii plus half a metre from centre to centre, so neighbours of equal size start with a
    // gap of 0.5 between them.
    const float d = 2.0f * lead->m_pPhysicsObject->GetRadius() + 0.5f;
    // Followers go in pairs, 1 and 2 one step out, 3 and 4 two steps. Odd ones go to negative y,
    // even ones to positive. Follower 4 in an arrow is thus two steps back and two across: (-2d,
    // 2d).
    const struct {
        int i;
        eThrowStyle style;
        float x, y;
    } cases[] = {{1, THROW_HORIZONTAL_LINE, 0, -d}, {2, THROW_HORIZONTAL_LINE, 0, d},
                 {3, THROW_HORIZONTAL_LINE, 0, -2 * d}, {1, THROW_ARROW, -d, -d},
                 {4, THROW_ARROW, -2 * d, 2 * d}};
    for (const auto& c : cases) {
        PowerupThrowPosition(c.i, c.style, follower, lead);
        EXPECT_NEAR(c.x, follower->m_v3Position.x, 1e-4f) << c.i << "/" << c.style;
        EXPECT_NEAR(c.y, follower->m_v3Position.y, 1e-4f) << c.i << "/" << c.style;
        zkVector3 body;
        // The physics body has to be moved along with the object's own position, or the two would
        // disagree from the first step.
        follower->m_pPhysicsObject->GetPosition(&body);
        EXPECT_NEAR(c.y, body.y, 1e-4f);
        // The follower was made with no velocity, so the 10 must have been taken from the lead.
        EXPECT_FLOAT_EQ(10.0f, follower->m_v3Velocity.x);
    }
    // Spread: a tenth of a turn per pair.
    PowerupThrowPosition(3, THROW_SPREAD, follower, lead);
    // Follower 3 is odd and in the second pair: two tenths of a turn clockwise, -72 degrees.
    EXPECT_NEAR(-2.0f * 3.14159265f / 10.0f * 2.0f, GroundAngleBetween(lead->m_v3Velocity, follower->m_v3Velocity),
                1e-3f);
}

TEST_F(PowerupThrowTest, SizesAndExplodersOfSingleThrowsAndGroups)
{
    cFielder& thrower = Thrower();
    // A HOBBLE sidekick's single green puck always explodes; its freeze puck does not.
    thrower.m_eCharacterClass = HOBBLE;
    PowerupCreateAndThrow(&thrower, POWERUP_GREEN_PUCK, 1, nullptr);
    PowerupCreateAndThrow(&thrower, POWERUP_FREEZE_PUCK, 1, nullptr);
    std::vector<PowerupBase*> made = LiveObjects();
    ASSERT_EQ(2u, made.size());
    EXPECT_TRUE(made[0]->mbExploder);
    EXPECT_FALSE(made[1]->mbExploder);
    // Emptying the table makes the next throw start at index 0 again.
    DestroyAllPowerups();

    // With the giant set a single object is large; a group stays small.
    GameInfoManager::Instance()->mUserInfo.mCheatOptions.mCustomPowerups = CP_GIANT;
    // Back to a class without the HOBBLE exploder rule before the size checks.
    thrower.m_eCharacterClass = VESSA;
    PowerupCreateAndThrow(&thrower, POWERUP_SLICK, 1, nullptr);
    PowerupCreateAndThrow(&thrower, POWERUP_SLICK, 3, nullptr);
    made = LiveObjects();
    // One single slick plus a group of three: index 0 is the single one, 1 to 3 are the group.
    ASSERT_EQ(4u, made.size());
    EXPECT_EQ(POWERUP_SIZE_BIG, made[0]->meSize);
    // The size must reach the collision body as well as the label on the object.
    EXPECT_FLOAT_EQ(T().fSlickBigRadius, made[0]->m_pPhysicsObject->GetRadius());
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(POWERUP_SIZE_SMALL, made[i]->meSize);
    DestroyAllPowerups();

    // The explosive set makes every single throw an exploder; a bomb always is one.
    GameInfoManager::Instance()->mUserInfo.mCheatOptions.mCustomPowerups = CP_EXPLOSIVE;
    PowerupCreateAndThrow(&thrower, POWERUP_BARBO_PUCK, 1, nullptr);
    // The set is switched off before the bomb is thrown, so its exploder flag comes from its kind
    // alone, the mine chance being 0.
    GameInfoManager::Instance()->mUserInfo.mCheatOptions.mCustomPowerups = CP_OFF;
    PowerupCreateAndThrow(&thrower, POWERUP_FUSEBUG, 1, nullptr);
    made = LiveObjects();
    ASSERT_EQ(2u, made.size());
    EXPECT_TRUE(made[0]->mbExploder);
    EXPECT_TRUE(made[1]->mbExploder);
}

TEST_F(PowerupThrowTest, InterceptIsStraightAtAStandingTargetAndLeadsARunningOne)
{
    float t = -1.0f;
    // Standing: straight at it, flat, at the speed.
    zkVector3 v = PowerupInterceptVelocity(V3(0, 0, 1), 10.0f, V3(6, 8, 0), V3(0, 0, 0), &t);
    // The offset on the ground is (6, 8), 10 long, and at speed 10 takes 1 second. The start's
    // height of 1 does not lengthen it.
    EXPECT_NEAR(1.0f, t, 1e-4f);
    EXPECT_NEAR(6.0f, v.x, 1e-3f);
    EXPECT_NEAR(8.0f, v.y, 1e-3f);
    EXPECT_FLOAT_EQ(0.0f, v.z);
    // Running across: the object meets it where it will be at t.
    const zkVector3 at = V3(10, 0, 0);
    const zkVector3 run = V3(0, 6, 0);
    v = PowerupInterceptVelocity(V3(0, 0, 0), 10.0f, at, run, &t);
    // Worked through: 100 + 36 t^2 = 100 t^2 gives t = 1.25. They meet at (10, 7.5), and the
    // velocity is (8, 6).
    ASSERT_GT(t, 0.0f);
    EXPECT_NEAR(at.x + run.x * t, v.x * t, 1e-3f);
    EXPECT_NEAR(at.y + run.y * t, v.y * t, 1e-3f);
    EXPECT_NEAR(10.0f, std::sqrt(v.x * v.x + v.y * v.y), 1e-2f);
    // The target at the spot (time 0) and a target too fast to catch: straight at it, no division by 0.
    v = PowerupInterceptVelocity(V3(1, 1, 0), 10.0f, V3(1, 1, 0), V3(0, 0, 0), &t);
    EXPECT_FLOAT_EQ(0.0f, t);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    // At speed 1 against 50 there is no meeting time, so t is 0. The direction (0, 3, 4) / 5 keeps
    // its y of 0.6 and loses its z of 0.8, which leaves the throw slower on the ground than the
    // speed asked for.
    v = PowerupInterceptVelocity(V3(0, 0, 0), 1.0f, V3(0, 3, 4), V3(0, 50, 0), &t);
    EXPECT_FLOAT_EQ(0.0f, t);
    EXPECT_NEAR(0.6f, v.y, 1e-4f) << "the 3-D direction, vertical part dropped";
    EXPECT_FLOAT_EQ(0.0f, v.z);
}

TEST_F(PowerupThrowTest, BombComesDownOnThePathUnlessTheCapStopsIt)
{
    cFielder& thrower = Thrower();
    mFielders[2].m_v3Position = V3(thrower.m_v3Position.x + 5.0f, thrower.m_v3Position.y, 0.0f);
    mFielders[2].m_v3Velocity = V3(0, 0, 0);
    PowerupCreateAndThrow(&thrower, POWERUP_FUSEBUG, 1, nullptr);
    ASSERT_EQ(1u, LiveObjects().size());
    PowerupBase* bomb = LiveObjects()[0];
    float t = 0.0f;
    // The flight time is worked out again from where the bomb really starts, with the same speed
    // as fFusebugSpeed in SetUp.
    PowerupInterceptVelocity(bomb->m_v3Position, 8.0f, mFielders[2].m_v3Position, mFielders[2].m_v3Velocity, &t);
    ASSERT_GT(t, 0.0f);
    // Up at half gravity times the time, so that it lands at t.
    EXPECT_NEAR(-0.5f * bomb->m_pPhysicsObject->m_Gravity * t, bomb->m_v3Velocity.z, 1e-3f);
    // Below the cap of 12, so the value above is the unclipped one.
    EXPECT_LT(bomb->m_v3Velocity.z, T().fFusebugMaxZSpeed);
    zkVector3 body;
    bomb->m_pPhysicsObject->GetLinearVelocity(&body);
    EXPECT_NEAR(bomb->m_v3Velocity.z, body.z, 1e-3f);
    DestroyAllPowerups();
    // A far target needs more than the cap: capped.
    T().fFusebugMaxZSpeed = 2.0f;
    // Target and distance are unchanged; only the cap has dropped from 12 to 2, and the upward
    // speed is cut to exactly that.
    PowerupCreateAndThrow(&thrower, POWERUP_FUSEBUG, 1, nullptr);
    EXPECT_FLOAT_EQ(2.0f, LiveObjects()[0]->m_v3Velocity.z);
}

TEST_F(PowerupThrowTest, AFullTableMakesNothingButStillPostsTheThrowEvent)
{
    for (int i = 0; i < kNumPowerupSlots; ++i)
        Make(POWERUP_SLICK, POWERUP_SIZE_SMALL, V3(0, -9, 0.3f), V3(0, 0, 0));
    ASSERT_EQ(kNumPowerupSlots, CountLivePowerups());
    cFielder& thrower = Thrower();
    // Hands out whatever is already queued, so that the count below covers this throw alone.
    Deliver();
    EXPECT_TRUE(PowerupCreateAndThrow(&thrower, POWERUP_GREEN_PUCK, 3, nullptr));
    EXPECT_EQ(kNumPowerupSlots, CountLivePowerups());
    Deliver();
    // One event for the whole throw, not one for each of the three objects asked for.
    EXPECT_EQ(1, std::count(mPowerupEvents.mIds.begin(), mPowerupEvents.mIds.end(), u32(GE_POWERUP_USED)));
    // The villain's throw posts nothing.
    DestroyAllPowerups();
    FakeVillain villain;
    villain.mpTarget = &mFielders[3];
    villain.mv3Position = V3(0, -10, 0);
    // With no thrower, the villain supplies the start and the target.
    PowerupCreateAndThrow(nullptr, POWERUP_RED_PUCK, 1, &villain);
    ASSERT_EQ(1, CountLivePowerups());
    PowerupBase* puck = LiveObjects()[0];
    EXPECT_NEAR(1.2f, puck->m_v3Position.z, 1e-4f);
    EXPECT_NEAR(2.5f, puck->m_v3Position.x, 1e-4f) << "2.5 ahead along the villain's facing";
    EXPECT_NE(POWERUP_SIZE_SMALL, puck->meSize) << "a single villain throw is never small";
    Deliver();
    EXPECT_EQ(0, std::count(mPowerupEvents.mIds.begin(), mPowerupEvents.mIds.end(), u32(GE_POWERUP_USED)));
}

TEST_F(PowerupThrowTest, CompactingFreesOnlyTheKindsEmptyBlocks)
{
    const auto blocks = [] {
        int n = 0;
        for (SlotPoolBlock* b = m_GreenPuckSlotPool.m_BlockList; b != nullptr; b = b->next)
            ++n;
        return n;
    };
    // The pool is global and may hold blocks from earlier use, so it is compacted before counting.
    CompactPowerups();
    const int before = blocks();
    // Seventeen live green pucks need a second block of 16.
    std::vector<PowerupBase*> made;
    for (int i = 0; i < 17; ++i)
        made.push_back(Make(POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, V3(0, -9, 0.2f), V3(0, 0, 0)));
    ASSERT_EQ(std::max(before, 2), blocks());
    // The seventeenth lives in the newest block: that block is not empty and stays.
    for (int i = 0; i < 16; ++i)
        made[i]->Destroy(true);
    CompactPowerups();
    // The first sixteen are gone but both blocks remain, since one still holds the last puck.
    EXPECT_EQ(2, blocks());
    made[16]->Destroy(true);
    CompactPowerups();
    // With no green puck left, compaction still keeps one block.
    EXPECT_EQ(1, blocks());
    EXPECT_NE(nullptr, Make(POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, V3(0, -9, 0.2f), V3(0, 0, 0)))
        << "the kept block still hands out memory";
}
