// Crowd mood stand-in.
#include "global/src/audio/CrowdMood.h"

#include "engine/global/src/core/zkCallTrace.h"

bool CrowdMood::s_bConfigRead = false;

void CrowdMood::ReadConfig()
{
    s_bConfigRead = true;
}

void CrowdMood::Init()
{
    zkCallTrace::Record("CrowdMood::Init");
}

void CrowdMood::Purge()
{
    zkCallTrace::Record("CrowdMood::Purge");
}
