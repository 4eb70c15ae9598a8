// The sideline explodables: blasts and countdowns, the fragment handles, the explosion's events, the flying
// pieces' bodies and launch, the resets and the replays' visibility records.
#include "global/src/world/SidelineExplodable.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cField.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/physics/PhysicsWall.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/SidelineExplodableManager.h"
#include "global/src/world/SidelineExplosionPhysicsObject.h"
#include "global/src/world/WorldManager.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/world/TestExplodables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game events posted, with copies of the fragment hits.
struct Posted {
    std::vector<u32> mIds;
    std::vector<CollisionExplosionFragmentPlayerData> mHits;

    // The event manager calls back through a plain function pointer, so the collector comes in as
    // param, the same pointer that SetUp registers. A hit is copied by value, so the tests can
    // read it after the dispatch has returned.
    static void Collect(Event* event, void* param)
    {
        Posted& self = *static_cast<Posted*>(param);
        self.mIds.push_back(event->m_uEventID);
        // An event may carry no data at all, so the pointer is tested first, and the type id is
        // compared before the cast because the handler receives events of many kinds.
        if (auto* d = event->GetData(); d != nullptr && d->GetID() == CollisionExplosionFragmentPlayerData::kTypeID)
            self.mHits.push_back(*static_cast<CollisionExplosionFragmentPlayerData*>(d));
    }
    size_t Count(u32 id) const
    {
        size_t n = 0;
        for (u32 i : mIds)
            n += i == id ? 1 : 0;
        return n;
    }
};

// A bone volume of a character's body.
class TestBone : public PhysicsSphere {
public:
    // Setting m_Parent ties the sphere to the character's body. That link is how a contact with
    // the bone leads back to the fielder the hit event has to name.
    explicit TestBone(PhysicsObject* body) : PhysicsSphere(nullptr, nullptr, 0.1f) { m_Parent = body; }
    int GetObjectType() const override { return PHYSICS_SPHERE_BONE; }
};

