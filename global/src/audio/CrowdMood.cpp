// Crowd mood.
#include "global/src/audio/CrowdMood.h"

bool CrowdMood::s_bConfigRead = false;

void CrowdMood::ReadConfig()
{
    s_bConfigRead = true;
}
