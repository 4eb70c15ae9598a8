// The modifiers of a scripted transition: each changes the transition's quad for the curved time t (0 to 1).
// The quad is worked in a -1 to 1 space; the last modifier, ToScreenCoordinates, maps it onto the screen.
#pragma once

#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/math/math.h"

class TransitionScript;

class TransitionModifierInterface {
public:
    virtual ~TransitionModifierInterface() = default;
    // Reads the rest of the modifier's script line.
    virtual void InitializeFromParser(TransitionScript& script) = 0;
    virtual void ApplyModifier(glPoly2& quad, f32 t) = 0;
    // Ends a run.
    virtual void Cleanup() {}
};

namespace TransitionModifiers {

// Copies the screen into the grab texture on the first drawn frame of a run.
class ScreenGrab : public TransitionModifierInterface {
public:
    void InitializeFromParser(TransitionScript&) override {}
    void ApplyModifier(glPoly2& quad, f32 t) override;
    // Turns the grab off and re-arms it for the next run.
    void Cleanup() override;

    ScreenGrab();

    bool m_bDoGrab = true;
    u32 m_nTexture;
};

// Keeps its two blend amounts; the quad is left alone. Its clean-up turns the blur views off.
class ScreenBlur : public TransitionModifierInterface {
public:
    void InitializeFromParser(TransitionScript& script) override;
    void ApplyModifier(glPoly2&, f32) override {}
    void Cleanup() override;

    f32 m_fStartBlend = 1.0f;
    f32 m_fEndBlend = 1.0f;
};

// A rotation about an axis by an angle (degrees) going from start to end.
class Rotate : public TransitionModifierInterface {
public:
    void InitializeFromParser(TransitionScript& script) override;

    zkVector3 m_v3Axis = {{{0.0f, 0.0f, 1.0f}}};
    f32 m_angleStart = 0.0f;
    f32 m_angleEnd = 0.0f;

protected:
    // The rotation at t as a 2-D affine matrix.
    zkMatrix3 Matrix(f32 t) const;
    virtual const char* Keyword() const = 0;
};

// Texture coordinates become the corners turned by the rotation (any earlier texture change is replaced).
class RotateTexture : public Rotate {
public:
    void ApplyModifier(glPoly2& quad, f32 t) override;

protected:
    const char* Keyword() const override { return "texturerotate"; }
};

class RotateModel : public Rotate {
public:
    void ApplyModifier(glPoly2& quad, f32 t) override;

protected:
    const char* Keyword() const override { return "modelrotate"; }
};

// A pair of values going from start to end: a shift or a scale.
class Pair : public TransitionModifierInterface {
public:
    explicit Pair(f32 initial) : m_v2Start{{{initial, initial}}}, m_v2End{{{initial, initial}}} {}
    void InitializeFromParser(TransitionScript& script) override;

    zkVector2 m_v2Start;
    zkVector2 m_v2End;

protected:
    zkVector2 At(f32 t) const;
    virtual const char* Keyword() const = 0;
};

class TranslateTexture : public Pair {
public:
    TranslateTexture() : Pair(0.0f) {}
    void ApplyModifier(glPoly2& quad, f32 t) override;

protected:
    const char* Keyword() const override { return "textureshift"; }
};

class TranslateModel : public Pair {
public:
    TranslateModel() : Pair(0.0f) {}
    void ApplyModifier(glPoly2& quad, f32 t) override;

protected:
    const char* Keyword() const override { return "modelshift"; }
};

class ScaleTexture : public Pair {
public:
    ScaleTexture() : Pair(1.0f) {}
    void ApplyModifier(glPoly2& quad, f32 t) override;

protected:
    const char* Keyword() const override { return "texturescale"; }
};

class ScaleModel : public Pair {
public:
    ScaleModel() : Pair(1.0f) {}
    void ApplyModifier(glPoly2& quad, f32 t) override;

protected:
    const char* Keyword() const override { return "modelscale"; }
};

// The quad's colour from start to end (bytes; full white blends to 254).
class ColourBlend : public TransitionModifierInterface {
public:
    void InitializeFromParser(TransitionScript& script) override;
    void ApplyModifier(glPoly2& quad, f32 t) override;

    zkColour m_cStartColour = {{255, 255, 255, 255}};
    zkColour m_cEndColour = {{255, 255, 255, 255}};
};

// From the -1 to 1 space to the screen (corners) and to 0 to 1 (texture coordinates).
class ToScreenCoordinates : public TransitionModifierInterface {
public:
    ToScreenCoordinates();
    void InitializeFromParser(TransitionScript&) override {}
    void ApplyModifier(glPoly2& quad, f32 t) override;

    zkMatrix3 m_m3Position;
    zkMatrix3 m_m3UV;
};

} // namespace TransitionModifiers

// The modifier for a script keyword, or null when the keyword names none.
TransitionModifierInterface* GetModifierFromName(const char* keyword);
