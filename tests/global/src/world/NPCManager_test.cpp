// The NPC manager on the default disc's template files: characters made from a world's helpers, the two hazards,
// the lessons' villain, rows whose files are damaged or incomplete, and the template walk's warnings.
#include "global/src/world/NPCManager.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/physics/PhysicsPowerup.h"
#include "global/src/world/AnimatedModelExplodable.h"
#include "global/src/world/CameraGuy.h"
#include "global/src/world/StadiumCharacters.h"
#include "global/src/world/WorldManager.h"
#include "platform/dvd/DVD.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/global/src/world/TestNPCs.h"
#include "tools/world/WldWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class NPCManagerTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
        WorldManager::s_World = &mWorld;
    }
    void TearDown() override
    {
        SidelineExplodableManager::CleanUp();
        WorldManager::s_World = nullptr;
        if (GameInfoManager::Exists())
            GameInfoManager::DestroyInstance();
        DVDSetRoot("data");
        GraphicsFixture::TearDown();
    }
    // The world's helpers: each name after the level's prefix, placed at x = its index.
    void Helpers(const std::vector<std::string>& names)
    {
        WldFile file;
        for (size_t i = 0; i < names.size(); ++i) {
            WldHelper h{"Level/" + names[i], 0, true, kWldIdentity};
            h.mMatrix[12] = static_cast<f32>(i);
            file.mHelpers.push_back(h);
        }
        const std::vector<u8> bytes = WriteWorldFile(file);
        u8* block = static_cast<u8*>(zkMalloc(bytes.size(), 32, false));
        std::memcpy(block, bytes.data(), bytes.size());
        ASSERT_TRUE(mWorld.LoadObjectDataFromMemory(block, static_cast<u32>(bytes.size()), "test.wld"));
        zkFree(block);
    }
    static int Loaded(const NPCManager& npcs)
    {
        int n = 0;
        for (const NPCTemplate& t : npcs.mNPCTemplate)
            n += t.loaded ? 1 : 0;
        return n;
    }

    World mWorld{"Level"};
};

TEST_F(NPCManagerTest, WithoutHelpersOnlyTheHazardsAreMadeHiddenAtHome)
{
    zkCapturePrints prints;
    NPCManager npcs;
    const std::string out = prints.Take();
    EXPECT_EQ(std::string::npos, out.find("Error: ")) << out;
    EXPECT_EQ(std::string::npos, out.find("Warning: ")) << out;
    EXPECT_TRUE(npcs.mNPCList.IsEmpty());
    EXPECT_EQ(2, Loaded(npcs));
    ASSERT_NE(nullptr, npcs.GetSnapjaw());
    ASSERT_NE(nullptr, npcs.GetVorgath());
    EXPECT_NE(-1, npcs.mNPCTemplate[NPC_TEMPLATE_VORGATH].modelID);
    for (SkinAnimatedMovableNPC* h : {static_cast<SkinAnimatedMovableNPC*>(npcs.GetSnapjaw()),
                                      static_cast<SkinAnimatedMovableNPC*>(npcs.GetVorgath())}) {
        EXPECT_FALSE(h->mbIsVisible);
        EXPECT_EQ(h, h->mpPhysObj->mpAINPC);
        EXPECT_NE(nullptr, h->mpPhysObj->mpTriggerCallbackFunc);
        EXPECT_NE(nullptr, h->mpSkinMesh);
    }
    // Their bodies name them as the match sees them.
    EXPECT_EQ(npcs.GetVorgath(), npcs.GetVorgath()->mpPhysObj->mpVillain);
    EXPECT_EQ(nullptr, npcs.GetVorgath()->mpPhysObj->mpBiter);
    EXPECT_EQ(npcs.GetSnapjaw(), npcs.GetSnapjaw()->mpPhysObj->mpBiter);
    EXPECT_EQ(nullptr, npcs.GetSnapjaw()->mpPhysObj->mpVillain);
    EXPECT_EQ(-10.0f, npcs.GetVorgath()->mv3Position.z);
    EXPECT_EQ(100.0f, npcs.GetVorgath()->mv3Position.y);
    EXPECT_EQ(-10.0f, npcs.GetSnapjaw()->mv3Position.z);
    EXPECT_TRUE(npcs.GetSnapjaw()->IsHidden());
    EXPECT_EQ(VORGATH_STATE_HIDDEN, npcs.GetVorgath()->mState);
    // The villain's head joint, with the node his throw feathers from below it.
    const Vorgath& v = *npcs.GetVorgath();
    const cSHierarchy* skeleton = v.mpPoseAccumulator->GetSkeleton();
    ASSERT_GE(v.mnHeadJointIndex, 0);
    ASSERT_GT(skeleton->GetNumNodes(), 13);
    s32 up = 13;
    while (up >= 0 && up != v.mnHeadJointIndex)
        up = skeleton->GetParent(up);
    EXPECT_EQ(v.mnHeadJointIndex, up);
    // The villain's clips are all there.
    for (const char* clip : {"vorgath_idle", "vorgath_drop_and_land", "vorgath_exit", "vorgath_walk_fwd",
                             "vorgath_throw", "vorgath_fire_up", "vorgath_roll", "chain_idle", "landing", "drop"})
        EXPECT_NE(nullptr, npcs.FindClip(clip)) << clip;
    // Every cue of his clips falls inside its clip, so each is heard; the landing, leap, walk, throw, roar and roll
    // cues: 4, 2, 2, 3, 1 and 6.
    const struct {
        const char* clip;
        int cues;
    } cued[] = {{"vorgath_drop_and_land", 4}, {"vorgath_exit", 2}, {"vorgath_walk_fwd", 2},
                {"vorgath_throw", 3},         {"vorgath_fire_up", 1}, {"vorgath_roll", 6}};
    for (const auto& c : cued) {
        const cSAnim* clip = npcs.FindClip(c.clip);
        ASSERT_NE(nullptr, clip) << c.clip;
        int inside = 0;
        for (const cSAnimCallback* cue = clip->GetCallbackList(); cue != nullptr; cue = cue->next)
            inside += cue->m_fTime > 0.0f && cue->m_fTime < 1.0f ? 1 : 0;
        EXPECT_EQ(c.cues, inside) << c.clip;
    }
    // His leap's frame 16, where his collisions go off, comes after the flight starts (0.645833 of the clip).
    const cSAnim* leap = npcs.FindClip("vorgath_exit");
    ASSERT_NE(nullptr, leap);
    EXPECT_GT(16.0f / static_cast<float>(leap->GetNumKeys()), 0.645833f);
}

