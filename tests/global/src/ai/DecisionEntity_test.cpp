// Decision entities: the queue's order and duplicates, the selection modes and their dice, the release of the
// queue, trees run for a fielder, and the entity table's lookup.
#include "global/src/ai/DecisionEntity.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/scripts/FuzzyRules.h"
#include "global/src/ai/scripts/RootScript.h"
#include "global/src/ai/scripts/ScriptCaching.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "global/src/db/GameInfoManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Drives cDecisionEntity without a match. Most tests queue script actions by hand. The queue stays
// sorted by falling confidence; SelectAction picks one action by the given mode, keeps it in
// m_LastSelectedAction and releases the queue, and the tests then read the result through
// GetLastPlayParams or GetLastDesireParams. TreeScript covers the other path, where CallDTF runs a
// tree that queues its own leaf. The action slots come from one static pool, so the teardown first
// empties the fixture's queue and then checks that no slot is still taken.
class DecisionEntityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dice draw on these seeds and on the AI random state, so all are reset before each
        // test to make the rolls repeat.
        zkSRand(3);
        zkSetRandomSeed(3, &zkDefaultSeed);
        ResetAIRandomState();
    }
    void TearDown() override
    {
        // Selecting releases the queue in every mode, so actions a test left behind go back before
        // the slots are counted.
        mEntity.SelectAction(SAS_BEST_CONFIDENCE, 0.0f);
        // The pool outlives a single test and may hold blocks from earlier ones, so the expected
        // count is taken from its present blocks. One action still held leaves the free list one
        // short.
        EXPECT_EQ(ScriptAction::kSlotsPerBlock * Blocks(), FreeSlots()) << "every slot went back to the pool";
        ResetAIRandomState();
    }
    static u32 FreeSlots()
    {
        u32 n = 0;
        for (const SlotPoolEntry* e = ScriptAction::m_ScriptActionSlotPool.m_FreeList; e != nullptr; e = e->next)
            ++n;
        return n;
    }
    static u32 Blocks()
    {
        u32 n = 0;
        for (const SlotPoolBlock* b = ScriptAction::m_ScriptActionSlotPool.m_BlockList; b != nullptr; b = b->next)
            ++n;
        return n;
    }
    // The queue from the head: each action's (confidence, play or desire).
    std::vector<std::pair<float, int>> Queue() const
    {
        std::vector<std::pair<float, int>> out;
        // m_eType tells which of the two parameter sets to read; casting both enums to int lets
        // plays and desires share one list type.
        for (const ScriptAction* a = mEntity.m_pQueueHead; a != nullptr; a = a->next)
            out.push_back({a->m_fConfidence, a->m_eType == SAT_SET_PLAY ? static_cast<int>(a->m_sPlayParams.ePlayType)
                                                                       : static_cast<int>(a->m_sDesireParams.eDesireType)});
        return out;
    }
    static FuzzyVariant Player(cPlayer* p)
    {
        FuzzyVariant v;
        v.SetPlayer(p);
        return v;
    }

    // Without a tree or an abort routine, nothing but the test itself queues actions here.
    cDecisionEntity mEntity{DECISION_ENTITY_PLAY, AIPLAY_LOOSE_WINGER_MODERATE, nullptr, nullptr};
};

using P = std::pair<float, int>;

