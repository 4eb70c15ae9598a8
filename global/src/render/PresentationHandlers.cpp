// Presentation-side stand-ins.
#include "global/src/render/PresentationHandlers.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/cGame.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/main/main.h"

#include <cstdio>
#include <cstring>

void EmitElectricFenceCharacterEffect(const zkVector3&, const zkVector3&, unsigned charIndex)
{
    zkCallTrace::Record("EmitElectricFenceCharacterEffect", static_cast<float>(charIndex));
}

void EmitElectricFenceBallEffect(const zkVector3&, const zkVector3&, unsigned userData)
{
    zkCallTrace::Record("EmitElectricFenceBallEffect", static_cast<float>(userData));
}

void StadiumCameraFlashes(const zkVector3&)
{
    zkCallTrace::Record("StadiumCameraFlashes");
}
