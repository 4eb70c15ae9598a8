// The NPC manager: the template table and its loading, the characters made from the world's helpers, the
// hazards, and their updates and drawing.
#include "global/src/world/NPCManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/physics/PhysicsPowerup.h"
#include "global/src/world/CameraGuy.h"
#include "global/src/world/AnimatedModelExplodable.h"
#include "global/src/world/WorldManager.h"

// Makes the stadium characters and the two hazards from this table of files, whose rows are picked
// by the NPC_TEMPLATE_ values and so must stay in that order. The constructor walks the world's
// helpers, loading a kind's row at its first matching helper, then makes the hazards with or
// without a world. Skeletons and clips live in two inventories shared by the characters, so the
// destructor deletes the characters first. Helper characters are updated and drawn through
// mNPCList, the hazards updated through their own pointers.
const NPCTemplateInfo gNPCTemplateInfo[NUM_NPC_TEMPLATES] = {
    {0, "characters/cameraguy/cameraguy.glg", "characters/cameraguy/cameraguy.glt", "art/animation/cameraguy.shier",
     "cameraguy", "art/animation/cameraguy.sanim", false},
    {1, "characters/standupcamera/standupcamera.glg", "characters/standupcamera/standupcamera.glt",
     "art/animation/standupcamera.shier", "standupcamera", "art/animation/standupcamera.sanim", false},
    {2, "characters/medic/medic.glg", "characters/medic/medic.glt", "art/animation/medic.shier", "medic",
     "art/animation/medic.sanim", false},
    {3, "characters/securityguard/securityguard.glg", "characters/securityguard/securityguard.glt",
     "art/animation/securityguard.shier", "securityguard", "art/animation/securityguard.sanim", false},
    {4, "characters/blimp/blimp.glg", "characters/blimp/blimp.glt", "art/animation/blimp.shier", "blimp",
     "art/animation/blimp.sanim", false},
    {5, "characters/snapjaw/snapjaw.glg", "characters/snapjaw/snapjaw.glt", "art/animation/snapjaw.shier",
     "snapjaw", "art/animation/snapjaw.sanim", false},
    {6, "characters/vorgath/vorgath.glg", "characters/vorgath/vorgath.glt", "art/animation/vorgath.shier",
     "vorgath", "art/animation/vorgath.sanim", true},
};

namespace {

// The sideline kinds, tried in this order against each helper's name: the first whose generic name begins it
// decides, so a "cameraguy..." helper never becomes a stand-up camera.
struct HelperKind {
    const char* mpGenericName;
    // Indexes both gNPCTemplateInfo and mNPCTemplate.
    int mRow;
    // The clip must be in the row's animation file, or helpers of this kind get no character.
    const char* mpIdleClip;
};
constexpr HelperKind kHelperKinds[] = {{"cameraguy", NPC_TEMPLATE_CAMERAGUY, "camera_idle"},
                                       {"standupcamera", NPC_TEMPLATE_STANDUPCAMERA, "standupcamera_idle"},
                                       {"medic", NPC_TEMPLATE_MEDIC, "medic_idle"},
                                       {"securityguard", NPC_TEMPLATE_SECURITYGUARD, "securityguard_idle"},
                                       {"blimp", NPC_TEMPLATE_BLIMP, "blimp_idle"}};

constexpr float kIdleBlend = 0.2f; // seconds
// The tuning's own defaults, for a manager made without a match.
constexpr float kDefaultSnapjawRadius = 0.3f;
constexpr float kDefaultVorgathRadius = 1.0f;
constexpr u32 kVirtualTransferSize = 0x10000;

// A whole file in a 32-byte aligned main-memory block, or (`virtualMemory`) in the virtual-memory heap; null
// when it cannot be read.
void* ReadWholeFile(const char* path, u32* pSize, bool virtualMemory)
{
    *pSize = 0;
    if (!virtualMemory)
        return zkLoadEntireFile(path, pSize, 32, AllocateStart);
    // This loader reports a signed size, so it goes through a local and anything below zero
    // becomes 0.
    s32 size = 0;
    void* block = zkLoadEntireFileToVirtualMemory(path, &size, kVirtualTransferSize, nullptr, AllocateStart);
    *pSize = size > 0 ? static_cast<u32>(size) : 0;
    return block;
}

bool InLessons()
{
    // Asks for the instance only once it is known to exist, so a manager made without game info
    // counts as outside the lessons.
    return GameInfoManager::Exists() && GameInfoManager::Instance()->mIsInVantors101Mode;
}

} // namespace

// Makes the inventories and nothing else, leaving a manager whose rows can be filled through
// BindNPCTemplate.
NPCManager::NPCManager(Empty)
{
    mpInventorySHierarchy = new cInventory<cSHierarchy>;
    mpInventorySAnim = new cInventory<cSAnim>;
}

// Delegates first, because both steps below add blocks to the inventories.
NPCManager::NPCManager() : NPCManager(Empty{})
{
    CreateHelperNPCs();
    CreateHazards();
}

