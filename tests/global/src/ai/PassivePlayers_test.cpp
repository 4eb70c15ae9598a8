// The fielders and the passive goalkeepers: made through the factory hooks; the fielders' pending operations keep
// what they are asked.
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cTeam.h"
#include "tests/global/src/ai/TestTeams.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkString.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A fielder a test made itself, to show the factory hook is used.
class MarkedFielder : public cFielder {
public:
    using cFielder::cFielder;
};

// The two hook functions below add to these counters, and the test that installs the hooks sets
// them to zero, so the totals show how many characters came through the hooks.
s32 s_madeFielders = 0;
s32 s_madeGoalies = 0;

// Takes the parameters of NewFielderFn in order and hands them on unchanged. The result differs
// from a plain fielder only in its dynamic type, which is what the test looks for.
cFielder* NewMarkedFielder(s32 id, s32 side, s32 cls, const u32* models, cSHierarchy* h, cAnimInventory* a,
                           const CharacterPhysicsData* p, FielderTweaks* t, AnimRetargetList* r)
{
    ++s_madeFielders;
    return new MarkedFielder(id, side, cls, models, h, a, p, t, r);
}

Goalie* NewCountedGoalie(s32 cls, const u32* models, cSHierarchy* h, cAnimInventory* a, const CharacterPhysicsData* p,
                         GoalieTweaks* t, AnimRetargetList* r)
{
    ++s_madeGoalies;
    return new Goalie(cls, models, h, a, p, t, r);
}

TEST(cFielder, FactoryHooksMakeTheMatchCharactersWithTheirSides)
{
    // The hooks are globals that outlive this test, so the old values are kept here and put back
    // at the end. Otherwise later tests would go on making marked fielders.
    const NewFielderFn savedF = g_pfnNewFielder;
    const NewGoalieFn savedG = g_pfnNewGoalie;
    g_pfnNewFielder = NewMarkedFielder;
    g_pfnNewGoalie = NewCountedGoalie;
    s_madeFielders = s_madeGoalies = 0;
    CreateTestTeams(); // the players join them
    CreateCharacters();
    EXPECT_EQ(8, s_madeFielders);
    EXPECT_EQ(2, s_madeGoalies);
    for (int i = 0; i < kNumCharacters; ++i) {
        const cPlayer* p = static_cast<const cPlayer*>(g_pCharacters[i]);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(i, p->mIndex);
        // Fielders 0-3 home and 4-7 away, then the home and the away goalkeeper.
        EXPECT_EQ(g_pTeams[i < 8 ? i / 4 : i - 8], p->m_pTeam) << i;
        // Index 6 is side 6 / 4 = 1 with id 6 % 4 = 2, while index 9 is the goalkeeper of team 9 -
        // 8 = 1 with id 4.
        EXPECT_EQ(i < 8 ? i % 4 : 4, p->m_ID) << i;
        EXPECT_EQ(i < 8 ? FIELDER : GOALIE, p->m_eClassType) << i;
    }
    // The counter alone shows that the hook ran. The cast shows that the object it returned is the
    // one stored in the table.
    EXPECT_NE(nullptr, dynamic_cast<MarkedFielder*>(g_pCharacters[0]));
    DestroyCharacters();
    // Destroying the characters must also empty the table, so that no slot keeps pointing at a
    // deleted character. The teams go only after the players that point to them.
    for (cCharacter* c : g_pCharacters)
        EXPECT_EQ(nullptr, c);
    DestroyTestTeams();
    g_pfnNewFielder = savedF;
    g_pfnNewGoalie = savedG;
}

