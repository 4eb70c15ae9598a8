// Template file reader and the template table.
#include "engine/global/src/effects/EffectsTemplate.h"

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsText.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glRasterState.h"

#include <cstring>

// Reads effect templates from text into a table keyed by name hash, and supplies the random spread
// for values given as a base and a range. A loaded file is parsed block by block into a local
// template, which is checked, completed and copied to the heap only if its hash is new. Textures
// and models are looked up during parsing, so the inventory must hold the models beforehand.
// Groups keep plain pointers to the stored templates, so templates are loaded before groups and
// unloaded after them. Both random helpers share this one seed, so each call affects the values
// later calls get.
u32 uSeed = 2441407244u;

// The range is the full width around the base, so half of it limits the amount and a second draw
// picks the sign. With base 10 and range 4, an amount of 1.5 gives 11.5 or 8.5.
f32 RandomizedValue(f32 base, f32 range)
{
    const f32 amount = zkRandomf(range * 0.5f, &uSeed);
    return (zkRandom(2, &uSeed) & 1u) != 0 ? base + amount : base - amount;
}

f32 RandomizedValue(f32 x)
{
    return zkRandomf(x, &uSeed);
}

// The caller owns the buffer and releases it with zkFree. On failure the result is null and the
// reported size is 0; pSize may be null when the size is not wanted.
void* fxLoadEntireFileHigh(const char* path, u32* pSize)
{
    u32 size = 0;
    void* buffer = zkLoadEntireFile(path, &size, 32, AllocateEnd);
    if (buffer == nullptr)
        size = 0;
    if (pSize != nullptr)
        *pSize = size;
    return buffer;
}

