// The ten characters built from the chosen teams over a disc holding the generated class set: their slots,
// classes, teams and start positions; the class choices (all captains, the super team, the goalkeeper looks);
// the templates, their shared animation inventories and their release; the sidekicks' team colours and the
// goalkeepers' texture ids.
#include "global/src/ai/CharacterTemplates.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/global/src/sanim/AnimRetarget.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cTeam.h"
#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/ai/ClassSetFixture.h"
#include "tests/global/src/ai/MatchSoundsFake.h"
#include "tests/global/src/ai/TestTeams.h"
#include "tools/classset/ClassSetWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace {

// Runs character creation end to end and then inspects the global tables it fills: g_pCharacters,
// g_aCharacterTemplates, g_GoalieTemplate and g_GoalieTextureInfo. A typical test stores the two
// sides' picks with Choose, calls Create, which returns whatever was printed, and compares the
// slots through Classes. An empty string from Create means that nothing was reported. Other tests
// call the single-character functions directly and then own the characters they get, while the
// templates stay in the global tables until DestroyCharacters. Picks and config keys have to be
// set before Create to have an effect.
class CreateCharactersTest : public ClassSetFixture {
protected:

    // Side 0 is home and side 1 away. The picks persist, so a later Create in the same test reuses
    // whatever was not chosen again.
    static void Choose(int side, eTeamID team, eSidekickID sidekick)
    {
        GameInfoManager::Instance()->SetTeam(static_cast<short>(side), team);
        GameInfoManager::Instance()->SetSidekick(static_cast<short>(side), sidekick);
    }
    // Creates the characters; what they printed.
    static std::string Create()
    {
        zkCapturePrints prints;
        CreateCharacters();
        return prints.Take();
    }
    // Lists the classes in slot order: 0 to 3 the home fielders, captain first, 4 to 7 the away
    // ones, then the two goalkeepers. An empty slot becomes CHARACTER_CLASS_INVALID, so it shows
    // up as a mismatch instead of a null access.
    static std::vector<eCharacterClass> Classes()
    {
        std::vector<eCharacterClass> out;
        for (const cCharacter* c : g_pCharacters)
            out.push_back(c != nullptr ? c->m_eCharacterClass : CHARACTER_CLASS_INVALID);
        return out;
    }
    // The cast is unchecked; it relies on each slot holding a cPlayer, fielder or goalkeeper. An
    // empty slot stays null.
    static cPlayer* Player(int slot) { return static_cast<cPlayer*>(g_pCharacters[slot]); }
    // Asks only about memory: it is false for a texture that lies on the disc but has not been
    // loaded yet.
    static bool Resident(const char* texture) { return glTextureLoad(glGetTexture(texture)); }
};