TEST(cFielder, ConstructionBuildsThePlayerBaseAndTheFieldersParts)
{
    const u32 models[2] = {11, 12};
    CreateTestTeams();
    // Id 2, side 1 and class 7 are the only settings besides the models. The null physics data is
    // what leaves the fielder without a body in the check below.
    std::unique_ptr<cFielder> f(NewFielder(2, 1, 7, models, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(FIELDER, f->m_eClassType);
    EXPECT_EQ(2, f->m_ID);
    // Compared while the teams still exist. After the next line the fielder's team pointer must
    // not be followed.
    EXPECT_EQ(g_pTeams[1], f->m_pTeam);
    DestroyTestTeams();
    EXPECT_EQ(7, f->m_eCharacterClass);
    EXPECT_EQ(nullptr, f->m_pPhysicsCharacter) << "no physics data, no body";
    EXPECT_NE(nullptr, f->m_pCurrentPlay);
    EXPECT_NE(nullptr, f->m_pShotMeter);
    EXPECT_NE(nullptr, f->m_pAvoidance);
    EXPECT_EQ(zkStringHash("CalcNewDesire7"), f->mThoughtHashCalcDesire) << "side 1, player 2";
    EXPECT_EQ(zkStringHash("InitWindupCutAndBreak7"), f->mThoughtHashInitCutAndBreak);
    // FIELDERDESIRE_NEED_DESIRE marks an empty queue, both after construction and after
    // ClearQueuedDesire in the next test.
    EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, f->m_sQueuedDesireParams.eDesireType);
    EXPECT_EQ(kNotComputed, f->m_fDistanceToDesiredPosition);

    std::unique_ptr<Goalie> g(NewGoalie(14, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(GOALIE, g->m_eClassType);
    // The factory takes neither id nor side for a goalkeeper, so the 4 comes from the class
    // itself.
    EXPECT_EQ(4, g->m_ID);
    EXPECT_EQ(14, g->m_eCharacterClass);
}

TEST(cFielder, DesiresAndActionsKeepTheirArgumentsAndState)
{
    zkCallTrace::Enable(true);
    zkCallTrace::Clear();
    cFielder f;
    f.mIndex = 3;
    cFielder receiver;
    FuzzyVariant opt;
    opt.SetInt(9);

    // The first call changes the desire and returns true. Repeating it with the same desire
    // returns false, even though an option differs. Neither 0.5 nor -1 ends up as the duration,
    // which is above 99998 seconds.
    EXPECT_TRUE(f.InitDesire(FIELDERDESIRE_FINISH_ACTION, 0.5f, -1.0f, opt, fvNotSet));
    EXPECT_FALSE(f.InitDesire(FIELDERDESIRE_FINISH_ACTION, 0.5f, -1.0f, fvNotSet, fvNotSet)); // no change
    EXPECT_EQ(FIELDERDESIRE_FINISH_ACTION, f.m_eFielderDesireState);
    EXPECT_LT(99998.0f, f.m_tDesireDuration.GetSeconds()) << "the desire's own default";
    // The queue is a slot of its own: filling and clearing it leaves the current desire alone, as
    // the last check on m_eFielderDesireState confirms.
    f.QueueDesire(FIELDERDESIRE_MARK, 2.0f, opt, fvNotSet);
    EXPECT_EQ(FIELDERDESIRE_MARK, f.m_sQueuedDesireParams.eDesireType);
    EXPECT_EQ(9, f.m_sQueuedDesireParams.opt1.GetInt());
    f.ClearQueuedDesire();
    EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, f.m_sQueuedDesireParams.eDesireType);
    // With true the call respects the desire's age, so a fresh one keeps its timer. With false the
    // timer is zeroed at once, but the state stays.
    f.EndDesire(true); // too young: nothing
    EXPECT_NE(0u, f.m_tDesireDuration.m_uPackedTime);
    f.EndDesire(false);
    EXPECT_EQ(0u, f.m_tDesireDuration.m_uPackedTime);
    EXPECT_EQ(FIELDERDESIRE_FINISH_ACTION, f.m_eFielderDesireState) << "current until the frame replaces it";

    f.InitActionPass(&receiver, true, false);
    EXPECT_EQ(ACTION_PASS, f.m_eActionState);
    EXPECT_EQ(&receiver, f.mActionPassingVars.pPassTarget);
    EXPECT_TRUE(f.mActionPassingVars.bAllowLeadPass);
    f.InitActionShot(true);
    EXPECT_TRUE(f.mActionShotVars.bIsChipShot);
    // 0x4000 is a quarter of the 65536-unit turn, and it selects the 0300 clip. The pass and the
    // shot before it were not cleaned up, so a new action simply takes over.
    EXPECT_TRUE(f.InitActionHitReact(&receiver, 0x4000, true));
    EXPECT_EQ(ACTION_HIT_REACT, f.m_eActionState);
    EXPECT_EQ(ANIM_HIT_REACT_0300, f.m_eAnimID);
    EXPECT_TRUE(f.mActionHitReactActionVars.bDoFrameLock);
    f.CleanUpAction();
    EXPECT_EQ(ACTION_NEED_ACTION, f.m_eActionState);

    zkCallTrace::Enable(false);
}

TEST(cFielder, QuestionsAnswerFalseUnlessSetAndAPassCanBeReceivedUnlessDownOrFrozen)
{
    cFielder f;
    EXPECT_FALSE(f.IsFallenDown(0.0f) || f.IsInvincible() || f.IsRunning() || f.IsSlideTackling() ||
                 f.IsCharacterInAir() || f.ShouldILeadPass() || f.CanDoCaptainShootToScore());
    // With this power-up even a big puck makes the callback return false and starts no squish.
    // Without it, below, a small one returns true.
    f.m_ePowerup = POWERUP_AEGIS;
    EXPECT_FALSE(f.CollideWithPuckCallback(POWERUP_SIZE_BIG, {}, {}));
    EXPECT_NE(ACTION_SQUISH_REACT, f.m_eActionState);
    EXPECT_TRUE(f.CanReceivePass());
    f.m_ePowerup = POWERUP_NONE;
    EXPECT_TRUE(f.CollideWithPuckCallback(POWERUP_SIZE_SMALL, {}, {}));
    // Only the clip is set here and no action is started, so the refusal to receive a pass comes
    // from the animation id alone.
    f.m_eAnimID = (true) ? ANIM_HIT_REACT_1200 : ANIM_RUN;
    EXPECT_FALSE(f.CanReceivePass());
    // The running clip is restored first, so that the next refusal can only come from the frozen
    // timer.
    f.m_eAnimID = (false) ? ANIM_HIT_REACT_1200 : ANIM_RUN;
    f.m_tFrozenTimer.SetSeconds(1.0f);
    EXPECT_FALSE(f.CanReceivePass());
    EXPECT_EQ(6.25f, f.GetSpeedPowerupAdjusted(6.25f));
}

TEST(cFielder, SetMarkMovesTheBackLink)
{
    cFielder marker, a, b;
    marker.SetMark(&a);
    EXPECT_EQ(&marker, a.m_pMarker);
    // Marking is a link in both directions. Moving to b must first clear the back pointer in a, or
    // a would still name a marker that has left it. A null mark clears both ends.
    marker.SetMark(&b);
    EXPECT_EQ(nullptr, a.m_pMarker);
    EXPECT_EQ(&marker, b.m_pMarker);
    marker.SetMark(nullptr);
    EXPECT_EQ(nullptr, b.m_pMarker);
    EXPECT_EQ(nullptr, marker.m_pMark);
}

} // namespace
