// The character templates, the ten characters of a match and the lookups by slot.
#include "global/src/ai/CharacterTemplates.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/global/src/sanim/AnimRetarget.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "global/src/ai/CharacterSounds.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"


// Builds the ten characters of a match and frees them again. CreateCharacters settles the classes
// of both sides, makes each character through CreateCharacter, CreateSidekick or CreateGoalie and
// hands it to Place, which fills g_pCharacters and the team. What a class loads is kept in a
// template, filled by CharacterLoadingGuts when the class is first needed and reused by later
// characters. Slots 0-3 hold the home fielders, 4-7 the away fielders, 8 and 9 the goalkeepers.
// Characters are built from pointers held by the templates, so DestroyAll deletes them before the
// templates.
tCharacterTemplate* g_aCharacterTemplates[NUM_FIELDER_CLASSES] = {};
tCharacterTemplate* g_GoalieTemplate = nullptr;

namespace {

// Fallbacks for a side without usable settings; this one must itself pass IsCaptain.
constexpr eCharacterClass kFirstCaptainClass = VESSA;
constexpr eCharacterClass kFirstSidekickClass = FESSEL;

// Where the characters stand until the kick-off puts them on their spots (x, y; z is 0).
constexpr float kStartPositions[kNumCharacters][2] = {{1.5f, 1.5f},  {1.5f, -1.5f},  {1.5f, 0.0f},  {1.5f, 2.5f},
                                                      {-1.5f, 1.5f}, {-1.5f, -1.5f}, {-1.5f, 0.0f}, {-1.5f, 2.5f},
                                                      {18.0f, 0.0f}, {-18.0f, 0.0f}};

// The model id of a model file's first model, 0 when it cannot be loaded (reported).
u32 LoadModelID(const char* name)
{
    u32 count = 0;
    const glModel* models = glplatLoadModel(name, &count);
    if (models == nullptr || count == 0) {
        zkPrintf("Error: character model %s cannot be loaded\n", name);
        return 0;
    }
    return models[0].id;
}

// Reads a chunk file whole into an inventory, which keeps the buffer; reported when it cannot be read.
template <typename T>
void LoadInventoryFile(cInventory<T>* inventory, const char* file)
{
    u32 size = 0;
    void* block = zkLoadEntireFile(file, &size, 32, AllocateStart);
    if (block == nullptr) {
        zkPrintf("Error: %s cannot be read\n", file);
        return;
    }
    inventory->AddBlock(block, size, file);
}

cSHierarchy* FindSkeleton(const tCharacterTemplate* t, const char* name)
{
    const u32 hash = zkStringHash(name);
    for (ListEntry<cSHierarchy*>* e = t->pHierarchyInventory->m_lItemList.m_Head; e != nullptr; e = e->next)
        if (e->entry->GetHashID() == hash)
            return e->entry;
    zkPrintf("Error: skeleton %s is not in its file\n", name);
    return nullptr;
}

AnimRetargetList* FirstRetargetList(const tCharacterTemplate* t)
{
    // The inventory may be null, as for a row without a retarget file, or empty when the file
    // could not be read; both give null. Only the first list of the file is used.
    if (t->pAnimRetargetListInventory == nullptr || t->pAnimRetargetListInventory->m_lItemList.m_Head == nullptr)
        return nullptr;
    return t->pAnimRetargetListInventory->m_lItemList.m_Head->entry;
}

// The character's eye blinker from its class's materials; a model that did not load was reported already and
// cannot blink.
void InitBlinker(cPlayer* p, const tCharacterTemplateInfo& info, const tCharacterTemplate& t)
{
    if (t.nCharacterModelID[CharModel_Rigid] != 0)
        p->InitBlinker(info.szCharName, t.nCharacterModelID[CharModel_Rigid]);
}

void FreeTemplate(tCharacterTemplate*& t)
{
    if (t == nullptr)
        return;
    delete t->pHierarchyInventory;
    // A shared animation inventory belongs to the template that loaded it; deleting it here as
    // well would free it twice.
    if (!t->bAnimInventoryCopy)
        delete t->pAnimInventory;
    delete t->pPhysicsData;
    delete t->pAnimRetargetListInventory;
    delete t;
    // t refers to the table entry, so clearing it makes the next creation load the class again.
    t = nullptr;
}

// A side's captain class from its chosen team; without settings the first captain class (reported).
eCharacterClass CaptainClassOfSide(int side)
{
    const GameInfoManager* info = GameInfoManager::Instance();
    const eTeamID team = info != nullptr ? info->GetTeam(static_cast<short>(side)) : TEAM_INVALID;
    // -1 stands for no team and fails IsFielderClass, so missing settings, an invalid team and a
    // class that is not a captain all end in the fallback.
    const auto c = static_cast<eCharacterClass>(team != TEAM_INVALID ? g_dbServices.TeamCharacterClass(team) : -1);
    if (IsFielderClass(c) && IsCaptain(c))
        return c;
    zkPrintf("Error: side %d has no captain (team %d); it plays with %s\n", side, static_cast<int>(team),
             GetCharacterName(kFirstCaptainClass));
    return kFirstCaptainClass;
}

// A side's sidekick class; without settings the first sidekick class (reported).
eCharacterClass SidekickClassOfSide(int side)
{
    const GameInfoManager* info = GameInfoManager::Instance();
    const eSidekickID sidekick = info != nullptr ? info->GetSidekick(static_cast<short>(side)) : SK_INVALID;
    const auto c =
        static_cast<eCharacterClass>(sidekick != SK_INVALID ? g_dbServices.SidekickCharacterClass(sidekick) : -1);
    // Unlike the captain's check, this accepts any fielder class, captain classes included.
    if (IsFielderClass(c))
        return c;
    zkPrintf("Error: side %d has no sidekicks (%d); it plays with %s\n", side, static_cast<int>(sidekick),
             GetCharacterName(kFirstSidekickClass));
    return kFirstSidekickClass;
}

// Puts a new character in its slot and at its start position, and gives it to its team.
void Place(cPlayer* p, int slot, cTeam* team, bool goalie)
{
    // Stored even when null, so a character that could not be created leaves an empty slot.
    g_pCharacters[slot] = p;
    if (p == nullptr)
        return;
    p->mIndex = slot;
    p->SetPosition(zkVector3{{{kStartPositions[slot][0], kStartPositions[slot][1], 0.0f}}});
    if (team == nullptr)
        return;
    p->m_pTeam = team;
    // The cast needs a goalkeeper made with forViewer false, since a viewer's is a plain cPlayer.
    // For fielders slot % 4 is the place within the side: slot 6 is player 2 of side 1.
    if (goalie)
        team->SetGoalie(static_cast<Goalie*>(p));
    else
        team->SetPlayer(p, slot % 4);
}

// Frees the characters, every template and the interpreter; the goalkeeper looks count as not loaded.
void DestroyAll()
{
    // The teams drop their player pointers before the characters are deleted, and the characters
    // go before the templates, whose skeletons, clips and body volumes they were built with.
    DestroyAnimScriptInterp();
    for (cTeam* team : g_pTeams)
        if (team != nullptr)
            for (int i = 0; i < 5; ++i)
                team->SetPlayer(nullptr, i);
    for (cCharacter*& c : g_pCharacters) {
        delete c;
        c = nullptr;
    }
    for (tCharacterTemplate*& t : g_aCharacterTemplates)
        FreeTemplate(t);
    FreeTemplate(g_GoalieTemplate);
    // Cleared so that the next CreateGoalie loads the look's bundle again.
    for (tGoalieTextureInfo& look : g_GoalieTextureInfo)
        look.bLoaded = false;
}

} // namespace