NPCManager::~NPCManager()
{
    while (!mNPCList.IsEmpty())
        delete mNPCList.RemoveStart();
    // Done before the deletes, so that the registry is not left with pointers to freed hazards.
    MatchHazards::Unregister(mpVorgath, mpSnapjaw);
    delete mpVorgath;
    delete mpSnapjaw;
    delete mpInventorySHierarchy;
    delete mpInventorySAnim; // destroys every clip, then frees the blocks
}

// Cheap to call again: the second medic helper finds the row loaded and returns at once. A failed
// load also counts as loaded, so bad files are tried and reported a single time.
void NPCManager::CreateNPCTemplate(int row, bool withModel)
{
    if (row < 0 || row >= NUM_NPC_TEMPLATES || mNPCTemplate[row].loaded)
        return;
    const NPCTemplateInfo& info = gNPCTemplateInfo[row];
    // Means no model: the value stays when the caller wants none or the file fails.
    int modelID = -1;
    bool missing = false;
    if (withModel) {
        glLoadTextureBundle(info.textureFilename);
        u32 count = 0;
        const glModel* models = glplatLoadModel(info.modelFilename, &count);
        if (models != nullptr && count > 0) {
            // The first model in the file is the character; others are ignored.
            modelID = static_cast<int>(models[0].id);
        } else {
            zkPrintf("Error: stadium character model art/%s cannot be loaded\n", info.modelFilename);
            missing = true;
        }
    }
    u32 hierarchySize = 0;
    u32 animSize = 0;
    void* hierarchy = ReadWholeFile(info.hierarchyFilename, &hierarchySize, false);
    void* anims = ReadWholeFile(info.animFilename, &animSize, info.loadAnimsVirtual);
    // Checks both files before giving up, so one load reports everything that is missing.
    for (const auto& [block, name] : {std::pair{hierarchy, info.hierarchyFilename}, {anims, info.animFilename}}) {
        if (block == nullptr) {
            zkPrintf("Error: stadium character file %s cannot be read\n", name);
            missing = true;
        }
    }
    BindNPCTemplate(row, modelID, hierarchy, hierarchySize, anims, animSize);
    // Must follow the bind, which sets this field itself. A row whose model failed may have a good
    // skeleton, and clearing it is what makes RowReady refuse the row.
    if (missing)
        mNPCTemplate[row].hierarchy = nullptr; // the kind is not made rather than made half
}

// Takes over both blocks: a bad or already loaded row frees them, otherwise they go to the
// inventories.
void NPCManager::BindNPCTemplate(int row, int modelID, void* pHierarchy, u32 hierarchySize, void* pAnims,
                                 u32 animSize)
{
    if (row < 0 || row >= NUM_NPC_TEMPLATES || mNPCTemplate[row].loaded) {
        zkFree(pHierarchy);
        zkFree(pAnims);
        return;
    }
    const NPCTemplateInfo& info = gNPCTemplateInfo[row];
    mpInventorySHierarchy->AddBlock(pHierarchy, hierarchySize, info.hierarchyFilename);
    mpInventorySAnim->AddBlock(pAnims, animSize, info.animFilename);
    NPCTemplate& t = mNPCTemplate[row];
    t.modelID = modelID;
    t.hierarchy = nullptr;
    const u32 hash = zkStringHash(info.hierarchyName);
    // Searches the skeletons of every row bound so far, not just the new block, and takes the
    // first whose name hash matches.
    for (ListEntry<cSHierarchy*>* e = mpInventorySHierarchy->m_lItemList.m_Head; e != nullptr; e = e->next) {
        if (e->entry->GetHashID() == hash) {
            t.hierarchy = e->entry;
            break;
        }
    }
    // Silent when the file was not read, since CreateNPCTemplate has already reported that.
    if (t.hierarchy == nullptr && pHierarchy != nullptr)
        zkPrintf("Error: %s holds no skeleton \"%s\"\n", info.hierarchyFilename, info.hierarchyName);
    // Set even without a skeleton, so the row is not bound again.
    t.loaded = true;
}

cSAnim* NPCManager::FindClip(const char* name) const
{
    return FindNPCClip(mpInventorySAnim, name);
}

// Writes both outputs before testing them, so either may be null when the answer is false. A
// missing clip is reported at each call, which means once for every helper of that kind.
bool NPCManager::RowReady(int row, const char* idle, cSHierarchy** ppSkeleton, cSAnim** ppIdle) const
{
    *ppSkeleton = mNPCTemplate[row].hierarchy;
    *ppIdle = FindClip(idle);
    if (*ppSkeleton == nullptr)
        return false; // reported when the row was loaded
    if (*ppIdle == nullptr) {
        zkPrintf("Error: %s has no clip \"%s\"; that stadium character is left out\n",
                 gNPCTemplateInfo[row].animFilename, idle);
        return false;
    }
    return true;
}

