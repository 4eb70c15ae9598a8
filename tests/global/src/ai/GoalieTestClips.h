// Synthetic goalkeeper save clips for the save library and keeper tests.
#pragma once

#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GoalieSave.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <map>

namespace GoalieTest {

using ::V;

// A keeper's tuning with the built-in values (the largest shot fatigue 20).
inline GoalieTweaks* DefaultGoalieTweaks()
{
    zkCapturePrints quiet; // no tuning file: the built-in values
    auto* t = new GoalieTweaks("test.ini");
    for (const TweakKey<GoalieTweaks>& k : GoalieTweaks::Keys())
        StoreTweak(k.field(*t), k.info.type, k.info.def);
    t->fShotFatigueMax = 20.0f;
    return t;
}

// Synthetic save clips over a goal mouth 3 m wide and 1.8 m high (the points the class-set generator gives the
// saves): 1 s long, crouch 0.2, takeoff 0.3, contact 0.5, land 0.7; RIGHT links toward +y, UP links up; the root
// at takeoff 0.1 ahead.
class FakeClips final : public SaveClipSource {
public:
    FakeClips()
    {
        // The standing catches and deflections: three columns of five heights.
        const float heights[5] = {1.9f, 1.6f, 1.3f, 0.9f, 0.4f};
        for (int h = 0; h < 5; ++h) {
            mPos[GANIM_CATCH_XHI_JMP + h] = V(0.35f, 0.0f, heights[h]);
            mPos[GANIM_CATCH_R_XHI_JMP + h] = V(0.35f, 0.45f, heights[h]);
            mPos[GANIM_CATCH_L_XHI_JMP + h] = V(0.35f, -0.45f, heights[h]);
            mPos[GANIM_DEFLECT_XHI_JMP + h] = V(0.35f, 0.0f, heights[h]);
            mPos[GANIM_DEFLECT_R_XHI_JMP + h] = V(0.35f, 0.55f, heights[h]);
            mPos[GANIM_DEFLECT_L_XHI_JMP + h] = V(0.35f, -0.55f, heights[h]);
        }
        // The dives: near and far, high, medium and low, on each side.
        const float dive[3] = {1.2f, 0.7f, 0.25f};
        for (int h = 0; h < 3; ++h) {
            mPos[GANIM_DIVE_CATCH_R_HI + h] = V(0.35f, 0.95f, dive[h]);
            mPos[GANIM_DIVE_CATCH_L_HI + h] = V(0.35f, -0.95f, dive[h]);
            mPos[GANIM_DIVE_CATCH_R_HI_FAR + h] = V(0.35f, 1.4f, dive[h]);
            mPos[GANIM_DIVE_CATCH_L_HI_FAR + h] = V(0.35f, -1.4f, dive[h]);
            mPos[GANIM_DIVE_DEFL_R_HI - h] = V(0.35f, 1.0f, dive[h]);
            mPos[GANIM_DIVE_DEFL_R_HI_FAR - h] = V(0.35f, 1.5f, dive[h]);
            mPos[GANIM_DIVE_DEFL_L_HI - h] = V(0.35f, -1.0f, dive[h]);
            mPos[GANIM_DIVE_DEFL_L_HI_FAR - h] = V(0.35f, -1.5f, dive[h]);
        }
        mPos[GANIM_DIVE_CATCH_R_HI_SPEC] = V(0.35f, 1.45f, 1.6f);
        mPos[GANIM_DIVE_CATCH_L_HI_SPEC] = V(0.35f, -1.45f, 1.6f);
        mPos[GANIM_LEGSAVE_R_LO] = V(0.35f, 0.35f, 0.15f);
        mPos[GANIM_LEGSAVE_L_LO] = V(0.35f, -0.35f, 0.15f);
        mPos[GANIM_PUNCH_HI] = V(0.35f, 0.0f, 1.75f);
        mPos[GANIM_PUNCH_R_HI] = V(0.35f, 0.5f, 1.7f);
        mPos[GANIM_PUNCH_L_HI] = V(0.35f, -0.5f, 1.7f);
    }
    f32 GetClipSeconds(s32 animID) const override
    {
        auto it = mSeconds.find(animID);
        return it != mSeconds.end() ? it->second : 1.0f;
    }
    void VisitTriggers(s32 animID, bool (*visitor)(f32, f32, u32, f32, void*), void* user) const override
    {
        if (mNoTriggers.count(animID) != 0)
            return;
        const f32 s = GetClipSeconds(animID);
        visitor(0.2f, s, 0x56264bbe, 0.0f, user);
        visitor(0.3f, s, 0x0f9524ba, 0.0f, user);
        visitor(0.5f, s, 0xcf84e7cd, 0.0f, user);
        visitor(0.7f, s, 0x045424b9, 0.0f, user);
        visitor(0.9f, s, 0x12345678, 0.0f, user); // not a milestone
    }
    zkVector3 GetBallJointAt(s32 animID, f32) const override
    {
        auto it = mPos.find(animID);
        return it != mPos.end() ? it->second : V(0.0f, 0.0f, 1.0f);
    }
    zkVector3 GetRootAt(s32 animID, f32 t) const override
    {
        if (t >= 1.0f)
            return V(0.0f, animID == GANIM_STEP_RIGHT ? -0.5f : 0.0f, 0.0f);
        return V(0.1f, 0.0f, 0.0f);
    }

    std::map<s32, zkVector3> mPos;
    std::map<s32, f32> mSeconds;
    std::map<s32, bool> mNoTriggers;
};

} // namespace GoalieTest
