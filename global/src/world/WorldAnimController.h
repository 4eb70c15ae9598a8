// Animated world objects: the clip player of one object (the pose it writes, its clip controls and the skinned
// model it poses for a frame) and the world's store of animation sets.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/sanim/SAnimController.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class cPoseAccumulator;
class cSAnim;
class glModel;
struct GLUserBlock;

// The clips an object may play, each under the lower-case hash of its name; the first of equal hashes wins.
struct AnimationSet {
    std::vector<std::pair<u32, cSAnim*>> mClips; // clips owned by the set's manager
};

class WorldAnimController {
public:
    WorldAnimController() = default;
    virtual ~WorldAnimController();
    WorldAnimController(const WorldAnimController&) = delete;
    WorldAnimController& operator=(const WorldAnimController&) = delete;

    // Advances the playing clip by dt x speed (the world calls it every frame).
    virtual void Update(f32 dt);
    // Starts the clip of that name (zkStringLowerHash) from the set in the play mode, replacing the one playing;
    // nothing changes when the set has no such clip.
    virtual void SetAnimation(const char* name, ePlayMode mode);
    // Seconds into the playing clip; 0 without one.
    virtual f32 GetAnimationTime() const;
    // The previous time becomes the current one and the current one t.
    virtual void SetAnimationTime(f32 t);
    // Seconds of the playing clip (frames / 30), 0 without one.
    virtual f32 GetAnimationDuration() const;
    // This frame's skinned model drawn with the program and light block (null for none), or null when there is
    // none to draw.
    virtual glModel* GetSkinnedModel(u32 /*program*/, GLUserBlock* /*light*/) { return nullptr; }

    cPoseAccumulator* m_pPoseAccumulator = nullptr; // the pose the controller writes, or null
    cPN_SAnimController* m_pPoseTree = nullptr;     // owned; the clip playing, or null
    f32 m_fSpeed = 1.0f;                             // playback speed
    const AnimationSet* m_pAnimationSet = nullptr;   // the clips it may play, or null
    bool m_bIsGanged = false;                        // driven together with other controllers
};

// The world's animation sets by hash, owned with their clips.
class WorldAnimManager {
public:
    WorldAnimManager() = default;
    // Destroys every clip of every set.
    ~WorldAnimManager();
    WorldAnimManager(const WorldAnimManager&) = delete;
    WorldAnimManager& operator=(const WorldAnimManager&) = delete;

    // Adds a set under a hash (its clips become the manager's); false, the set destroyed, when the hash is taken.
    bool AddAnimationSet(u32 hash, std::unique_ptr<AnimationSet> set);
    const AnimationSet* FindAnimationSet(u32 hash) const;

private:
    std::map<u32, std::unique_ptr<AnimationSet>> m_animationSetMap;
};
