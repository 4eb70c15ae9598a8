// Effect groups: the named effects game code plays, each a list of play lines that start templates with a
// placement, read from the text file "art/effects/scripts.fx" and kept in a table by name hash.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/math/math.h"

struct EffectsTemplate;

enum eFXBinding : s32 { FXBind_Emitter = 0, FXBind_Joint = 1, FXBind_Object = 2 };
enum eJointBinding : s32 { JB_Normal = 0, JB_Ascend = 1 };

// The terrains a run of play lines is limited to. Equal lists share one record.
struct EffectsTerrainSpec {
    u32* m_pTerrainIDs = nullptr;  // lower-case name hashes
    u32 m_uNumTerrains = 0;

    bool HasTerrain(u32 terrain) const;
};

// One play line.
struct EffectsSpec {
    u32 m_uHashID = 0;
    const EffectsTemplate* m_pTemplate = nullptr;
    eFXBinding m_eAttach = FXBind_Emitter;
    u32 m_uJointID = 0;       // lower-case name hash of the joint's node
    f32 m_fDelay = 0.0f;      // seconds before the line starts
    u32 m_uLayer = 0;         // render sort slot
    eJointBinding m_eJointBinding = JB_Normal;
    f32 m_fJointVelocity = 0.0f;  // metres per second up the skeleton when ascending
    bool m_bInFront = false;
    bool m_bGround = false;
    bool m_bLight = false;
    f32 m_fOffset = 0.0f;     // added to the emitter's height
    zkVector3 m_vLocalOffset = {};
    const EffectsTerrainSpec* m_pTerrainSpec = nullptr;
    f32 m_fLingerStart = -1.0f;
    f32 m_fLingerEnd = -1.0f;
};

struct EffectsGroup {
    static constexpr s32 kMaxSpecs = 64;

    u32 m_uHashID = 0;
    EffectsSpec* m_pSpecs = nullptr;
    s32 m_nNumSpecs = 0;
    bool m_bIsLingering = false;  // a line loops (linger start 0 or more)

    EffectsGroup() = default;
    ~EffectsGroup() { delete[] m_pSpecs; }
    EffectsGroup(const EffectsGroup&) = delete;
    EffectsGroup& operator=(const EffectsGroup&) = delete;
};

// Loads and parses a group file (templates must be loaded); false when the file cannot be read.
bool fxLoadGroupBundle(const char* path);
// Parses a group text of `size` bytes (the text stays the caller's). Problems are reported and skipped.
void fxParseGroups(const char* text, u32 size);
// The group of that name (its engine string hash), or null. How game code finds an effect.
EffectsGroup* fxGetGroup(const char* name);
// The group of that name hash, or null (how replays name a group).
EffectsGroup* fxGetGroupByHash(u32 hash);
// Frees every group and terrain list.
void fxUnloadGroups();
