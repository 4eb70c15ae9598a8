// What the script questions share: the match's tuning sets, the ball they read, ground distances and who plays
// for whom.
#pragma once

#include "global/src/ai/AIUtil.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/FuzzyTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "global/src/ai/scripts/ScriptQuestions.h"

#include <algorithm>
#include <cmath>

namespace ScriptQuestionsLocal {

// The match's tuning sets; null without a match.
inline const FuzzyTweaks* FuzzyTuning()
{
    return g_pGame != nullptr ? g_pGame->m_pFuzzyTweaks : nullptr;
}
inline const GameTweaks* GameTuning()
{
    return g_pGame != nullptr ? g_pGame->m_pGameTweaks : nullptr;
}

// The scripts' ball while the script globals are set, else the match ball (the same ball in a match).
inline cBall* Ball()
{
    return g_pScriptBall != nullptr ? g_pScriptBall : g_pBall;
}

inline float Crisp(bool yes)
{
    return yes ? 1.0f : 0.0f;
}
inline float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Distance in the ground plane, and in all three coordinates.
inline float Dist2(const zkVector3& a, const zkVector3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
inline float Dist3(const zkVector3& a, const zkVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline bool IsGoalie(const cPlayer* p)
{
    return p != nullptr && p->m_eClassType == GOALIE;
}
inline cFielder* AsFielder(cPlayer* p)
{
    return p != nullptr && p->m_eClassType == FIELDER ? static_cast<cFielder*>(p) : nullptr;
}
inline Goalie* AsGoalie(cPlayer* p)
{
    return IsGoalie(p) ? static_cast<Goalie*>(p) : nullptr;
}
inline cTeam* OpponentsOf(const cPlayer* p)
{
    return p != nullptr && p->m_pTeam != nullptr ? p->m_pTeam->GetOtherTeam() : nullptr;
}
inline Goalie* TheirGoalie(const cPlayer* p)
{
    cTeam* other = OpponentsOf(p);
    return other != nullptr ? other->GetGoalie() : nullptr;
}
inline Goalie* MyGoalie(const cPlayer* p)
{
    return p != nullptr && p->m_pTeam != nullptr ? p->m_pTeam->GetGoalie() : nullptr;
}
// 1 when the player attacks toward positive x, else -1.
inline float AttackSign(const cPlayer* p)
{
    return AIsgn(p->GetAIOffNetLocation(nullptr).x);
}

// The tent of the ideal-distance questions: 1 at `peak`, 0 at `half` or more either side.
inline float Tent(float d, float peak, float half)
{
    return d < peak ? NormalizeVal(d, peak - half, peak) : NormalizeVal(d, peak + half, peak);
}

} // namespace ScriptQuestionsLocal
