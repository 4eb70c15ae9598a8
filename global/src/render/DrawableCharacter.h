// What is drawn of one character at one fixed step: where it stands and faces, where its hip and head are, how
// its head is turned, its whole skeletal pose, its effect texturing and how dirty it is. Filled from the live
// character or stadium hazard (Grab) or from two other drawables (Blend), then drawn onto the live character's
// skinned mesh; the simulation itself is never changed.
#pragma once

#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/math/math.h"

class SkinAnimatedMovableNPC;
class Vorgath;
class World;
class cCharacter;
class cPoseAccumulator;
class cPoseNode;
class cPN_SAnimController;
struct EffectsTexturing;

// The light of a character's packets: the light block and the light ramp texture.
struct CharacterLight {
    GLUserBlock* mpBlock = nullptr;
    u32 mRamp = 0;
};

// The projected-shadow sizes of a character class.
struct CharacterShadowScale {
    f32 mRadius;
    f32 mHeight;
    f32 mScalar;
};

class DrawableCharacter {
public:
    DrawableCharacter() = default;
    ~DrawableCharacter();
    DrawableCharacter(const DrawableCharacter&) = delete;
    DrawableCharacter& operator=(const DrawableCharacter&) = delete;

    // Frees the pose accumulator.
    void Free();
    void Grab(const cCharacter& c);
    // A hazard; an absent one (null) grabs invisible.
    void Grab(SkinAnimatedMovableNPC* h);
    // This = a and b blended by blend[0] (the weight of b).
    void Blend(const f32 (&blend)[3], const DrawableCharacter& a, const DrawableCharacter& b);
    // A cut-scene's pose: the tree evaluated at `position` facing `facing`, standing still with the head
    // straight and no effect (nothing of the pose before the first Grab or Blend).
    void EvaluateFrom(const cPoseNode& tree, const zkVector3& position, u16 facing);
    // The node matrices from the accumulator, with the head turned by mHeadSpin and mHeadTilt.
    void BuildNodeMatrices();
    // Where the source player's ball joint is and how it is turned (the character's position and no turn for a
    // source without one).
    zkVector3 GetBallPosition() const;
    zkQuaternion GetBallOrientation() const;

    // The record in replay frames, every member at interval 1. Loading a frame's pose tree poses the
    // accumulator from it (node matrices built) and destroys the tree.
    template <typename Frame>
    void Replay(Frame& f);

    // Draws onto the live character or hazard (nothing while invisible).
    void Render(cCharacter& c) const;
    void Render(SkinAnimatedMovableNPC& h) const;
    // Attaches the character's posed mesh to the views with its light, effect texturing, dirt and shadow.
    void SendToGl(cCharacter& c) const;

    // The source character's current animation controller, or null.
    const cPN_SAnimController* GetAnimController() const;

    // Draw every character again; draw only `c` (the others are still posed).
    static void RenderAllCharacters() { spRenderOnlyThisCharacter = nullptr; }
    static void RenderOnlyOneCharacter(const cCharacter& c) { spRenderOnlyThisCharacter = &c; }

    // The light of the characters' packets this frame (`cutscene`: the cut-scene light, whose direction turns
    // with the camera's yaw, a 16-bit angle). Without a world, no light.
    static CharacterLight ChooseLight(World* world, bool cutscene, u16 cameraYaw);
    // The radius of the sphere that must be in view for a character of the class to be drawn.
    static f32 FrustumRadius(s32 characterClass);
    // The class's row of the shadow sizes (classes past the table use its last row).
    static const CharacterShadowScale& ShadowScale(s32 characterClass);
    // The dirt shown on a detail-textured packet: 63 at clean down to 0 fully dirty.
    static u32 DirtLevel(u8 dirt);

    bool mVisible = true;
    zkVector3 mPosition = {};
    zkVector3 mBip01Position = {};
    zkVector3 mHeadPosition = {};
    f32 mHeight = 0.0f;
    zkVector3 mVelocity = {};
    u16 mFacingDirection = 0;
    u16 mHeadSpin = 0;
    u16 mHeadTilt = 0;
    cPoseNode* mPoseTree = nullptr;              // borrowed from the source after Grab, else null
    cPoseAccumulator* mPoseAccumulator = nullptr; // owned; made at the first Grab or Blend
    const EffectsTexturing* mEffectsTexturing = nullptr;
    const cCharacter* mCharacter = nullptr;       // null for a hazard
    Vorgath* mVorgath = nullptr;                  // set when the source is the villain hazard
    u8 mDirt = 0;

    static const cCharacter* spRenderOnlyThisCharacter;
    static bool sShadowRenderingDisabled;
    // Characters drawn with the shoot-to-score lighting.
    static bool sSTSLighting;

private:
    // This accumulator becomes a copy of `source`, reusing its storage.
    void CopyPose(const cPoseAccumulator& source);
    void DrawShadow(const cCharacter& c, const glModel& model) const;
    // The built matrix of the source player's ball joint, or null.
    const zkMatrix4* BallJointMatrix() const;
};

// Tuning of the characters' drawing.
extern bool g_bCharacterTextureLighting;
extern f32 g_fRadiusScale;

// a + t x (b - a), the difference taken the short way round as a signed 16-bit angle, truncated.
u16 BlendAngle(u16 a, u16 b, f32 t);