class SidelineExplodableTest : public GraphicsFixture {
protected:
    // The world and the event manager are put in place before the first manager update and before
    // a test makes its explodables. The zero step at the end moves no countdown forward. The seed
    // is fixed because launches are drawn from it, and TearDown puts the saved one back.
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        cNet::SetNetDimensions(3.0f, 1.8f, 0.06f, 0.0f);
        ThePhysicsLoader.StartLoad(nullptr);
        WorldManager::s_World = &mWorld;
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(128, 64);
        g_pEventManager->AddEventHandler(Posted::Collect, &mPosted, 0xFFFFFFFFu);
        mSavedSeed = zkDefaultSeed;
        zkDefaultSeed = 0x12345678u;
        SidelineExplodableManager::Update(0.0f); // the handle table
    }
    void TearDown() override
    {
        // The explodables go first, while the handle table, the event manager and the physics
        // world still exist: their pieces hold handles and bodies that have to be given back.
        mExplodables.clear();
        SidelineExplodableManager::CleanUp();
        EventManager::Destroy();
        WorldManager::s_World = nullptr;
        ThePhysicsLoader.DestroyPhysics();
        cNet::SetNetDimensions(1.0f, 1.0f, 0.01f, 0.0f);
        zkDefaultSeed = mSavedSeed;
        GraphicsFixture::TearDown();
    }

    // A row of `standing` then `flying` piece models, each a drawable of the world modelled 0.1 apart along x.
    ExplodableCategoryData& Row(int standing, int flying)
    {
        ExplodableCategoryData& row = mRows.emplace_back();
        // Standing pieces take the first indices and flying ones follow. Row(2, 3) gives five
        // models, of which 0 and 1 stand and 2 to 4 fly.
        row.mNumStationaryFragments = standing;
        row.mNumFragmentModels = standing + flying;
        for (int i = 0; i < row.mNumFragmentModels; ++i) {
            // The row has already been added when the hash is formed, so the first row starts at
            // 0x5100 + 64 = 0x5140 and the second at 0x5180. Hashes stay distinct as long as a row
            // has no more than 64 pieces.
            const u32 hash = 0x5100u + static_cast<u32>(mRows.size() * 64 + static_cast<size_t>(i));
            auto piece = std::make_unique<DrawableModel>();
            // Piece models start hidden, as they would be while the object is still whole.
            piece->m_uObjectFlags &= ~eOF_VISIBLE;
            mWorld.AddOwnedDrawable(hash, std::move(piece));
            row.mFragmentModelList[i] = hash;
            row.mInitialTransforms[i].SetIdentity();
            row.mInitialTransforms[i].SetTranslation(V(0.1f * static_cast<float>(i), 0.0f, 0.5f));
        }
        return row;
    }
    TestExplodable& Make(const zkVector3& at, ExplodableCategoryData& row)
    {
        // The explodable receives the row's address, not a copy, so the row has to outlive it and
        // must not move.
        return *mExplodables.emplace_back(std::make_unique<TestExplodable>(at, &row));
    }
    // Fixed steps: the manager, the physics, then the events.
    void Step(int n = 1)
    {
        // The order matters: a piece launched by the manager is already moved by the physics of
        // the same step, and events posted by either are delivered before the step ends. Tests
        // that need the untouched launch values call the manager's Update alone.
        for (int i = 0; i < n; ++i) {
            SidelineExplodableManager::Update(kStep);
            PhysicsUpdate(g_PhysicsWorld, kStep);
            g_pEventManager->DispatchEvents();
        }
    }
    // Steps until the explodable has active pieces; the steps taken, or -1 after `limit`.
    int StepsToExplode(const SidelineExplodable& e, int limit = 100)
    {
        // Counting starts at 1, so the result includes the step in which the object goes off.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (e.mNumActiveFragments > 0)
                return i;
        }
        return -1;
    }
    static int ActiveHandles()
    {
        int n = 0;
        // Counting walks the whole handle range and asks for each fragment, so a handle that was
        // not given back shows up here even if its object is gone.
        for (u16 h = 0; h < SidelineExplodableManager::kNumFragments; ++h)
            n += SidelineExplodableManager::GetFragmentFromHandle(h) != nullptr ? 1 : 0;
        return n;
    }

    World mWorld{"Level"};
    // A deque, because adding a row at the end leaves references to earlier rows valid. Tests hold
    // such references and explodables hold pointers to the rows.
    std::deque<ExplodableCategoryData> mRows;
    // Held by pointer, so the references returned by Make survive the growth of the vector.
    std::vector<std::unique_ptr<TestExplodable>> mExplodables;
    Posted mPosted;
    u32 mSavedSeed = 0;
};

} // namespace