// The match reaches the hazards of the newest manager that made them, until that manager is freed; an older
// manager freed after it leaves them.
TEST_F(NPCManagerTest, TheMatchSeesTheNewestManagersHazardsUntilItIsFreed)
{
    ASSERT_EQ(nullptr, MatchHazards::Villain());
    ASSERT_EQ(nullptr, MatchHazards::Biter());
    auto older = std::make_unique<NPCManager>(NPCManager::Empty{});
    AddTestHazards(*older);
    EXPECT_EQ(older->GetVorgath(), MatchHazards::Villain());
    EXPECT_EQ(older->GetSnapjaw(), MatchHazards::Biter());
    {
        NPCManager newer(NPCManager::Empty{});
        EXPECT_EQ(older->GetVorgath(), MatchHazards::Villain()) << "an empty manager makes none";
        AddTestHazards(newer);
        ASSERT_NE(older->GetVorgath(), newer.GetVorgath());
        EXPECT_EQ(newer.GetVorgath(), MatchHazards::Villain());
        EXPECT_EQ(newer.GetSnapjaw(), MatchHazards::Biter());
        // The match's view is the same character: its state, place and target.
        MatchVillain* villain = MatchHazards::Villain();
        newer.GetVorgath()->mv3Position = {{{1.0f, 2.0f, 3.0f}}};
        newer.GetVorgath()->mState = VORGATH_STATE_ROLL;
        EXPECT_EQ(VORGATH_STATE_ROLL, villain->GetState());
        EXPECT_EQ(2.0f, villain->GetPosition().y);
        newer.GetSnapjaw()->mnThrowerPadID = 3;
        EXPECT_EQ(3, MatchHazards::Biter()->GetThrowerPadID());
        EXPECT_TRUE(MatchHazards::Biter()->IsHidden());
    }
    EXPECT_EQ(nullptr, MatchHazards::Villain()) << "the newer manager took its hazards with it";
    EXPECT_EQ(nullptr, MatchHazards::Biter());
    AddTestHazards(*older); // both made already: registers the same two again
    EXPECT_EQ(older->GetVorgath(), MatchHazards::Villain());
    auto newest = std::make_unique<NPCManager>(NPCManager::Empty{});
    AddTestHazards(*newest);
    older.reset();
    EXPECT_EQ(newest->GetVorgath(), MatchHazards::Villain()) << "freeing an older manager keeps the newest's";
    EXPECT_EQ(newest->GetSnapjaw(), MatchHazards::Biter());
    newest.reset();
    EXPECT_EQ(nullptr, MatchHazards::Villain());
}

