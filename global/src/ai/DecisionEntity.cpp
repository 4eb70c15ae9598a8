// Decision entities: queueing, selecting and running trees.
#include "global/src/ai/DecisionEntity.h"

#include "global/src/ai/scripts/RootScript.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "global/src/db/GameInfoManager.h"

namespace {

// While it lives, `fielder` is the scripts' current fielder; the one before comes back after.
class CurrentFielderSwap {
public:
    // Both members are initialised before the body runs, so mpPrevious holds the fielder from
    // before the switch. When the requested fielder is already current, neither constructor nor
    // destructor touches the script state.
    explicit CurrentFielderSwap(cFielder* fielder)
        : mpPrevious(g_pScriptCurrentFielder), mbSwapped(fielder != g_pScriptCurrentFielder)
    {
        if (mbSwapped)
            FuzzyScriptSetCurrentFielder(fielder);
    }
    // Runs on every way out of the enclosing scope, so nested swaps unwind in reverse order.
    ~CurrentFielderSwap()
    {
        if (mbSwapped)
            FuzzyScriptSetCurrentFielder(mpPrevious);
    }
    // A copy would restore the previous fielder a second time, at the wrong moment.
    CurrentFielderSwap(const CurrentFielderSwap&) = delete;
    CurrentFielderSwap& operator=(const CurrentFielderSwap&) = delete;

private:
    cFielder* mpPrevious;
    bool mbSwapped;
};

bool InLessonsMode()
{
    // Exists() is asked first so that Instance() is reached only when there is a manager; without
    // one the answer is false.
    return GameInfoManager::Exists() && GameInfoManager::Instance()->mIsInVantors101Mode;
}

} // namespace

cDecisionEntity::cDecisionEntity(eDecisionEntity type, u32 id, DecisionTreeFn dtf, DecisionTreeFn af)
    : m_type(type), m_id(id), m_pDTF(dtf), m_pAF(af)
{
}

cDecisionEntity::~cDecisionEntity()
{
    ReleaseQueue();
}

// Runs the tree, which queues actions on this entity, then selects one and empties the queue. The
// chosen action is left in m_LastSelectedAction, while the return value is the tree's own result.
// Without a tree the call is still counted, but it returns 0 and leaves the last selection alone.
float cDecisionEntity::CallDTF(cFielder* fielder)
{
    ++m_iNumDTFCalls;
    if (m_pDTF == nullptr)
        return 0.0f;
    // Lives until the function returns, so the selection dice are rolled under the same current
    // fielder as the tree.
    CurrentFielderSwap swap(fielder);
    const FuzzyVariant result = m_pDTF(this);
    SelectAction(SAS_BEST_CHANCE, 1.0f);
    return result.GetFloat();
}

bool cDecisionEntity::DoAbort(cFielder* fielder)
{
    if (m_pAF == nullptr)
        return false;
    CurrentFielderSwap swap(fielder);
    return m_pAF(this).GetBool();
}

ScriptAction* cDecisionEntity::QueueActionSetPlay(int play, float confidence, float duration)
{
    auto* action = new ScriptAction(SAT_SET_PLAY, confidence);
    if (action != nullptr) {
        action->m_sPlayParams = {static_cast<eAIPlay>(play), duration};
        Insert(action);
    }
    // The queue owns the action. This pointer is good only until the queue is released, which
    // happens at the next selection on a non-empty queue.
    m_pLastQueuedAction = action;
    return action;
}

ScriptAction* cDecisionEntity::QueueActionSetDesire(int desire, float confidence, float duration,
                                                    FuzzyVariant opt1, FuzzyVariant opt2)
{
    ScriptAction* action = FindDesireAction(desire, opt1, opt2);
    if (action != nullptr) {
        if (action->m_fConfidence >= confidence) {
            m_pLastQueuedAction = nullptr;
            return nullptr;
        }
        // Raised: it moves to its new place and keeps the chance the tree gave it until the tree sets another.
        Unlink(action);
        // Changed only while the action is out of the queue; raising it in place would break the
        // descending order that Insert and Choose depend on.
        action->m_fConfidence = confidence;
    } else {
        action = new ScriptAction(SAT_SET_DESIRE, confidence);
    }
    if (action != nullptr) {
        action->m_sDesireParams = {duration, static_cast<eFielderDesireState>(desire), opt1, opt2};
        Insert(action);
    }
    m_pLastQueuedAction = action;
    return action;
}

// An option left unset in the request matches whatever the queued action holds. The search starts
// at the head, so the match with the highest confidence wins.
ScriptAction* cDecisionEntity::FindDesireAction(int desire, const FuzzyVariant& opt1, const FuzzyVariant& opt2)
{
    for (ScriptAction* a = m_pQueueHead; a != nullptr; a = a->next) {
        const sDesireParams& p = a->m_sDesireParams;
        if (p.eDesireType != desire)
            continue;
        const bool first = !opt1.IsSet() || opt1 == p.opt1;
        const bool second = !opt2.IsSet() || opt2 == p.opt2;
        if (first && second)
            return a;
    }
    return nullptr;
}

