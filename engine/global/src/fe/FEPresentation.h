// A package's time line: the presentation with its slides, and the instances placed on them (layers, groups,
// images, texts and components). Records of the package block (FEPackage.h); times are float seconds and every
// name carries m_hashID = zkStringLowerHash of the name.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/fe/zkTextBox.h"
#include "engine/global/src/gl/glView.h"

#include <cstddef>

struct FEAnimation;

enum eTimeLinePlayMode : u32 { TLPM_STOP_AT_END = 0, TLPM_LOOPING = 1 };

enum eTimeLineAssetType : s32 {
    TLAT_UNKNOWN = -1,
    TLAT_SLIDE = 0,
    TLAT_LAYER = 1,
    TLAT_IMAGE = 2,
    TLAT_TEXT = 3,
    TLAT_COMPONENT = 4,
    TLAT_GROUP = 5
};

// Override bits of TLInstance::m_overloadFlags.
enum : u32 { TLO_POSITION = 0x1, TLO_ROTATION = 0x2, TLO_SCALE = 0x4, TLO_COLOUR = 0x10 };

struct TLInstance {
    TLInstance* next = nullptr;
    TLInstance* prev = nullptr;
    TLInstance* pChildren = nullptr;         // ring of nested instances
    FELibObject* m_pLibRefObject = nullptr;  // the library object placed (may be null)
    f32 m_fStartTime = 0.0f;
    f32 m_fDuration = 0.0f;
    char m_szName[32] = {};
    u32 m_hashID = 0;
    FELibObjectAttributes m_overloadedAttributes; // the instance's own values
    u32 m_overloadFlags = 0;
    s32 type = TLAT_LAYER;
    s16 m_priority = 0;
    bool m_bVisible = true;

    // Effective values: the instance's own where its override bit is set, else the library object's (the
    // instance's own when it places none).
    const zkVector3* GetPosition() const;
    const zkVector3* GetRotation() const;
    const zkVector3* GetScale() const;
    const zkColour* GetColour() const;
    // The instance's own overriding values, whatever the flags.
    zkVector3* GetAssetPosition() { return &m_overloadedAttributes.v3Position; }
    zkVector3* GetAssetScale() { return &m_overloadedAttributes.v3Scale; }
    zkColour* GetAssetColour() { return &m_overloadedAttributes.colour; }
    // Store the value and set the override bit (never cleared at run time).
    void SetAssetPosition(f32 x, f32 y, f32 z);
    void SetAssetRotation(f32 x, f32 y, f32 z);
    void SetAssetScale(f32 x, f32 y, f32 z);
    void SetAssetColour(zkColour colour);
    // Shown at t: from the start time to the end of the duration, both with 0.0001 s of tolerance.
    bool IsValidAtTime(f32 t) const;
    s32 GetType() const { return type; }
    bool IsVisible() const { return m_bVisible; }
    FELibObject* GetLibRefObject() const { return m_pLibRefObject; }
};

struct TLImageInstance : TLInstance {
    FETextureResource* m_pTextureResource = nullptr; // the library image's handle
};

struct TLComponentInstance : TLInstance {
    f32 m_fCurrentTime = 0.0f; // this instance's own clock in its component's active slide

    TLComponent* GetComponent() const;
    TLSlide* GetActiveSlide() const;
    // Each resets this instance's clock, then switches the component's slide (for every instance placing it).
    void SetActiveSlide(TLSlide* slide);
    void SetActiveSlide(u32 hash);
    void SetActiveSlide(const char* name);
    // Advances this instance's clock in the component's active slide and updates the slide at it.
    void Update(f32 dt);
};

// Bit of TLTextInstance::m_OverloadFlags: the text is the localised string m_LocStrId.
enum : u32 { TLT_USE_LOC_STRING = 0x8 };

struct TLTextInstance : TLInstance {
    struct ScissorRect {
        u16 X = 0, Y = 0, Width = 0, Height = 0;
    };

    u32 m_LocStrId = 0;
    FETextLibObjectAttributes m_OverloadedAttributes;
    u32 m_OverloadFlags = 0;
    zkTextBox::StringDrawInfo m_DrawInfo;        // run time: the text laid out this frame
    const char16_t* m_pFontString = nullptr;     // run time
    u32 m_DrawOptions = 0;                       // zkTextBox::DrawOptions
    const char16_t* m_wcUserString = nullptr;    // run time: the caller's text, not copied
    bool m_UseScissorRect = false;
    ScissorRect m_ScissorRect;
    bool m_bCutReported = false; // run time: the renderer reported the text cut at the box's row limit
    // Run time: a text of up to kKeptLayoutLength units, the font, box and options the rows in m_DrawInfo were
    // laid out for, and the converted text they index; a frame that shows the same text in the same box draws
    // them again without a new layout. Instances live in their package's memory and are never destroyed, so
    // nothing here owns heap memory; a longer text is laid out every frame.
    static constexpr size_t kKeptLayoutLength = 63;
    char16_t m_LayoutSource[kKeptLayoutLength + 1] = {};
    char16_t m_LayoutText[kKeptLayoutLength + 1] = {};
    const zkFont* m_pLayoutFont = nullptr;
    zkVector2 m_LayoutBox = {};
    u32 m_LayoutOptions = 0;
    bool m_bLayoutValid = false;

    // "LOC_" is dropped from the key, the rest hashed in lower case; the localised string is shown.
    void SetStringId(const char* key);
    // Shows the caller's text, which must stay alive while it is shown; null shows nothing.
    void SetString(const char16_t* text);
    void SetScissorBox(u16 x, u16 y, u16 width, u16 height);
    void SetMatrix(const zkMatrix4* matrix) { m_DrawInfo.pMatrix = matrix; }
    // Lays the text out for its library font and draws it into `view`; nothing until the font is present.
    void Render(eGLView view, zkColour colour);
};

struct TLSlide {
    TLSlide* next = nullptr;
    TLSlide* prev = nullptr;
    TLInstance* pChildren = nullptr;
    FEAnimation* m_pAnimationListHead = nullptr;
    f32 m_fStartTime = 0.0f;
    f32 m_fDuration = 0.0f;
    f32 m_fCurrentTime = 0.0f;
    u32 m_uPlayMode = TLPM_STOP_AT_END;
    char m_szName[32] = {};
    u32 m_hashID = 0;

    // Applies the slide's animations at its current time, then advances the component instances on it.
    void Update(f32 dt);
    // The component instances among `instance`'s children, depth first.
    void UpdateAsset(TLInstance* instance, f32 dt);
    f32 GetCurrentTime() const { return m_fCurrentTime; }
};

struct FEPresentation {
    TLSlide* pChildren = nullptr;
    TLSlide* m_pActiveSlide = nullptr;
    f32 m_fCurrentTime = 0.0f;
    char m_szName[32] = {};
    u32 m_hashID = 0;

    void Update(f32 dt);
    // The slide of that lower name hash becomes active (none matching: no active slide, nothing advances or
    // draws); the clock restarts at 0.
    void SetActiveSlide(u32 hash);
    void SetActiveSlide(const char* name);
};

// One step of a time line: the clock advances by dt past the slide's end, wrapping (looping: the end time is
// subtracted once) or stopping at the end. Returns the new time.
f32 FEAdvanceSlideClock(const TLSlide& slide, f32 time, f32 dt);
