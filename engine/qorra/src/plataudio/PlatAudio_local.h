// The platform audio layer's state and helpers shared by its files.
#pragma once

#include "engine/qorra/src/plataudio/PlatAudio.h"

namespace PlatAudio {

// Reverb send, pitch bend and the low-pass pair, in that order, for what applies: a reverb of 100 sends none,
// a pitch of 0x2000 is left out, the filter adds its switch (0x2000) and its value (at most 0x3FFF).
constexpr u32 kMaxControllers = 4;
inline SND_FVECTOR KitVector(const zkVector3& v)
{
    return {v.x, v.y, v.z};
}

u32 BuildControllerList(f32 reverb, u16 pitch, bool filterOn, u16 filterFreq, SND_PARAMETER (&out)[kMaxControllers]);

} // namespace PlatAudio
