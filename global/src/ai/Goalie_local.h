// Small helpers shared by the goalkeeper's own files.
#pragma once

#include "global/src/ai/Fielder.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/physics/PhysicsBall_local.h"

#include <cmath>

namespace GoalieLocal {

// Squared distance on the ground.
inline float PlaneDistSq(const zkVector3& a, const zkVector3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

inline float Length(const zkVector3& v)
{
    return std::sqrt(BallMath::Dot(v, v));
}

inline cFielder* AsFielder(cCharacter* p)
{
    return p != nullptr && p->m_eClassType == FIELDER ? static_cast<cFielder*>(p) : nullptr;
}

// The ball-received sound at the keeper's place through the stadium's player; volume 0 keeps the sound's own.
inline void PlayReceiveSound(const cPlayer* at, float volume)
{
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(BALLSFX_PASS_RECEIVE, true);
    a.UseStationaryPosVector(at->m_v3Position);
    if (volume > 0.0f)
        a.mf_Volume = volume;
    g_matchSounds.Play(MatchSoundPlayer::Stadium, a);
}

} // namespace GoalieLocal
