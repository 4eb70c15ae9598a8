// Particle templates: how one emitter's particles are born, move, look and die, read from the text file
// "art/effects/templates.fx" and kept in a table by name hash. The effects' own random state lives here too.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/zkColour.h"

// A value drawn around a base: base plus or minus up to half the range.
struct fxRange {
    f32 base = 0.0f;
    f32 range = 0.0f;
};

// The effects' random state (initially 2441407244), drawn with the engine's generator.
extern u32 uSeed;
// base +/- a uniform amount in [0, range / 2).
f32 RandomizedValue(f32 base, f32 range);
inline f32 RandomizedValue(const fxRange& r)
{
    return RandomizedValue(r.base, r.range);
}
// Uniform in [0, x).
f32 RandomizedValue(f32 x);

enum eEffectsEmitter : s32 { Emitter_Circle = 0, Emitter_Sphere = 1, Emitter_Spindle = 2, Emitter_Hemisphere = 3 };
enum eEffectsBlend : s32 { EfBlend_Normal = 0, EfBlend_Additive = 1, EfBlend_Subtractive = 2 };
enum eEffectsBillboard : s32 { EfBill_Billboard = 0, EfBill_Groundboard = 1, EfBill_SoftwareControlled = 2 };

struct EffectsTemplate {
    static constexpr u32 kNumColours = 25;

    u32 m_uHashID = 0;
    f32 m_fFountainLife = 0.0f;  // seconds of emission; 0 or less: a burst
    fxRange m_rNumber;           // per second (fountain) or per burst
    fxRange m_rSizeBegin;
    fxRange m_rSizeEnd;
    fxRange m_rMass;             // gravity multiplier
    fxRange m_rParticleLife;     // seconds
    fxRange m_rRotation;         // degrees per second
    fxRange m_rRadius;
    fxRange m_rInheritVelocity;  // share of the emitter's velocity (0-1)
    fxRange m_rVelocity;
    fxRange m_rAcceleration;
    fxRange m_rAngle;            // degrees
    fxRange m_rTilt;             // degrees
    bool m_bBounce = false;
    bool m_bInFront = false;
    bool m_bLocalSpace = false;
    bool m_bLit = false;
    eEffectsEmitter m_eEmitter = Emitter_Circle;
    eEffectsBlend m_eBlend = EfBlend_Normal;
    eEffectsBillboard m_eBillboard = EfBill_Billboard;
    u32 m_hTexture = 0xFFFFFFFFu;
    s32 m_nFrames = 1;           // 1, 4, 9, 16, 25 or 36
    fxRange m_rFPS;
    zkColour m_cColour[kNumColours] = {};
    u32 m_uModelID = 0xFFFFFFFFu;  // drawn instead of a sprite when set
    bool m_bMatchLifespan = false;
};

// Reads a whole file into a 32-byte aligned block from the top of the heap (the caller frees it with zkFree);
// null and a size of 0 when the file cannot be read.
void* fxLoadEntireFileHigh(const char* path, u32* pSize);

// Loads and parses a template file; false when the file cannot be read (nothing is parsed then).
bool fxLoadTemplateBundle(const char* path);
// Parses a template text of `size` bytes (the text stays the caller's). Problems are reported and skipped.
void fxParseTemplates(const char* text, u32 size);
// The template of that name hash, or null.
EffectsTemplate* fxGetTemplate(u32 hash);
// Frees every template (groups that use them must be unloaded first).
void fxUnloadTemplates();