TEST_F(CreateCharactersTest, SidesFillTheirSlotsTeamsAndStartPositions)
{
    Choose(0, TEAM_GORRIK, SK_PUFFET);
    Choose(1, TEAM_TANDRO, SK_HOBBLE);
    EXPECT_EQ("", Create()); // every file the templates open is on the disc
    EXPECT_EQ((std::vector<eCharacterClass>{GORRIK, PUFFET, PUFFET, PUFFET, TANDRO, HOBBLE, HOBBLE, HOBBLE,
                                            GORRIK_GOALIE, TANDRO_GOALIE}),
              Classes());
    const float start[kNumCharacters][2] = {{1.5f, 1.5f},  {1.5f, -1.5f},  {1.5f, 0.0f},  {1.5f, 2.5f},
                                            {-1.5f, 1.5f}, {-1.5f, -1.5f}, {-1.5f, 0.0f}, {-1.5f, 2.5f},
                                            {18.0f, 0.0f}, {-18.0f, 0.0f}};
    for (int slot = 0; slot < kNumCharacters; ++slot) {
        cPlayer* p = Player(slot);
        ASSERT_NE(nullptr, p) << slot;
        // Slots 0 to 7 hold four fielders a side, so slot 5 gives 5 / 4 = 1; the goalkeepers
        // follow, so slot 9 gives 9 - 8 = 1.
        const int side = slot < 8 ? slot / 4 : slot - 8;
        EXPECT_EQ(slot, p->mIndex);
        EXPECT_EQ(slot, GetCharacterIndex(p));
        EXPECT_EQ(g_pTeams[side], p->m_pTeam) << slot;
        // Within its team a fielder's id is 0 to 3 and the goalkeeper's is 4, whereas mIndex
        // counts over both teams.
        EXPECT_EQ(slot < 8 ? slot % 4 : 4, p->m_ID) << slot;
        EXPECT_EQ(p, g_pTeams[side]->GetPlayer(p->m_ID)) << slot;
        EXPECT_EQ(slot < 8 ? FIELDER : GOALIE, p->m_eClassType) << slot;
        EXPECT_EQ(start[slot][0], p->m_v3Position.x) << slot;
        EXPECT_EQ(start[slot][1], p->m_v3Position.y) << slot;
        EXPECT_EQ(0.0f, p->m_v3Position.z) << slot;
        EXPECT_NE(nullptr, p->m_pBlinker) << slot; // every class's model names its eyes
        const auto* sounds = static_cast<const SilentCharacterSounds*>(p->m_pCharacterSFX); // the fake's
        // Fielders use their slot as emitter group; goalkeepers have none, shown by -1.
        EXPECT_EQ(slot < 8 ? slot : -1, sounds->GetEmitterGroup()) << slot;
    }
    EXPECT_EQ(g_pCharacters[8], g_pTeams[0]->GetGoalie());
    EXPECT_EQ(g_pCharacters[9], g_pTeams[1]->GetGoalie());
    EXPECT_EQ(8, GetGoalieIndex(0));
    EXPECT_EQ(9, GetGoalieIndex(1));
    // A character outside the table and a null pointer both give -1, so callers can tell them from
    // slot 0.
    cFielder stranger;
    EXPECT_EQ(-1, GetCharacterIndex(&stranger));
    EXPECT_EQ(-1, GetCharacterIndex(nullptr));

    // The characters get their class's template: models, skeleton, clips, body volumes, tuning, retargets.
    const auto* captain = static_cast<cFielder*>(g_pCharacters[0]);
    const tCharacterTemplate* gorrik = g_aCharacterTemplates[GORRIK];
    ASSERT_NE(nullptr, gorrik);
    EXPECT_EQ(zkStringHash("gorrik/gorrik"), gorrik->nCharacterModelID[0]);
    EXPECT_EQ(zkStringHash("gorrik/gorrik_blend"), gorrik->nCharacterModelID[1]);
    // The pointers are compared, not the contents: a character refers to its template's data and
    // holds no copy, so it must not outlive the template.
    EXPECT_EQ(gorrik->pAnimInventory, captain->m_pAnimInventory);
    EXPECT_EQ(gorrik->pPhysicsData, captain->m_pPhysicsData);
    EXPECT_NE(nullptr, captain->m_pAnimRetargetList);
    // Every fielder and goalkeeper is built with its body and its pose.
    for (int slot = 0; slot < kNumCharacters; ++slot) {
        EXPECT_NE(nullptr, g_pCharacters[slot]->m_pPhysicsCharacter) << slot;
        EXPECT_NE(nullptr, g_pCharacters[slot]->m_pPoseAccumulator) << slot;
        EXPECT_NE(nullptr, g_pCharacters[slot]->m_pPoseTree) << slot;
    }
    EXPECT_NE(nullptr, captain->m_pTweaks);
    EXPECT_STREQ("gorrik", captain->m_szEffectsName);
    // The goalkeeper of a gorrik side still has zibbo's effects name, since it comes with the
    // shared goalkeeper template and not with the look.
    EXPECT_STREQ("zibbo", g_pCharacters[8]->m_szEffectsName);
    // One template per class; the goalkeepers share theirs but keep their own look.
    for (int c = 0; c < NUM_FIELDER_CLASSES; ++c)
        EXPECT_EQ(c == GORRIK || c == PUFFET || c == TANDRO || c == HOBBLE, g_aCharacterTemplates[c] != nullptr) << c;
    EXPECT_NE(nullptr, g_GoalieTemplate);
    EXPECT_EQ(g_pCharacters[8]->m_pAnimInventory, g_GoalieTemplate->pAnimInventory);
    EXPECT_EQ(nullptr, g_GoalieTemplate->pAnimRetargetListInventory);
    // Looks are indexed by goalkeeper class counted from VESSA_GOALIE, and only the two looks in
    // play are loaded.
    for (int look = 0; look < NUM_GOALIE_CLASSES; ++look)
        EXPECT_EQ(look == GORRIK_GOALIE - VESSA_GOALIE || look == TANDRO_GOALIE - VESSA_GOALIE,
                  g_GoalieTextureInfo[look].bLoaded)
            << look;

    DestroyCharacters();
    for (const cCharacter* c : g_pCharacters)
        EXPECT_EQ(nullptr, c);
    for (const tCharacterTemplate* t : g_aCharacterTemplates)
        EXPECT_EQ(nullptr, t);
    EXPECT_EQ(nullptr, g_GoalieTemplate);
    for (const tGoalieTextureInfo& look : g_GoalieTextureInfo)
        EXPECT_FALSE(look.bLoaded);
    // The teams' player pointers are cleared along with the characters, so nothing reached through
    // a team points at a freed player.
    EXPECT_EQ(nullptr, g_pTeams[0]->GetPlayer(0));
    EXPECT_EQ(-1, GetGoalieIndex(0));
}

