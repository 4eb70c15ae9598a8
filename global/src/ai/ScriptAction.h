// One action a decision tree queues on its decision entity: set a play, or set a desire with its parameters,
// with the confidence of the leaf that queued it and the chance the tree gave it. Actions come from one slot
// pool (blocks of 10) and go back to it when the entity releases its queue; they never return to the heap.
#pragma once

#include "engine/global/src/core/zkSlotPool.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/ai/FuzzyVariant.h"

#include <cstddef>

enum eScriptActionType : s32 { SAT_NONE = -1, SAT_SET_PLAY = 0, SAT_SET_DESIRE = 1, NUM_SCRIPT_ACTIONS };

// A play as a set-play action carries it.
struct sPlayParams {
    eAIPlay ePlayType = AIPLAY_NULL;
    float fDuration = 0.0f; // seconds; 0 or less means the default of 1 s
};

// A desire as a set-desire action or the fielder's queue holds it; eDesireType FIELDERDESIRE_NEED_DESIRE means
// nothing is queued.
struct sDesireParams {
    float fDuration = 0.0f; // seconds; 0 or less means the desire's default
    eFielderDesireState eDesireType = FIELDERDESIRE_NEED_DESIRE;
    FuzzyVariant opt1;      // fvNotSet when not given
    FuzzyVariant opt2;
};

class ScriptAction {
public:
    static constexpr u32 kSlotsPerBlock = 10;

    ScriptAction(eScriptActionType type, float confidence) : m_eType(type), m_fConfidence(confidence) {}

    // Slots of m_ScriptActionSlotPool.
    static void* operator new(size_t size) noexcept; // null when no slot can be had
    static void operator delete(void* slot);

    // The selection dice: a desire rolls its desire's filtered chance generator with m_fSelectionChance; any
    // other action passes when RandomChance(m_fSelectionChance) is at least one half. Every roll draws.
    bool RollChanceDice();
    // The fuzzy chance: the desire's CalcFuzzyChance, or RandomChance for any other action. Draws.
    float CalcSelectionChance();

    ScriptAction* next = nullptr; // the entity's queue
    eScriptActionType m_eType;
    float m_fConfidence;           // the running confidence of the leaf that queued it
    float m_fSelectionChance = 1.0f;
    sDesireParams m_sDesireParams;
    sPlayParams m_sPlayParams;

    static BasicSlotPool<ScriptAction> m_ScriptActionSlotPool;
};
