/*
 * Drives the static EmissionManager with effects made from small parsed groups: a test creates
 * controllers through Play, steps time with Update, then checks which controllers live, which
 * systems are dying and what a replay frame holds. The manager's state is shared between tests, so
 * the fixture starts it before each one and clears it afterwards, yet the automatic id counter may
 * stand anywhere when a test begins. An update or a destroy can delete a controller, so where an
 * effect may have ended a test asks IsStillAlive before reading through its pointer.
 */
#include "engine/global/src/effects/EmissionManager.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The one template emits nothing, so no particles keep an effect going and its end depends on
// time, the caps and explicit calls.
class EmissionManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fxParticleStartup(1536);
        EmissionManager::Startup(GLV_Particles);
        fxSetTerrain(0);
        // "long": one quiet line for 10 s; "linger": the same, looping; "brief": no lines.
        Parse("begin quiet\nfountainlife 10\nend\n", "begin long\nplay quiet\nend\n"
                                                      "begin linger\nplay quiet linger_start 0 linger_end 5\nend\n"
                                                      "begin brief\nend\n");
    }
    void TearDown() override
    {
        // This shuts the manager down first, then unloads groups and templates, so the controllers
        // go while their groups and the particle pool still exist.
        fxClearGroups();
        fxParticleShutdown();
        fxSetTerrain(0);
    }
    static void Parse(const std::string& templates, const std::string& groups)
    {
        // Play lines in the group text name templates, so the template text is parsed first.
        fxParseTemplates(templates.c_str(), static_cast<u32>(templates.size()));
        fxParseGroups(groups.c_str(), static_cast<u32>(groups.size()));
    }
    // An id of 0 asks for the next automatic one; any other value used here becomes the
    // controller's id as given.
    static EmissionController* Play(const char* group, u32 id = 0) { return EmissionManager::Create(fxGetGroup(group), id); }
};

TEST_F(EmissionManagerTest, AutomaticIdsWrapAfter32278)
{
    EXPECT_EQ(nullptr, EmissionManager::Create(nullptr, 0));
    // Take the counter round once, wherever it stands.
    u16 id = Play("brief")->m_Id;
    // Destroying on every pass keeps the thousands of controllers this may take from piling up
    // against the manager's cap.
    while (id != EmissionManager::kLastAutomaticId) {
        EmissionManager::DestroyAll();
        id = Play("brief")->m_Id;
    }
    EXPECT_EQ(0, Play("brief")->m_Id);
    EXPECT_EQ(7, Play("brief", 7)->m_Id);
    // The explicit 7 did not move the counter: the automatic ids run 0, 1, 2 around it.
    EXPECT_EQ(1, Play("brief")->m_Id);
    EXPECT_EQ(2, Play("brief")->m_Id);
}

TEST_F(EmissionManagerTest, LingeringEffectsAreCappedByAge)
{
    // Thirteen made within one frame: none has aged, so none can be taken.
    for (int i = 0; i < 13; ++i)
        Play("linger");
    EXPECT_EQ(13u, EmissionManager::GetContainer().GetCount());
    EXPECT_EQ(13u, EmissionManager::GetNumLingeringSystems());
    EmissionManager::DestroyAll();
    EXPECT_EQ(0u, EmissionManager::GetNumLingeringSystems());

    // Made on successive frames: the thirteenth makes the first one die.
    std::vector<EmissionController*> made;
    for (int i = 0; i < 13; ++i) {
        made.push_back(Play("linger"));
        // Each update ages the effects made so far, so no two are equally old: when the thirteenth
        // arrives the first is 12 x 0.02 = 0.24 s old and the second 0.22 s.
        EmissionManager::Update(0.02f);
    }
    // The first one died when the thirteenth came and, having no particles, ended in this update.
    EXPECT_FALSE(EmissionManager::IsStillAlive(made[0]));
    ASSERT_TRUE(EmissionManager::IsStillAlive(made[1]));
    ParticleSystem* second = static_cast<ParticleSystem*>(made[1]->m_Systems.GetHead());
    ASSERT_NE(nullptr, second);
    // One effect over the limit costs one effect: the next oldest is left running.
    EXPECT_FALSE(second->m_bAmDying);
}

TEST_F(EmissionManagerTest, TheCapSparesProtectedEffects)
{
    EmissionController* kept = Play("long");
    kept->m_uUserData = EmissionController::kProtected;
    EmissionController* oldest = Play("long");
    // Gives both effects an age of 0.02 s while the ones made below start at 0. Age alone would
    // put the two first in line, so the flag is what separates them.
    EmissionManager::Update(0.02f);
    for (u32 i = 0; i < EmissionManager::kMaxControllers; ++i)
        Play("long");
    EmissionManager::Update(0.02f);
    EXPECT_TRUE(EmissionManager::IsStillAlive(kept));
    ASSERT_TRUE(EmissionManager::IsStillAlive(oldest));
    // Dying and alive at once: the system has been told to stop, but its controller has not been
    // removed yet.
    EXPECT_TRUE(static_cast<ParticleSystem*>(oldest->m_Systems.GetHead())->m_bAmDying);
    EXPECT_FALSE(static_cast<ParticleSystem*>(kept->m_Systems.GetHead())->m_bAmDying);
}