TEST_F(CreateCharactersTest, AllCaptainsMakesEveryFielderItsSidesCaptainWithoutTeamColours)
{
    Choose(0, TEAM_GORRIK, SK_PUFFET);
    Choose(1, TEAM_VESSA, SK_BOLTERS);
    // Overrides the sidekick picks: they are still stored, but no sidekick is created, so neither
    // their templates nor their team-coloured textures get loaded.
    Config::Global().Set("allcaptains", true);
    EXPECT_EQ("", Create());
    EXPECT_EQ((std::vector<eCharacterClass>{GORRIK, GORRIK, GORRIK, GORRIK, VESSA, VESSA, VESSA, VESSA,
                                            GORRIK_GOALIE, VESSA_GOALIE}),
              Classes());
    EXPECT_FALSE(Resident("puffet_gorrik/puffet_gorrik"));
    EXPECT_FALSE(Resident("bolter_vessa/bolter_vessa"));
    EXPECT_EQ(nullptr, g_aCharacterTemplates[PUFFET]);
    // Without the key the same choice loads both team-coloured sets.
    Config::Global().Set("allcaptains", false);
    EXPECT_EQ("", Create());
    EXPECT_EQ(PUFFET, g_pCharacters[1]->m_eCharacterClass);
    EXPECT_TRUE(Resident("puffet_gorrik/puffet_gorrik"));
    EXPECT_TRUE(Resident("bolter_vessa/bolter_vessa"));
}

TEST_F(CreateCharactersTest, TheSuperTeamBringsItsSidekicksToTheHomeSideFirst)
{
    // The super team's side plays the super team's sidekicks.
    Choose(0, TEAM_ZIBBO, SK_PUFFET);
    // The fessel pick has no effect: a MYSTERY captain brings three more of its own class.
    Choose(1, TEAM_MYSTERY, SK_FESSEL);
    EXPECT_EQ("", Create());
    EXPECT_EQ((std::vector<eCharacterClass>{ZIBBO, PUFFET, PUFFET, PUFFET, MYSTERY, MYSTERY, MYSTERY, MYSTERY,
                                            ZIBBO_GOALIE, SUPERTEAM_GOALIE}),
              Classes());
    // Both captains of the super team's class: only the home side's sidekicks change.
    const auto saved = g_dbServices.TeamCharacterClass;
    // Maps every team to the MYSTERY class. Both sides now have TEAM_ZIBBO, so the sidekick rule
    // has to go by the captain's class, not by the team id.
    g_dbServices.TeamCharacterClass = [](eTeamID) { return static_cast<s32>(MYSTERY); };
    Choose(1, TEAM_ZIBBO, SK_FESSEL);
    EXPECT_EQ("", Create());
    // Put back right after the call that needs it, because g_dbServices is shared with the other
    // tests.
    g_dbServices.TeamCharacterClass = saved;
    // When both captains qualify, the home side is served first and the away side keeps its
    // fessels, while both goalkeepers still take the super team's look.
    EXPECT_EQ((std::vector<eCharacterClass>{MYSTERY, MYSTERY, MYSTERY, MYSTERY, MYSTERY, FESSEL, FESSEL, FESSEL,
                                            SUPERTEAM_GOALIE, SUPERTEAM_GOALIE}),
              Classes());
}