namespace {

// The table owns its templates, also when the program ends with them loaded.
struct TemplateTable : zkAVLTree<u32, EffectsTemplate*> {
    ~TemplateTable() { DeleteValues(); }
};
TemplateTable s_templates;

constexpr u32 kNameSize = 128;
constexpr u32 kPathSize = 256;
constexpr u32 kColourKeys = 50;

// The per-channel ramp of 50 entries that the 25 stored colours are taken from.
struct ColourRamp {
    // Channels are in the order red, green, blue, alpha. They start at zero, so a channel the
    // template never mentions ends up as 0 in the stored colours.
    u8 entry[4][kColourKeys] = {};
};

// Only the exact word "true" counts; another word or the end of the text gives false.
bool Flag(fxTextReader& in)
{
    const char* t = in.Next();
    return t != nullptr && std::strcmp(t, "true") == 0;
}

void Range(fxTextReader& in, fxRange* r, const char* name, const char* token)
{
    bool haveBase = false;
    bool haveRange = false;
    r->base = in.NumberOnLine(&haveBase);
    r->range = in.NumberOnLine(&haveRange);
    // A missing number is reported but does not stop the template; the fields keep what the reader
    // returned.
    if (!haveBase || !haveRange)
        EmissionManager::AddError("%s : '%s' wants two numbers\n", name, token);
}

// "index:value" keys on the line, in increasing index order; entries between two keys are interpolated.
void ColourKeys(fxTextReader& in, u8* ramp, const char* name)
{
    s32 prevIndex = -1;
    f32 prevValue = 0.0f;
    while (const char* key = in.OnLine()) {
        const char* colon = std::strchr(key, ':');
        // A key without a colon gets -1 for both parts, which the range check below rejects.
        const s32 index = colon != nullptr ? zkFloatToInt(fxNumber(key)) : -1;
        const f32 value = colon != nullptr ? fxNumber(colon + 1) : -1.0f;
        // Besides keeping writes inside the ramp and values inside a byte, this demands a strictly
        // larger index, so the division below never sees a zero distance.
        if (index < 0 || index >= static_cast<s32>(kColourKeys) || value < 0.0f || value > 255.0f ||
            index <= prevIndex) {
            EmissionManager::AddError("%s : bad colour key '%s'\n", name, key);
            // A rejected key leaves the previous one in place, so the next good key interpolates
            // from the last good one.
            continue;
        }
        // Drops the fraction, so 127.9 counts as 127 both as the end of one stretch and as the
        // start of the next.
        const f32 whole = static_cast<f32>(static_cast<s32>(value));
        if (prevIndex >= 0) {
            const f32 step = (whole - prevValue) / static_cast<f32>(index - prevIndex);
            f32 v = prevValue;
            for (s32 i = prevIndex; i < index; ++i) {
                // The small bias lifts a sum that repeated float steps left just under a whole
                // number before it is converted.
                ramp[i] = static_cast<u8>(zkFloatToInt(v + 0.00001f));
                v += step;
            }
            // Written from the key itself, not from the running sum, so rounding drift cannot
            // change the value at a key.
            ramp[index] = static_cast<u8>(whole);
        }
        prevIndex = index;
        prevValue = whole;
    }
}

bool ValidFrameCount(s32 n)
{
    return n == 1 || n == 4 || n == 9 || n == 16 || n == 25 || n == 36;
}

// Reads one template body after "begin name"; false when the text ended inside it.
bool ParseTemplate(fxTextReader& in, EffectsTemplate* t, const char* name)
{
    ColourRamp ramp;
    // Both fountain flags wait in locals because "fountainlife" may come before or after them in
    // the text.
    bool fountainMode = true;
    bool fountainForever = false;
    char path[kPathSize];
    for (;;) {
        const char* tok = in.Next();
        if (tok == nullptr)
            return false;
        if (std::strcmp(tok, "end") == 0)
            break;
        if (std::strcmp(tok, "fountainlife") == 0) {
            const char* v = in.Next();
            t->m_fFountainLife = v != nullptr ? fxNumber(v) : 0.0f;
        } else if (std::strcmp(tok, "fountainmode") == 0) {
            fountainMode = Flag(in);
        } else if (std::strcmp(tok, "fountainforever") == 0) {
            fountainForever = Flag(in);
        } else if (std::strcmp(tok, "number") == 0) {
            Range(in, &t->m_rNumber, name, tok);
        } else if (std::strcmp(tok, "bounce") == 0) {
            t->m_bBounce = Flag(in);
        } else if (std::strcmp(tok, "meshlighting") == 0) {
            t->m_bLit = Flag(in);
        } else if (std::strcmp(tok, "infront") == 0) {
            t->m_bInFront = Flag(in);
        } else if (std::strcmp(tok, "sizebegin") == 0) {
            Range(in, &t->m_rSizeBegin, name, tok);
        } else if (std::strcmp(tok, "sizeend") == 0) {
            Range(in, &t->m_rSizeEnd, name, tok);
        } else if (std::strcmp(tok, "mass") == 0) {
            Range(in, &t->m_rMass, name, tok);
        } else if (std::strcmp(tok, "particlelife") == 0) {
            Range(in, &t->m_rParticleLife, name, tok);
        } else if (std::strcmp(tok, "rotation") == 0) {
            Range(in, &t->m_rRotation, name, tok);
        } else if (std::strcmp(tok, "radius") == 0) {
            Range(in, &t->m_rRadius, name, tok);
        } else if (std::strcmp(tok, "inheritvelocity") == 0) {
            Range(in, &t->m_rInheritVelocity, name, tok);
        } else if (std::strcmp(tok, "velocity") == 0) {
            Range(in, &t->m_rVelocity, name, tok);
        } else if (std::strcmp(tok, "acceleration") == 0) {
            Range(in, &t->m_rAcceleration, name, tok);
        } else if (std::strcmp(tok, "particlefps") == 0) {
            Range(in, &t->m_rFPS, name, tok);
        } else if (std::strcmp(tok, "angle") == 0) {
            Range(in, &t->m_rAngle, name, tok);
        } else if (std::strcmp(tok, "tilt") == 0) {
            Range(in, &t->m_rTilt, name, tok);
        } else if (std::strcmp(tok, "texturenumframes") == 0) {
            const char* v = in.Next();
            t->m_nFrames = v != nullptr ? zkFloatToInt(fxNumber(v)) : 0;
        } else if (std::strcmp(tok, "emitter") == 0) {
            const char* v = in.Next();
            // The position of a word is cast straight to the enum, so this order has to match the
            // values of eEffectsEmitter. A missing value matches nothing and ends in the error
            // branch.
            static const char* const kinds[] = {"circle", "sphere", "spindle", "hemisphere"};
            s32 k = 0;
            while (k < 4 && (v == nullptr || std::strcmp(v, kinds[k]) != 0))
                ++k;
            if (k < 4)
                t->m_eEmitter = static_cast<eEffectsEmitter>(k);
            else
                EmissionManager::AddError("%s : unknown emitter type '%s'\n", name, v != nullptr ? v : "");
        } else if (std::strcmp(tok, "blendmode") == 0) {
            const char* v = in.Next();
            if (v != nullptr && std::strcmp(v, "normal") == 0)
                t->m_eBlend = EfBlend_Normal;
            else if (v != nullptr && std::strcmp(v, "additive") == 0)
                t->m_eBlend = EfBlend_Additive;
            else
                EmissionManager::AddError("%s : unknown blend type '%s'\n", name, v != nullptr ? v : "");
        } else if (std::strcmp(tok, "billboardmode") == 0) {
            const char* v = in.Next();
            // The same rule applies here: the order has to match eEffectsBillboard.
            static const char* const kinds[] = {"billboard", "groundboard", "softwarecontrolled"};
            s32 k = 0;
            while (k < 3 && (v == nullptr || std::strcmp(v, kinds[k]) != 0))
                ++k;
            if (k < 3)
                t->m_eBillboard = static_cast<eEffectsBillboard>(k);
            else
                EmissionManager::AddError("%s : unknown billboard type '%s'\n", name, v != nullptr ? v : "");
        } else if (std::strcmp(tok, "texture") == 0) {
            if (const char* v = in.Next()) {
                zkSNPrintf(path, sizeof(path), "effects/%s", v);
                t->m_hTexture = glGetTexture(path);
            }
        } else if (std::strcmp(tok, "model") == 0) {
            // Read only from the same line, so a bare "model" means no model and does not swallow
            // the next keyword.
            if (const char* v = in.OnLine()) {
                zkSNPrintf(path, sizeof(path), "effects/%s", v);
                t->m_uModelID = zkStringHash(path);
            } else {
                t->m_uModelID = 0xFFFFFFFFu;
            }
        } else if (std::strcmp(tok, "matchmodelfpstoparticlelife") == 0) {
            t->m_bMatchLifespan = Flag(in);
        } else if (std::strcmp(tok, "follow") == 0) {
            t->m_bLocalSpace = Flag(in);
        } else if (std::strcmp(tok, "red") == 0) {
            ColourKeys(in, ramp.entry[0], name);
        } else if (std::strcmp(tok, "green") == 0) {
            ColourKeys(in, ramp.entry[1], name);
        } else if (std::strcmp(tok, "blue") == 0) {
            ColourKeys(in, ramp.entry[2], name);
        } else if (std::strcmp(tok, "alpha") == 0) {
            ColourKeys(in, ramp.entry[3], name);
        } else if (std::strcmp(tok, "link") == 0) {
            // Links are accepted but have no effect; the whole line is skipped so that its words
            // are not reported as unknown tokens.
            in.SkipLine();
        } else {
            EmissionManager::AddError("%s : unknown token in a template '%s'\n", name, tok);
        }
    }

    // A fountain mode that is off wins over "fountainforever". With the mode on, forever is
    // expressed as a life of ten billion, which overrides any "fountainlife".
    if (!fountainMode)
        t->m_fFountainLife = 0.0f;
    else if (fountainForever)
        t->m_fFountainLife = 10000000000.0f;
    // The file gives this in hundredths, so 50 becomes 0.5. Doing it once after the loop keeps a
    // repeated token from being divided twice.
    t->m_rInheritVelocity.base /= 100.0f;
    t->m_rInheritVelocity.range /= 100.0f;
    // Zero quietly means a single frame, while other unsupported counts such as 8 are reported
    // before falling back to 1.
    if (t->m_nFrames == 0) {
        t->m_nFrames = 1;
    } else if (!ValidFrameCount(t->m_nFrames)) {
        EmissionManager::AddError("%s : %d frames is not a square sheet of 1 to 36; 1 is used\n", name,
                                  t->m_nFrames);
        t->m_nFrames = 1;
    }
    // An ID the inventory does not know is reset to the no-model marker, so a template never keeps
    // the ID of a model that was absent at load time.
    if (t->m_uModelID != 0xFFFFFFFFu && glInventory->GetModel(t->m_uModelID) == nullptr)
        t->m_uModelID = 0xFFFFFFFFu;
    for (u32 k = 0; k < EffectsTemplate::kNumColours; ++k) {
        for (u32 ch = 0; ch < 4; ++ch)
            t->m_cColour[k].c[ch] = static_cast<u8>((ramp.entry[ch][2 * k] + ramp.entry[ch][2 * k + 1]) / 2);
    }
    return true;
}

} // namespace

