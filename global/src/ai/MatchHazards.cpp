// The registry of the current stadium's hazards and the field's tilt.
#include "global/src/ai/MatchHazards.h"

float MatchVillain::mfYAxisTilt = 0.0f;

namespace {

MatchVillain* sVillain = nullptr;
MatchBiter* sBiter = nullptr;

} // namespace

namespace MatchHazards {

MatchVillain* Villain()
{
    return sVillain;
}

MatchBiter* Biter()
{
    return sBiter;
}

void Register(MatchVillain* villain, MatchBiter* biter)
{
    sVillain = villain;
    sBiter = biter;
}

void Unregister(const MatchVillain* villain, const MatchBiter* biter)
{
    if (villain != nullptr && sVillain == villain)
        sVillain = nullptr;
    if (biter != nullptr && sBiter == biter)
        sBiter = nullptr;
}

} // namespace MatchHazards
