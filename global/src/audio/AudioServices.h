// What the audio layer needs from the subsystems above it, which call it and so cannot be linked from it: each owner
// installs its entries at start-up (the camera stack its top camera, the villain hazard its sound player and
// PlaySFX, the front end its animation-sound lookup, the cut-scene player its trigger texts). Until then each
// default records its call on zkCallTrace and answers "none": the listener stays where it is, the villain makes no
// sound, the front end has no animation sounds, a cut-scene trigger names nothing.
#pragma once

#include "engine/global/src/math/math.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"

namespace Audio {
class cCharacterSFX;
}

struct AudioServices {
    // The camera on top of the camera stack: its position, the point it looks at, its view and up vectors. False,
    // with nothing written, when no camera is on the stack.
    bool (*GetTopCameraPosition)(zkVector3* pOut);
    bool (*GetTopCameraTarget)(zkVector3* pOut);
    bool (*GetTopCameraViewVector)(zkVector3* pOut);
    bool (*GetTopCameraUpVector)(zkVector3* pOut);
    // The villain hazard's sound player, or null when the stadium has none.
    Audio::cCharacterSFX* (*GetVillainSFX)();
    // Plays one of the villain's sounds (an eCharSFX) at his position; -1 when it cannot.
    u32 (*PlayVillainSFX)(u32 sound, PosUpdateMethod method, f32 delay);
    // Builds the front end's lookup of animation sound events.
    void (*BuildFEAnimAudioEventLookup)();
    // The text at `offset` of the cut-scene trigger script's strings, which a cut-scene event (71) names its
    // trigger by; "" when there is none.
    const char* (*NisTriggerText)(u32 offset);
};

// The installed services; owners replace single entries.
extern AudioServices g_audioServices;

// Puts every entry back to its default (start-up of tests).
void ResetAudioServices();
