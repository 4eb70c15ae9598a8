// Group file reader, the group table and the shared terrain lists.
#include "engine/global/src/effects/EffectsGroup.h"

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/EffectsText.h"
#include "engine/global/src/effects/EmissionManager.h"

#include <cstring>

// Turns group text into a table of effect groups keyed by name hash, which game code then searches
// by name or hash. Parsing runs from the file loader to the group body, then to the options of
// each play line, and finished specs are copied into a heap group that the table owns. Specs point
// into the template table and into terrain records shared between groups, so templates have to be
// loaded first and stay loaded as long as the groups do. Terrain limits are stored as lower-case
// name hashes, and an empty list matches no terrain.
bool EffectsTerrainSpec::HasTerrain(u32 terrain) const
{
    for (u32 i = 0; i < m_uNumTerrains; ++i) {
        if (m_pTerrainIDs[i] == terrain)
            return true;
    }
    return false;
}

namespace {

struct TerrainRecord {
    EffectsTerrainSpec spec;
    // Chains the record into the list headed by s_pOwnedTerrains. Freeing walks this chain and not
    // the lookup tree, because a record whose key collided is absent from the tree.
    TerrainRecord* pNextOwned = nullptr;  // every record, for freeing
    ~TerrainRecord() { delete[] spec.m_pTerrainIDs; }
};

TerrainRecord* s_pOwnedTerrains = nullptr;

// The group table owns its groups and the terrain lists, also when the program ends with them loaded.
struct GroupTable : zkAVLTree<u32, EffectsGroup*> {
    ~GroupTable()
    {
        // Groups go before the records, since their specs hold pointers to them.
        DeleteValues();
        while (TerrainRecord* r = s_pOwnedTerrains) {
            s_pOwnedTerrains = r->pNextOwned;
            delete r;
        }
    }
};
zkAVLTree<u32, TerrainRecord*> s_terrains;
GroupTable s_groups;

constexpr u32 kPathSize = 256;
constexpr u32 kMaxTerrains = 64;

// The shared record of a terrain list, made when the list is new.
const EffectsTerrainSpec* TerrainList(const u32* ids, u32 count)
{
    RunningChecksum sum;
    // The count goes into the checksum ahead of the hashes, so the length is part of the key.
    sum.ChecksumInt(count);
    sum.ChecksumData(ids, count * static_cast<u32>(sizeof(u32)));
    const u32 key = ~sum.GetChecksum();
    TerrainRecord** found = nullptr;
    const bool known = s_terrains.Find(key, &found);
    // A matching key alone is not proof of a matching list, so the count and the contents are
    // compared too. memcmp is skipped for an empty list.
    if (known && (*found)->spec.m_uNumTerrains == count &&
        (count == 0 || std::memcmp((*found)->spec.m_pTerrainIDs, ids, count * sizeof(u32)) == 0))
        return &(*found)->spec;
    // A new list; one whose key collides with a different list gets a record of its own outside the table.
    TerrainRecord* r = new TerrainRecord;
    r->spec.m_uNumTerrains = count;
    // At least one element is allocated, so an empty list still has a valid array to delete.
    r->spec.m_pTerrainIDs = new u32[count != 0 ? count : 1];
    if (count != 0)
        std::memcpy(r->spec.m_pTerrainIDs, ids, count * sizeof(u32));
    r->pNextOwned = s_pOwnedTerrains;
    s_pOwnedTerrains = r;
    // On a collision the first list keeps the key; replacing it would stop later copies of that
    // list from finding their record.
    if (!known)
        s_terrains.Add(key, r);
    return &r->spec;
}

// Builds the node name from the short joint name in the file. For example, "L_Hand" becomes "bip01
// L Hand", which is then hashed in lower case. Underscores stand for spaces because a space would
// end the token.
void JointHash(const char* joint, EffectsSpec* spec)
{
    char path[kPathSize];
    zkSNPrintf(path, sizeof(path), "bip01 %s", joint);
    for (char* p = path; *p != '\0'; ++p) {
        if (*p == '_')
            *p = ' ';
    }
    spec->m_eAttach = FXBind_Joint;
    spec->m_uJointID = zkStringLowerHash(path);
}

// The options of a play line after the template name; reads to the end of the line.
void ParseSpecOptions(fxTextReader& in, EffectsSpec* spec)
{
    // Holds a token that was read ahead but belongs to the next round of the loop.
    const char* pending = nullptr;
    for (;;) {
        const char* tok = pending != nullptr ? pending : in.OnLine();
        pending = nullptr;
        if (tok == nullptr)
            return;
        if (std::strcmp(tok, "linger_start") == 0) {
            // Sets both ends, so linger_end has to follow linger_start on the line. "linger_start
            // 2 linger_end 5" gives 2 and 5, while the reverse order gives 2 and 2.
            spec->m_fLingerStart = spec->m_fLingerEnd = in.NumberOnLine();
        } else if (std::strcmp(tok, "linger_end") == 0) {
            spec->m_fLingerEnd = in.NumberOnLine();
        } else if (std::strcmp(tok, "at") == 0 || std::strcmp(tok, "on") == 0) {
            const char* binding = in.OnLine();
            if (binding == nullptr) {
                EmissionManager::AddError("parse_spec: '%s' without a binding\n", tok);
            } else if (std::strcmp(binding, "emitter") == 0) {
                spec->m_eAttach = FXBind_Emitter;
            } else if (std::strcmp(binding, "object") == 0 || std::strcmp(binding, "ball") == 0 ||
                       std::strcmp(binding, "puck") == 0) {
                spec->m_eAttach = FXBind_Object;
            } else if (std::strcmp(binding, "joint") == 0) {
                const char* joint = in.OnLine();
                if (joint == nullptr) {
                    EmissionManager::AddError("parse_spec: a joint binding without a joint name\n");
                    return;
                }
                JointHash(joint, spec);
                const char* next = in.OnLine();
                if (next != nullptr && std::strcmp(next, "ascend") == 0) {
                    spec->m_eJointBinding = JB_Ascend;
                    // The speed after "ascend" is optional; without a number it stays at 1.
                    spec->m_fJointVelocity = 1.0f;
                    bool found = false;
                    const f32 v = in.NumberOnLine(&found);
                    if (found)
                        spec->m_fJointVelocity = v;
                } else {
                    // The token after the joint name was not "ascend", so it is an option of its
                    // own and goes back to the loop. In "at joint head delay 2", "delay" takes
                    // this path.
                    pending = next;
                }
            } else {
                EmissionManager::AddError("parse_spec: unknown fx binding '%s'\n", binding);
            }
        } else if (std::strcmp(tok, "layer") == 0) {
            const s32 layer = zkFloatToInt(in.NumberOnLine());
            // Negative layers become 0, because the cast to unsigned would turn them into huge
            // slots.
            spec->m_uLayer = layer > 0 ? static_cast<u32>(layer) : 0;
        } else if (std::strcmp(tok, "infront") == 0) {
            spec->m_bInFront = true;
        } else if (std::strcmp(tok, "delay") == 0) {
            spec->m_fDelay = in.NumberOnLine();
        } else if (std::strcmp(tok, "ground") == 0) {
            spec->m_bGround = true;
        } else if (std::strcmp(tok, "offset") == 0) {
            spec->m_fOffset = in.NumberOnLine();
        } else if (std::strcmp(tok, "light") == 0) {
            spec->m_bLight = true;
        } else if (std::strcmp(tok, "offsetx") == 0) {
            spec->m_vLocalOffset.x = in.NumberOnLine();
        } else if (std::strcmp(tok, "offsety") == 0) {
            spec->m_vLocalOffset.y = in.NumberOnLine();
        } else if (std::strcmp(tok, "offsetz") == 0) {
            spec->m_vLocalOffset.z = in.NumberOnLine();
        } else if (std::strcmp(tok, "offsetxyz") == 0) {
            spec->m_vLocalOffset.x = in.NumberOnLine();
            spec->m_vLocalOffset.y = in.NumberOnLine();
            spec->m_vLocalOffset.z = in.NumberOnLine();
        } else {
            EmissionManager::AddError("parse_spec has an unrecognized token '%s'\n", tok);
        }
    }
}

// Reads one group body after "begin name"; false when the text ended inside it.
bool ParseGroup(fxTextReader& in, EffectsSpec* specs, s32* pCount)
{
    const EffectsTerrainSpec* terrain = nullptr;
    for (;;) {
        const char* tok = in.Next();
        if (tok == nullptr)
            return false;
        if (std::strcmp(tok, "end") == 0) {
            if (terrain == nullptr)
                return true;
            terrain = nullptr;
        } else if (std::strcmp(tok, "play") == 0) {
            const char* name = in.Next();
            if (name == nullptr)
                return false;
            EffectsSpec spec;
            spec.m_pTemplate = fxGetTemplate(zkStringHash(name));
            if (spec.m_pTemplate == nullptr) {
                EmissionManager::AddError("parse_group couldn't find template '%s'\n", name);
                continue;
            }
            // The options are read before the limit is checked, so a dropped line is still
            // consumed and its options are not taken for group keywords.
            ParseSpecOptions(in, &spec);
            spec.m_pTerrainSpec = terrain;
            if (*pCount == EffectsGroup::kMaxSpecs) {
                EmissionManager::AddError("parse_group: more than %d play lines; the line is dropped\n",
                                          EffectsGroup::kMaxSpecs);
                continue;
            }
            specs[(*pCount)++] = spec;
        } else if (std::strcmp(tok, "terrain") == 0) {
            u32 ids[kMaxTerrains];
            u32 count = 0;
            while (const char* t = in.OnLine()) {
                if (count == kMaxTerrains) {
                    EmissionManager::AddError("parse_group: more than %u terrains; '%s' is dropped\n",
                                              kMaxTerrains, t);
                    // Keeps reading so that the surplus names are used up with their line.
                    continue;
                }
                ids[count++] = zkStringLowerHash(t);
            }
            // Replaces the current list, so a second terrain line without an "end" between them
            // takes over and does not nest.
            terrain = TerrainList(ids, count);
        } else {
            EmissionManager::AddError("EffectsGroup::parse_group unsupported token '%s'\n", tok);
        }
    }
}

} // namespace

