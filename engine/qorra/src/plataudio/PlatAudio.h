// The sound kit's platform wrapper: stream buffers. (Stand-in until the audio lands.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

class PlatAudio {
public:
    static void ConfigureStreamBuffers(u32 count);
    static void StopAllStreams();
};
