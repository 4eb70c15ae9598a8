// The clip player of one animated world object: the pose it writes, its clip controls and the skinned model it
// poses for a frame. (Stand-in until world animation lands: the world makes no controllers; a caller that
// animates a drawable derives one.)
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/sanim/SAnimController.h"

class cPoseAccumulator;
class glModel;
struct GLUserBlock;

class WorldAnimController {
public:
    virtual ~WorldAnimController() {}
    virtual void Update(f32 /*dt*/) {}
    // Starts the clip of that name in the play mode.
    virtual void SetAnimation(const char* /*name*/, ePlayMode /*mode*/) {}
    virtual f32 GetAnimationTime() const { return m_fTime; }
    virtual void SetAnimationTime(f32 t) { m_fTime = t; }
    // Seconds of the clip playing, 0 without one.
    virtual f32 GetAnimationDuration() const { return 0.0f; }
    // This frame's skinned model drawn with the program and light block (null for none), or null when there is
    // none to draw.
    virtual glModel* GetSkinnedModel(u32 /*program*/, GLUserBlock* /*light*/) { return nullptr; }

    cPoseAccumulator* m_pPoseAccumulator = nullptr; // the pose the controller writes, or null
    f32 m_fSpeed = 1.0f;                             // playback speed
    bool m_bIsGanged = false;                        // driven together with other controllers
    f32 m_fTime = 0.0f;                              // seconds into the clip
};
