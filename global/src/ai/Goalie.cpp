// Passive goalkeeper stand-in.
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkCallTrace.h"

void Goalie::EventHandler(Event*, void*)
{
}

bool Goalie::PreCollideWithBallCallback(dContact*)
{
    zkCallTrace::Record("Goalie::PreCollideWithBallCallback", static_cast<f32>(mIndex));
    return mbStandInLetsBallBounce;
}

void Goalie::DoPassRelease()
{
    zkCallTrace::Record("Goalie::DoPassRelease", static_cast<f32>(mIndex));
}

void Goalie::InitActionSaveSetup(bool)
{
    zkCallTrace::Record("Goalie::InitActionSaveSetup", static_cast<f32>(mIndex));
}

void Goalie::InitActionSTSSetup()
{
    zkCallTrace::Record("Goalie::InitActionSTSSetup", static_cast<f32>(mIndex));
}