TEST_F(DecisionEntityTest, PlaysQueueByConfidenceAndEqualOnesKeepTheirOrder)
{
    mEntity.QueueActionSetPlay(AIPLAY_OFFENSE_STRIKER_AGGRESSIVE, 0.5f, -1.0f);
    mEntity.QueueActionSetPlay(AIPLAY_DEFENSE_WINGER_MODERATE, 0.8f, 2.0f);
    ScriptAction* last = mEntity.QueueActionSetPlay(AIPLAY_LOOSE_DEFENDER_PASSIVE, 0.5f, 0.0f);
    // The 0.8 passes the first 0.5, and the second 0.5 goes behind its equal. The numbers are the
    // plays' enum values, so renumbering eAIPlay breaks this line.
    EXPECT_EQ((std::vector<P>{{0.8f, 17}, {0.5f, 1}, {0.5f, 36}}), Queue());
    EXPECT_EQ(last, mEntity.m_pLastQueuedAction);
    EXPECT_EQ(last, mEntity.m_pQueueTail);
    EXPECT_EQ(-1.0f, mEntity.m_pQueueHead->next->m_sPlayParams.fDuration) << "kept as given";
    // A new action starts with a full chance until the tree or a test lowers it.
    EXPECT_EQ(1.0f, last->m_fSelectionChance);
}

TEST_F(DecisionEntityTest, ADesireMatchingAQueuedOneIsDroppedOrRaises)
{
    // Only the two addresses matter, as distinct player values to match on. No cPlayer is
    // constructed there, so nothing may read through these pointers.
    alignas(8) unsigned char storage[2][8] = {};
    cPlayer* a = reinterpret_cast<cPlayer*>(storage[0]);
    cPlayer* b = reinterpret_cast<cPlayer*>(storage[1]);
    mEntity.QueueActionSetDesire(FIELDERDESIRE_MARK, 0.6f, 1.0f, Player(a), fvNotSet);
    mEntity.QueueActionSetDesire(FIELDERDESIRE_HIT, 0.65f, 1.0f, fvNotSet, fvNotSet);
    // The chance goes to the action queued last, here HIT, although MARK was queued before it.
    SetLeafSelectionChance(mEntity, 0.25f);
    mEntity.QueueActionSetDesire(FIELDERDESIRE_GET_OPEN, 0.5f, 1.0f, fvNotSet, fvNotSet);

    // Weaker, with the same or no parameter: dropped, and a chance set right after changes nothing.
    for (const FuzzyVariant& p : {Player(a), fvNotSet}) {
        EXPECT_EQ(nullptr, mEntity.QueueActionSetDesire(FIELDERDESIRE_MARK, 0.4f, 3.0f, p, fvNotSet));
        // A dropped request must also clear the last queued action. If GET_OPEN stayed there, the
        // chance of 0 meant for the dropped leaf would land on it.
        EXPECT_EQ(nullptr, mEntity.m_pLastQueuedAction);
        SetLeafSelectionChance(mEntity, 0.0f);
    }
    EXPECT_EQ((std::vector<P>{{0.65f, FIELDERDESIRE_HIT}, {0.6f, FIELDERDESIRE_MARK}, {0.5f, FIELDERDESIRE_GET_OPEN}}),
              Queue());
    EXPECT_EQ(0.25f, mEntity.m_pQueueHead->m_fSelectionChance);
    EXPECT_EQ(1.0f, mEntity.m_pQueueHead->next->m_fSelectionChance);

    // Stronger: the queued one is raised, moves up and takes the request's duration and parameters.
    mEntity.m_pQueueHead->next->m_fSelectionChance = 0.4f;
    // The request has no parameter, so it matches the MARK of player A. Its 0.7 beats the queued
    // 0.6 and also HIT's 0.65, which takes it from second place to the head.
    ScriptAction* raised = mEntity.QueueActionSetDesire(FIELDERDESIRE_MARK, 0.7f, 3.0f, fvNotSet, fvNotSet);
    EXPECT_EQ(mEntity.m_pQueueHead, raised);
    EXPECT_EQ((std::vector<P>{{0.7f, FIELDERDESIRE_MARK}, {0.65f, FIELDERDESIRE_HIT}, {0.5f, FIELDERDESIRE_GET_OPEN}}),
              Queue());
    EXPECT_EQ(3.0f, raised->m_sDesireParams.fDuration);
    EXPECT_FALSE(raised->m_sDesireParams.opt1.IsSet()) << "the request's parameter replaces player A";
    EXPECT_EQ(0.4f, raised->m_fSelectionChance) << "kept until the tree sets another";

    // A set parameter matches only its own value: player B matches neither a MARK of A nor one without.
    EXPECT_EQ(nullptr, mEntity.FindDesireAction(FIELDERDESIRE_MARK, Player(a), fvNotSet));
    EXPECT_EQ(raised, mEntity.FindDesireAction(FIELDERDESIRE_MARK, fvNotSet, fvNotSet));
    // The queued MARK has lost its parameter, so this request for player A finds no match and
    // becomes a second MARK at the tail, even though its confidence is only 0.1.
    EXPECT_NE(nullptr, mEntity.QueueActionSetDesire(FIELDERDESIRE_MARK, 0.1f, 1.0f, Player(a), fvNotSet));
    EXPECT_EQ(nullptr, mEntity.FindDesireAction(FIELDERDESIRE_MARK, Player(b), fvNotSet));
    EXPECT_EQ(4u, Queue().size());

    // Raising the tail mends the tail.
    ScriptAction* tail = mEntity.m_pQueueTail;
    // The match is the 0.1 MARK of player A at the tail, not the 0.7 one at the head. Raised to
    // 0.9 it becomes the head, so the tail pointer must step back to GET_OPEN.
    mEntity.QueueActionSetDesire(FIELDERDESIRE_MARK, 0.9f, 1.0f, Player(a), fvNotSet);
    EXPECT_EQ(tail, mEntity.m_pQueueHead);
    EXPECT_EQ(FIELDERDESIRE_GET_OPEN, mEntity.m_pQueueTail->m_sDesireParams.eDesireType);
    EXPECT_EQ(nullptr, mEntity.m_pQueueTail->next);
}

