// Scene drawables: the world's objects, the ball and the power-up and fragment models. A drawable never draws
// directly: each frame it decorates a frame copy of its model (matrix, programs, light and specular data,
// translucency, fog, Fresnel alpha, big-screen or crowd texture) and attaches the copy to a view. The same family
// draws the ball's ground discs and the planar (flattened) shadow of any model, and holds the co-planar ground
// heights and the planar-shadow opacity.
#pragma once

#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/math/math.h"
#include "engine/global/src/sanim/SAnimController.h"

class World;
class WorldAnimController;
class GLShadowVolume;

// Creation flags of a world object (DrawableObject::m_uObjectCreationFlags), the bits the drawables read.
enum eObjectCreationFlags : u32 {
    eOC_SHADOW_VOLUME = 0x1,           // the world makes a DrawableShadow
    eOC_SKINNED = 0x2,                 // the world makes a DrawableSkinModel
    eOC_UNSHADOWED = 0x4,              // drawn in GLV_Unshadowed
    eOC_SHINY = 0x8,                   // specular data on gloss-textured packets
    eOC_FRESNEL = 0x10,                // Fresnel environment pass
    eOC_ANIMATED = 0x20,               // the world makes a DrawableTmModel
    eOC_NO_LIGHT = 0x80,               // drawn unlit
    eOC_SKYBOX = 0x100,                // drawn in GLV_Skybox
    eOC_TRANSLUCENCY_MASK = 0x7000,    // the object honours m_translucency
    eOC_JUMBOTRON = 0x8000,            // shows the big screen's current frame
    eOC_CROWD = 0x10000,               // crowd programs and the crowd texture
    eOC_NO_FOG = 0x80000               // drawn without fog
};

// Run-time flags (DrawableObject::m_uObjectFlags) read or written here; other bits belong to their writers.
enum eObjectFlags : u32 {
    eOF_VISIBLE = 0x1,       // the world draws the drawable
    eOF_DYNAMIC = 0x4,       // skinned, bone-animated or cloned: lit with the object light ramp
    eOF_CAMERA_SPACE = 0x8,  // drawn in GLV_CameraSpace
    eOF_PARTICLE_VIEW = 0x40 // drawn in GLV_Particles
};
constexpr u32 kDrawableVisible = eOF_VISIBLE;
constexpr u32 kDrawablePowerupMaster = 0x80; // a power-up master model that the power-up pool clones

class DrawableModel;

class DrawableObject {
public:
    struct AABBDimensions {
        zkVector3 mMin, mMax, mDim; // mDim = mMax - mMin
    };
    // The per-draw hook: given the drawable, its frame copy, the chosen view and order slot (both may be changed),
    // returns the model to attach, or null to attach nothing (and skip the planar shadow).
    using DrawCallback = glModel* (*)(DrawableObject& drawable, glModel* copy, eGLView& view, u32& slot);

    DrawableObject() { m_matWorld.SetIdentity(); }
    virtual ~DrawableObject() {}
    // A copy of this drawable owned by the caller, or null for a kind that cannot be copied.
    virtual DrawableObject* Clone() const { return nullptr; }
    virtual void Draw() = 0;
    virtual void DrawPlanarShadow() {}
    virtual bool IsDrawableModel() const { return false; }
    virtual DrawableModel* AsDrawableModel() { return nullptr; }
    // The model-space box of the drawable's vertices; all zero when it has none.
    virtual void GetAABBDimensions(AABBDimensions& out) const { out = AABBDimensions{}; }
    // Animation, forwarded to the animation controller of the animated kinds (nothing, or 0, without one).
    virtual void SetAnimation(const char* name, ePlayMode mode);
    virtual void SetAnimationSpeed(f32 speed);
    virtual f32 GetAnimationTime() const;
    virtual void SetAnimationTime(f32 t);
    // Only the skinned kind reports a duration.
    virtual f32 GetAnimationDuration() const { return 0.0f; }

    // The world matrix: while m_worldMatrixUpToDate the cached matrix, else rebuilt as scale x (rotation of the
    // orientation with the translation as fourth row) and cached. Code that moves a drawable writes orientation,
    // translation or scale and clears the flag; its fourth row is the drawn position.
    const zkMatrix4& GetWorldMatrix() const;

    mutable zkMatrix4 m_matWorld;                // the cached world matrix
    mutable bool m_worldMatrixUpToDate = true;
    zkQuaternion m_orientation = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
    zkVector3 m_translation = {};
    f32 m_scale = 1.0f;
    f32 m_translucency = 1.0f;     // 0 invisible to 1 opaque, for objects with translucency bits
    u32 m_uHashID = 0;             // name hash of the world object
    u32 m_uRenderLayer = 0;        // order slot in a texture-sorted view (0 to 6)
    u32 m_uObjectCreationFlags = 0; // eOC_*
    zkVector3 m_v3Offset = {};     // kept for the owner
    World* m_pWorldContext = nullptr; // whose light, specular and ramp data light the drawable; null for none
    u32 m_uObjectFlags = eOF_VISIBLE; // eOF_*, kDrawablePowerupMaster, ...
    f32 m_fBoundingRadius = 0.0f;
    bool m_bRenderPlanarShadow = false;
    DrawCallback m_CB = nullptr;

protected:
    DrawableObject(const DrawableObject&) = default;
    DrawableObject& operator=(const DrawableObject&) = default;
    // The controller the animation operations forward to, or null.
    virtual WorldAnimController* GetAnimController() const { return nullptr; }
};