// Any class without a case of its own, sidekicks included, gets the zibbo goalkeeper, so the
// result is always a class that CreateGoalie accepts.
eCharacterClass GoalieClassOfCaptain(eCharacterClass captain)
{
    switch (captain) {
    case VESSA: return VESSA_GOALIE;
    case BRUMM: return BRUMM_GOALIE;
    case TANDRO: return TANDRO_GOALIE;
    case ZIBBO: return ZIBBO_GOALIE;
    case QUELLA: return QUELLA_GOALIE;
    case SKELVIN: return SKELVIN_GOALIE;
    case GORRIK: return GORRIK_GOALIE;
    case JORVEL: return JORVEL_GOALIE;
    case MYSTERY: return SUPERTEAM_GOALIE;
    default: return ZIBBO_GOALIE;
    }
}

int GetCharacterIndex(const cCharacter* character)
{
    if (character == nullptr)
        return -1;
    for (int i = 0; i < kNumCharacters; ++i)
        if (g_pCharacters[i] == character)
            return i;
    return -1;
}

// Side 0 looks in slot 8, any other value in slot 9. An empty slot gives -1, since
// GetCharacterIndex answers null with -1.
int GetGoalieIndex(int side)
{
    return GetCharacterIndex(g_pCharacters[side == 0 ? 8 : 9]);
}