TEST_F(EmissionManagerTest, UserDataZeroMatchesAnyEffectOnlyWhenAsking)
{
    EmissionController* a = Play("long");
    a->m_uUserData = 5;
    EmissionController* b = Play("long");
    EXPECT_TRUE(EmissionManager::IsPlaying(0, nullptr));
    EXPECT_TRUE(EmissionManager::IsPlaying(5, fxGetGroup("long")));
    EXPECT_FALSE(EmissionManager::IsPlaying(5, fxGetGroup("linger")));
    // Here 0 is a value to match, not a wildcard: it reaches b, whose user data was left alone,
    // and passes over a with its 5. The null group still matches any group.
    EmissionManager::Kill(0, nullptr);
    EXPECT_FALSE(static_cast<ParticleSystem*>(a->m_Systems.GetHead())->m_bAmDying);
    EXPECT_TRUE(static_cast<ParticleSystem*>(b->m_Systems.GetHead())->m_bAmDying);
    // Destroy removes the controller at once, without an update, whereas b, merely killed above,
    // still exists afterwards.
    EmissionManager::Destroy(5, nullptr);
    EXPECT_FALSE(EmissionManager::IsStillAlive(a));
    EXPECT_TRUE(EmissionManager::IsStillAlive(b));
}

// Shared by the update and finished callbacks, so each scenario resets it before counting.
int s_callbacks = 0;
void Count(EmissionController*)
{
    ++s_callbacks;
}

TEST_F(EmissionManagerTest, CallbacksAndTheEndOfAnEffect)
{
    s_callbacks = 0;
    EmissionController* c = Play("long");
    c->SetUpdateCallback(Count);
    // Setting the update callback calls it straight away, so one update later the count is 2.
    EXPECT_EQ(1, s_callbacks);
    EmissionManager::Update(0.02f);
    EXPECT_EQ(2, s_callbacks);

    EmissionManager::DestroyAll();
    // Every line limited to another terrain: the effect finishes on its first update and says so once.
    Parse("", "begin elsewhere\nterrain mud\nplay quiet\nend\nend\n");
    // Systems are made when the controller is created, so the terrain has to be set before Play
    // for the mud line to be left out.
    fxSetTerrain(zkStringLowerHash("grass"));
    s_callbacks = 0;
    EmissionController* e = Play("elsewhere");
    EXPECT_EQ(0u, e->m_Systems.GetCount());
    e->SetFinishedCallback(Count);
    // A step of zero length does not finish the effect, even with no systems; the next step with
    // real time does.
    EmissionManager::Update(0.0f);
    EXPECT_TRUE(EmissionManager::IsStillAlive(e));
    EmissionManager::Update(0.02f);
    EXPECT_FALSE(EmissionManager::IsStillAlive(e));
    EXPECT_EQ(1, s_callbacks);

    // Die fires the finished callback at once, and deletion does not fire it again.
    s_callbacks = 0;
    EmissionController* d = Play("long");
    d->SetFinishedCallback(Count);
    d->Die();
    EXPECT_EQ(1, s_callbacks);
    EmissionManager::DestroyAll();
    EXPECT_EQ(1, s_callbacks);
}

TEST_F(EmissionManagerTest, AscendingLinesClimbTheSkeleton)
{
    cInventory<cSHierarchy> skeletons;
    const cSHierarchy* skeleton = sanim_test::Bind(skeletons, sanim_test::File(sanim_test::TestSkeleton()));
    ASSERT_NE(nullptr, skeleton);
    cPoseAccumulator pose(skeleton, false, false);
    // neck(3) -> spine(2) -> pelvis(1): two bones of 0.5 along z.
    for (s32 n = 0; n < pose.GetNumNodes(); ++n) {
        zkMatrix4& m = *pose.GetNodeMatrix(n);
        std::memset(&m, 0, sizeof(m));
        // Identity rotation with no offset, so nodes not moved below, the pelvis among them, sit
        // at z = 0.
        m.e2[0][0] = m.e2[1][1] = m.e2[2][2] = m.e2[3][3] = 1.0f;
    }
    pose.GetNodeMatrix(3)->e2[3][2] = 1.0f;
    pose.GetNodeMatrix(2)->e2[3][2] = 0.5f;
    Parse("", "begin climb\nplay quiet at joint neck ascend 1\nend\nbegin hold\nplay quiet at joint l_thigh\nend\n");
    EmissionController* c = Play("climb");
    c->SetPoseAccumulator(&pose);
    c->m_uJointIDOverride = skeleton->GetNodeID(3);
    // At 1 unit a second the line travels 0.75: 0.5 from the neck at z = 1 to the spine at 0.5,
    // then 0.25 of the next bone, ending at 0.25. One update has to cross a joint.
    EmissionManager::Update(0.75f);
    const ParticleSystem* s = static_cast<const ParticleSystem*>(c->m_Systems.GetHead());
    ASSERT_NE(nullptr, s);
    EXPECT_NEAR(0.25f, s->m_vPosition.z, 1e-6f);

    // Without a pose a joint line plays at the controller's place and says so once.
    EmissionController* lost = Play("hold");
    lost->SetPosition({1.0f, 2.0f, 3.0f});
    // Capturing starts before both updates, so a message repeated by the second would be counted.
    zkCapturePrints prints;
    EmissionManager::Update(0.02f);
    EmissionManager::Update(0.02f);
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "No Pose Buffer To Play Effect"));
    EXPECT_EQ(3.0f, static_cast<const ParticleSystem*>(lost->m_Systems.GetHead())->m_vPosition.z);
}