TEST_F(DecisionEntityTest, BestChanceStopsAtTheFirstSuccessfulDice)
{
    mEntity.QueueActionSetDesire(FIELDERDESIRE_MARK, 0.9f, 1.0f, fvNotSet, fvNotSet);
    SetLeafSelectionChance(mEntity, 0.0f); // fails
    mEntity.QueueActionSetDesire(FIELDERDESIRE_HIT, 0.8f, 1.0f, fvNotSet, fvNotSet);
    SetLeafSelectionChance(mEntity, 1.0f); // passes
    mEntity.QueueActionSetDesire(FIELDERDESIRE_GET_OPEN, 0.7f, 1.0f, fvNotSet, fvNotSet);
    // This has to be a copy taken before the selection, because the generator it is compared with
    // lives on in the shared desire data.
    const FilteredRandomChance before = GetCommonDesireData(FIELDERDESIRE_GET_OPEN)->m_RandomChanceGen;

    mEntity.SelectAction(SAS_BEST_CHANCE, 1.0f);
    EXPECT_EQ(SAT_SET_DESIRE, mEntity.m_LastSelectedAction.m_eType);
    EXPECT_EQ(FIELDERDESIRE_HIT, mEntity.GetLastDesireParams()->eDesireType);
    EXPECT_EQ(0.8f, mEntity.m_LastSelectedAction.m_fConfidence);
    const FilteredRandomChance& after = GetCommonDesireData(FIELDERDESIRE_GET_OPEN)->m_RandomChanceGen;
    // Each desire has its own generator, so an unchanged history for GET_OPEN shows that the walk
    // ended at HIT.
    EXPECT_TRUE(std::equal(before.m_hist, before.m_hist + 20, after.m_hist)) << "the third dice is not rolled";
    EXPECT_EQ(0, GetCommonDesireData(FIELDERDESIRE_MARK)->m_RandomChanceGen.m_hist[19]) << "the first was rolled";

    // After a selection the queue is empty and nothing is the last queued.
    EXPECT_EQ(nullptr, mEntity.m_pQueueHead);
    EXPECT_EQ(nullptr, mEntity.m_pQueueTail);
    EXPECT_EQ(nullptr, mEntity.m_pLastQueuedAction);
    // An empty queue selects nothing and keeps the last selection.
    mEntity.SelectAction(SAS_BEST_CHANCE, 1.0f);
    EXPECT_EQ(FIELDERDESIRE_HIT, mEntity.GetLastDesireParams()->eDesireType);
}

