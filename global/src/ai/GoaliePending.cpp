// The goalkeeper's save planning as the shooters ask for it, passive until the goalkeeper AI lands: each call is
// recorded on the call trace with the character's index as value, and no save is chosen.
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {
void Record(const char* call, const Goalie* g)
{
    zkCallTrace::Record(call, static_cast<f32>(g->mIndex));
}
} // namespace

float Goalie::CalcTimeToPlane()
{
    Record("Goalie::CalcTimeToPlane", this);
    return 0.0f;
}

u16 Goalie::CalcBestSave(float, const zkVector3&, const zkVector3&, u32, bool)
{
    Record("Goalie::CalcBestSave", this);
    mpSaveData = nullptr;
    return m_aActualFacingDirection;
}

float Goalie::CalcSaveParameters(float, u32, bool, bool)
{
    Record("Goalie::CalcSaveParameters", this);
    mpSaveData = nullptr;
    return 0.0f;
}

void Goalie::FindSTSStunData()
{
    Record("Goalie::FindSTSStunData", this);
    mpSaveData = nullptr;
}

void Goalie::ChooseSwatAnim(s32)
{
    Record("Goalie::ChooseSwatAnim", this);
    mpSaveData = nullptr;
}