TEST(GoalieClassOfCaptain, CaptainsBringTheirOwnLookOthersTheZibboLook)
{
    // Sidekick classes and the invalid class fall back to zibbo's look, so each input gives a
    // goalkeeper class that can be loaded.
    const std::pair<eCharacterClass, eCharacterClass> cases[] = {
        {VESSA, VESSA_GOALIE},   {BRUMM, BRUMM_GOALIE},     {TANDRO, TANDRO_GOALIE},   {ZIBBO, ZIBBO_GOALIE},
        {QUELLA, QUELLA_GOALIE}, {SKELVIN, SKELVIN_GOALIE}, {GORRIK, GORRIK_GOALIE},   {JORVEL, JORVEL_GOALIE},
        {MYSTERY, SUPERTEAM_GOALIE}, {FESSEL, ZIBBO_GOALIE}, {PUFFET, ZIBBO_GOALIE},   {HOBBLE, ZIBBO_GOALIE},
        {BOLTERS, ZIBBO_GOALIE}, {CHARACTER_CLASS_INVALID, ZIBBO_GOALIE}};
    for (const auto& [captain, goalie] : cases)
        EXPECT_EQ(goalie, GoalieClassOfCaptain(captain)) << captain;
    // MYSTERY counts as a captain; among the fielder classes only the four sidekicks do not. A
    // goalkeeper class is no captain either.
    for (int c = 0; c < NUM_FIELDER_CLASSES; ++c)
        EXPECT_EQ(c != FESSEL && c != BOLTERS && c != HOBBLE && c != PUFFET, IsCaptain(static_cast<eCharacterClass>(c)));
    EXPECT_FALSE(IsCaptain(ZIBBO_GOALIE));
    // The names do not simply follow the enumerators: BOLTERS is singular and MYSTERY is called
    // superteam. Code that builds names or paths needs this function.
    EXPECT_STREQ("bolter", GetCharacterName(BOLTERS));
    EXPECT_STREQ("superteam", GetCharacterName(MYSTERY));
    EXPECT_STREQ("superteamgoalie", GetCharacterName(SUPERTEAM_GOALIE));
    // The count itself lies one past the last class and gives an empty string; a null pointer
    // would fail this comparison.
    EXPECT_STREQ("", GetCharacterName(NUM_CHARACTER_CLASSES));
}

TEST_F(CreateCharactersTest, SidesWithoutSettingsPlayTheFirstCaptainAndSidekickReported)
{
    // With this mode neither side has settings to read, so creation has to report that and go on
    // with defaults instead of stopping.
    GameInfoManager::Instance()->SetMode(GM_INVALID);
    const std::string out = Create();
    EXPECT_NE(std::string::npos, out.find("Error: side 0 has no captain")) << out;
    EXPECT_NE(std::string::npos, out.find("Error: side 1 has no sidekicks")) << out;
    // Both sides get the same defaults, VESSA with three fessels, and the goalkeepers follow from
    // that captain.
    EXPECT_EQ((std::vector<eCharacterClass>{VESSA, FESSEL, FESSEL, FESSEL, VESSA, FESSEL, FESSEL, FESSEL,
                                            VESSA_GOALIE, VESSA_GOALIE}),
              Classes());
}

TEST_F(CreateCharactersTest, CharactersGetTheirSoundTablesUnlessAudioIsOff)
{
    Choose(0, TEAM_BRUMM, SK_BOLTERS);
    Choose(1, TEAM_QUELLA, SK_FESSEL);
    for (bool off : {false, true}) {
        MatchSoundsFake::sbAudioOff = off;
        // Clearing before enabling makes the count cover this round only. Ten calls are one for
        // each of the ten characters.
        zkCallTrace::Clear();
        zkCallTrace::Enable(true);
        EXPECT_EQ("", Create());
        zkCallTrace::Enable(false);
        EXPECT_EQ(off ? 0u : 10u, zkCallTrace::CountOf("cCharacterSFX::SetSFX")) << off;
    }
    // The flag is static, so leaving it on would silence the characters of later tests.
    MatchSoundsFake::sbAudioOff = false;
    zkCallTrace::Clear();
}

TEST_F(CreateCharactersTest, AClassOutsideTheGoalkeeperLooksTakesTheDefaultLookReported)
{
    zkCapturePrints prints;
    // GORRIK is a fielder class, so subtracting VESSA_GOALIE from it would give no valid look
    // index. The caller owns the goalkeeper returned.
    std::unique_ptr<cPlayer> keeper(CreateGoalie(GORRIK, false));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: class 10 is not a goalkeeper class"));
    // The character itself takes the replaced class, so code that reads its class later finds a
    // goalkeeper.
    EXPECT_EQ(ZIBBO_GOALIE, keeper->m_eCharacterClass);
    EXPECT_TRUE(g_GoalieTextureInfo[ZIBBO_GOALIE - VESSA_GOALIE].bLoaded);
    EXPECT_EQ(GoalieTextureID("characters/zibbogoalie/zibbogoalie.glt"), keeper->m_uSwapTextureID);
}