TEST_F(NPCManagerTest, HelpersMakeTheirKindsOnceEachNewestFirst)
{
    Helpers({"cameraguy01", "cameraguy02", "medic01", "cameraguy_standupcamera", "blimp", "grandstand",
             "securityguard9"});
    ScopedCallTrace trace;
    zkCapturePrints prints;
    NPCManager npcs;
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));
    std::vector<const SkinAnimatedNPC*> list;
    for (ListEntry<SkinAnimatedNPC*>* e = npcs.mNPCList.m_Head; e != nullptr; e = e->next)
        list.push_back(e->entry);
    ASSERT_EQ(6u, list.size());
    // Each new one went to the head: the list runs in descending name hash.
    std::vector<u32> hashes;
    for (const auto& [hash, helper] : mWorld.GetHelpers())
        if (std::string(helper->m_szName) != "Level/grandstand")
            hashes.insert(hashes.begin(), hash);
    for (size_t i = 0; i < list.size(); ++i) {
        const HelperObject* h = mWorld.FindHelperObject(hashes[i]);
        EXPECT_EQ(h->m_worldMatrix.m41, list[i]->mWorldMatrix.m41) << h->m_szName;
        const bool camera = std::strncmp(h->m_szName, "Level/cameraguy", 15) == 0;
        EXPECT_EQ(camera ? SkinAnimatedNPC_CAMERA_GUY : SkinAnimatedNPC_BASE, list[i]->GetSkinAnimatedNPC_Type());
    }
    // Three operators share row 0 (read once); "cameraguy_standupcamera" is an operator, not a stand-up camera.
    EXPECT_FALSE(npcs.mNPCTemplate[NPC_TEMPLATE_STANDUPCAMERA].loaded);
    EXPECT_EQ(6, Loaded(npcs));
    EXPECT_EQ(6u, npcs.mpInventorySHierarchy->m_lMemList.Count()) << "one skeleton file per row";
    EXPECT_EQ(6u, npcs.mpInventorySAnim->m_lMemList.Count());
    // Each operator is paired with an explodable; their row's pieces are in the world, hidden.
    EXPECT_EQ(3, SidelineExplodableManager::GetNumExplodables());
    const ExplodableCategoryData& row = AnimatedModelExplodable::sCategoryData[EXPLODABLE_CAMERAGUY];
    ASSERT_GT(row.mNumFragmentModels, row.mNumStationaryFragments);
    for (int i = 0; i < row.mNumFragmentModels; ++i)
        EXPECT_FALSE(mWorld.FindDrawableObject(row.mFragmentModelList[i])->m_uObjectFlags & eOF_VISIBLE);
    // An operator is its explodable's intact model: a replay's recorded flag hides and shows the NPC itself.
    std::vector<SkinAnimatedNPC*> operators;
    for (ListEntry<SkinAnimatedNPC*>* e = npcs.mNPCList.m_Head; e != nullptr; e = e->next)
        if (e->entry->GetSkinAnimatedNPC_Type() == SkinAnimatedNPC_CAMERA_GUY)
            operators.push_back(e->entry);
    ASSERT_EQ(3u, operators.size());
    const bool hidden[3] = {false, false, false};
    SidelineExplodableManager::SetVisibilityOfUnexplodedModels(hidden);
    for (const SkinAnimatedNPC* o : operators)
        EXPECT_FALSE(o->mbIsVisible);
    const bool shown[3] = {true, true, true};
    SidelineExplodableManager::SetVisibilityOfUnexplodedModels(shown);
    for (const SkinAnimatedNPC* o : operators)
        EXPECT_TRUE(o->mbIsVisible);

    // A frame updates and draws every one (all visible, with models).
    npcs.UpdateNPCs(0.02f);
    npcs.RenderNPCs();
    EXPECT_EQ(6u, zkCallTrace::CountOf("SkinAnimatedNPC::RenderFromReplay"));
    EXPECT_EQ(6u, ViewPackets(GLV_WorldShadowed).size());
}

TEST_F(NPCManagerTest, InTheLessonsTheVillainHasNoModelButRuns)
{
    GameInfoManager::CreateInstance()->mIsInVantors101Mode = true;
    NPCManager npcs;
    ASSERT_NE(nullptr, npcs.GetVorgath());
    EXPECT_EQ(-1, npcs.mNPCTemplate[NPC_TEMPLATE_VORGATH].modelID);
    Vorgath& v = *npcs.GetVorgath();
    EXPECT_EQ(nullptr, v.mpSkinMesh);
    const float before = v.mpAnimController->GetTime();
    npcs.UpdateAINPCs(0.02f);
    EXPECT_GT(v.mpAnimController->GetTime(), before);
    v.mbIsVisible = true;
    v.Render();
    EXPECT_TRUE(ViewPackets(GLV_WorldShadowed).empty());
}

