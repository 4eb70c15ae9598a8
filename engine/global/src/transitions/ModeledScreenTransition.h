// Model transitions: an authored 3-D model driven by the nodes of an animation over the screen, optionally lit,
// followed by particle effects at the skeleton's leaf nodes, outlined, and preceded by a copy of the screen.
#pragma once

#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/math/math.h"
#include "engine/global/src/transitions/ScreenTransition.h"

#include <vector>

class cSHierarchy;
class cSAnim;
class cPoseAccumulator;
class cPN_SAnimController;
class EmissionController;
class TransitionLight;
class TransitionScript;

class ModeledScreenTransition : public ScreenTransition {
public:
    ModeledScreenTransition();
    ~ModeledScreenTransition() override;
    ModeledScreenTransition(const ModeledScreenTransition&) = delete;
    ModeledScreenTransition& operator=(const ModeledScreenTransition&) = delete;

    // Reads the block's lines up to "end", then prepares the packets. A model, clip or skeleton that cannot be
    // had is reported; the transition then has none of the three (length 0, finished at once).
    void LoadFromParser(TransitionScript& script);

    // Plays the held animation; moves the leaf effects with their nodes.
    void Update(f32 dt) override;
    // Draws the models into s_3DView (`view` is not used), with the grab and the outline.
    void Render(eGLView view) override;
    // The animation reached its end, or there is none.
    bool IsFinished() override;
    // The animation's normalised time (0 without one).
    f32 Time() const override;
    // Rewinds the animation, re-arms the grab and starts an effect at every leaf node.
    void Reset() override;
    // Ends the run: the controller goes (the effects are left to die out).
    void Cancel() override;
    // The animation's keys at 30 a second.
    f32 GetTransitionLength() override;

    // Draws the outline of the models' vertices as a closed line strip.
    void RenderOutline() const;

    // Forgets every loaded model (their memory stays at its resource level), so models are loaded afresh.
    static void ForgetModels();

    // The view the models are drawn into; set by the application's view set-up.
    static eGLView s_3DView;

    glModel* m_pModels = nullptr;
    u32 m_nModels = 0;
    cSHierarchy* m_pSkeleton = nullptr;
    cSAnim* m_pAnim = nullptr;
    void* m_pSkelFile = nullptr;
    void* m_pAnimFile = nullptr;
    u32 m_nTexture = 0xFFFFFFFFu;
    cPoseAccumulator* m_pPoseAccumulator = nullptr;
    cPN_SAnimController* m_pPoseTree = nullptr;
    zkMatrix4 m_mWorldMatrix;
    bool m_bScreenGrab = false;
    bool m_bEnableGrab = false;
    s32* m_pModelMap = nullptr;
    TransitionLight* m_pLight = nullptr;
    u32 m_nProgram;
    char m_EffectName[64] = {};
    EmissionController** m_Effects = nullptr;
    s32 m_nEffects = 0;
    bool m_RenderOutline = false;
    zkColour m_OutlineColour = {{255, 255, 255, 255}};

private:
    bool LoadModel(TransitionScript& script, const char* name);
    void FreeAnimation();
    void PreparePackets();
    const zkMatrix4& ModelMatrix(u32 model) const;

    bool m_bReportedEffect = false;
};

// The running count of leaf nodes (nodes without children) under `node`, depth first, added to `count`.
s32 GetNumLeafNodesInHierarchy(const cSHierarchy* skeleton, s32 node, s32 count);
// Moves the effect of each leaf under `node` (depth first, numbered from `effect`) to its node's built matrix;
// an effect the effect system no longer has is cleared. Returns the next effect number.
s32 UpdateEffectsFromLeafNodes(cPoseAccumulator* accumulator, EmissionController** effects,
                               const cSHierarchy* skeleton, s32 effect, s32 node);
// Reorders points into a rough outline: the nearest to the first, then each time the one most nearly straight
// ahead along the last step.
void ShuffleIntoOutline(std::vector<zkVector3>& points);
