// A fielder's play.
#include "global/src/ai/AIPlay.h"

#include "global/src/ai/DecisionEntity.h"
#include "global/src/ai/Fielder.h"

// Runs one fielder's play as a timer plus a decision entity. Update counts down and, once the play
// is gone or aborted, asks the strategy entity for a successor; CalculateNewDesire then lets the
// chosen play's entity start a desire on the fielder. Each CallDTF must come before its results
// are read.
AIPlay::AIPlay(cFielder* fielder, eAIPlay play, float duration)
    : meCurrentPlay(play), mpFielder(fielder), mfPlayDuration(duration)
{
}

void AIPlay::Update(float dt)
{
    mfPlayDuration -= dt;
    if (mfPlayDuration < 0.0f)
        ClearPlay();
    // Tested after the timer: an expired play has already lost its entity, so its abort function
    // is not asked.
    const bool abort = mpPlayDE != nullptr && mpFielder != nullptr && mpPlayDE->DoAbort(mpFielder);
    if (meCurrentPlay != AIPLAY_NULL && !abort)
        return;
    cDecisionEntity* strategy = GetDecisionEntity(DECISION_ENTITY_STRATEGY, 0);
    if (strategy == nullptr)
        return;
    // No positive confidence: the current play (even an aborted one) stays, and a fielder without one asks
    // again next step.
    if (!(strategy->CallDTF(mpFielder) > 0.0f))
        return;
    const sPlayParams* chosen = strategy->GetLastPlayParams();
    meCurrentPlay = chosen->ePlayType;
    mpPlayDE = GetDecisionEntity(DECISION_ENTITY_PLAY, static_cast<u32>(chosen->ePlayType));
    // A chosen duration of 0 or less falls back to the default.
    mfPlayDuration = chosen->fDuration > 0.0f ? chosen->fDuration : kDefaultPlaySeconds;
}

void AIPlay::CalculateNewDesire()
{
    if (mpPlayDE == nullptr || mpFielder == nullptr)
        return;
    if (!(mpPlayDE->CallDTF(mpFielder) > 0.0f))
        return;
    const sDesireParams* desire = mpPlayDE->GetLastDesireParams();
    mpFielder->InitDesire(desire->eDesireType, mpPlayDE->m_LastSelectedAction.m_fConfidence, desire->fDuration,
                          desire->opt1, desire->opt2);
}

void AIPlay::ClearPlay()
{
    mfPlayDuration = 0.0f;
    meCurrentPlay = AIPLAY_NULL;
    mpPlayDE = nullptr;
}
