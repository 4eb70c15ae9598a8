// Crowd mood stand-in.
#include "global/src/audio/CrowdMood.h"

#include "engine/global/src/core/zkCallTrace.h"

bool CrowdMood::s_bConfigRead = false;
bool CrowdMood::s_bLPFOn = false;
u16 CrowdMood::s_uLPF = 0;

void CrowdMood::ActivateLPF(bool on)
{
    s_bLPFOn = on;
}

void CrowdMood::SetLPF(u16 value)
{
    s_uLPF = value;
}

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