// A replay frame in memory.
class MemoryFrame : public cReplayFrame {
public:
    bool Write(const void* p, u32 n) override
    {
        const u8* b = static_cast<const u8*>(p);
        mBytes.insert(mBytes.end(), b, b + n);
        return true;
    }
    bool Read(void* p, u32 n) override
    {
        // A read is all or nothing: past the end it fails and leaves both the buffer and the
        // cursor as they were.
        if (mAt + n > mBytes.size())
            return false;
        std::memcpy(p, mBytes.data() + mAt, n);
        mAt += n;
        return true;
    }
    std::vector<u8> mBytes;
    // Setting this back to 0 lets the same bytes be loaded again.
    size_t mAt = 0;
};

TEST_F(EmissionManagerTest, ReplayFramesRoundTrip)
{
    EmissionController* c = Play("long", 40);
    // The y of -300 is out of the packed range and comes back as -255, while 1.5 and 0.25 are
    // multiples of 1/64 and return exactly.
    c->SetPosition({1.5f, -300.0f, 0.25f});
    c->SetVelocity({0.0f, 2.0f, 0.0f});
    c->m_uUserData = 9;
    c->m_aFacing = 0x1234;
    c->SetUpdateCallback(Count);
    Play("brief", 41);
    EmissionManager::Update(0.5f);  // "brief" ends here
    ASSERT_EQ(1u, EmissionManager::GetContainer().GetCount());

    EmissionManager* replay = EmissionManager::InstanceForReplayOnly();
    MemoryFrame frame;
    replay->Replay(SaveFrame{frame});
    // count, id, group, then the record: 4 + 2 + 4 + 4 + 4 + 4 + 4 + 2 + 1 + 18 + 4 + 4 + 4.
    EXPECT_EQ(59u, frame.mBytes.size());
    // The position's x, (1.5 + 255) x 64 = 16416, low byte first.
    EXPECT_EQ(16416 & 0xFF, frame.mBytes[29]);
    EXPECT_EQ(16416 >> 8, frame.mBytes[30]);

    // Loading deletes the recorded effects and makes them again from the frame.
    LoadFrame load{frame};
    load.mNonBlendableAheadOfFrame = 0.1f;
    replay->Replay(load);
    ASSERT_EQ(1u, EmissionManager::GetContainer().GetCount());
    // The load replaced the recorded controller, so the new one is fetched from the container and
    // c is not used again.
    EmissionController* r = static_cast<EmissionController*>(EmissionManager::GetContainer().GetHead());
    EXPECT_EQ(40, r->m_Id);
    EXPECT_EQ(fxGetGroup("long"), r->m_pGroup);
    EXPECT_EQ(1.5f, r->m_vPosition.x);
    EXPECT_EQ(-255.0f, r->m_vPosition.y);
    EXPECT_EQ(0.25f, r->m_vPosition.z);
    EXPECT_EQ(2.0f, r->m_vVelocity.y);
    EXPECT_EQ(9u, r->m_uUserData);
    EXPECT_EQ(0x1234, r->m_aFacing);
    EXPECT_TRUE(r->m_Replaying);
    // The recorded age of 0.5 plus the 0.1 that the load runs ahead of the frame.
    EXPECT_FLOAT_EQ(0.6f, r->m_Age);
    EXPECT_FLOAT_EQ(0.6f, r->m_ReplayDeltaTime);
    EXPECT_EQ(EmissionController::Callback::FREE_FUNCTION, r->mUpdateCallback.mTag);

    // The same frame again keeps the controller; a damaged callback index is ignored.
    frame.mAt = 0;
    // The callback index is the four-byte field at offset 51, after 29 bytes of header and fields,
    // 18 of packed vectors and 4 more; this changes its last byte.
    frame.mBytes[51 + 3] = 0xEE;
    // Cleared first, so that a callback found after the load could only have come from the frame.
    r->mUpdateCallback = EmissionController::Callback();
    replay->Replay(LoadFrame{frame});
    ASSERT_EQ(1u, EmissionManager::GetContainer().GetCount());
    EXPECT_EQ(r, EmissionManager::GetContainer().GetHead());
    EXPECT_FALSE(static_cast<bool>(r->mUpdateCallback));
    // The delta is the loaded age less the age the controller held: 0.5 - 0.6 = -0.1. For the
    // newly made controller above it was 0.6 - 0.
    EXPECT_FLOAT_EQ(-0.1f, r->m_ReplayDeltaTime);
}

} // namespace