// Derives a texture ID from a bundle path: everything up to the first slash goes, then everything
// from the next dot on, and the rest is hashed in lower case.
// "characters/vessagoalie/vessagoalie.glt" becomes "vessagoalie/vessagoalie". A name without a
// slash is used from its start.
u32 GoalieTextureID(const char* name)
{
    constexpr int kLimit = 100;
    const char* part = name;
    for (int i = 0; i < kLimit && name[i] != '\0'; ++i) {
        if (name[i] == '/' || name[i] == '\\') {
            part = name + i + 1;
            break;
        }
    }
    char buf[kLimit];
    int n = 0;
    for (; part[n] != '\0' && part[n] != '.'; ++n) {
        // 99 characters and the terminator fill the buffer; a longer name gives 0 instead of the
        // hash of a cut one.
        if (n == kLimit - 1)
            return 0;
        buf[n] = part[n];
    }
    buf[n] = '\0';
    return zkStringLowerHash(buf);
}

// Fills a new template from its table row. A model, skeleton or body file that cannot be loaded is
// reported and loading goes on. A viewer's template gets no body volumes, as viewer characters are
// built without them.
void CharacterLoadingGuts(tCharacterTemplate* t, const tCharacterTemplateInfo& info, eCharacterClass characterClass,
                          bool forViewer)
{
    t->nCharacterModelID[CharModel_Rigid] = LoadModelID(info.szModelFilename);
    t->nCharacterModelID[CharModel_Blend] = LoadModelID(info.szBlendedModelFilename);

    t->pHierarchyInventory = new cInventory<cSHierarchy>;
    LoadInventoryFile(t->pHierarchyInventory, info.szHierarchyFilename);

    if (!forViewer) {
        t->pPhysicsData = new CharacterPhysicsData;
        // Without its body volumes the character still plays; it has no body parts to hit with.
        if (!LoadCharacterPhysicsElements(info.szPhysicsFilename, t->pPhysicsData))
            zkPrintf("Error: body file %s cannot be loaded (missing, empty or damaged)\n", info.szPhysicsFilename);
    }

    // Classes with the same clip bundle share one animation inventory; the first to load it owns it.
    t->uAnimInventoryHashID = zkStringLowerHash(info.szAnimFilename);
    t->bAnimInventoryCopy = false;
    t->pAnimInventory = nullptr;
    // The hash of the lower-case file name stands for the bundle. Only the fielder table is
    // searched, so the goalkeepers' template can borrow an inventory but does not lend its own.
    for (int c = 0; c < NUM_FIELDER_CLASSES; ++c) {
        const tCharacterTemplate* other = g_aCharacterTemplates[c];
        if (c != characterClass && other != nullptr && other != t && other->pAnimInventory != nullptr &&
            other->uAnimInventoryHashID == t->uAnimInventoryHashID) {
            t->pAnimInventory = other->pAnimInventory;
            t->bAnimInventoryCopy = true;
            break;
        }
    }
    // Triggers are set up only along with a newly loaded bundle; a class that borrows an inventory
    // skips this. The interpreter must exist by now, or the triggers are left out.
    if (t->pAnimInventory == nullptr) {
        t->pAnimInventory = new cAnimInventory(info.pAnimProperties, info.nNumAnimProperties);
        t->pAnimInventory->AddAnimBundle(info.szAnimFilename);
        if (g_pAnimScriptInterp != nullptr)
            g_pAnimScriptInterp->SetupAnimationTriggers(info.szTriggerFilename,
                                                        t->pAnimInventory->GetSAnimInventory());
    }

    if (info.szAnimRetargetFilename != nullptr) {
        t->pAnimRetargetListInventory = new cInventory<AnimRetargetList>;
        LoadInventoryFile(t->pAnimRetargetListInventory, info.szAnimRetargetFilename);
    }
}