TEST_F(CreateCharactersTest, TemplatesWithOneClipBundleShareOneInventoryFreedOnce)
{
    Choose(0, TEAM_ZIBBO, SK_FESSEL);
    Choose(1, TEAM_JORVEL, SK_HOBBLE);
    EXPECT_EQ("", Create());
    const tCharacterTemplate* fessel = g_aCharacterTemplates[FESSEL];
    const tCharacterTemplate* hobble = g_aCharacterTemplates[HOBBLE];
    ASSERT_NE(nullptr, fessel);
    ASSERT_NE(nullptr, hobble);
    // Different clip bundles: an inventory each.
    EXPECT_NE(fessel->pAnimInventory, hobble->pAnimInventory);
    EXPECT_FALSE(fessel->bAnimInventoryCopy || hobble->bAnimInventoryCopy);
    // The key that recognises a shared bundle is a hash of the lower-cased path, which is why
    // letter case does not matter below.
    EXPECT_EQ(zkStringLowerHash("art/animation/fessel.sanim"), fessel->uAnimInventoryHashID);
    // A class whose row names an already loaded bundle (in another letter case) borrows that inventory.
    tCharacterTemplateInfo row = g_aCharacterTemplateInfo[PUFFET];
    row.szAnimFilename = "art/animation/Hobble.sanim";
    auto* puffet = new tCharacterTemplate;
    CharacterLoadingGuts(puffet, row, PUFFET, false);
    // The table takes over the pointer here, and tear-down deletes the template through it;
    // deleting puffet in this test would free it twice.
    g_aCharacterTemplates[PUFFET] = puffet; // freed with the others
    EXPECT_EQ(hobble->pAnimInventory, puffet->pAnimInventory);
    // This flag marks the borrower. Only the template without it may free the inventory, so the
    // flag has to be set whenever the pointer is shared.
    EXPECT_TRUE(puffet->bAnimInventoryCopy);
    // Sharing goes bundle by bundle: the skeleton is still loaded separately for each template.
    EXPECT_NE(puffet->pHierarchyInventory, hobble->pHierarchyInventory);
    // The viewer's templates carry no body volumes.
    tCharacterTemplate viewer;
    CharacterLoadingGuts(&viewer, g_aCharacterTemplateInfo[QUELLA], QUELLA, true);
    EXPECT_EQ(nullptr, viewer.pPhysicsData);
    EXPECT_NE(0u, viewer.nCharacterModelID[0]);
    // This template is a local outside the global table, so its inventories are freed by hand.
    // That holds only while its clip bundle is not one the templates above have loaded; a borrowed
    // inventory must not be deleted here.
    delete viewer.pHierarchyInventory;
    delete viewer.pAnimInventory;
    delete viewer.pAnimRetargetListInventory;
    // DestroyCharacters (tear-down) frees the shared inventory once: the sanitizer would report a second free.
}

TEST_F(CreateCharactersTest, EveryClassLoadsFromTheGeneratedSetWithoutReports)
{
    zkCapturePrints prints;
    CreateAnimScriptInterp(true);
    // Fielder classes are made with id 0 and goalkeeper classes with id 4, the id a goalkeeper has
    // in its team. Each character is deleted at once, but its template stays in the global table
    // for the checks below.
    for (int c = 0; c < NUM_CHARACTER_CLASSES; ++c)
        delete CreateCharacter(c < NUM_FIELDER_CLASSES ? 0 : 4, 0, static_cast<eCharacterClass>(c), false);
    // One capture spans all the classes, so a single report from any of them fails the test.
    EXPECT_EQ("", prints.Take());
    for (const tCharacterTemplate* t : g_aCharacterTemplates) {
        ASSERT_NE(nullptr, t);
        EXPECT_NE(0u, t->nCharacterModelID[0]);
        EXPECT_EQ(1, t->pHierarchyInventory->GetItemCount());
        EXPECT_EQ(4u, t->pPhysicsData->physicsElementCount);
        EXPECT_EQ(1, t->pAnimRetargetListInventory->GetItemCount());
    }
    for (const tGoalieTextureInfo& look : g_GoalieTextureInfo)
        EXPECT_TRUE(look.bLoaded);
}