TEST_F(DecisionEntityTest, WhenEveryDiceFailsTheFirstWithAChanceOrTheHeadIsChosen)
{
    // Plays pass their dice when RandomChance(chance) reaches one half: never for a chance of 0 and almost never
    // for a tiny one.
    mEntity.QueueActionSetPlay(AIPLAY_OFFENSE_STRIKER_MODERATE, 0.9f, 1.0f)->m_fSelectionChance = 0.0f;
    // All three dice are expected to fail. The fallback then skips the head, whose chance is 0,
    // and takes this play, the first with a chance above 0.
    mEntity.QueueActionSetPlay(AIPLAY_OFFENSE_WINGER_MODERATE, 0.8f, 1.0f)->m_fSelectionChance = 0.0001f;
    mEntity.QueueActionSetPlay(AIPLAY_OFFENSE_MIDFIELD_MODERATE, 0.7f, 1.0f)->m_fSelectionChance = 0.0f;
    mEntity.SelectAction(SAS_BEST_CHANCE, 1.0f);
    EXPECT_EQ(AIPLAY_OFFENSE_WINGER_MODERATE, mEntity.GetLastPlayParams()->ePlayType);

    // No chance at all: the head, except in the lessons mode, where nothing is chosen.
    GameInfoManager* info = nullptr;
    {
        // The inner scope ends the capture as soon as the instance exists, so later prints show
        // again.
        zkCapturePrints quiet; // the option files are on no disc
        info = GameInfoManager::CreateInstance();
    }
    for (const bool lessons : {false, true}) {
        info->mIsInVantors101Mode = lessons;
        mEntity.QueueActionSetPlay(AIPLAY_DEFENSE_STRIKER_PASSIVE, 0.9f, 1.0f)->m_fSelectionChance = 0.0f;
        mEntity.QueueActionSetPlay(AIPLAY_DEFENSE_WINGER_PASSIVE, 0.8f, 1.0f)->m_fSelectionChance = 0.0f;
        mEntity.SelectAction(SAS_BEST_CHANCE, 1.0f);
        EXPECT_EQ(lessons ? AIPLAY_NULL : AIPLAY_DEFENSE_STRIKER_PASSIVE, mEntity.GetLastPlayParams()->ePlayType)
            << lessons;
        EXPECT_EQ(nullptr, mEntity.m_pQueueHead) << lessons;
        // A selection that chooses nothing keeps the old one, so without this reset the lessons
        // pass would still show the striker from the pass before.
        mEntity.m_LastSelectedAction.m_sPlayParams.ePlayType = AIPLAY_NULL;
    }
    // The last pass leaves the lessons mode on, and a surviving instance would carry it into later
    // tests.
    GameInfoManager::DestroyInstance();
}

