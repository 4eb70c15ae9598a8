// Front-end rendering stand-in.
#include "engine/global/src/fe/FERender.h"

#include "engine/global/src/core/zkCallTrace.h"

void FERender::Initialize()
{
    zkCallTrace::Record("FERender::Initialize");
}

void FERender::Cleanup()
{
    zkCallTrace::Record("FERender::Cleanup");
}

void FERender::RenderScene(FEScene*)
{
    zkCallTrace::Record("FERender::RenderScene");
}
