// AI pads.
#include "global/src/ai/AIPadManager.h"

#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/pad/PadActions.h"

bool AIPadManager::s_bStarted = false;
cAIPad AIPadManager::mAIPads[4];

void AIPadManager::Startup()
{
    s_bStarted = true;
}

bool cAIPad::IsTurboPressed() const
{
    return m_pGlobalPad != nullptr && m_pGlobalPad->GetPressure(PAD_TURBO, true) > 0.2f;
}
