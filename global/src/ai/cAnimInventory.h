// cAnimInventory: the clips of a character class by animation id. An id is a row of a fixed animation property
// table; the inventory binds every row to a clip of a loaded bundle and answers the row's properties.
#pragma once

#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/sanim/SAnim.h"
#include "global/src/ai/AnimTables.h"

class cAnimInventory {
public:
    // Rows of `table` (not owned). The first inventory made while no default clip inventory is set provides it.
    cAnimInventory(const AnimProperties* table, s32 rows);
    // Destroys the clips and frees the bundle; the default clip inventory is cleared.
    virtual ~cAnimInventory();
    cAnimInventory(const cAnimInventory&) = delete;
    cAnimInventory& operator=(const cAnimInventory&) = delete;

    // Reads a clip bundle (a chunk file of clip containers) and binds every row to the clip named by the row,
    // else to the default inventory's clip of that name, else to row 0's clip. False when the file cannot be read
    // (rows keep what they had).
    bool AddAnimBundle(const char* file);
    // The same over bytes already in a zkMalloc block of `size` bytes, which the inventory takes over.
    bool AddAnimBundleBlock(void* block, u32 size, const char* name);

    // Per row. An id out of range is reported and answers row 0.
    const cSAnim* GetAnim(s32 id) const { return m_pSAnims[Row(id)]; }
    ePlayMode GetPlayMode(s32 id) const { return m_pAnimProperties[Row(id)].playMode; }
    f32 GetBlendTime(s32 id) const { return m_pAnimProperties[Row(id)].blendAmount; }
    bool GetMirrored(s32 id) const { return m_pAnimProperties[Row(id)].mirror; }
    eBallRotationMode GetBallRotationMode(s32 id) const { return m_pAnimProperties[Row(id)].ballRotationMode; }
    eFootPhase GetEndPhase(s32 id) const { return m_pAnimProperties[Row(id)].endPhase; }
    bool GetMatchCharacterSpeed(s32 id) const { return m_pAnimProperties[Row(id)].matchCharacterSpeed; }
    s32 GetNumProperties() const { return m_nNumProperties; }
    cInventory<cSAnim>* GetSAnimInventory() { return m_pSAnimInventory; }

    // The clip of `inventory` whose name hash is `hash`, or null.
    static const cSAnim* FindAnim(const cInventory<cSAnim>* inventory, u32 hash);

private:
    s32 Row(s32 id) const;

    s32 m_nNumProperties;
    cInventory<cSAnim>* m_pSAnimInventory;
    const cSAnim** m_pSAnims;  // one per row
    const AnimProperties* m_pAnimProperties;
};

// The clip inventory of the first animation inventory made since the last one was destroyed; null when none.
extern cInventory<cSAnim>* g_pDefaultSAnimInventory;