// The fielders' locomotion clips travel at the fielder tuning set's built-in speeds in their own direction (the
// strafe left is the strafe right mirrored); a start gathers speed from rest to the run; the other clips stand
// still.
TEST_F(CreateCharactersTest, LocomotionClipsTravelAtTheTunedSpeeds)
{
    CreateAnimScriptInterp(true);
    std::unique_ptr<cPlayer> p(CreateCharacter(0, 0, QUELLA, false));
    ASSERT_NE(nullptr, p);
    // Built with an empty file name, this holds the built-in speeds, so the clips are compared
    // with the same defaults that the tuning code uses.
    const FielderTweaks tuned("");
    // ahead and left are the travel direction as a unit vector for a character facing +x. Left is
    // +y, so the strafe right has -1. Clips that stay in place have speed 0, which makes their
    // expected travel 0 too.
    const struct {
        int anim;
        float speed, ahead, left;
    } cases[] = {
        {ANIM_JOG, tuned.fJoggingSpeed, 1, 0},
        {ANIM_RUN, tuned.fRunningSpeed, 1, 0},
        {ANIM_RUN_LEFT, tuned.fRunningSpeed, 1, 0},
        {ANIM_RUN_RIGHT_TURBO, tuned.fRunningTurboSpeed, 1, 0},
        {ANIM_RUN_WB_TURBO, tuned.fRunningWBTurboSpeedLevel1, 1, 0},
        {ANIM_RUN_WB_TURBO_2, tuned.fRunningWBTurboSpeedLevel2, 1, 0},
        {ANIM_RUN_WB_TURBO_3, tuned.fRunningWBTurboSpeedLevel3, 1, 0},
        {ANIM_RUN_STRAFE_RIGHT, tuned.fRunningStrafeSpeed, 0, -1},
        {ANIM_RUN_STRAFE_LEFT, tuned.fRunningStrafeSpeed, 0, 1},
        {ANIM_RUN_BACKWARDS, tuned.fRunningBackwardsSpeed, -1, 0},
        {ANIM_IDLE, 0, 0, 0},
        {ANIM_PASS_1200, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anim);
        const cSAnim* clip = p->m_pAnimInventory->GetAnim(c.anim);
        ASSERT_NE(nullptr, clip);
        EXPECT_NEAR(c.speed, clip->GetLinearSpeed(), 1e-4f);
        // Half the clip from facing along +x.
        zkVector3 travel = {};
        p->GetJointPositionFuture(&travel, c.anim, -1, 0.5f, true, false, false);
        // At a constant speed half the clip covers 0.5 * speed * duration; a clip of 2 seconds at
        // speed 3 would give 3.
        const float half = 0.5f * c.speed * clip->GetDuration();
        EXPECT_NEAR(half * c.ahead, travel.x, 1e-3f);
        EXPECT_NEAR(half * c.left, travel.y, 1e-3f);
    }
    // Its speed growing evenly, a start's mean speed along its way is half the run's and by half the clip it has
    // covered a quarter of that way; the start that turns round has turned by then.
    const cSAnim* start = p->m_pAnimInventory->GetAnim(ANIM_RUN_START_1200_TURN_0600);
    ASSERT_NE(nullptr, start);
    // The path is added up from 90 short pieces, not taken as one displacement, so the sum holds
    // whichever way the root moves.
    float way = 0.0f, byHalf = 0.0f;
    zkVector3 at = {};
    // Starting from the root's own first position keeps an offset at time 0 out of the sum.
    start->GetRootTrans(0.0f, &at);
    for (int i = 1; i <= 90; ++i) {
        zkVector3 next = {};
        start->GetRootTrans(static_cast<float>(i) / 90.0f, &next);
        way += std::hypot(next.x - at.x, next.y - at.y);
        at = next;
        // Step 45 of 90 is half the clip. With a speed growing as V * t / T, the way up to T is V
        // * T / 2 and up to T / 2 is V * T / 8, a quarter of it.
        if (i == 45)
            byHalf = way;
    }
    EXPECT_NEAR(0.5f * tuned.fRunningSpeed * start->GetDuration(), way, 0.05f);
    EXPECT_NEAR(0.25f * way, byHalf, 0.05f); // keys a tenth apart
    u16 turned = 0;
    start->GetRootRot(0.5f, &turned);
    // 0x8000 is half a turn; the tolerance of 0x100 is about 1.4 degrees.
    EXPECT_NEAR(0x8000, turned, 0x100);
}

// A body file that is missing or empty is reported by name; the character is still made, without body volumes.
TEST_F(CreateCharactersTest, MissingOrEmptyBodyFileIsReportedByName)
{
    const eCharacterClass kind = static_cast<eCharacterClass>(0);
    const char* file = g_aCharacterTemplateInfo[kind].szPhysicsFilename;
    // The missing case runs first, and the empty case then writes the file back with no bytes, so
    // neither round depends on the file's real contents.
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        if (empty)
            mDisc->Write(file, {});
        else
            mDisc->Remove(file);
        zkCapturePrints prints;
        cPlayer* p = CreateCharacter(0, 0, kind, false);
        const std::string out = prints.Take();
        ASSERT_NE(nullptr, p);
        // Exactly one error is expected, so the loader must not report the same file again further
        // on.
        EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: ")) << out;
        EXPECT_NE(std::string::npos, out.find(std::string("Error: body file ") + file + " ")) << out;
        // The physics data object still exists and has zero elements, so code that loops over the
        // elements needs no null check for this case.
        EXPECT_EQ(0u, g_aCharacterTemplates[kind]->pPhysicsData->physicsElementCount);
        // The character goes before its template, whose data it points to. Dropping the template
        // also makes the next round open the file again; a kept one would hide the empty file.
        delete p;
        DestroyCharacters();
    }
}