TEST_F(DecisionEntityTest, TheOtherSelectionModes)
{
    // The outer two share the case's chance while the middle one keeps 1. With a chance of 0 the
    // products are 0, 0.6 and 0.
    auto queue = [this](float chance) {
        mEntity.QueueActionSetPlay(AIPLAY_LOOSE_STRIKER_AGGRESSIVE, 0.9f, 1.0f)->m_fSelectionChance = chance;
        mEntity.QueueActionSetPlay(AIPLAY_LOOSE_WINGER_AGGRESSIVE, 0.6f, 1.0f)->m_fSelectionChance = 1.0f;
        mEntity.QueueActionSetPlay(AIPLAY_LOOSE_MIDFIELD_AGGRESSIVE, 0.3f, 1.0f)->m_fSelectionChance = chance;
    };
    // The two plain confidence modes ignore the chance: the best is the 0.9 play even at a chance
    // of 0, and the worst is the 0.3 play even at a chance of 1.
    const struct {
        eScriptActionSelection mode;
        float chance;
        eAIPlay chosen;
    } cases[] = {
        {SAS_BEST_CONFIDENCE, 0.0f, AIPLAY_LOOSE_STRIKER_AGGRESSIVE},
        {SAS_WORST_CONFIDENCE, 1.0f, AIPLAY_LOOSE_MIDFIELD_AGGRESSIVE},
        // Only the middle one has a chance: it has the only product above 0.
        {SAS_BEST_CONFIDENCE_TIMES_CHANCE, 0.0f, AIPLAY_LOOSE_WINGER_AGGRESSIVE},
        // The first whose chance reaches one half.
        {SAS_BEST_CONFIDENCE_MIN_CHANCE_THRESHOLD, 0.0f, AIPLAY_LOOSE_WINGER_AGGRESSIVE},
        {SAS_BEST_CONFIDENCE_MIN_CHANCE_THRESHOLD, 1.0f, AIPLAY_LOOSE_STRIKER_AGGRESSIVE},
    };
    for (const auto& c : cases) {
        // The third and fourth cases expect the same play, so without this reset the fourth could
        // pass on the third's result.
        mEntity.m_LastSelectedAction.m_sPlayParams.ePlayType = AIPLAY_NULL;
        queue(c.chance);
        mEntity.SelectAction(c.mode, 0.0f);
        EXPECT_EQ(c.chosen, mEntity.GetLastPlayParams()->ePlayType) << c.mode << " at " << c.chance;
        EXPECT_EQ(nullptr, mEntity.m_pQueueHead);
    }
    // No product above 0, or an unknown mode: nothing is chosen, and the queue is still released.
    mEntity.m_LastSelectedAction.m_sPlayParams.ePlayType = AIPLAY_NULL;
    mEntity.QueueActionSetPlay(AIPLAY_LOOSE_STRIKER_PASSIVE, 0.9f, 1.0f)->m_fSelectionChance = 0.0f;
    mEntity.SelectAction(SAS_BEST_CONFIDENCE_TIMES_CHANCE, 0.0f);
    mEntity.QueueActionSetPlay(AIPLAY_LOOSE_STRIKER_PASSIVE, 0.9f, 1.0f);
    // The action keeps its default chance of 1, so only the unknown mode can be the reason that
    // nothing is chosen.
    mEntity.SelectAction(NUM_SCRIPT_ACTION_SELECTION, 0.0f);
    EXPECT_EQ(AIPLAY_NULL, mEntity.GetLastPlayParams()->ePlayType);
    EXPECT_EQ(nullptr, mEntity.m_pQueueHead);
}

// A tree that records the scripts' current fielder and queues what the test asks.
struct TreeScript {
    // The entity calls these routines as plain functions that cannot capture anything, so the test
    // talks to them through statics. They keep their values between calls and must be set before
    // each run.
    static inline cFielder* seen = nullptr;
    static inline float confidence = 0.0f; // 0: no leaf
    static inline bool abort = false;
    static FuzzyVariant Tree(cDecisionEntity* entity)
    {
        // Recorded during the run, because the caller puts the previous fielder back before it
        // returns.
        seen = g_pScriptCurrentFielder;
        FuzzyEval e;
        if (FuzzyBlock block{e, confidence})
            QueueDesireLeaf(e, *entity, FIELDERDESIRE_GET_OPEN, 2.0f);
        return e.Best();
    }
    static FuzzyVariant Abort(cDecisionEntity*)
    {
        seen = g_pScriptCurrentFielder;
        FuzzyVariant v;
        v.SetBool(abort);
        return v;
    }
};