void fxParseTemplates(const char* text, u32 size)
{
    fxTextReader in;
    if (!in.Start(text, size))
        return;
    while (const char* tok = in.Next()) {
        if (std::strcmp(tok, "begin") != 0) {
            EmissionManager::AddError("EffectsTemplate: unrecognized token '%s'\n", tok);
            continue;
        }
        const char* nameToken = in.Next();
        if (nameToken == nullptr)
            return;
        char name[kNameSize];
        // Keeps the name for error messages while the reader moves on through the body.
        zkSNPrintf(name, sizeof(name), "%s", nameToken);
        EffectsTemplate t;
        // Hashed from the full token and not from the copy, which is limited to kNameSize. Groups
        // look templates up by the same hash of the name.
        t.m_uHashID = zkStringHash(nameToken);
        // A template cut off by the end of the text is discarded with the local; the ones already
        // in the table stay.
        if (!ParseTemplate(in, &t, name))
            return;
        // The first template of a name stays and later ones are dropped after being parsed, so
        // pointers already handed out remain valid.
        if (!s_templates.Find(t.m_uHashID)) {
            EffectsTemplate* record = new EffectsTemplate(t);
            s_templates.Add(t.m_uHashID, record);
        }
    }
}

bool fxLoadTemplateBundle(const char* path)
{
    u32 size = 0;
    void* buffer = fxLoadEntireFileHigh(path, &size);
    if (buffer == nullptr)
        return false;
    fxParseTemplates(static_cast<const char*>(buffer), size);
    // Templates hold numbers, hashes and handles and no pointers into the text, so the buffer is
    // not needed after parsing.
    zkFree(buffer);
    return true;
}

// Null when the hash is unknown, which the group parser reports as a missing template. The table
// keeps ownership of the result.
EffectsTemplate* fxGetTemplate(u32 hash)
{
    EffectsTemplate** found = nullptr;
    return s_templates.Find(hash, &found) ? *found : nullptr;
}

// Pointers from fxGetTemplate are invalid after this, including those in group specs, so call
// fxUnloadGroups first.
void fxUnloadTemplates()
{
    s_templates.DeleteValues();
}
