// A match world for the power-up tests: the ball test world plus a match with known power-up tuning, fielders
// and goalkeepers with bodies and a bone volume each, power-ups made straight into the table, and copies of the
// power-up event records the steps post.
#pragma once

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/PowerupKinds.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsPowerup.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <memory>
#include <vector>

// A bone volume of a character's body.
class PowerupTestBone : public PhysicsSphere {
public:
    // The parent link leads from the bone to the body, and from there m_pAICharacter leads to the
    // character. BoneOf sets up that chain.
    explicit PowerupTestBone(PhysicsObject* body) : PhysicsSphere(nullptr, nullptr, 0.1f) { m_Parent = body; }
    // The object type makes a touch count as one with a character's bone and not with a plain
    // sphere.
    int GetObjectType() const override { return PHYSICS_SPHERE_BONE; }
};

// Copies of the power-up records posted, in posting order.
struct PowerupEvents {
    // Holds the id of every event received, including those without a record, so it can be longer
    // than the record lists together.
    std::vector<u32> mIds;
    std::vector<CollisionPlayerPuckData> mPucks;
    std::vector<CollisionPlayerFreezeData> mFreezes;
    std::vector<CollisionPlayerSlickData> mSlicks;
    std::vector<CollisionFusebugData> mBlasts;
    std::vector<CollisionPowerupWallData> mWalls;
    std::vector<CollisionPowerupGroundData> mGrounds;
    std::vector<PowerupHitPlayerEventData> mHits;
    std::vector<PowerupBase*> mPuckObjects; // what each puck record's reference resolved to at delivery

    // Registered in SetUp as a plain function, so it gets its object through the untyped
    // parameter, which must point to a PowerupEvents.
    static void Collect(Event* event, void* param)
    {
        PowerupEvents& self = *static_cast<PowerupEvents*>(param);
        // Stored before the check for data, so that an event without a record still shows in the
        // order of ids.
        self.mIds.push_back(event->m_uEventID);
        EventData* data = event->GetData();
        if (data == nullptr)
            return;
        // The type id decides which cast is valid. Each record is copied by value, so that a test
        // can read it after the dispatch.
        switch (data->GetID()) {
        case CollisionPlayerPuckData::kTypeID: {
            auto* d = static_cast<CollisionPlayerPuckData*>(data);
            self.mPucks.push_back(*d);
            // Resolved now and kept, because the same reference may give a different answer once
            // more power-ups have ended.
            self.mPuckObjects.push_back(d->pPowerup.powerup.Get());
            break;
        }
        case CollisionPlayerFreezeData::kTypeID:
            self.mFreezes.push_back(*static_cast<CollisionPlayerFreezeData*>(data));
            break;
        case CollisionPlayerSlickData::kTypeID:
            self.mSlicks.push_back(*static_cast<CollisionPlayerSlickData*>(data));
            break;
        case CollisionFusebugData::kTypeID: self.mBlasts.push_back(*static_cast<CollisionFusebugData*>(data)); break;
        case CollisionPowerupWallData::kTypeID:
            self.mWalls.push_back(*static_cast<CollisionPowerupWallData*>(data));
            break;
        case CollisionPowerupGroundData::kTypeID:
            self.mGrounds.push_back(*static_cast<CollisionPowerupGroundData*>(data));
            break;
        case PowerupHitPlayerEventData::kTypeID:
            self.mHits.push_back(*static_cast<PowerupHitPlayerEventData*>(data));
            break;
        default: break;
        }
    }
};

