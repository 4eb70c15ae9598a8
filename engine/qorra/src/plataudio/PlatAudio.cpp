// Platform audio stand-in.
#include "engine/qorra/src/plataudio/PlatAudio.h"

#include "engine/global/src/core/zkCallTrace.h"

void PlatAudio::ConfigureStreamBuffers(u32 count)
{
    zkCallTrace::Record("PlatAudio::ConfigureStreamBuffers", static_cast<f32>(count));
}

void PlatAudio::StopAllStreams()
{
    zkCallTrace::Record("PlatAudio::StopAllStreams");
}
