// Script actions: their slots and their dice.
#include "global/src/ai/ScriptAction.h"

#include "global/src/ai/AIUtil.h"
#include "global/src/ai/CommonDesireData.h"

#include <cassert>

// The first block is made by the first action queued.
BasicSlotPool<ScriptAction> ScriptAction::m_ScriptActionSlotPool(ScriptAction::kSlotsPerBlock,
                                                                 ScriptAction::kSlotsPerBlock);

// Being noexcept, a null from the pool makes the new expression yield null without running the
// constructor.
void* ScriptAction::operator new(size_t size) noexcept
{
    // The pool's slots have exactly this size, so a larger derived class must not come through
    // here.
    assert(size == sizeof(ScriptAction));
    static_cast<void>(size);
    return m_ScriptActionSlotPool.Allocate();
}

void ScriptAction::operator delete(void* slot)
{
    if (slot != nullptr)
        m_ScriptActionSlotPool.Free(static_cast<ScriptAction*>(slot));
}

bool ScriptAction::RollChanceDice()
{
    // The desire type is read only for this action type; other actions roll on their selection
    // chance alone.
    if (m_eType == SAT_SET_DESIRE)
        return GetCommonDesireData(m_sDesireParams.eDesireType)->CalcBoolChance(m_fSelectionChance);
    return RandomChance(m_fSelectionChance) >= 0.5f;
}

// Takes the same two routes as RollChanceDice but returns the value itself instead of a yes or no,
// so actions can be compared.
float ScriptAction::CalcSelectionChance()
{
    if (m_eType == SAT_SET_DESIRE)
        return GetCommonDesireData(m_sDesireParams.eDesireType)->CalcFuzzyChance(m_fSelectionChance);
    return RandomChance(m_fSelectionChance);
}