TEST_F(CreateCharactersTest, SidekicksWearTheirCaptainsColoursWhenTheDiscHasThem)
{
    const u32 none = 0xFFFFFFFFu;
    CreateAnimScriptInterp(true);
    // Makes a sidekick for a captain and returns its two texture ids: the one to be replaced and
    // the one worn instead. The sidekick is freed on return, but a texture it loaded stays
    // resident, which the later checks rely on.
    auto ids = [](eCharacterClass sidekick, eCharacterClass captain) {
        std::unique_ptr<cPlayer> p(CreateSidekick(1, 0, sidekick, captain, false));
        return std::make_pair(p->m_uNormalTextureID, p->m_uSwapTextureID);
    };
    // Probed and loaded.
    EXPECT_FALSE(Resident("puffet_gorrik/puffet_gorrik"));
    EXPECT_EQ(std::make_pair(glGetTexture("puffet/puffet_zibbo"), glGetTexture("puffet_gorrik/puffet_gorrik")),
              ids(PUFFET, GORRIK));
    EXPECT_EQ(std::make_pair(glGetTexture("bolter/bolter_zibbo"), glGetTexture("bolter_vessa/bolter_vessa")),
              ids(BOLTERS, VESSA));
    // Already resident: the disc is not asked again.
    mDisc->Remove("art/characters/puffet/puffet_gorrik.glt");
    // The file is gone by now, so getting the same pair again is possible only from the resident
    // texture.
    EXPECT_EQ(std::make_pair(glGetTexture("puffet/puffet_zibbo"), glGetTexture("puffet_gorrik/puffet_gorrik")),
              ids(PUFFET, GORRIK));
    // The zibbo team's colours are the sidekicks' own; a set the disc lacks leaves the sidekick as it is.
    EXPECT_EQ(std::make_pair(none, none), ids(PUFFET, ZIBBO));
    // A missing colour set is a normal case: both ids stay at none and nothing is printed, unlike
    // a missing body file.
    mDisc->Remove("art/characters/fessel/fessel_jorvel.glt");
    zkCapturePrints prints;
    EXPECT_EQ(std::make_pair(none, none), ids(FESSEL, JORVEL));
    EXPECT_EQ("", prints.Take());
}

TEST(GoalieTextureID, HashesTheNameAfterItsFolderUpToItsExtension)
{
    const std::string long99(99, 'a');
    const std::string long100(100, 'a');
    // The text up to the first slash or backslash is dropped and the extension cut off, then the
    // rest is hashed in lower case: characters/zibbogoalie/zibbogoalie.glt becomes
    // zibbogoalie/zibbogoalie. The separator inside the rest is kept as written, so a backslash
    // path gives another id than a slash path. A rest of 99 characters is the longest accepted;
    // 100 gives 0.
    const struct {
        std::string name;
        u32 want;
    } cases[] = {
        {"characters/zibbogoalie/zibbogoalie.glt", zkStringLowerHash("zibbogoalie/zibbogoalie")},
        {"characters\\Vessagoalie\\vessagoalie.glt", zkStringLowerHash("vessagoalie\\vessagoalie")},
        {"zibbogoalie.glt", zkStringLowerHash("zibbogoalie")}, // no folder: the whole name
        {"characters/gorrikgoalie", zkStringLowerHash("gorrikgoalie")},
        {"x/" + long99 + ".glt", zkStringLowerHash(long99.c_str())},
        {"x/" + long100 + ".glt", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, GoalieTextureID(c.name.c_str())) << c.name;
}

TEST_F(CreateCharactersTest, GoalkeepersWearTheSharedTextureSwappedForTheirLook)
{
    Choose(0, TEAM_SKELVIN, SK_HOBBLE);
    Choose(1, TEAM_ZIBBO, SK_HOBBLE);
    EXPECT_EQ("", Create());
    // Both goalkeepers come from one model, so both name the same texture to be replaced. The look
    // lies only in the swap id, which for a zibbo side is that same texture again.
    for (int slot : {8, 9}) {
        EXPECT_EQ(zkStringLowerHash("zibbogoalie/zibbogoalie"), g_pCharacters[slot]->m_uNormalTextureID);
    }
    EXPECT_EQ(zkStringLowerHash("skelvingoalie/skelvingoalie"), g_pCharacters[8]->m_uSwapTextureID);
    EXPECT_EQ(zkStringLowerHash("zibbogoalie/zibbogoalie"), g_pCharacters[9]->m_uSwapTextureID);
    EXPECT_TRUE(Resident("skelvingoalie/skelvingoalie"));
}

TEST(ClassSet, NamesEachFileOnceAndRefusesOthers)
{
    const std::vector<std::string> files = ClassSetFiles();
    // A set drops duplicates, so equal sizes mean that no name is listed twice, even where classes
    // share a file.
    std::set<std::string> unique(files.begin(), files.end());
    EXPECT_EQ(unique.size(), files.size());
    EXPECT_TRUE(unique.count("art/animation/brumm.cph")); // the row's "Brumm.cph" is found without case
    EXPECT_FALSE(unique.count("art/animation/tandro.cph")); // tandro uses zibbo's body volumes
    std::vector<u8> bytes;
    std::string error;
    // The path is matched without regard to case, since the class rows spell some names with
    // capitals.
    EXPECT_TRUE(BuildClassSetFile("art/Animation/Brumm.cph", &bytes, &error)) << error;
    EXPECT_FALSE(bytes.empty());
    // An unknown name has to fail with the name in the error text, so that a wrong path in a class
    // row can be traced.
    EXPECT_FALSE(BuildClassSetFile("art/animation/nobody.sanim", &bytes, &error));
    EXPECT_NE(std::string::npos, error.find("nobody")) << error;
}

} // namespace

