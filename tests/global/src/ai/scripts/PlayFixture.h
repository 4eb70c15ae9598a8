// Common ground of the default plays' tests: the player fixture's match with the question cache, every fielder
// spread out in role order (striker, winger, midfield, defence), each side's intercept order by slot, and a play
// tree run for one fielder with the list it queued read back in queue order.
#pragma once

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/DecisionEntity.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/scripts/FuzzyRules.h"
#include "global/src/ai/scripts/ScriptCaching.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "tests/global/src/ai/MatchBuilder.h"

#include <string>
#include <vector>

// One action the tree queued.
struct QueuedDesire {
    eFielderDesireState desire;
    float confidence;
    FuzzyVariant opt1;
    FuzzyVariant opt2;
    float chance;
};

class PlayFixture : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        ScriptQuestionCache::CreateInstance();
        for (int side = 0; side < 2; ++side) {
            for (const SkillTweak* t = SkillTweaks::GetSkillTweaks(side).GetFirstTweak(); t != nullptr; t = t->next)
                mSkills[side].push_back(*t->mpValue);
            const eRole roles[4] = {ROLE_STRIKER, ROLE_WINGER, ROLE_MIDFIELD, ROLE_DEFENCE};
            for (int i = 0; i < 4; ++i) {
                mB.Role(side, i, roles[i]);
                g_pTeams[side]->m_pBallInterceptOrderedFielders[i] = &F(side, i);
            }
        }
        mB.Spread();
        Reseed();
    }
    void TearDown() override
    {
        FuzzyScriptClearGlobals();
        ScriptQuestionCache::DestroyInstance();
        for (int side = 0; side < 2; ++side) {
            size_t k = 0;
            for (SkillTweak* t = SkillTweaks::GetSkillTweaks(side).GetFirstTweak(); t != nullptr; t = t->next)
                *t->mpValue = mSkills[side][k++];
            mGoalies[side].m_pBall = nullptr;
        }
        if (g_pBall != nullptr)
            g_pBall->m_pOwner = nullptr;
        ResetAIRandomState();
        PlayerFixture::TearDown();
    }
    static void Reseed()
    {
        zkSRand(5);
        zkSetRandomSeed(5, &zkDefaultSeed);
        ResetAIRandomState();
    }

    // The player holds the ball (it and the ball both know).
    void Hold(cPlayer& p)
    {
        p.m_pBall = g_pBall;
        mB.Owner(&p);
    }
    void Situation(eSituation home, eSituation away)
    {
        g_pTeams[0]->mpCurrentSituation = home;
        g_pTeams[1]->mpCurrentSituation = away;
    }
    // The side's only power-up, with a usage chance of 1 in every situation.
    static void Powerup(int side, ePowerUpType kind)
    {
        for (PowerUpTeamType& slot : g_pTeams[side]->m_ePowerupList)
            slot = PowerUpTeamType();
        g_pTeams[side]->SetCurrentPowerUp(kind, 1);
        for (auto& situation : SkillTweaks::GetSkillTweaks(side).PowerupUsageChance)
            situation[kind] = 1.0f;
    }

    // Runs `tree` (a play tree, or a sub-tree at `confidence`) for the fielder as the match does, inside its
    // team's update with an emptied cache; the best confidence goes to mBest.
    std::vector<QueuedDesire> Run(DecisionTreeFn tree, cFielder& f)
    {
        return Evaluate(f, [tree](cDecisionEntity& entity) { return tree(&entity); });
    }
    std::vector<QueuedDesire> Run(FuzzyVariant (*subTree)(float, cDecisionEntity*), float confidence, cFielder& f)
    {
        return Evaluate(f, [subTree, confidence](cDecisionEntity& entity) { return subTree(confidence, &entity); });
    }
    template <typename Call>
    std::vector<QueuedDesire> Evaluate(cFielder& f, Call call)
    {
        ScriptQuestionCache::s_pInstance->Clear();
        g_pCurrentlyUpdatingTeam = f.m_pTeam;
        FuzzyScriptSetCurrentFielder(&f);
        cDecisionEntity entity(DECISION_ENTITY_PLAY, 1, nullptr, nullptr);
        mBest = call(entity).GetFloat();
        std::vector<QueuedDesire> queued;
        for (const ScriptAction* a = entity.m_pQueueHead; a != nullptr; a = a->next) {
            const sDesireParams& p = a->m_sDesireParams;
            queued.push_back({p.eDesireType, a->m_fConfidence, p.opt1, p.opt2, a->m_fSelectionChance});
        }
        return queued;
    }

    static const QueuedDesire* Find(const std::vector<QueuedDesire>& queued, eFielderDesireState desire)
    {
        for (const QueuedDesire& q : queued)
            if (q.desire == desire)
                return &q;
        return nullptr;
    }
    static int Count(const std::vector<QueuedDesire>& queued, eFielderDesireState desire)
    {
        int n = 0;
        for (const QueuedDesire& q : queued)
            n += q.desire == desire ? 1 : 0;
        return n;
    }
    // The desires in queue order, for messages.
    static std::string Names(const std::vector<QueuedDesire>& queued)
    {
        std::string s;
        for (const QueuedDesire& q : queued)
            s += std::to_string(q.desire) + "@" + std::to_string(q.confidence) + " ";
        return s;
    }

    MatchBuilder mB{mMatch};
    std::vector<float> mSkills[2]; // every tuned skill value, put back at the end
    float mBest = 0.0f;
};