class PowerupTestWorld : public BallTestWorld {
protected:
    void SetUp() override
    {
        // Must come first, since the event manager and the teams used below are taken as already
        // there.
        BallTestWorld::SetUp();
        {
            zkCapturePrints quiet; // no tuning files: the built-in values, then the test's own
            mpGame = std::make_unique<cGame>();
        }
        // Round numbers that the tests calculate with. The explosion radius of 2.0, for instance,
        // becomes 4.0 for medium and 6.0 for large.
        GameTweaks& t = *mpGame->m_pGameTweaks;
        t.fPuckSmallRadius = 0.2f;
        t.fPuckMediumRadius = 0.3f;
        t.fPuckBigRadius = 0.4f;
        t.fSlickSmallRadius = 0.3f;
        t.fSlickMediumRadius = 0.4f;
        t.fSlickBigRadius = 0.5f;
        t.fFusebugSmallRadius = 0.25f;
        t.fFusebugMediumRadius = 0.35f;
        t.fFusebugBigRadius = 0.45f;
        t.fGreenPuckSpeed = t.fRedPuckSpeed = t.fBarboPuckSpeed = t.fFreezePuckSpeed = 15.0f;
        t.fGreenPuckActiveTime = t.fRedPuckActiveTime = t.fBarboPuckActiveTime = t.fFreezePuckActiveTime = 4.0f;
        t.fSlickActiveTime = 6.0f;
        t.fFusebugActiveTime = 3.0f;
        t.fSlickResistance = 10.0f;
        t.fPuckBounceGround = 0.3f;
        t.fPuckBounce = 0.8f;
        t.fPowerupExplosionRadius = 2.0f;
        g_pGame = mpGame.get();
        // The handler keeps the address of mPowerupEvents, so that member must stay where it is
        // for the whole test.
        g_pEventManager->AddEventHandler(PowerupEvents::Collect, &mPowerupEvents, 0xFFFFFFFFu);
        for (int i = 0; i < 4; ++i) {
            cFielder& f = mFielders[i];
            f.m_eClassType = FIELDER;
            f.m_pTeam = g_pTeams[i < 2 ? 0 : 1];
            // Places the four at x -5, -2, 1 and 4, all at y 3.
            f.m_v3Position = V3(-5.0f + 3.0f * static_cast<float>(i), 3.0f, 0.0f);
            mBones.push_back(BoneOf(&f));
        }
        mKeeper.m_eClassType = GOALIE;
        mpKeeperBone = BoneOf(&mKeeper);
        // Cleared after everything is built, so that a test starts with an empty trace.
        zkCallTrace::Clear();
        zkCallTrace::Enable(true);
    }
    void TearDown() override
    {
        // The power-ups go first, while the game, the bodies and the ball world they were made in
        // still exist. The base class is taken down last.
        DestroyAllPowerups();
        zkCallTrace::Enable(false);
        zkCallTrace::Clear();
        g_pGame = nullptr;
        mpGame.reset();
        // The bones point to the bodies as their parents, so they are deleted before them.
        for (PowerupTestBone* b : mBones)
            delete b;
        delete mpKeeperBone;
        for (PhysicsCharacter* b : mBodies)
            delete b;
        BallTestWorld::TearDown();
    }
    // The body is kept in mBodies, which TearDown empties of its objects. The returned bone
    // belongs to the caller, who must store it where TearDown deletes it.
    PowerupTestBone* BoneOf(cCharacter* owner)
    {
        auto* body = new PhysicsCharacter(0.3f, 1.0f);
        body->m_pAICharacter = owner;
        mBodies.push_back(body);
        return new PowerupTestBone(body);
    }
    // A power-up of `kind` and `size` in the first free table slot, registered, at `at` moving at `v`.
    PowerupBase* Make(ePowerUpType kind, ePowerupSize size, const zkVector3& at, const zkVector3& v,
                      bool exploder = false, cFielder* thrower = nullptr, cFielder* target = nullptr)
    {
        int slot = 0;
        while (slot < kNumPowerupSlots && g_pPowerups[slot] != nullptr)
            ++slot;
        // A full table gives null. The tests use the result without checking, so they must clear
        // the table before it fills up.
        if (slot == kNumPowerupSlots)
            return nullptr;
        PowerupBase* p = NewPowerup(kind, target, PowerupBase::GetRadiusFor(kind, size), size, exploder, slot);
        // Registering gives the reference that event records carry. It turns null once the
        // power-up is destroyed.
        p->mRef = PowerupRegistry::Register(p);
        p->m_pThrower = thrower;
        Put(p, at, v);
        g_pPowerups[slot] = p;
        return p;
    }
    // Writes the body and the power-up's cached copies together, because Update and Touch would
    // otherwise work from a stale place or speed. The previous position is set too, so that the
    // move does not look like travel.
    static void Put(PowerupBase* p, const zkVector3& at, const zkVector3& v)
    {
        p->m_pPhysicsObject->SetPosition(at, WORLD_COORDINATES);
        p->m_pPhysicsObject->SetLinearVelocity(v);
        p->m_v3Position = p->m_v3PrevPosition = at;
        p->m_v3Velocity = v;
    }
    // One fixed step as the match runs it: the power-ups' updates, then the physics step.
    void MatchStep()
    {
        // The flags last for one step. A test that only uses Touch never gets here and has to
        // reset them itself.
        for (cFielder& f : mFielders)
            f.mbWasHitByPowerupThisFrame = false;
        // The updates run before the physics, so a power-up marked during one step is destroyed by
        // the update of the next.
        UpdatePowerups(MatchClock::GetPhysicsUpdateTick());
        Step();
    }
    // Delivers the events posted so far into fresh copies.
    void Deliver()
    {
        // Assigning into the same object empties the lists without moving it, so the registered
        // handler still writes to the right place. Each call therefore shows only the events since
        // the last one.
        mPowerupEvents = PowerupEvents();
        Dispatch();
    }
    static void Touch(PowerupBase* p, PhysicsObject* other)
    {
        // Runs the collision callback directly, without a physics step, and gives the power-up's
        // own position as the point of contact. Its effects can be checked as soon as it returns.
        PowerupBase::CollisionCallback(p->m_pPhysicsObject, other, p->m_v3Position, p);
    }
    static PhysicsPowerupBody* BodyOf(PowerupBase* p) { return static_cast<PhysicsPowerupBody*>(p->m_pPhysicsObject); }
    // Compares the pointer with the table and never follows it, so it can be asked about a
    // power-up that has already been deleted.
    static bool Live(const PowerupBase* p)
    {
        for (const PowerupBase* q : g_pPowerups)
            if (q == p)
                return true;
        return false;
    }

    std::unique_ptr<cGame> mpGame;
    cFielder mFielders[4]; // 0 and 1 home, 2 and 3 away
    Goalie mKeeper;
    // In the order of mFielders, so that bone 2 belongs to fielder 2.
    std::vector<PowerupTestBone*> mBones; // one per fielder
    PowerupTestBone* mpKeeperBone = nullptr;
    std::vector<PhysicsCharacter*> mBodies;
    PowerupEvents mPowerupEvents;
};