// The goalkeeper measures its step, strafe and run from the generated clips, and its save library finds each save's
// ball joint at contact (the left saves mirror the right ones) with the crouch, takeoff, contact and land triggers.
TEST_F(CreateCharactersTest, TheKeeperMeasuresItsMovesAndSavesFromTheGeneratedClips)
{
    CreateAnimScriptInterp(true);
    // The measurements are kept in statics behind this flag. Without clearing it, values measured
    // by an earlier test would be checked instead.
    Goalie::mbActionDataSetup = false; // measured afresh from this class set
    Create();
    ASSERT_NE(nullptr, g_pCharacters[8]);
    EXPECT_NEAR(0.3f, Goalie::mfGoalieStepDist, 1e-3f);
    EXPECT_NEAR(0.72f, Goalie::mfGoalieStrafeDist, 1e-3f);
    EXPECT_NEAR(2.16f, Goalie::mfGoalieRunDist, 1e-3f);
    ASSERT_TRUE(GoalieSave::mbInitialized);
    EXPECT_NEAR(-1.0f, GoalieSave::mpPositionTable[0].mfAnimVelocity, 1e-3f) << "a step right: 0.5 m in 0.5 s";
    // Right saves have positive y here, although the step right above has a negative velocity, so
    // the two signs must not be mixed. A left save is its right counterpart with y negated: 0.45
    // becomes -0.45.
    const struct {
        s32 anim;
        float y, z;
    } saves[] = {{GANIM_CATCH_MD, 0.0f, 0.9f}, {GANIM_CATCH_R_HI, 0.45f, 1.3f}, {GANIM_CATCH_L_HI, -0.45f, 1.3f},
                 {GANIM_DIVE_DEFL_L_LO_FAR, -1.5f, 0.25f}, {GANIM_PUNCH_R_HI, 0.5f, 1.7f}};
    for (const auto& c : saves) {
        const SaveData* s = GoalieSave::FindByAnim(c.anim);
        // The lookup gives null for a clip that is not in the save table, so this has to stop the
        // test before s is read.
        ASSERT_NE(nullptr, s) << c.anim;
        EXPECT_NEAR(0.35f, s->mv3SavePos.x, 1e-3f) << c.anim;
        EXPECT_NEAR(c.y, s->mv3SavePos.y, 1e-3f) << c.anim;
        EXPECT_NEAR(c.z, s->mv3SavePos.z, 1e-3f) << c.anim;
        EXPECT_NEAR(1.0f, s->mfDuration, 1e-5f) << c.anim;
        // The milestones are crouch, takeoff, contact and land, in that order. They are fractions
        // of the clip from 0 to 1, despite the field's name: contact at 0.5 of a 1 second clip
        // comes after half a second.
        const float want[4] = {0.2f, 0.3f, 0.5f, 0.7f};
        for (int m = 0; m < 4; ++m)
            EXPECT_NEAR(want[m], s->mfMilestonePercent[m], 1e-5f) << c.anim << " milestone " << m;
    }
}
