// The stadium's non-player characters: a skinned model placed by a world matrix and posed by a pose tree
// (SkinAnimatedNPC), and the kind that walks the field with a trigger sphere, moved by its clips' root motion
// (SkinAnimatedMovableNPC). The NPC manager makes and owns them; skeletons and clips stay in its inventories.
#pragma once

#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/math/math.h"
#include "engine/global/src/sanim/SAnimController.h"

class cPoseAccumulator;
class cPoseNode;
class cSAnim;
class cSHierarchy;
class glModel;
class GLSkinMesh;
class PhysicsNPC;

enum SkinAnimatedNPC_Type : s32 {
    SkinAnimatedNPC_BASE = 0,
    SkinAnimatedNPC_MOVABLE = 1,
    SkinAnimatedNPC_CAMERA_GUY = 2,
    SkinAnimatedNPC_SNAPJAW = 3,
    SkinAnimatedNPC_VORGATH = 4,
    NUM_SkinAnimatedNPC_TYPES = 5
};

// The newest clip of that name (case-sensitive hash) in `clips`; null when none (or no inventory).
cSAnim* FindNPCClip(const cInventory<cSAnim>* clips, const char* name);

class SkinAnimatedNPC {
public:
    // The model id is the loaded model's id (its name hash), or -1 for none: such an NPC animates but draws
    // nothing. The skeleton must outlive the NPC.
    SkinAnimatedNPC(cSHierarchy& skeleton, int modelID);
    // Destroys the pose tree (and the retired ones), the pose accumulator, then the skinned mesh.
    virtual ~SkinAnimatedNPC();
    SkinAnimatedNPC(const SkinAnimatedNPC&) = delete;
    SkinAnimatedNPC& operator=(const SkinAnimatedNPC&) = delete;

    virtual SkinAnimatedNPC_Type GetSkinAnimatedNPC_Type() const { return SkinAnimatedNPC_BASE; }
    // Poses the skeleton under mWorldMatrix (node callbacks run here) and draws it.
    virtual void Render();
    // Draws the skinned model in `pose` and its shadow; nothing while invisible or without a model.
    virtual void RenderFromReplay(const cPoseAccumulator& pose);
    // Advances the pose tree by dt seconds and evaluates it into the accumulator.
    virtual void Update(float dt);
    // The planar shadow of a frame copy of `model` under `matrix` (the whole world matrix).
    virtual void DrawShadow(const glModel* model, const zkMatrix4& matrix);
    // The planar shadow of the skinned mesh as posed (its packets carry their own matrices).
    virtual void DrawShadow(const cPoseAccumulator& pose);

    // Starts `clip`, cross-fading from the current pose over `blend` seconds when positive and a tree exists;
    // otherwise the clip replaces the tree at once (the old tree is released two updates later, once no render
    // snapshot can still name it).
    void SetAnimState(cSAnim& clip, float blend, ePlayMode mode);

    zkMatrix4 mWorldMatrix;
    cPN_SAnimController* mpAnimController = nullptr; // the latest clip's controller, a node of the tree
    cPoseAccumulator* mpPoseAccumulator = nullptr;   // owned
    GLSkinMesh* mpSkinMesh = nullptr;                // owned; null without a model
    cPoseNode* mpPoseTree = nullptr;                 // owned root
    bool mbIsVisible = false;
    glModel* mpLastModel = nullptr; // the frame copy attached last; valid for that frame only

    // Updates a retired tree waits before it is released.
    static constexpr int kRetiredTreeDelay = 2;

protected:
    // Releases `tree` after kRetiredTreeDelay updates, once no render snapshot can still name it.
    void Retire(cPoseNode* tree);

private:
    void ReleaseRetiredTrees();

    static constexpr int kMaxRetiredTrees = 4;
    struct RetiredTree {
        cPoseNode* mpTree = nullptr;
        int mnAge = 0; // updates since it was retired
    };
    RetiredTree mRetired[kMaxRetiredTrees];
};

class SkinAnimatedMovableNPC : public SkinAnimatedNPC {
public:
    // Takes over `sphere` (destroyed with the NPC) and places it at (0, 1, 0) with its collisions on.
    SkinAnimatedMovableNPC(cSHierarchy& skeleton, int modelID, PhysicsNPC& sphere);
    ~SkinAnimatedMovableNPC() override;

    SkinAnimatedNPC_Type GetSkinAnimatedNPC_Type() const override { return SkinAnimatedNPC_MOVABLE; }
    // Rebuilds mWorldMatrix from the facing and the position, then draws.
    void Render() override;

    // Head turn as 16-bit angles held in floats.
    virtual float GetHeadSpin() const { return 0.0f; }
    virtual float GetHeadTilt() const { return 0.0f; }
    // The NPC's feet at `p`; its sphere rests on the ground there (raised by its radius).
    virtual void SetPosition(const zkVector3& p);
    // One step of the NPC's own movement.
    virtual void Move(float dt) = 0;
    // The tree's root translation of the last update, turned by the facing, moves the NPC; the velocity follows.
    // Without `useZ` the height and the vertical velocity are kept.
    virtual void AnimTranslate(float dt, bool useZ);
    // AnimTranslate, then the tree's root rotation turns the facing.
    virtual void AnimMove(float dt, bool useZ);
    // AnimTranslate, then the facing turns toward maDesiredFacingDirection at `turnSpeed` angle units a second,
    // slowing inside `slowAngle` (the clip's own root rotation is not used).
    virtual void AnimMoveSeek(float dt, float turnSpeed, float slowAngle, bool useZ);
    // The part of the pose tree whose root motion moves the NPC: the whole tree unless an NPC layers others on it.
    virtual const cPoseNode* RootMotionTree() const { return mpPoseTree; }

    zkVector3 mv3Position = {};
    zkVector3 mv3Velocity = {};
    u16 maFacingDirection = 0; // 16-bit angle
    u16 maDesiredFacingDirection = 0;
    float mfDesiredSpeed = 0.0f;
    PhysicsNPC* mpPhysObj = nullptr; // owned trigger sphere
};
