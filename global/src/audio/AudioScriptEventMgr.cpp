// Sound-event queue stand-in.
#include "global/src/audio/AudioScriptEventMgr.h"

#include "engine/global/src/core/zkCallTrace.h"

void AudioScriptEventMgr::Init()
{
    zkCallTrace::Record("AudioScriptEventMgr::Init");
}

void AudioScriptEventMgr::Purge()
{
    zkCallTrace::Record("AudioScriptEventMgr::Purge");
}
