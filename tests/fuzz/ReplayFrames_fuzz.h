// What the replay-frame fuzz target and its seed maker share: the input's layout and the effect group that
// frames may name.
#pragma once

#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/effects/ParticleSystem.h"

#include <cstring>

// Input: the frame's interval (1 + byte % 3), flags (bit 0: the later frame of a pair, bit 1: animated nets),
// the number of sideline explodables (byte % 64), then the frame's bytes.
constexpr size_t kReplayFuzzHeader = 3;

// The particle system, the effect manager and the one effect group "replay_fuzz".
inline void ReplayFuzzEffects()
{
    fxParticleStartup(256);
    EmissionManager::Startup(GLV_Particles);
    static const char templ[] = "begin replay_fuzz_quiet\nfountainlife 5\nend\n";
    static const char group[] = "begin replay_fuzz\nplay replay_fuzz_quiet\nend\n";
    fxParseTemplates(templ, static_cast<u32>(std::strlen(templ)));
    fxParseGroups(group, static_cast<u32>(std::strlen(group)));
}
