// Passive fielder stand-in.
#include "global/src/ai/cFielder.h"

#include "engine/global/src/core/zkCallTrace.h"

void cFielder::ClearTimers()
{
    zkCallTrace::Record("cFielder::ClearTimers", static_cast<f32>(mIndex));
}

void cFielder::ThrowPowerup()
{
    zkCallTrace::Record("cFielder::ThrowPowerup", static_cast<f32>(mIndex));
}

void cFielder::DoSpeedBoost()
{
    zkCallTrace::Record("cFielder::DoSpeedBoost", static_cast<f32>(mIndex));
}

namespace {
void RecordPair(const char* call, const cCharacter* self, const cCharacter* other)
{
    zkCallTrace::Record(call, static_cast<f32>(self->mIndex * 100 + (other != nullptr ? other->mIndex : 99)));
}
} // namespace

void cFielder::TestCollisionForInvicibility(cFielder* other)
{
    RecordPair("cFielder::TestCollisionForInvicibility", this, other);
}

void cFielder::InitActionSlideAttackReact(cPlayer* opponent, bool)
{
    RecordPair("cFielder::InitActionSlideAttackReact", this, opponent);
}

void cFielder::SetSlideAttackSuccessFlag()
{
    zkCallTrace::Record("cFielder::SetSlideAttackSuccessFlag", static_cast<f32>(mIndex));
}

void cFielder::DoPenaltyCardBooking(cFielder* victim, ePenaltyType)
{
    RecordPair("cFielder::DoPenaltyCardBooking", this, victim);
}

void cFielder::ShootBallDueToContact(const zkVector3&)
{
    zkCallTrace::Record("cFielder::ShootBallDueToContact", static_cast<f32>(mIndex));
}

void cFielder::InitActionRunningWB(bool)
{
    zkCallTrace::Record("cFielder::InitActionRunningWB", static_cast<f32>(mIndex));
}

void cFielder::InitDesire(eFielderDesireState desire, float, float, const FuzzyVariant&, const FuzzyVariant&)
{
    zkCallTrace::Record("cFielder::InitDesire", static_cast<f32>(mIndex * 100 + desire));
}

void cFielder::DoAwardPowerupStuff(eAwardPowerupType type, float)
{
    zkCallTrace::Record("cFielder::DoAwardPowerupStuff", static_cast<f32>(mIndex * 100 + type));
}