void cDecisionEntity::SelectAction(eScriptActionSelection mode, float)
{
    if (m_pQueueHead == nullptr)
        return;
    if (const ScriptAction* chosen = Choose(mode)) {
        // Copied by value because ReleaseQueue is about to delete the original; clearing next
        // keeps the copy from pointing at freed actions. When Choose returns null the earlier
        // selection stays, yet the queue is still emptied.
        m_LastSelectedAction = *chosen;
        m_LastSelectedAction.next = nullptr;
    }
    ReleaseQueue();
}

// Expects a non-empty queue, which SelectAction has checked, sorted by falling confidence. The
// result still belongs to the queue.
ScriptAction* cDecisionEntity::Choose(eScriptActionSelection mode)
{
    ScriptAction* head = m_pQueueHead;
    switch (mode) {
    case SAS_BEST_CONFIDENCE: return head;
    case SAS_WORST_CONFIDENCE: return m_pQueueTail;
    case SAS_BEST_CHANCE: {
        // The dice in queue order: the first success is chosen and no later dice are rolled.
        for (ScriptAction* a = head; a != nullptr; a = a->next)
            if (a->RollChanceDice())
                return a;
        // Reached when every roll failed: the most confident action with a chance above 0 is
        // taken. If there is none, the head is used, except in lessons mode, where nothing is
        // selected.
        for (ScriptAction* a = head; a != nullptr; a = a->next)
            if (a->m_fSelectionChance > 0.0f)
                return a;
        return InLessonsMode() ? nullptr : head;
    }
    case SAS_BEST_CONFIDENCE_TIMES_CHANCE: {
        ScriptAction* best = nullptr;
        float bestValue = 0.0f;
        for (ScriptAction* a = head; a != nullptr; a = a->next) {
            const float value = a->m_fConfidence * a->CalcSelectionChance();
            // The strict comparison starting from 0 leaves ties with the earlier action and never
            // picks a product of 0. For example, 0.5 x 0.6 = 0.30 beats 0.9 x 0.2 = 0.18.
            if (value > bestValue) {
                best = a;
                bestValue = value;
            }
        }
        return best;
    }
    case SAS_BEST_CONFIDENCE_MIN_CHANCE_THRESHOLD: {
        for (ScriptAction* a = head; a != nullptr; a = a->next)
            if (a->CalcSelectionChance() >= 0.5f)
                return a;
        // No action reached a chance of 0.5, so only the two most confident compete by product:
        // 0.8 x 0.4 = 0.32 beats 0.9 x 0.3 = 0.27. A tie keeps the head.
        ScriptAction* second = head->next;
        if (second == nullptr)
            return head;
        const float headValue = head->m_fConfidence * head->CalcSelectionChance();
        const float secondValue = second->m_fConfidence * second->CalcSelectionChance();
        return secondValue > headValue ? second : head;
    }
    default: return nullptr;
    }
}

void cDecisionEntity::Insert(ScriptAction* action)
{
    // In front of the first action of strictly lower confidence, so equal confidences keep their queuing order.
    ScriptAction* before = nullptr;
    ScriptAction* at = m_pQueueHead;
    while (at != nullptr && !(at->m_fConfidence < action->m_fConfidence)) {
        before = at;
        at = at->next;
    }
    action->next = at;
    if (before == nullptr)
        m_pQueueHead = action;
    else
        before->next = action;
    // With no successor the action is the new tail; this also covers the first insert into an
    // empty queue.
    if (at == nullptr)
        m_pQueueTail = action;
}

// The list is singly linked, so the walk carries the predecessor along. The action is detached but
// not deleted, and removing the only one leaves head and tail null.
void cDecisionEntity::Unlink(ScriptAction* action)
{
    ScriptAction* before = nullptr;
    for (ScriptAction* at = m_pQueueHead; at != nullptr; before = at, at = at->next) {
        if (at != action)
            continue;
        if (before == nullptr)
            m_pQueueHead = at->next;
        else
            before->next = at->next;
        if (m_pQueueTail == action)
            m_pQueueTail = before;
        action->next = nullptr;
        return;
    }
}

void cDecisionEntity::ReleaseQueue()
{
    while (ScriptAction* a = m_pQueueHead) {
        m_pQueueHead = a->next;
        delete a;
    }
    // The tail and the last queued action pointed into the deleted list, so both are cleared with
    // it.
    m_pQueueTail = nullptr;
    m_pLastQueuedAction = nullptr;
}

// Slot 0 is the strategy, which ignores id, and the plays follow from slot 1, so play 3 is slot 4.
// Callers must expect null for an unknown type or a play id out of range.
cDecisionEntity* GetDecisionEntity(eDecisionEntity type, u32 id)
{
    switch (type) {
    case DECISION_ENTITY_STRATEGY: return &g_pDecisionEntities[0];
    case DECISION_ENTITY_PLAY: return id < NUM_AIPLAYS ? &g_pDecisionEntities[1 + id] : nullptr;
    default: return nullptr;
    }
}