TEST_F(SidelineExplodableTest, ABlastArmsObjectsWithinTwiceItsRadiusByDistanceOverTwentyFive)
{
    ExplodableCategoryData& row = Row(0, 1);
    TestExplodable& near = Make(V(1.9f, 0, 0), row);
    TestExplodable& edge = Make(V(0, 2.0f, 0), row);
    TestExplodable& origin = Make(V(0, 0, 0), row);
    // The reach is 2 x 1.0 = 2, and the limit itself is excluded: 1.9 is armed, exactly 2.0 is
    // not. The countdown is distance / 25, so 1.9 gives 0.076 s.
    SidelineExplodableManager::TriggerExplosions(V(0, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(1.9f / 25.0f, near.mfExplodeTime);
    EXPECT_EQ(0.0f, edge.mfExplodeTime) << "twice the radius is out of reach";
    // A distance of 0 gives 0 / 25 = 0, and a countdown of 0 is the same as none.
    EXPECT_EQ(0.0f, origin.mfExplodeTime) << "a blast at the origin arms no countdown";
    // A second blast restarts the countdown from its own distance.
    SidelineExplodableManager::TriggerExplosions(V(1.4f, 0, 0), 1.0f);
    // The object at 1.9 is 0.5 from the new blast, so its countdown drops from 0.076 to 0.02 s.
    // The later value replaces the earlier one; the two are neither added nor compared.
    EXPECT_FLOAT_EQ(0.5f / 25.0f, near.mfExplodeTime);

    // The match's handler arms twice per blast: one explosion, one event 86. The one at the origin never goes off.
    SidelineExplodableManager::TriggerExplosions(V(0, 0, 0), 1.0f);
    SidelineExplodableManager::TriggerExplosions(V(0, 0, 0), 1.0f);
    // With steps of 0.02 s, three steps use up 0.06 s and the fourth reaches 0.08 s, past the
    // 0.076 s.
    EXPECT_EQ(4, StepsToExplode(near)) << "0.076 s counts down in four steps";
    // A few more steps, so that a second explosion caused by the double arming would have time to
    // show in the count.
    Step(5);
    EXPECT_EQ(1u, mPosted.Count(GE_SCENERY_EXPLODES));
    EXPECT_EQ(0, origin.mNumActiveFragments);
    EXPECT_TRUE(origin.mbIsMainModelVisible);
    EXPECT_EQ(0, edge.mNumActiveFragments);
}

// Visibility is judged when the countdown ends, not when the blast arms it. An object out of view
// then loses its countdown and stays whole, which leaves it free to be armed again.
TEST_F(SidelineExplodableTest, ACountdownEndingOutOfViewIsCancelledAndALaterBlastStillWorks)
{
    TestExplodable& e = Make(V(0, -14, 0), Row(1, 2));
    mWorld.m_frustumPlane[0][3] = -10.0f; // everything behind the first plane
    // The blast is 1.1 from the object, which gives 1.1 / 25 = 0.044 s, or three steps. The ten
    // steps below therefore run well past the end of the countdown.
    SidelineExplodableManager::TriggerExplosions(V(0, -12.9f, 0), 1.0f);
    Step(10);
    EXPECT_EQ(0, e.mNumActiveFragments);
    EXPECT_EQ(0.0f, e.mfExplodeTime);
    EXPECT_TRUE(e.mbIsMainModelVisible);
    EXPECT_EQ(0u, mPosted.Count(GE_SCENERY_EXPLODES));

    // With the plane back at 0 the object is in view again, and the same blast now sets it off.
    mWorld.m_frustumPlane[0][3] = 0.0f;
    SidelineExplodableManager::TriggerExplosions(V(0, -12.9f, 0), 1.0f);
    EXPECT_GT(StepsToExplode(e), 0);
    EXPECT_FALSE(e.mbIsMainModelVisible);
}

TEST_F(SidelineExplodableTest, ABlastWhileExplodingArmsACountdownThatNeverRunsUntilTheResetClearsIt)
{
    TestExplodable& e = Make(V(0, -14, 0), Row(2, 2));
    SidelineExplodableManager::TriggerExplosions(V(0, -12.9f, 0), 1.0f);
    ASSERT_GT(StepsToExplode(e), 0);
    // The object already has active pieces. The blast still writes a countdown, but it stands
    // still while pieces are active.
    SidelineExplodableManager::TriggerExplosions(V(0, -12.9f, 0), 1.0f);
    const float armed = e.mfExplodeTime;
    // 200 steps are 4 s, twice the two seconds a flying piece lives. The standing pieces have no
    // such limit and keep the object in its exploded state.
    Step(200); // the flying pieces are long gone; the standing ones stay
    EXPECT_EQ(2, e.mNumActiveFragments);
    EXPECT_EQ(armed, e.mfExplodeTime);
    EXPECT_EQ(1u, mPosted.Count(GE_SCENERY_EXPLODES));
    // With false the reset clears the stale countdown but leaves the standing pieces alone.
    // Without the clearing, the old blast could set the object off once it is made whole again.
    SidelineExplodableManager::DestroyAllActiveFragments(false);
    EXPECT_EQ(0.0f, e.mfExplodeTime);
    EXPECT_EQ(2, e.mNumActiveFragments) << "a kick-off keeps the wreck";
}

TEST_F(SidelineExplodableTest, HandlesGoFirstInFirstOutAndASecondObjectGetsOnlyTheFreeOnes)
{
    // Two objects of 12 pieces ask for 24 handles, but the table has 20. The second can therefore
    // launch only 20 - 12 = 8 pieces.
    ExplodableCategoryData& row = Row(0, 12);
    TestExplodable& first = Make(V(-3, -14, 0), row);
    TestExplodable& second = Make(V(3, -14, 0), row);
    // Writing a countdown shorter than one step makes the object go off in the next Step, without
    // a blast and its distance rule.
    first.mfExplodeTime = 0.01f;
    Step();
    ASSERT_EQ(12, first.mNumActiveFragments);
    second.mfExplodeTime = 0.01f;
    Step();
    ASSERT_EQ(8, second.mNumActiveFragments);
    for (int i = 0; i < 12; ++i) {
        const ExplosionFragment& f = second.mExplosionFragments[i];
        // Pieces 0 to 7 get handles 12 to 19. Pieces 8 to 11 stay inactive and keep 0xFFFF, the
        // value that names no handle.
        EXPECT_EQ(i < 8, f.mbIsActive) << i;
        EXPECT_EQ(i < 8 ? 12 + i : 0xFFFF, f.mDrawableFragmentID) << "its first pieces, in handle order";
        EXPECT_EQ(i < 8 ? &f : nullptr, i < 8 ? SidelineExplodableManager::GetFragmentFromHandle(f.mDrawableFragmentID)
                                               : nullptr);
    }
    EXPECT_EQ(20, ActiveHandles());
    // Handles come back at the tail as pieces go: the first object's, then the second's.
    first.DestroyAllActiveFragments(true);
    // The order of release decides the order of reuse. Giving back 0 to 11 and then 12 to 19
    // leaves the queue running from 0 to 19; the other way round, the next explosion would start
    // with handle 12.
    second.DestroyAllActiveFragments(true);
    first.mfExplodeTime = 0.01f;
    Step();
    EXPECT_EQ(0, first.mExplosionFragments[0].mDrawableFragmentID);
    EXPECT_EQ(11, first.mExplosionFragments[11].mDrawableFragmentID);
    second.mfExplodeTime = 0.01f;
    Step();
    EXPECT_EQ(12, second.mExplosionFragments[0].mDrawableFragmentID);
    EXPECT_EQ(19, second.mExplosionFragments[7].mDrawableFragmentID);

    // Out of range or free handles name nothing; no table at all, nothing.
    first.DestroyAllActiveFragments(true);
    // Handles 0 and 11 have just been given back, 20 is one past the end of the table, and 0xFFFF
    // is the value of an unused piece.
    for (u16 handle : {u16(0), u16(11), u16(20), u16(0xFFFF)})
        EXPECT_EQ(nullptr, SidelineExplodableManager::GetFragmentFromHandle(handle)) << handle;
    // Handle 12 still belongs to the second object, which shows that releasing the first one's
    // pieces touched only its own handles.
    EXPECT_NE(nullptr, SidelineExplodableManager::GetFragmentFromHandle(12));
    mExplodables.clear();
    // TearDown calls CleanUp again after this, so the call has to tolerate a table that is already
    // gone.
    SidelineExplodableManager::CleanUp();
    EXPECT_EQ(nullptr, SidelineExplodableManager::GetFragmentFromHandle(12));
}

TEST_F(SidelineExplodableTest, EventsOfAnExplosionAndItsEndWithAndWithoutAWreck)
{
    TestExplodable& wreck = Make(V(-3, -14, 0), Row(2, 3));
    TestExplodable& clean = Make(V(3, -14, 0), Row(0, 2));
    // Both objects go off in the same step, so the counts below are expected to be 2, one event
    // for each object.
    wreck.mfExplodeTime = clean.mfExplodeTime = 0.01f;
    Step();
    EXPECT_EQ(2u, mPosted.Count(GE_SCENERY_EXPLODES)) << "at once";
    EXPECT_EQ(0u, mPosted.Count(GE_EXPLOSION_FRAGMENTS_GONE));
    int steps = 0;
    // The bound of 500 steps, which is 10 s, keeps a missing event from hanging the test.
    while (mPosted.Count(GE_EXPLOSION_FRAGMENTS_GONE) < 2 && steps < 500) {
        Step();
        ++steps;
    }
    // The wreck posts its event too, although its two standing pieces stay: the event marks the
    // end of the flying pieces, not of the whole object.
    EXPECT_EQ(2u, mPosted.Count(GE_EXPLOSION_FRAGMENTS_GONE));
    EXPECT_NEAR(2.0f, static_cast<float>(steps) * kStep, 0.05f) << "about two seconds later";
    EXPECT_EQ(2, wreck.mNumActiveFragments) << "the standing pieces remain";
    EXPECT_EQ(0, clean.mNumActiveFragments);
    // The two handles still in use are those of the wreck's standing pieces. They stay taken until
    // a full reset.
    EXPECT_EQ(2, ActiveHandles());

    // The match's reset keeps the wreck without its intact model; the next match start makes it whole.
    SidelineExplodableManager::DestroyAllActiveFragments(false);
    EXPECT_EQ(2, wreck.mNumActiveFragments);
    EXPECT_FALSE(wreck.mbIsMainModelVisible);
    // Only the reset with true removes the standing pieces, frees their handles and shows the
    // intact model again.
    SidelineExplodableManager::DestroyAllActiveFragments(true);
    EXPECT_EQ(0, wreck.mNumActiveFragments);
    EXPECT_TRUE(wreck.mbIsMainModelVisible);
    EXPECT_TRUE(clean.mbIsMainModelVisible);
    EXPECT_EQ(0, ActiveHandles());

    // Destroying an exploding object posts nothing.
    wreck.mfExplodeTime = 0.01f;
    Step();
    // The queue is drained before the ids are cleared, so anything found afterwards can only come
    // from the destruction itself.
    g_pEventManager->DispatchEvents();
    mPosted.mIds.clear();
    mExplodables.clear();
    g_pEventManager->DispatchEvents();
    EXPECT_TRUE(mPosted.mIds.empty());
    EXPECT_EQ(0, ActiveHandles());
    EXPECT_EQ(0, SidelineExplodableManager::GetNumExplodables());
}

TEST_F(SidelineExplodableTest, APieceHitsACharacterHarderThanSixAndTouchesNothingElseItShouldNot)
{
    TestExplodable& e = Make(V(0, -14, 0), Row(0, 1));
    e.mfExplodeTime = 0.01f;
    Step();
    ExplosionFragment& f = e.mExplosionFragments[0];
    ASSERT_NE(nullptr, f.mpPhysicsObject);
    SidelineExplosionPhysicsObject& body = *f.mpPhysicsObject;
    EXPECT_EQ(PHYSICS_SIDELINE_FRAGMENT, body.GetObjectType());

    cFielder fielder;
    // The fielder runs at 1 along x, so the cases below can tell the relative speed from the
    // piece's own speed.
    fielder.m_v3Velocity = V(1, 0, 0);
    auto* character = new PhysicsCharacter(0.3f, 1.0f);
    character->m_pAICharacter = &fielder;
    TestBone bone(character);
    dContact contact[1] = {};
    // 1.5 has an exact binary form, so the location can be compared for equality after the
    // conversion to float.
    contact[0].geom.pos[0] = 1.5;
    const struct {
        zkVector3 mVelocity;
        size_t mHits;
    } cases[] = {{V(7, 0, 0), 0}, {V(1, 6, 0), 0}, {V(7.01f, 0, 0), 1}, {V(1, 0, -6.5f), 1}};
    for (const auto& c : cases) {
        mPosted.mHits.clear();
        body.SetLinearVelocity(c.mVelocity);
        // The contact works from a cached velocity, which this call refreshes. Without it a case
        // would be judged by an older velocity than the one just set.
        body.CheckForNaN(); // the velocity cache
        // The contact is two-way in all four cases. The speed decides only whether an event is
        // posted, not whether the bodies push each other.
        EXPECT_EQ(TWO_WAY_CONTACT, body.Contact(&bone, contact, 1, nullptr));
        g_pEventManager->DispatchEvents();
        ASSERT_EQ(c.mHits, mPosted.mHits.size()) << c.mVelocity.x << " " << c.mVelocity.y << " " << c.mVelocity.z;
        if (c.mHits == 1) {
            EXPECT_EQ(&fielder, mPosted.mHits[0].pPlayer);
            EXPECT_EQ(1.5f, mPosted.mHits[0].v3CollisionLocation.x);
            EXPECT_EQ(c.mVelocity.z, mPosted.mHits[0].v3CollisionVelocity.z);
        }
    }
    // Other pieces and the walls never; the ground until the last half second, then nothing at all.
    TestExplodable& other = Make(V(2, -14, 0), Row(0, 1));
    other.mfExplodeTime = 0.01f;
    Step();
    PhysicsWall wall(g_CollisionSpace, 0.0f, 1.0f, -12.0f);
    EXPECT_EQ(NO_CONTACT, body.Contact(other.mExplosionFragments[0].mpPhysicsObject.get(), contact, 1, nullptr));
    EXPECT_EQ(NO_CONTACT, body.Contact(&wall, contact, 1, nullptr));
    PhysicsObject* ground = g_StaticPhysicsPrimitives.front();
    EXPECT_EQ(TWO_WAY_CONTACT, body.Contact(ground, contact, 1, nullptr));
    f.mfRemainingLifespan = 0.5f;
    // The limit is inclusive: with exactly 0.5 s left the piece still meets the ground, and with
    // 0.49 it falls through.
    EXPECT_EQ(TWO_WAY_CONTACT, body.Contact(ground, contact, 1, nullptr));
    f.mfRemainingLifespan = 0.49f;
    EXPECT_EQ(NO_CONTACT, body.Contact(ground, contact, 1, nullptr));
    mPosted.mHits.clear();
    // At 30 against the fielder's 1 the speed is far above 6, so only the short remaining life can
    // explain that there is neither a contact nor an event.
    body.SetLinearVelocity(V(30, 0, 0));
    body.CheckForNaN();
    EXPECT_EQ(NO_CONTACT, body.Contact(&bone, contact, 1, nullptr));
    g_pEventManager->DispatchEvents();
    EXPECT_TRUE(mPosted.mHits.empty());
    delete character;
}

TEST_F(SidelineExplodableTest, APieceSpinsAtMostTenAndStaysWithinAHundredOfTheCentre)
{
    TestExplodable& e = Make(V(0, -14, 0), Row(0, 1));
    e.mfExplodeTime = 0.01f;
    Step();
    SidelineExplosionPhysicsObject& body = *e.mExplosionFragments[0].mpPhysicsObject;
    // The spin is limited by its length and keeps its axis: (30, 40, 0) has length 50, so it is
    // scaled by 10 / 50 to (6, 8, 0). The position is limited on each axis separately, which turns
    // (150, -130, 120) into (100, -100, 100).
    body.SetAngularVelocity(V(30, 40, 0));
    body.SetPosition(V(150, -130, 120), WORLD_COORDINATES);
    body.PostUpdate();
    zkVector3 spin, at;
    body.GetAngularVelocity(&spin);
    body.GetPosition(&at);
    EXPECT_NEAR(6.0f, spin.x, 1e-4f);
    EXPECT_NEAR(8.0f, spin.y, 1e-4f);
    EXPECT_EQ(100.0f, at.x);
    EXPECT_EQ(-100.0f, at.y);
    EXPECT_EQ(100.0f, at.z);
    // Within the limits nothing moves; below the ground is not a limit.
    body.SetAngularVelocity(V(0, 3, 4));
    // The spin (0, 3, 4) has length 5, under the limit of 10, and each coordinate lies within 100
    // of the centre, so PostUpdate has nothing to change.
    body.SetPosition(V(99, -99, -5), WORLD_COORDINATES);
    body.PostUpdate();
    body.GetAngularVelocity(&spin);
    body.GetPosition(&at);
    EXPECT_EQ(4.0f, spin.z);
    EXPECT_EQ(-5.0f, at.z);
    EXPECT_EQ(99.0f, at.x);
}

TEST_F(SidelineExplodableTest, TheLaunchIsDrawnFromTheSharedSeedAndABenchOnTheNegativeSidelineThrowsOverTheField)
{
    TestExplodable& e = Make(V(-3, -13.8f, 0), Row(1, 6));
    e.mfExplodeTime = 0.01f;
    SidelineExplodableManager::Update(kStep); // launched, not stepped yet
    // The fan: every direction in which a point a sideline's distance away is still on the field.
    EXPECT_TRUE(e.mbAngleRangeInitialized);
    const float r = cField::GetSidelineY(1u);
    // Both ends of the fan are themselves valid directions, so each is turned into a point r away
    // from the object and tested against the field.
    for (u16 a : {e.mMinExplosionAngle, e.mMaxExplosionAngle}) {
        const float radians = zkAngleToRadians(a);
        EXPECT_TRUE(cField::IsOnField(V(-3 + r * std::cos(radians), -13.8f + r * std::sin(radians), 0))) << a;
    }
    int flying = 0;
    for (const ExplosionFragment& f : e.mExplosionFragments) {
        ASSERT_TRUE(f.mbIsActive);
        // The standing piece gets the same 2 s as the flying ones. What keeps it is the infinite
        // lifespan flag, not a longer time.
        EXPECT_EQ(2.0f, f.mfRemainingLifespan);
        if (f.mbIsStationary) {
            EXPECT_EQ(nullptr, f.mpPhysicsObject);
            EXPECT_TRUE(f.mbInfiniteLifespan);
            // A standing piece rests at the object's position plus its initial offset: (-3, -13.8,
            // 0) + (0, 0, 0.5).
            EXPECT_EQ(-3.0f, f.GetPosition().x);
            EXPECT_FLOAT_EQ(-13.8f, f.GetPosition().y);
            EXPECT_EQ(0.5f, f.GetPosition().z);
            continue;
        }
        ++flying;
        zkVector3 v, w;
        f.mpPhysicsObject->GetLinearVelocity(&v);
        f.mpPhysicsObject->GetAngularVelocity(&w);
        EXPECT_GT(v.y, 0.0f) << "toward the field";
        // The launch speed is 13 at 40 degrees above the ground, which gives about 8.36 upward and
        // 9.96 along the ground. Only the direction on the ground and the spin differ from piece
        // to piece.
        EXPECT_NEAR(13.0f * std::sin(40.0f * 3.14159265f / 180.0f), v.z, 1e-3f);
        EXPECT_NEAR(13.0f * std::cos(40.0f * 3.14159265f / 180.0f), std::sqrt(v.x * v.x + v.y * v.y), 1e-3f);
        for (float c : {w.x, w.y, w.z})
            EXPECT_LT(std::fabs(c), 6.0f);
    }
    EXPECT_EQ(6, flying);
    // Every flying piece comes down over the field.
    Step(50);
    // 50 steps are 1 s, half of the lifespan, so the flying pieces still have their bodies. The
    // null check skips the standing one.
    for (const ExplosionFragment& f : e.mExplosionFragments)
        if (f.mpPhysicsObject != nullptr) {
            const zkVector3& p = f.GetPosition();
            EXPECT_TRUE(cField::IsOnField(p)) << p.x << " " << p.y;
        }

    // The same seed gives the same launch: yaws and spins.
    const auto launch = [this](u32 seed) {
        // This destroys the object made at the top of the test, so e must not be used from here
        // on. It also returns the seven handles, so each launch can arm its full set of pieces.
        mExplodables.clear();
        // The seed is set after the old object is gone and just before the new one is made, so
        // each launch starts from the same point in the sequence.
        zkDefaultSeed = seed;
        TestExplodable& again = Make(V(-3, -13.8f, 0), mRows.back());
        again.mfExplodeTime = 0.01f;
        SidelineExplodableManager::Update(kStep);
        std::vector<float> out;
        for (const ExplosionFragment& f : again.mExplosionFragments)
            if (f.mpPhysicsObject != nullptr) {
                zkVector3 v, w;
                f.mpPhysicsObject->GetLinearVelocity(&v);
                f.mpPhysicsObject->GetAngularVelocity(&w);
                for (float c : {v.x, v.y, w.x, w.y, w.z})
                    out.push_back(c);
            }
        return out;
    };
    // For each flying piece: vx, vy (the yaw) and the spin about x, y and z, from seed 0x12345678.
    const float golden[] = {-8.12154675f, 5.76421452f,  -0.480360985f, 0.145850182f, -1.84580278f,
                            7.52433062f,  6.52457905f,  -5.8761797f,   -0.771716118f, 3.47508621f,
                            -4.74182463f, 8.75789833f,  -5.42582083f,  2.85778236f,   1.77678251f,
                            8.64648247f,  4.94206762f,  0.369539261f,  3.34203339f,   3.86443996f,
                            -3.53522182f, 9.31063271f,  0.0502252579f, -4.81496525f,  -5.06441927f,
                            7.06513643f,  7.01922607f,  -1.97851181f,  0.109926224f,  -0.749142647f};
    const std::vector<float> a = launch(0x12345678u);
    // Six flying pieces with five numbers each make 30. The size is asserted first because the
    // loop below indexes both lists.
    ASSERT_EQ(std::size(golden), a.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(golden[i], a[i], 1e-4f) << i;
    // Two launches from one seed must match exactly. Only the recorded numbers above are given a
    // tolerance.
    EXPECT_EQ(a, launch(0x12345678u));
    EXPECT_NE(a, launch(0x1234567u));
}

TEST_F(SidelineExplodableTest, AnObjectWithNoLaunchDirectionOffTheFieldThrowsItsPiecesTowardTheCentre)
{
    // From the centre spot every point a sideline's distance away lies on the field: the search gives up after a
    // turn, warns, and both ends of the fan are the direction toward the centre (here -x).
    TestExplodable& e = Make(V(0, 0, 0), Row(0, 3));
    e.mfExplodeTime = 0.01f;
    // Capturing begins just before the update, so the one warning counted below belongs to the
    // search for the fan.
    zkCapturePrints prints;
    SidelineExplodableManager::Update(kStep);
    const std::string printed = prints.Take();
    EXPECT_EQ(1, zkCapturePrints::Count(printed, "Warning: ")) << printed;
    ASSERT_TRUE(e.mbAngleRangeInitialized);
    // A full turn is 0x10000, so 0x8000 is half a turn, the direction of -x.
    EXPECT_EQ(0x8000u, e.mMinExplosionAngle);
    EXPECT_EQ(0x8000u, e.mMaxExplosionAngle);
    ASSERT_EQ(3, e.mNumActiveFragments);
    for (const ExplosionFragment& f : e.mExplosionFragments) {
        zkVector3 v;
        f.mpPhysicsObject->GetLinearVelocity(&v);
        // The fan has no width, so the three pieces share one direction: about -9.96 along x and
        // nothing along y.
        EXPECT_NEAR(-13.0f * std::cos(40.0f * 3.14159265f / 180.0f), v.x, 1e-3f);
        EXPECT_NEAR(0.0f, v.y, 1e-3f);
    }
}
