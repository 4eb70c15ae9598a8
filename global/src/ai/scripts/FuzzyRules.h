// The evaluation rules every decision tree follows. A tree keeps a running confidence c (1 at the start) and a
// best confidence b (0 at the start). A block on a question q is entered only when q > 0; inside it c becomes
// q when c >= q, and when c < q and q < 0.5 it is scaled by q / (1 - q) (a weak question weakens what is already
// weak); c comes back when the block ends, on every path. An action leaf queues its action at c and raises b to c;
// a value leaf wins when c beats b strictly (on a tie the earlier leaf stays).
//
//     FuzzyEval e;
//     if (FuzzyBlock block{e, q}) {
//         ... questions asked only in here; leaves use e.c ...
//     }
//     if (FuzzyBlock otherwise{e, 1.0f - q}) { ... } // an else-block: a second block on NOT q
//     return e.Best();                                 // a decision tree; a value routine returns e.Result()
// Decision trees queue their actions through the action leaves at the end of the file.
#pragma once

#include "global/src/ai/AIEnums.h"
#include "global/src/ai/FuzzyVariant.h"

class ScriptAction;
class cDecisionEntity;

// Writes the guarded float back when it goes out of scope.
class SaveConfidence {
public:
    explicit SaveConfidence(float* pVal) : m_fSavedVal(*pVal), m_pVal(pVal) {}
    ~SaveConfidence() { *m_pVal = m_fSavedVal; }
    SaveConfidence(const SaveConfidence&) = delete;
    SaveConfidence& operator=(const SaveConfidence&) = delete;

    float m_fSavedVal; // the value when the guard was made
    float* m_pVal;     // the guarded float
};

// The running confidence inside a block on q entered with c (q above 0).
float FuzzyBlockConfidence(float c, float q);

// The state of one tree evaluation; each call of a tree function has its own.
struct FuzzyEval {
    // A decision tree or value routine starts at 1; a sub-tree at the confidence its caller passes.
    explicit FuzzyEval(float start = 1.0f) : c(start) {}

    // An action leaf was reached (the caller queues its action at c): b = max(b, c).
    void ReachAction()
    {
        if (c > b)
            b = c;
    }
    // A value leaf offering v: taken when c beats b strictly, with the leaf's selection chance and second value.
    void OfferValue(const Variant& v, float selectionChance = 1.0f, const Variant& extra = gvNotSet);
    // A sub-tree called with c returned its best confidence: b = max(b, that).
    void TakeSubTree(const FuzzyVariant& returned)
    {
        const float best = returned.GetFloat();
        if (best > b)
            b = best;
    }

    // The end of a decision tree or sub-tree: its best confidence, through the float constructor (0 when no leaf
    // was reached).
    FuzzyVariant Best() const { return FuzzyVariant(b); }
    // The end of a value routine: the winning value with confidence b, or not set with confidence 0 and chance 1.
    FuzzyVariant Result() const
    {
        FuzzyVariant out = result;
        out.Confidence = b;
        return out;
    }

    float c;             // running confidence
    float b = 0.0f;      // best confidence
    FuzzyVariant result; // a value routine's winning value so far
};

// A block on q (see the top of the file): true when entered; the confidence it changed comes back when it ends.
class FuzzyBlock {
public:
    // Not above 0 (a question that is not a number included): skipped, c untouched.
    FuzzyBlock(FuzzyEval& e, float q) : mGuard(&e.c), mbEntered(q > 0.0f)
    {
        if (mbEntered)
            e.c = FuzzyBlockConfidence(e.c, q);
    }
    explicit operator bool() const { return mbEntered; }

private:
    SaveConfidence mGuard;
    bool mbEntered;
};

// Action leaves: b raised to c, then the play or the desire queued on the entity at c (a desire may be dropped as
// a duplicate: then null).
ScriptAction* QueuePlayLeaf(FuzzyEval& e, cDecisionEntity& entity, eAIPlay play, float duration);
ScriptAction* QueueDesireLeaf(FuzzyEval& e, cDecisionEntity& entity, eFielderDesireState desire, float duration,
                              const FuzzyVariant& opt1 = fvNotSet, const FuzzyVariant& opt2 = fvNotSet);
// The selection chance of the action the entity queued last; nothing when that request was dropped.
void SetLeafSelectionChance(cDecisionEntity& entity, float chance);