TEST_F(NPCManagerTest, RowsWithoutTheirFilesSkeletonOrIdleClipMakeNothing)
{
    // No files at all: each row reports, and neither hazard is made.
    DVDSetRoot(ZK_SOURCE_DIR "/data/src/npc");
    zkInitFileSystem();
    Helpers({"medic01"});
    {
        zkCapturePrints prints;
        NPCManager npcs;
        EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
        EXPECT_TRUE(npcs.mNPCList.IsEmpty());
        EXPECT_EQ(nullptr, npcs.GetSnapjaw());
        EXPECT_EQ(nullptr, npcs.GetVorgath());
        npcs.UpdateAINPCs(0.02f);
        npcs.UpdateNPCs(0.02f);
        npcs.RenderNPCs();
    }
    // A skeleton of another name, and clips without the idle one.
    NPCManager npcs(NPCManager::Empty{});
    const std::vector<u8> stranger = TestNPCSkeletonFile("someone");
    const std::vector<u8> clips = TestNPCClipFile({"chain_idle"});
    zkCapturePrints prints;
    npcs.BindNPCTemplate(NPC_TEMPLATE_SNAPJAW, -1, TestNPCBlock(stranger), static_cast<u32>(stranger.size()),
                         TestNPCBlock(clips), static_cast<u32>(clips.size()));
    BindTestNPCRow(npcs, NPC_TEMPLATE_VORGATH, {"vorgath_walk_fwd"});
    npcs.CreateHazards();
    const std::string out = prints.Take();
    EXPECT_NE(std::string::npos, out.find("holds no skeleton \"snapjaw\"")) << out;
    EXPECT_NE(std::string::npos, out.find("no clip \"vorgath_idle\"")) << out;
    EXPECT_EQ(nullptr, npcs.GetSnapjaw());
    EXPECT_EQ(nullptr, npcs.GetVorgath());
}

TEST_F(NPCManagerTest, AHazardMissingOneOfItsClipsIsMadeButNeverComesOut)
{
    // Every clip but one of each: the villain without his roll, the biter without its landing.
    NPCManager npcs(NPCManager::Empty{});
    zkCapturePrints prints;
    BindTestNPCRow(npcs, NPC_TEMPLATE_SNAPJAW, {"chain_idle", "drop"});
    BindTestNPCRow(npcs, NPC_TEMPLATE_VORGATH,
                   {"vorgath_idle", "vorgath_drop_and_land", "vorgath_exit", "vorgath_walk_fwd", "vorgath_throw",
                    "vorgath_fire_up"});
    npcs.CreateHazards();
    const std::string out = prints.Take();
    EXPECT_NE(std::string::npos, out.find("Error: Vorgath: no clip \"vorgath_roll\"")) << out;
    EXPECT_NE(std::string::npos, out.find("Error: Snapjaw: no clip \"landing\"")) << out;
    Vorgath* v = npcs.GetVorgath();
    Snapjaw* s = npcs.GetSnapjaw();
    ASSERT_NE(nullptr, v);
    ASSERT_NE(nullptr, s);
    EXPECT_FALSE(v->HasClips());
    v->ActionInit();
    cFielder target;
    target.m_eClassType = FIELDER;
    s->Fall(nullptr, &target);
    for (int i = 0; i < 100; ++i)
        npcs.UpdateAINPCs(0.02f);
    EXPECT_EQ(VORGATH_STATE_HIDDEN, v->mState);
    EXPECT_FALSE(v->mbIsVisible);
    EXPECT_TRUE(s->IsHidden());
    EXPECT_FALSE(s->mbIsVisible);
}

TEST_F(NPCManagerTest, AnUnknownChunkWarnsAndTheRestIsBound)
{
    ChunkWriter w;
    w.Chunk(0x00012345u, {1, 2, 3, 4});
    const std::vector<u8> skeleton = TestNPCSkeletonFile("snapjaw");
    std::vector<u8> bytes = w.Data();
    bytes.insert(bytes.end(), skeleton.begin(), skeleton.end());
    const std::vector<u8> clips = TestNPCClipFile({"chain_idle", "drop"});
    NPCManager npcs(NPCManager::Empty{});
    zkCapturePrints prints;
    npcs.BindNPCTemplate(NPC_TEMPLATE_SNAPJAW, -1, TestNPCBlock(bytes), static_cast<u32>(bytes.size()),
                         TestNPCBlock(clips), static_cast<u32>(clips.size()));
    EXPECT_NE(std::string::npos, prints.Take().find("Warning: inventory encountered an unknown chunk type\n"));
    EXPECT_NE(nullptr, npcs.mNPCTemplate[NPC_TEMPLATE_SNAPJAW].hierarchy);
    EXPECT_EQ(2, npcs.mpInventorySAnim->GetItemCount());
    // A row binds once; later blocks for it are freed (the sanitizer checks nothing leaks).
    const std::vector<u8> again = TestNPCSkeletonFile("snapjaw");
    npcs.BindNPCTemplate(NPC_TEMPLATE_SNAPJAW, -1, TestNPCBlock(again), static_cast<u32>(again.size()), nullptr, 0);
    EXPECT_EQ(1, npcs.mpInventorySHierarchy->GetItemCount());
}

} // namespace
