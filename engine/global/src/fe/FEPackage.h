// The records of a front-end package: the package, its library of objects and its resource handles. The file
// keeps them as one big-endian image with 32-bit pointer words (FEPackageLoader.h); these are the native records
// the loader builds from it, in the file's field order. Lists are rings whose pointer names the LAST element
// (zkDLRing.h). None of them has virtual operations; they all live in one block owned by the scene.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/qorra/src/platmath/platvmath.h"

class FEScene;
struct FEPresentation;
struct TLSlide;
class zkFont;

// ---- Resource handles ----

enum eFEResourceType : s32 { FERT_TEXTURE = 0, FERT_FONT = 1, FERT_SCENE = 2 };

struct FEResourceHandle {
    FEResourceHandle* next = nullptr;
    FEResourceHandle* prev = nullptr;
    s32 type = FERT_TEXTURE;
    u32 m_hashID = 0;      // lower name hash of the texture or font
    bool m_bValid = false; // set by the resource manager when the resource is present
};

struct FETextureResource : FEResourceHandle {
    u32 m_glTextureHandle = 0; // the graphics library's texture hash, filled at load
};

struct FEFontResource : FEResourceHandle {
    zkFont* m_pFontReference = nullptr; // filled at load
};

// The scene's own handle, never in a file: it opens the scene's resource context in the resource manager.
struct FESceneResource : FEResourceHandle {
    FEScene* m_pFESceneContext = nullptr;
    u64 m_glResourceMarker = 0;
};

// ---- Library objects ----

struct FELibObjectAttributes {
    zkVector3 v3Position = {};
    zkVector3 v3Rotation = {};          // Euler angles, radians
    zkVector3 v3Scale = {{{1, 1, 1}}};
    zkVector3 v3Pivot = {};             // carried, not used at run time
    bool bVisible = true;
    zkColour colour = {{255, 255, 255, 255}};
};

struct FETextLibObjectAttributes {
    zkColour EffectColour = {{0, 0, 0, 0}};
    zkVector2 BoxSize = {};             // width, height of the text box
};

enum eFELibObjectType : s32 { FEOT_LAYER = 0, FEOT_IMAGE = 1, FEOT_TEXT = 2, FEOT_COMPONENT = 3, FEOT_GROUP = 4 };

struct FELibObject {
    FELibObject* next = nullptr;
    FELibObject* prev = nullptr;
    FELibObjectAttributes m_attributes;
    u32 m_hashID = 0;
    char m_szName[32] = {};
    s32 m_type = FEOT_LAYER;

    zkVector3* GetPosition() { return &m_attributes.v3Position; }
    zkVector3* GetRotation() { return &m_attributes.v3Rotation; }
    zkVector3* GetScale() { return &m_attributes.v3Scale; }
    zkColour* GetColour() { return &m_attributes.colour; }
};

struct FEImage : FELibObject {
    FETextureResource* m_pFeTextureResource = nullptr;
};

struct FEText : FELibObject {
    FEFontResource* m_pFeFontResource = nullptr;
    FETextLibObjectAttributes m_TextAttributes;
};

// A component owns its slides and its active slide; every instance placing it shares them.
struct TLComponent : FELibObject {
    TLSlide* pChildren = nullptr;
    TLSlide* m_pActiveSlide = nullptr;
    char m_szComponentName[32] = {}; // the component record's own copy of the name (the file carries both)
    u32 m_uComponentHashID = 0;

    TLSlide* GetActiveSlide() const { return m_pActiveSlide; }
    // The slide of that lower name hash becomes active; none matching leaves no active slide. Instance clocks
    // are not touched.
    void SetActiveSlide(u32 hash);
    void SetActiveSlide(const char* name);
};

// ---- The package ----

struct FEPackage {
    FELibObject* m_pComponentList = nullptr;   // carried as the exporter wrote it
    FEPresentation* m_pFEPresentation = nullptr;
    FEResourceHandle* m_pResourceList = nullptr;
    FELibObject* m_pFEObjectLibrary = nullptr;
    u32 m_uUniqueID = 0;
    u32 m_uResourceCount = 0;

    FEPresentation* GetPresentation() const { return m_pFEPresentation; }
    // Advances the presentation (nothing without one).
    void Update(f32 dt);
};