void NPCManager::CreateHelperNPCs()
{
    const World* world = WorldManager::s_World;
    if (world == nullptr)
        return;
    for (const auto& [hash, helper] : world->GetHelpers()) {
        const HelperKind* kind = nullptr;
        for (const HelperKind& k : kHelperKinds) {
            // Like strcmp, 0 means a match.
            if (world->CompareNameToGenericName(helper->m_szName, k.mpGenericName) == 0) {
                kind = &k;
                break;
            }
        }
        if (kind == nullptr)
            continue;
        CreateNPCTemplate(kind->mRow, true);
        cSHierarchy* skeleton = nullptr;
        cSAnim* idle = nullptr;
        // Skips this one helper; those of other kinds still get their characters.
        if (!RowReady(kind->mRow, kind->mpIdleClip, &skeleton, &idle))
            continue;
        const int model = mNPCTemplate[kind->mRow].modelID;
        SkinAnimatedNPC* npc = nullptr;
        // Points to the same object as npc for the two camera kinds and stays null for the rest,
        // which is how the end of the loop knows whether to make an explodable.
        CameraGuy* camera = nullptr;
        if (kind->mRow == NPC_TEMPLATE_CAMERAGUY || kind->mRow == NPC_TEMPLATE_STANDUPCAMERA) {
            npc = camera = new CameraGuy(*skeleton, model);
            camera->Init();
            camera->SetIdleAnim(*idle);
        } else {
            npc = new SkinAnimatedNPC(*skeleton, model);
            npc->SetAnimState(*idle, kIdleBlend, PM_CYCLIC);
        }
        npc->mWorldMatrix = helper->m_worldMatrix;
        // The list owns the character from here until the destructor. Adding at the start makes
        // updates and drawing run in the reverse of the helpers' order.
        mNPCList.AddStart(npc);
        if (camera != nullptr)
            new AnimatedModelExplodable( // it joins the sideline explodables, which delete it
                kind->mRow == NPC_TEMPLATE_CAMERAGUY ? EXPLODABLE_CAMERAGUY : EXPLODABLE_STANDUPCAMERA, camera);
    }
}

void NPCManager::CreateHazards()
{
    // Null without a match; the spheres then take the default radii above.
    const GameTweaks* tweaks = g_pGame != nullptr ? g_pGame->m_pGameTweaks : nullptr;
    cSHierarchy* skeleton = nullptr;
    cSAnim* idle = nullptr;

    CreateNPCTemplate(NPC_TEMPLATE_SNAPJAW, true);
    // The null test comes first, so an existing hazard is kept and its row not looked up again.
    if (mpSnapjaw == nullptr && RowReady(NPC_TEMPLATE_SNAPJAW, Snapjaw::kIdleClip, &skeleton, &idle)) {
        auto* sphere = new PhysicsNPC(tweaks != nullptr ? tweaks->fSnapjawRadius : kDefaultSnapjawRadius);
        mpSnapjaw = new Snapjaw(*skeleton, mNPCTemplate[NPC_TEMPLATE_SNAPJAW].modelID, *sphere, mpInventorySAnim);
        sphere->SetCallbackFunction(Snapjaw::CollisionCallback);
    }

    // In the lessons the villain runs (he can be asked to act) but has no model and draws nothing.
    CreateNPCTemplate(NPC_TEMPLATE_VORGATH, !InLessons());
    // RowReady asks for a skeleton and an idle clip but not a model, so in the lessons the row
    // passes with a model ID of -1.
    if (mpVorgath == nullptr && RowReady(NPC_TEMPLATE_VORGATH, Vorgath::kIdleClip, &skeleton, &idle)) {
        auto* sphere = new PhysicsNPC(tweaks != nullptr ? tweaks->fVorgathRadius : kDefaultVorgathRadius);
        mpVorgath = new Vorgath(*skeleton, mNPCTemplate[NPC_TEMPLATE_VORGATH].modelID, *sphere, mpInventorySAnim);
        sphere->SetCallbackFunction(Vorgath::CollisionCallback);
    }
    // Either pointer may be null if its row failed; the destructor unregisters the same pair.
    MatchHazards::Register(mpVorgath, mpSnapjaw);
}

void NPCManager::UpdateNPCs(float dt)
{
    zkCallTrace::Record("NPCManager::UpdateNPCs", dt);
    // The next link is read after Update returns, so a character must not remove its own entry
    // from the list during its update.
    for (ListEntry<SkinAnimatedNPC*>* e = mNPCList.m_Head; e != nullptr; e = e->next)
        e->entry->Update(dt);
}

// Draws the helper characters; the two hazards are not in this list.
void NPCManager::RenderNPCs()
{
    zkCallTrace::Record("NPCManager::RenderNPCs");
    for (ListEntry<SkinAnimatedNPC*>* e = mNPCList.m_Head; e != nullptr; e = e->next)
        e->entry->Render();
}

// Kept apart from UpdateNPCs, so a caller can step the hazards on their own. Each is tested
// separately, and one that failed to load does not stop the other.
void NPCManager::UpdateAINPCs(float dt)
{
    zkCallTrace::Record("NPCManager::UpdateAINPCs", dt);
    if (mpSnapjaw != nullptr)
        mpSnapjaw->Update(dt);
    if (mpVorgath != nullptr)
        mpVorgath->Update(dt);
}