void fxParseGroups(const char* text, u32 size)
{
    fxTextReader in;
    if (!in.Start(text, size))
        return;
    // Reused for each group in the text. Only the first count entries belong to the current group;
    // the rest may be left over from an earlier one.
    EffectsSpec specs[EffectsGroup::kMaxSpecs];
    while (const char* tok = in.Next()) {
        if (std::strcmp(tok, "begin") != 0) {
            EmissionManager::AddError("EffectsGroup: unrecognized token '%s'\n", tok);
            continue;
        }
        const char* name = in.Next();
        if (name == nullptr)
            return;
        const u32 hash = zkStringHash(name);
        s32 count = 0;
        // A group cut off by the end of the text is dropped, while those added before it stay.
        if (!ParseGroup(in, specs, &count))
            return;
        // The first group with a given hash wins. The check comes after the body is parsed, so a
        // duplicate's lines are consumed and not read as top-level tokens.
        if (s_groups.Find(hash))
            continue;
        EffectsGroup* g = new EffectsGroup;
        g->m_uHashID = hash;
        g->m_nNumSpecs = count;
        g->m_pSpecs = new EffectsSpec[count != 0 ? count : 1];
        for (s32 i = 0; i < count; ++i) {
            g->m_pSpecs[i] = specs[i];
            // The default linger start is -1, so only a line that gives 0 or more marks the group
            // as lingering.
            if (specs[i].m_fLingerStart >= 0.0f)
                g->m_bIsLingering = true;
        }
        s_groups.Add(hash, g);
    }
}

bool fxLoadGroupBundle(const char* path)
{
    u32 size = 0;
    void* buffer = fxLoadEntireFileHigh(path, &size);
    if (buffer == nullptr)
        return false;
    fxParseGroups(static_cast<const char*>(buffer), size);
    // The text can go now, as the groups keep hashes and pointers to templates and terrain
    // records, not pointers into the buffer.
    zkFree(buffer);
    return true;
}

EffectsGroup* fxGetGroup(const char* name)
{
    return name != nullptr ? fxGetGroupByHash(zkStringHash(name)) : nullptr;
}

// The table keeps ownership, and the pointer is valid only until fxUnloadGroups.
EffectsGroup* fxGetGroupByHash(u32 hash)
{
    EffectsGroup** found = nullptr;
    return s_groups.Find(hash, &found) ? *found : nullptr;
}

void fxUnloadGroups()
{
    // Groups go first because their specs point at the terrain records. The lookup tree is then
    // emptied before the records it refers to are deleted.
    s_groups.DeleteValues();
    s_terrains.Clear();
    while (TerrainRecord* r = s_pOwnedTerrains) {
        s_pOwnedTerrains = r->pNextOwned;
        delete r;
    }
}