// One ground disc of the ball: radius and alpha blend from the ground to the reference height.
struct BallShadowParams {
    f32 fReferenceHeight;
    f32 fRadius0; // at the ground
    f32 fRadius1; // at the reference height
    s32 nAlpha0;
    s32 nAlpha1;
    zkColour colour;
};

class DrawableModel : public DrawableObject {
public:
    DrawableModel() = default;
    // Shares the models; the copy is visible and dynamic.
    DrawableObject* Clone() const override;
    void Draw() override { DrawModel(GetWorldMatrix()); }
    // Flattens a frame copy of the model onto the ground with the planar-shadow opacity x the translucency.
    void DrawPlanarShadow() override;
    bool IsDrawableModel() const override { return true; }
    DrawableModel* AsDrawableModel() override { return this; }
    void GetAABBDimensions(AABBDimensions& out) const override;

    // The whole draw of the model at `world`: nothing without a model, nothing at all for a translucent object
    // at translucency 0; the ball's discs, the decorated copy and the planar shadow otherwise.
    void DrawModel(const zkMatrix4& world);

    // Flattens `model` (a frame copy the caller owns, changed in place) along the current world's shadow light
    // onto the ground and attaches it to GLV_CoPlanar0 (`firstLayer`) or GLV_CoPlanar, slot 0. `matrix` is the
    // whole world matrix when `matrixIsWorld`, else it applies before each packet's own matrix. Nothing is drawn
    // without a world, a shadow light or with the light at ground height.
    static void DrawPlanarShadow(glModel* model, const zkMatrix4& matrix, f32 opacity, bool matrixIsWorld,
                                 bool firstLayer);

    glModel* m_pModel = nullptr;                 // owned by the graphics inventory; null draws nothing
    GLShadowVolume* m_pShadowVolume = nullptr;   // the inventory's shadow volume, or null
    bool m_bVertexAnimated = false;              // the inventory holds a vertex animation for the model

    // Set by the ball's drawable while it draws its extra copies: the ball model draws no discs.
    static bool sbBallShadowDisabled;

protected:
    DrawableModel(const DrawableModel&) = default;
};

// A model whose transform is a bone of its animation controller's pose.
class DrawableTmModel : public DrawableModel {
public:
    DrawableTmModel() = default;
    DrawableObject* Clone() const override;
    // Marks the drawable dynamic and draws at the bone's matrix; nothing without a controller and pose, or with
    // a bone the pose lacks. The planar shadow stays at the world matrix.
    void Draw() override;

    WorldAnimController* m_pAnimController = nullptr;
    u32 m_uAnimBoneIndex = 0;

protected:
    DrawableTmModel(const DrawableTmModel&) = default;
    WorldAnimController* GetAnimController() const override { return m_pAnimController; }
};

// A skinned world object, posed by its animation controller.
class DrawableSkinModel : public DrawableObject {
public:
    // The controller's skinned model of the frame, lit with the world's ramp, into GLV_WorldShadowed; nothing
    // without a controller.
    void Draw() override;
    f32 GetAnimationDuration() const override;

    glModel* m_pModel = nullptr;
    GLShadowVolume* m_pShadowVolume = nullptr;
    WorldAnimController* m_pAnimController = nullptr;

protected:
    WorldAnimController* GetAnimController() const override { return m_pAnimController; }
};

// A shadow-volume object. The shadow-volume pass is switched off: it draws nothing.
class DrawableShadow : public DrawableObject {
public:
    void Draw() override {}

    glModel* m_pModel = nullptr;
};

// One ground disc at `position`: the shadow (Standard blend, "global/ball_shadow") or the glow (Scaled-additive,
// "global/light_blob"), without fog, into GLV_Unshadowed.
void DrawBallShadow(const zkVector3& position, const BallShadowParams& params, bool glow);
// Writes the packet's Fresnel alpha into its colour stream (shared with its model, so it persists): nothing for a
// gloss level above 0.85 of full or a packet without normals or colours.
void Fresnelify(glModelPacket& packet, eGLView view);

// The co-planar ground height (the stadium's " Shadow Height", default 0.1), the first co-planar layer's height
// (1/24) and the planar-shadow opacity (" Shadow Opacity", default 0.3).
void SetCoPlanarZ(f32 z);
f32 GetCoPlanarZ();
f32 GetCoPlanar0Z();
void SetPlanarShadowOpacity(f32 opacity);
f32 GetPlanarShadowOpacity();
