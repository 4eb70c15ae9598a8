// The stadium's non-player characters of a match: the sideline characters its world places through helper
// points (camera operators, stand-up cameras, medics, security guards, the blimp) and the two field hazards. Each
// kind's files load once from a fixed template table; the skeletons and clips of all kinds share two inventories.
#pragma once

#include "engine/global/src/core/zkListContainer.h"
#include "engine/global/src/loader/inventory.h"
#include "global/src/world/StadiumCharacters.h"

class cSAnim;
class cSHierarchy;

// One kind of stadium character: its files (the model and textures under "art/", the others from the disc root).
struct NPCTemplateInfo {
    int id;
    const char* modelFilename;     // ".glg"
    const char* textureFilename;   // ".glt"
    const char* hierarchyFilename; // ".shier"
    const char* hierarchyName;     // the skeleton's name inside that file
    const char* animFilename;      // ".sanim"
    bool loadAnimsVirtual;         // the clips go to the virtual-memory heap
};

enum eNPCTemplate {
    NPC_TEMPLATE_CAMERAGUY = 0,
    NPC_TEMPLATE_STANDUPCAMERA = 1,
    NPC_TEMPLATE_MEDIC = 2,
    NPC_TEMPLATE_SECURITYGUARD = 3,
    NPC_TEMPLATE_BLIMP = 4,
    NPC_TEMPLATE_SNAPJAW = 5,
    NPC_TEMPLATE_VORGATH = 6,
    NUM_NPC_TEMPLATES = 7
};
extern const NPCTemplateInfo gNPCTemplateInfo[NUM_NPC_TEMPLATES];

// The loaded state of one template row.
struct NPCTemplate {
    bool loaded = false;
    int modelID = -1;                // the model's id, -1 when loaded without one
    cSHierarchy* hierarchy = nullptr; // the named skeleton; null when the row's files are unusable (reported)
};

class NPCManager {
public:
    // Loads the rows the current world's helpers need and makes their characters (helpers in ascending name
    // hash, each new one at the head of the list), then the two hazards. A kind whose files are missing or
    // damaged, or lack the named skeleton or the idle clip, is reported with "Error: " and not made; a hazard
    // that cannot be made stays absent.
    NPCManager();
    // An empty manager: no rows loaded, no characters, no hazards (tests and the fuzzer build on it).
    struct Empty {};
    explicit NPCManager(Empty);
    // The characters, the villain, the biter (the match forgets both), then the skeletons and the clips with their
    // file blocks.
    virtual ~NPCManager();
    NPCManager(const NPCManager&) = delete;
    NPCManager& operator=(const NPCManager&) = delete;

    // Loads a row's files once (the model and textures only `withModel`).
    void CreateNPCTemplate(int row, bool withModel);
    // Binds a row from its skeleton and clip files already in memory (zkMalloc blocks the inventories take over;
    // either may be null) and marks it loaded with `modelID`. A row already loaded frees the blocks.
    void BindNPCTemplate(int row, int modelID, void* pHierarchy, u32 hierarchySize, void* pAnims, u32 animSize);
    // The biter on row 5 and the villain on row 6 (without his model in the lessons), with their spheres; the
    // match's registry of hazards then holds these two (null where absent).
    void CreateHazards();

    // A frame of the sideline characters, in list order.
    void UpdateNPCs(float dt);
    void RenderNPCs();
    // One fixed step of the biter, then the villain.
    void UpdateAINPCs(float dt);

    // The hazards; null when absent.
    Vorgath* GetVorgath() { return mpVorgath; }
    Snapjaw* GetSnapjaw() { return mpSnapjaw; }
    // The newest clip of that name (case-sensitive hash); null when none.
    cSAnim* FindClip(const char* name) const;

    cInventory<cSAnim>* mpInventorySAnim = nullptr;
    cInventory<cSHierarchy>* mpInventorySHierarchy = nullptr;
    zkListContainer<SkinAnimatedNPC*> mNPCList; // the sideline characters, newest first; owned
    Snapjaw* mpSnapjaw = nullptr;
    Vorgath* mpVorgath = nullptr;
    NPCTemplate mNPCTemplate[NUM_NPC_TEMPLATES];

private:
    void CreateHelperNPCs();
    // The row's skeleton and idle clip when both exist, else false (reported).
    bool RowReady(int row, const char* idle, cSHierarchy** ppSkeleton, cSAnim** ppIdle) const;
};
