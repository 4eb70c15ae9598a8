// What the common script routines share: values for leaves and cache keys, and the skill set of the side being
// updated.
#pragma once

#include "global/src/ai/FuzzyVariant.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/ai/scripts/FuzzyRules.h"
#include "global/src/ai/scripts/ScriptCaching.h"
#include "global/src/ai/scripts/ScriptQuestions_local.h"

namespace CommonScriptLocal {

inline Variant FloatValue(float f)
{
    Variant v;
    v.SetFloat(f);
    return v;
}
inline Variant IntValue(s32 i)
{
    Variant v;
    v.SetInt(i);
    return v;
}
inline Variant BoolValue(bool b)
{
    Variant v;
    v.SetBool(b);
    return v;
}
inline Variant PlayerValue(cPlayer* p)
{
    Variant v;
    v.SetPlayer(p);
    return v;
}
inline Variant TeamValue(cTeam* t)
{
    Variant v;
    v.SetTeam(t);
    return v;
}

// The skill set of the side the match is updating (the home set outside a team's update).
inline const SkillTweaks& CurrentSkills()
{
    return SkillTweaks::GetSkillTweaks(g_pCurrentlyUpdatingTeam != nullptr ? g_pCurrentlyUpdatingTeam->m_nSide : 0);
}

// A leaf offered at min(c, confidence), carrying `whole` as it is (value, selection chance and second value).
inline void OfferWhole(FuzzyEval& e, const FuzzyVariant& whole, float confidence)
{
    const float c = e.c;
    e.c = std::min(c, confidence);
    e.OfferValue(whole, whole.SelectionChance, whole.ExtraData);
    e.c = c;
}

} // namespace CommonScriptLocal
