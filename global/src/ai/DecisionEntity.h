// A decision entity pairs a decision tree with an optional abort function. While its tree runs, the actions the
// tree queues collect on the entity, ordered by confidence; then one is selected by a selection mode and a copy
// of it kept, and the queue goes back to the slot pool. The strategy entity chooses plays, each play's entity
// desires; all are shared by every fielder, so a selection is read right after the evaluation that made it.
#pragma once

#include "global/src/ai/ScriptAction.h"

class cFielder;
class cDecisionEntity;

enum eDecisionEntity : s32 { DECISION_ENTITY_STRATEGY = 0, DECISION_ENTITY_PLAY = 1, NUM_DECISION_ENTITIES };

enum eScriptActionSelection : s32 {
    SAS_BEST_CONFIDENCE = 0,
    SAS_BEST_CHANCE,
    SAS_BEST_CONFIDENCE_TIMES_CHANCE,
    SAS_BEST_CONFIDENCE_MIN_CHANCE_THRESHOLD,
    SAS_WORST_CONFIDENCE,
    NUM_SCRIPT_ACTION_SELECTION
};

// A decision tree (it returns its best confidence as a float value) or an abort function (a bool value).
using DecisionTreeFn = FuzzyVariant (*)(cDecisionEntity*);

class cDecisionEntity {
public:
    // Kind, id (0 for the strategy, the eAIPlay for a play), tree and abort function (either may be null).
    cDecisionEntity(eDecisionEntity type, u32 id, DecisionTreeFn dtf, DecisionTreeFn af);
    cDecisionEntity(const cDecisionEntity&) = default; // only while the queue is empty (the static table)
    cDecisionEntity& operator=(const cDecisionEntity&) = delete;
    ~cDecisionEntity();

    // Runs the tree for `fielder` (the script's current fielder for the while, restored after; restoring none
    // clears every script global and the cache) and selects by SAS_BEST_CHANCE. The tree's best confidence: 0
    // when it reached no leaf or there is no tree, and then nothing new is selected.
    float CallDTF(cFielder* fielder);
    // Whether the abort function says the fielder should drop the play; false without one. Queues nothing.
    bool DoAbort(cFielder* fielder);

    // Queues a set-play action by confidence (after those of equal confidence); null only when no slot can be
    // had.
    ScriptAction* QueueActionSetPlay(int play, float confidence, float duration);
    // Queues a set-desire action, unless a queued one of the same desire and matching parameters has at least
    // this confidence: then nothing changes and null is returned. A weaker match is raised to this confidence,
    // takes these parameters and moves up.
    ScriptAction* QueueActionSetDesire(int desire, float confidence, float duration, FuzzyVariant opt1,
                                       FuzzyVariant opt2);
    // The first queued action of the desire whose parameters match: a parameter not set matches anything, a set
    // one only an equal value.
    ScriptAction* FindDesireAction(int desire, const FuzzyVariant& opt1, const FuzzyVariant& opt2);
    // Chooses from the queue by `mode` (the threshold is not used), copies the choice into m_LastSelectedAction
    // and releases the whole queue. An empty queue changes nothing.
    void SelectAction(eScriptActionSelection mode, float threshold);

    sPlayParams* GetLastPlayParams() { return &m_LastSelectedAction.m_sPlayParams; }
    sDesireParams* GetLastDesireParams() { return &m_LastSelectedAction.m_sDesireParams; }

    eDecisionEntity m_type;
    u32 m_id;
    DecisionTreeFn m_pDTF;
    DecisionTreeFn m_pAF;
    ScriptAction* m_pLastQueuedAction = nullptr; // what the last queue call produced; trees set its chance
    ScriptAction m_LastSelectedAction{SAT_NONE, 0.0f};
    ScriptAction* m_pQueueHead = nullptr; // descending confidence
    ScriptAction* m_pQueueTail = nullptr;
    s32 m_iNumDTFCalls = 0; // diagnostics

private:
    void Insert(ScriptAction* action);
    void Unlink(ScriptAction* action);
    ScriptAction* Choose(eScriptActionSelection mode);
    void ReleaseQueue();
};

// The entity of a kind and id: the strategy entity, or the play entity of an eAIPlay; null for any other kind or
// an id outside the plays.
cDecisionEntity* GetDecisionEntity(eDecisionEntity type, u32 id);