TEST_F(DecisionEntityTest, TreesRunForTheirFielderAndRestoreTheOneBefore)
{
    // A missing tree gives a confidence of 0 but still counts as a call, and a missing abort
    // routine never aborts.
    cDecisionEntity none(DECISION_ENTITY_PLAY, 3, nullptr, nullptr);
    EXPECT_EQ(0.0f, none.CallDTF(nullptr));
    EXPECT_EQ(1, none.m_iNumDTFCalls);
    EXPECT_FALSE(none.DoAbort(nullptr));

    cDecisionEntity entity(DECISION_ENTITY_PLAY, 3, TreeScript::Tree, TreeScript::Abort);
    cFielder mine, other;
    ScriptQuestionCache::CreateInstance();
    FuzzyScriptSetCurrentFielder(&mine);
    TreeScript::confidence = 0.6f;
    EXPECT_FLOAT_EQ(0.6f, entity.CallDTF(&other));
    EXPECT_EQ(&other, TreeScript::seen);
    EXPECT_EQ(&mine, g_pScriptCurrentFielder) << "restored";
    EXPECT_EQ(FIELDERDESIRE_GET_OPEN, entity.GetLastDesireParams()->eDesireType);
    EXPECT_EQ(nullptr, entity.m_pQueueHead);

    // No leaf: 0, and the last selection stays.
    TreeScript::confidence = 0.0f;
    // The first run left GET_OPEN here, which is also what the tree's leaf would choose. WAIT is
    // planted so that a new selection would show.
    entity.m_LastSelectedAction.m_sDesireParams.eDesireType = FIELDERDESIRE_WAIT;
    EXPECT_EQ(0.0f, entity.CallDTF(&mine));
    EXPECT_EQ(FIELDERDESIRE_WAIT, entity.GetLastDesireParams()->eDesireType);

    // From a team's update (no current fielder) the swap back to none clears every global and the cache.
    alignas(8) unsigned char teamStorage[8] = {};
    FuzzyScriptSetCurrentTeam(reinterpret_cast<cTeam*>(teamStorage)); // only its address is used
    FuzzyVariant key;
    key.SetInt(1);
    // Puts one answer in the cache, since the count of 0 checked below would prove nothing if the
    // cache had been empty all along.
    CachedRoutine(CACHED_IN_DANGER, key, [] { return FuzzyVariant(); });
    TreeScript::abort = true;
    EXPECT_TRUE(entity.DoAbort(&other));
    EXPECT_EQ(&other, TreeScript::seen);
    EXPECT_EQ(nullptr, g_pScriptCurrentTeam) << "the current team goes too";
    EXPECT_EQ(0u, ScriptQuestionCache::s_pInstance->mQuestionCacheMap.CountElements());
    TreeScript::abort = false;
    EXPECT_FALSE(entity.DoAbort(&other));
    ScriptQuestionCache::DestroyInstance();
}

TEST(GetDecisionEntity, TheStrategyEntityAndOneEntityPerPlay)
{
    // One strategy entity plus 43 plays, with ids 0 to 42. The loop below tries the first id, one
    // in the middle and the last.
    EXPECT_EQ(44, GetNumDecisionEntities());
    EXPECT_EQ(&g_pDecisionEntities[0], GetDecisionEntity(DECISION_ENTITY_STRATEGY, 0));
    for (u32 play : {0u, 17u, 42u}) {
        cDecisionEntity* e = GetDecisionEntity(DECISION_ENTITY_PLAY, play);
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(DECISION_ENTITY_PLAY, e->m_type);
        EXPECT_EQ(play, e->m_id);
    }
    EXPECT_EQ(nullptr, GetDecisionEntity(DECISION_ENTITY_PLAY, 43)) << "beyond the plays";
    // The largest id: adding 1 to it would wrap to 0, so a lookup has to check the range on the id
    // itself.
    EXPECT_EQ(nullptr, GetDecisionEntity(DECISION_ENTITY_PLAY, 0xFFFFFFFFu));
    EXPECT_EQ(nullptr, GetDecisionEntity(NUM_DECISION_ENTITIES, 0));
}

} // namespace