cPlayer* CreateGoalie(eCharacterClass characterClass, bool forViewer)
{
    // The goalkeeper look: a class outside the goalkeeper classes takes the default look.
    if (!IsGoalieClass(characterClass)) {
        zkPrintf("Error: class %d is not a goalkeeper class; the %s look is used\n", static_cast<int>(characterClass),
                 GetCharacterName(ZIBBO_GOALIE));
        characterClass = ZIBBO_GOALIE;
    }
    tGoalieTextureInfo& look = g_GoalieTextureInfo[characterClass - VESSA_GOALIE];
    if (!look.bLoaded) {
        glLoadTextureBundle(look.szTextureFilename);
        look.bLoaded = true;
    }
    const tCharacterTemplateInfo& info = g_GoalieTemplateInfo;
    if (g_GoalieTemplate == nullptr) {
        g_GoalieTemplate = new tCharacterTemplate;
        CharacterLoadingGuts(g_GoalieTemplate, info, characterClass, forViewer);
    }
    tCharacterTemplate* t = g_GoalieTemplate;
    cSHierarchy* skeleton = FindSkeleton(t, info.szHierarchy);
    AnimRetargetList* retarget = FirstRetargetList(t);
    cPlayer* p;
    auto* tweaks = new GoalieTweaks(info.szTweaksFilename);
    // A viewer gets a plain cPlayer without body volumes, the match a full goalkeeper.
    if (forViewer)
        p = new cPlayer(4, characterClass, t->nCharacterModelID, skeleton, t->pAnimInventory, nullptr, tweaks,
                        retarget, GOALIE);
    else
        p = NewGoalie(characterClass, t->nCharacterModelID, skeleton, t->pAnimInventory, t->pPhysicsData, tweaks,
                      retarget);
    p->m_eCharacterClass = characterClass;
    p->m_szEffectsName = info.szEffectsName;
    InitBlinker(p, info, *t);
    if (!g_matchSounds.IsAudioDisabled())
        p->SetSFX(info.pSFXPropAccessor);
    // The normal texture comes from the shared row, the swap texture from the look. For
    // VESSA_GOALIE they are the IDs of "zibbogoalie/zibbogoalie" and "vessagoalie/vessagoalie";
    // for ZIBBO_GOALIE the two are equal.
    p->m_uNormalTextureID = GoalieTextureID(info.szTextureFilename);
    p->m_uSwapTextureID = GoalieTextureID(look.szTextureFilename);
    return p;
}

// Goalkeeper classes are passed on to CreateGoalie, which takes neither playerID nor side. A class
// of neither kind is reported and gives null, so callers must check the result.
cPlayer* CreateCharacter(int playerID, int side, eCharacterClass characterClass, bool forViewer)
{
    if (IsGoalieClass(characterClass))
        return CreateGoalie(characterClass, forViewer);
    if (!IsFielderClass(characterClass)) {
        zkPrintf("Error: class %d is not a character class\n", static_cast<int>(characterClass));
        return nullptr;
    }
    const tCharacterTemplateInfo& info = g_aCharacterTemplateInfo[characterClass];
    tCharacterTemplate*& t = g_aCharacterTemplates[characterClass];
    if (t == nullptr) {
        glLoadTextureBundle(info.szTextureFilename);
        t = new tCharacterTemplate;
        CharacterLoadingGuts(t, info, characterClass, forViewer);
    }
    cSHierarchy* skeleton = FindSkeleton(t, info.szHierarchy);
    AnimRetargetList* retarget = FirstRetargetList(t);
    cPlayer* p;
    auto* tweaks = new FielderTweaks(info.szTweaksFilename);
    if (forViewer)
        p = new cPlayer(playerID, characterClass, t->nCharacterModelID, skeleton, t->pAnimInventory, nullptr, tweaks,
                        retarget, PLAYER);
    else
        p = NewFielder(playerID, side, characterClass, t->nCharacterModelID, skeleton, t->pAnimInventory,
                       t->pPhysicsData, tweaks, retarget);
    p->m_eCharacterClass = characterClass;
    p->m_szEffectsName = info.szEffectsName;
    InitBlinker(p, info, *t);
    if (!g_matchSounds.IsAudioDisabled())
        p->SetSFX(info.pSFXPropAccessor);
    return p;
}

cPlayer* CreateSidekick(int playerID, int side, eCharacterClass sidekick, eCharacterClass captain, bool forViewer)
{
    cPlayer* p = CreateCharacter(playerID, side, sidekick, forViewer);
    if (p == nullptr)
        return nullptr;
    // The zibbo team's colours are the sidekicks' own; other teams have a team-coloured set when the disc has one.
    p->m_uNormalTextureID = 0xFFFFFFFFu;
    // Both IDs keep this value for a zibbo captain, for names that do not fit and when no
    // team-coloured set could be loaded.
    p->m_uSwapTextureID = 0xFFFFFFFFu;
    if (captain == ZIBBO)
        return p;
    tSidekickTextureNames names;
    if (!GetSidekickTextureNames(sidekick, captain, &names))
        return p;
    // When an earlier sidekick of the same pair has loaded the set, its texture is already
    // resident and the disc is left alone.
    bool loaded = glTextureLoad(glGetTexture(names.szSwap));
    if (!loaded) {
        // Opened only to learn whether the disc has the file; a missing set is passed over without
        // trying to load the bundle.
        if (zkFile* f = zkOpen(names.szProbe)) {
            zkClose(f);
            loaded = glLoadTextureBundle(names.szBundle);
        }
    }
    if (loaded) {
        p->m_uNormalTextureID = glGetTexture(names.szNormal);
        p->m_uSwapTextureID = glGetTexture(names.szSwap);
    }
    return p;
}

void CreateCharacters()
{
    // Everything from an earlier match goes first, so this can be called again without
    // DestroyCharacters in between.
    DestroyAll();
    eCharacterClass captain[2];
    eCharacterClass sidekick[2];
    for (int side = 0; side < 2; ++side) {
        captain[side] = CaptainClassOfSide(side);
        sidekick[side] = SidekickClassOfSide(side);
    }
    // With equal classes the loop below uses CreateCharacter for all four fielders, so
    // CreateSidekick and its team-coloured textures are passed over.
    if (Config::Global().Get<bool>("allcaptains", false)) {
        sidekick[0] = captain[0];
        sidekick[1] = captain[1];
    }
    // The super team brings its own sidekicks; when both sides lead it, only the home side does.
    if (captain[0] == MYSTERY)
        sidekick[0] = MYSTERY;
    else if (captain[1] == MYSTERY)
        sidekick[1] = MYSTERY;

    // The match's one animation-tag interpreter exists before any character's triggers are set up.
    CreateAnimScriptInterp(true);
    for (int side = 0; side < 2; ++side) {
        cTeam* team = g_pTeams[side];
        for (int id = 0; id < 4; ++id) {
            cPlayer* p = id == 0 || sidekick[side] == captain[side]
                             ? CreateCharacter(id, side, captain[side], false)
                             : CreateSidekick(id, side, sidekick[side], captain[side], false);
            Place(p, side * 4 + id, team, false);
            if (p != nullptr)
                p->m_pCharacterSFX->SetEmitterGroup(side * 4 + id); // the fielders' running number, 0-7
        }
        Place(CreateGoalie(GoalieClassOfCaptain(captain[side]), false), 8 + side, team, true);
        // Comes after the loop and the goalkeeper, when the team has been given all its players.
        if (team != nullptr)
            team->UpdateControllers();
    }
}

void DestroyCharacters()
{
    // Marks an explicit teardown on the trace; CreateCharacters calls DestroyAll directly and
    // leaves no such record.
    zkCallTrace::Record("DestroyCharacters");
    DestroyAll();
}
