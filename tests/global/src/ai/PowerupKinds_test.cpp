// The thrown power-ups' life cycle: the speed rules, homing, what a hit does by kind and size, contests between
// objects, the bomb and the mine, the exploder, the silent clear, and records that outlive their power-up.
#include "global/src/ai/PowerupKinds.h"

#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/PowerupAward.h"
#include "tests/global/src/ai/PowerupTestWorld.h"

#include <cmath>

namespace {

// A step of 0.02 seconds for tests that call Update directly. No physics step runs between those
// calls, so a test places the power-up itself. MatchStep uses the match clock's tick instead.
constexpr float kDt = 1.0f / 50.0f;

using PowerupLifeCycle = PowerupTestWorld;

} // namespace

TEST_F(PowerupLifeCycle, ASlowGreenPuckEndsWithItsSoundOnlyAfterItsNoHitTime)
{
    // Slowed to 2.9 while the 0.4 s no-hit time still runs: it lives on.
    PowerupBase* early = Make(POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, V3(0, -8, 0.2f), V3(2.9f, 0, 0));
    early->Update(kDt);
    EXPECT_TRUE(Live(early));
    EXPECT_FALSE(early->m_bShouldDestroy);

    // The same speed once the no-hit time is over: destroyed at the end of that update, with its end sound.
    early->mtNoHitTimer.SetSeconds(0.0f);
    // Sets the speed anew, so that this update differs from the first one only in the expired
    // no-hit timer.
    Put(early, V3(0, -8, 0.2f), V3(2.9f, 0, 0));
    // Drops what was traced so far, so that the count below covers the ending update alone.
    zkCallTrace::Clear();
    early->Update(kDt);
    EXPECT_FALSE(Live(early));
    // Checked with ASSERT because the next statement uses the found index to read the entry, which
    // needs the entry to exist.
    ASSERT_EQ(1u, zkCallTrace::CountOf("gPowerupSFX.Play"));
    EXPECT_EQ(static_cast<f32>(powerupSounds[POWERUP_GREEN_PUCK][PWRUP_SOUND_END]),
              zkCallTrace::Get(static_cast<u32>(zkCallTrace::Find("gPowerupSFX.Play"))).mfValue);
    EXPECT_EQ(0, CountLivePowerups());
}

TEST_F(PowerupLifeCycle, AFastPuckIsCutToNineteenKeepingItsVerticalSpeed)
{
    // The ground speed is 30, from 24 and 18. Cutting it to 19 scales both parts by 19 / 30,
    // giving 15.2 and 11.4, so their ratio stays 0.75 while the 2.5 upwards is untouched.
    PowerupBase* p = Make(POWERUP_FREEZE_PUCK, POWERUP_SIZE_SMALL, V3(0, -8, 3), V3(24, 18, 2.5f));
    p->mtNoHitTimer.SetSeconds(0.0f);
    p->Update(kDt);
    zkVector3 v;
    // Read from the physics body and not from the power-up's cached velocity, because the body is
    // what the next physics step moves.
    p->m_pPhysicsObject->GetLinearVelocity(&v);
    EXPECT_NEAR(19.0f, std::sqrt(v.x * v.x + v.y * v.y), 1e-4f);
    EXPECT_NEAR(0.75f, v.y / v.x, 1e-5f);
    EXPECT_FLOAT_EQ(2.5f, v.z);
    EXPECT_TRUE(Live(p));
}

TEST_F(PowerupLifeCycle, ARedPuckHomesUntilItsTargetIsBehindThenFliesStraight)
{
    cFielder& target = mFielders[2];
    // The puck starts at y -3 and flies along x, so any homing towards this point shows up as a
    // positive y speed.
    target.m_v3Position = V3(10, 0, 0);
    PowerupBase* p = Make(POWERUP_RED_PUCK, POWERUP_SIZE_SMALL, V3(0, -3, 0.2f), V3(10, 0, 1), false, nullptr,
                          &target);
    // No homing while more than 0.8 s of its 1.0 s no-hit time is left.
    p->Update(kDt);
    EXPECT_NEAR(0.0f, p->m_v3Velocity.y, 1e-5f);
    // Then one turn per step towards the target, keeping the ground speed and losing the vertical.
    p->mtNoHitTimer.SetSeconds(0.5f);
    p->Update(kDt);
    zkVector3 v;
    p->m_pPhysicsObject->GetLinearVelocity(&v);
    EXPECT_GT(v.y, 0.0f);
    // The turn changes the direction only: the ground speed of 10 is still there, while the upward
    // 1 it started with is gone.
    EXPECT_NEAR(10.0f, std::sqrt(v.x * v.x + v.y * v.y), 1e-3f);
    EXPECT_EQ(0.0f, v.z);
    EXPECT_EQ(&target, p->m_pTarget);

    // Past the target: the steered direction points away, so it drops the target for good.
    Put(p, V3(12, 0, 0.2f), V3(10, 0, 0));
    // From x 12 the target at x 10 lies straight behind a puck moving along positive x. The update
    // clears the target and leaves the velocity at 10 along x.
    p->Update(kDt);
    EXPECT_EQ(nullptr, p->m_pTarget);
    p->m_pPhysicsObject->GetLinearVelocity(&v);
    EXPECT_FLOAT_EQ(10.0f, v.x);
    EXPECT_FLOAT_EQ(0.0f, v.y);
    // Here the old target is off to one side, so a puck that still steered would pick up some y
    // speed. With the target cleared it keeps its line.
    Put(p, V3(11, 1, 0.2f), V3(10, 0, 0));
    p->Update(kDt);
    p->m_pPhysicsObject->GetLinearVelocity(&v);
    EXPECT_FLOAT_EQ(0.0f, v.y); // straight on
}

TEST_F(PowerupLifeCycle, HittingAFielderDependsOnKindAndSize)
{
    struct Case {
        const char* what;
        ePowerUpType kind;
        ePowerupSize size;
        bool invincible;
        bool destroyed;
        u32 hitEvent; // 0: none besides event 25
    };
    const Case cases[] = {
        {"medium green", POWERUP_GREEN_PUCK, POWERUP_SIZE_MEDIUM, false, true, GE_COLLISION_PLAYER_PUCK},
        {"large green hops on", POWERUP_GREEN_PUCK, POWERUP_SIZE_BIG, false, false, GE_COLLISION_PLAYER_PUCK},
        {"small Barbo passes", POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, false, false, GE_COLLISION_PLAYER_PUCK},
        {"Barbo on an invincible fielder", POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, true, true,
         GE_COLLISION_PLAYER_PUCK},
        {"large red on an invincible fielder", POWERUP_RED_PUCK, POWERUP_SIZE_BIG, true, true,
         GE_COLLISION_PLAYER_PUCK},
        {"freeze", POWERUP_FREEZE_PUCK, POWERUP_SIZE_SMALL, false, true, GE_COLLISION_PLAYER_FREEZE},
        {"slick", POWERUP_SLICK, POWERUP_SIZE_SMALL, false, true, GE_COLLISION_PLAYER_SLICK},
        {"bomb", POWERUP_FUSEBUG, POWERUP_SIZE_SMALL, false, true, 0},
    };
    for (const Case& c : cases) {
        // The fielder is made invincible through his power-up. His hit flag is reset by hand
        // because no MatchStep runs between the cases, and a flag left set would make the next
        // touch count for nothing.
        mFielders[2].m_ePowerup = c.invincible ? POWERUP_AEGIS : POWERUP_NONE;
        mFielders[2].mbWasHitByPowerupThisFrame = false;
        // The velocity of 12 and 5 gives a ground speed of 13, so the large green puck hops at
        // 6.5. The touched fielder is also its target, which lets the check below show that the
        // hop drops the target.
        PowerupBase* p = Make(c.kind, c.size, V3(0, 3, 0.5f), V3(12, 5, 0), false, &mFielders[0], &mFielders[2]);
        Touch(p, mBones[2]);
        EXPECT_EQ(c.destroyed, p->m_bShouldDestroy) << c.what;
        EXPECT_TRUE(mFielders[2].mbWasHitByPowerupThisFrame) << c.what;
        if (c.kind == POWERUP_GREEN_PUCK && c.size == POWERUP_SIZE_BIG) {
            zkVector3 v;
            p->m_pPhysicsObject->GetLinearVelocity(&v);
            EXPECT_FLOAT_EQ(0.5f * 13.0f, v.z) << c.what; // a hop of half its ground speed
            EXPECT_EQ(nullptr, p->m_pTarget) << c.what;
        }
        Deliver();
        // The order matters: the event for the kind of collision is posted before the general hit
        // event. The bomb posts only the general one on touch.
        const std::vector<u32> want = c.hitEvent != 0 ? std::vector<u32>{c.hitEvent, GE_POWERUP_HIT_PLAYER}
                                                      : std::vector<u32>{GE_POWERUP_HIT_PLAYER};
        EXPECT_EQ(want, mPowerupEvents.mIds) << c.what;
        ASSERT_EQ(1u, mPowerupEvents.mHits.size()) << c.what;
        EXPECT_EQ(c.kind, mPowerupEvents.mHits[0].Type) << c.what;
        EXPECT_EQ(&mFielders[0], mPowerupEvents.mHits[0].Thrower) << c.what;
        EXPECT_EQ(&mFielders[2], mPowerupEvents.mHits[0].Target) << c.what;
        // Frees the table slot, so that a power-up that survived its case does not stay in the
        // table for the next one.
        DestroyAllPowerups();
    }
}

TEST_F(PowerupLifeCycle, ABarboPuckPassesEveryFielderButAFielderCountsOneHitAStep)
{
    PowerupBase* p = Make(POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, V3(0, 3, 0.5f), V3(12, 0, 0));
    // The puck survives each touch, so one object can hit all four fielders in the same step and
    // post a puck record and a hit record for each.
    for (PowerupTestBone* bone : mBones)
        Touch(p, bone);
    // The fielder's own flag is still set from the loop, so the totals below stay at four.
    Touch(p, mBones[1]); // the same fielder again in this step: nothing
    Deliver();
    EXPECT_EQ(4u, mPowerupEvents.mPucks.size());
    EXPECT_EQ(4u, mPowerupEvents.mHits.size());
    EXPECT_FALSE(p->m_bShouldDestroy);

    // A second power-up touching an already hit fielder in the same step counts nothing either.
    PowerupBase* q = Make(POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, V3(0, 3, 0.5f), V3(12, 0, 0));
    // The flag belongs to the fielder and not to the power-up. A different puck is therefore
    // ignored too, and it is not used up by the touch.
    Touch(q, mBones[0]);
    Deliver();
    EXPECT_TRUE(mPowerupEvents.mIds.empty());
    EXPECT_FALSE(q->m_bShouldDestroy);
}

TEST_F(PowerupLifeCycle, AGoalkeeperEndsAnyPowerupSilently)
{
    // The loop relies on the enum values from the green puck to the bomb being consecutive. Every
    // kind is made in the big size, so size does not save any of them from the goalkeeper.
    for (int kind = POWERUP_GREEN_PUCK; kind <= POWERUP_FUSEBUG; ++kind) {
        PowerupBase* p = Make(static_cast<ePowerUpType>(kind), POWERUP_SIZE_BIG, V3(0, 3, 0.5f), V3(12, 0, 0));
        Touch(p, mpKeeperBone);
        EXPECT_TRUE(p->m_bShouldDestroy) << kind;
        DestroyAllPowerups();
    }
    // Delivered once after the loop, so an event posted by any of the kinds would appear here.
    Deliver();
    EXPECT_TRUE(mPowerupEvents.mIds.empty());
}

TEST_F(PowerupLifeCycle, ObjectsThatMeetAreSettledBySizeAndBarbo)
{
    struct Case {
        ePowerUpType a;
        ePowerupSize sa;
        ePowerUpType b;
        ePowerupSize sb;
        bool aDies, bDies;
    };
    // Among pucks the larger one survives. At equal size both go, unless just one of them is
    // Barbo, which then survives. Two Barbo pucks of equal size end each other, and a small one
    // loses to a big one.
    const Case cases[] = {
        {POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, POWERUP_RED_PUCK, POWERUP_SIZE_SMALL, true, true},
        {POWERUP_GREEN_PUCK, POWERUP_SIZE_BIG, POWERUP_RED_PUCK, POWERUP_SIZE_MEDIUM, false, true},
        {POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, POWERUP_FREEZE_PUCK, POWERUP_SIZE_SMALL, false, true},
        {POWERUP_FREEZE_PUCK, POWERUP_SIZE_SMALL, POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, true, false},
        {POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, true, true},
        {POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, POWERUP_BARBO_PUCK, POWERUP_SIZE_BIG, true, false},
        // Against a slick or bomb body: at equal size the slick goes, and the other too unless it is Barbo.
        {POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, POWERUP_SLICK, POWERUP_SIZE_SMALL, true, true},
        {POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, POWERUP_SLICK, POWERUP_SIZE_SMALL, false, true},
        {POWERUP_RED_PUCK, POWERUP_SIZE_SMALL, POWERUP_FUSEBUG, POWERUP_SIZE_MEDIUM, true, false},
        // A slick touching a puck body of its size goes.
        {POWERUP_SLICK, POWERUP_SIZE_MEDIUM, POWERUP_GREEN_PUCK, POWERUP_SIZE_MEDIUM, true, false},
    };
    for (const Case& c : cases) {
        PowerupBase* a = Make(c.a, c.sa, V3(0, 3, 0.5f), V3(5, 0, 0));
        PowerupBase* b = Make(c.b, c.sb, V3(1, 3, 0.5f), V3(-5, 0, 0));
        // Only the callback of a runs, and it must settle both objects. The order in a row
        // therefore matters, which is why freeze and Barbo appear both ways round.
        Touch(a, b->m_pPhysicsObject);
        EXPECT_EQ(c.aDies, a->m_bShouldDestroy) << c.a << " vs " << c.b;
        EXPECT_EQ(c.bDies, b->m_bShouldDestroy) << c.a << " vs " << c.b;
        DestroyAllPowerups();
    }
}

TEST_F(PowerupLifeCycle, ABombExplodesOnLandingAMineWaitsForAFielderOrItsTime)
{
    PhysicsObject* ground = g_StaticPhysicsPrimitives[0];
    // The touches below need the ground plane, so the test stops here if slot 0 holds something
    // else.
    ASSERT_EQ(PHYSICS_GROUND_PLANE, ground->GetObjectType());
    Fusebug* bomb = static_cast<Fusebug*>(Make(POWERUP_FUSEBUG, POWERUP_SIZE_BIG, V3(0, 3, 0.45f), V3(0, 0, -3)));
    Touch(bomb, ground);
    EXPECT_FALSE(bomb->m_bShouldDestroy); // not resting on the ground yet
    // No physics step runs in this part, so the support flag that the step would provide is set by
    // hand.
    BodyOf(bomb)->m_bIsSupportedByGround = true;
    Touch(bomb, ground);
    EXPECT_TRUE(bomb->m_bShouldDestroy);
    zkCallTrace::Clear();
    // The touch only marks the bomb. The blast event and the camera rumble come from this update,
    // which is why the trace is cleared just before it.
    bomb->Update(kDt);
    Deliver();
    ASSERT_EQ(1u, mPowerupEvents.mBlasts.size());
    EXPECT_FLOAT_EQ(3.0f * 2.0f, mPowerupEvents.mBlasts[0].fExplosionRadius); // large: three times the base
    EXPECT_FALSE(mPowerupEvents.mBlasts[0].bIsFreezeBomb);
    EXPECT_EQ(1u, zkCallTrace::CountOf("FireCameraRumbleFilter"));

    Fusebug* mine = static_cast<Fusebug*>(Make(POWERUP_FUSEBUG, POWERUP_SIZE_SMALL, V3(0, 3, 0.25f), V3(0, 0, 0)));
    // The same object with this flag set survives resting on the ground, where the bomb above was
    // marked for destruction.
    mine->mbIsMine = true;
    BodyOf(mine)->m_bIsSupportedByGround = true;
    Touch(mine, ground);
    mine->Update(kDt);
    EXPECT_TRUE(Live(mine));
    EXPECT_NE(kPowerupSoundNone, mine->m_uVoiceID); // its in-effect sound started once
    const PowerupSoundHandle voice = mine->m_uVoiceID;
    mine->Update(kDt);
    // An unchanged handle shows that the second update did not start the sound again.
    EXPECT_EQ(voice, mine->m_uVoiceID);
    // Its active time runs out: it explodes at the end of that update.
    mine->mtActiveTimer.SetSeconds(0.01f);
    // The remaining 0.01 seconds is less than the step of 0.02, so the time runs out within this
    // one update.
    mine->Update(kDt);
    EXPECT_FALSE(Live(mine));
    Deliver();
    ASSERT_EQ(1u, mPowerupEvents.mBlasts.size());
    // A small one uses the base radius of 2.0 from the test tuning as it is, against 6.0 for the
    // large bomb above.
    EXPECT_FLOAT_EQ(2.0f, mPowerupEvents.mBlasts[0].fExplosionRadius);

    // A fielder stepping on a mine sets it off.
    Fusebug* other = static_cast<Fusebug*>(Make(POWERUP_FUSEBUG, POWERUP_SIZE_SMALL, V3(0, 3, 0.25f), V3(0, 0, 0)));
    other->mbIsMine = true;
    Touch(other, mBones[3]);
    EXPECT_TRUE(other->m_bShouldDestroy);
}

TEST_F(PowerupLifeCycle, AFreezeExploderPostsItsHitThenAFreezeBlast)
{
    PowerupBase* p = Make(POWERUP_FREEZE_PUCK, POWERUP_SIZE_MEDIUM, V3(0, 3, 0.5f), V3(12, 0, 0), true,
                          &mFielders[1]);
    // The touch posts the collision and the hit and marks the puck. The blast is posted only by
    // the following update, so it comes third in the expected order.
    Touch(p, mBones[2]);
    p->Update(kDt);
    EXPECT_FALSE(Live(p));
    Deliver();
    const std::vector<u32> want = {GE_COLLISION_PLAYER_FREEZE, GE_POWERUP_HIT_PLAYER, GE_COLLISION_FUSEBUG};
    // The blast uses the same event id as a bomb's, and bIsFreezeBomb in the record tells them
    // apart.
    EXPECT_EQ(want, mPowerupEvents.mIds);
    ASSERT_EQ(1u, mPowerupEvents.mBlasts.size());
    EXPECT_TRUE(mPowerupEvents.mBlasts[0].bIsFreezeBomb);
    EXPECT_EQ(&mFielders[1], mPowerupEvents.mBlasts[0].pThrower);
    // Medium size doubles the base radius of 2.0.
    EXPECT_FLOAT_EQ(4.0f, mPowerupEvents.mBlasts[0].fExplosionRadius);
}

TEST_F(PowerupLifeCycle, ClearingTheFieldEndsEveryObjectWithoutSoundEffectOrEvent)
{
    // All are made as exploders, so that the missing blast events at the end say something about
    // the clearing and not about the kinds.
    for (int kind = POWERUP_GREEN_PUCK; kind <= POWERUP_FUSEBUG; ++kind)
        Make(static_cast<ePowerUpType>(kind), POWERUP_SIZE_MEDIUM, V3(0, 3, 1), V3(4, 0, 0), true);
    // A copy of the reference, held outside the power-up, so that it can still be asked after the
    // object is gone.
    PowerupRef ref = g_pPowerups[0]->mRef;
    ASSERT_FALSE(ref.IsNull());
    MatchStep(); // trails and the bomb's sound start
    // The step above makes sounds of its own. Clearing the trace here leaves only what
    // DestroyAllPowerups does.
    zkCallTrace::Clear();
    DestroyAllPowerups();
    EXPECT_EQ(0, CountLivePowerups());
    EXPECT_TRUE(ref.IsNull());
    EXPECT_EQ(0u, zkCallTrace::CountOf("gPowerupSFX.Play"));
    EXPECT_EQ(0u, zkCallTrace::CountOf("FireCameraRumbleFilter"));
    Deliver();
    // The step may also have posted other events, so only the blast is ruled out and not every
    // event.
    for (u32 id : mPowerupEvents.mIds)
        EXPECT_NE(GE_COLLISION_FUSEBUG, id);
}

TEST_F(PowerupLifeCycle, APuckEndedLaterInTheFrameLeavesItsRecordWithCopiesAndANullReference)
{
    PowerupBase* p = Make(POWERUP_RED_PUCK, POWERUP_SIZE_SMALL, V3(0, 3, 0.5f), V3(12, 4, 0), false,
                          &mFielders[0]);
    // Make does not set the pad, so it is set here before the touch copies it into the record.
    p->m_nThrowerPadID = 2;
    Touch(p, mBones[2]); // posted inside the physics step
    ASSERT_TRUE(p->m_bShouldDestroy);
    MatchStep();         // its next update ends it, before the end-of-frame dispatch
    EXPECT_FALSE(Live(p));
    Deliver();
    ASSERT_EQ(1u, mPowerupEvents.mPucks.size());
    const CollisionPlayerPuckData& d = mPowerupEvents.mPucks[0];
    // The reference was resolved during delivery, when the puck had already been destroyed, so it
    // gives null. The fields checked below were copied into the record when the touch posted it.
    EXPECT_EQ(nullptr, mPowerupEvents.mPuckObjects[0]);
    EXPECT_EQ(POWERUP_RED_PUCK, d.pPowerup.eType);
    EXPECT_EQ(POWERUP_SIZE_SMALL, d.pPowerup.eSize);
    EXPECT_EQ(&mFielders[0], d.pPowerup.pThrower);
    EXPECT_EQ(2, d.pPowerup.nThrowerPadID);
    EXPECT_FLOAT_EQ(12.0f, d.v3CollisionVelocity.x);
    EXPECT_EQ(&mFielders[2], d.pPlayer);
}

TEST_F(PowerupLifeCycle, ALooseBallTouchEndsItsShotAndPassAfterThePhysicsStep)
{
    // The ball gets a pass target, a running shot timer and the damage flag, so each of the three
    // can be seen to end at its own moment.
    Place(V3(3, 3, 0.18f), V3(8, 0, 0));
    g_pBall->m_pPassTarget = &mFielders[1];
    g_pBall->m_tShotTimer.SetSeconds(1.0f);
    g_pBall->mbCanDamage = true;
    PowerupBase* small = Make(POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, V3(0, 3, 0.5f), V3(12, 0, 0));
    PowerupBase* barbo = Make(POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, V3(0, 3, 0.5f), V3(12, 0, 0));
    Touch(small, mpBody);
    Touch(barbo, mpBody);
    // Both touched the ball, but only the ordinary puck is used up by it. Barbo passes on, as it
    // does with fielders.
    EXPECT_TRUE(small->m_bShouldDestroy);
    EXPECT_FALSE(barbo->m_bShouldDestroy);
    EXPECT_FALSE(g_pBall->mbCanDamage);
    // Inside the step only the flag is set; the ball's post-physics update ends the shot and the pass.
    EXPECT_EQ(&mFielders[1], g_pBall->m_pPassTarget);
    g_pBall->PostPhysicsUpdate(kDt);
    EXPECT_EQ(nullptr, g_pBall->m_pPassTarget);
    EXPECT_FALSE(g_pBall->IsShotTimerRunning());
}

TEST_F(PowerupLifeCycle, TheDigestOfLivePowerupsRepeatsForOneSeed)
{
    auto run = [this] {
        // Each run must start from the same seed and the same ball position, or the second would
        // continue from where the first left off and the digests would differ.
        zkDefaultSeed = 11;
        Place(V3(0, 0, 0.18f), V3(0, 0, 0));
        for (int kind = POWERUP_GREEN_PUCK; kind <= POWERUP_FUSEBUG; ++kind)
            Make(static_cast<ePowerUpType>(kind), POWERUP_SIZE_SMALL,
                 V3(-6.0f + 2.0f * static_cast<float>(kind), -4.0f, 0.5f), V3(3.0f, 9.0f, 2.0f), true,
                 &mFielders[0], &mFielders[2]);
        RunningChecksum digest;
        int steps = 0;
        // The limit of 400 steps turns a power-up that never ends into a failed check instead of
        // an endless loop.
        for (; steps < 400 && CountLivePowerups() > 0; ++steps) {
            MatchStep();
            // Added after every step, so the digest depends on the whole course of the flight and
            // not only on where it ends.
            AddPowerupsToDigest(digest);
        }
        EXPECT_EQ(0, CountLivePowerups());
        // Removes leftovers, then sends out the events still waiting, so that nothing from this
        // run reaches the next.
        DestroyAllPowerups();
        Dispatch();
        return std::pair<u32, int>(digest.GetChecksum(), steps);
    };
    const auto first = run();
    const auto second = run();
    // Two runs that did nothing would also compare equal. This check and the comparison with an
    // empty checksum rule that out.
    EXPECT_GT(first.second, 1);
    EXPECT_EQ(first, second);
    RunningChecksum empty;
    EXPECT_NE(empty.GetChecksum(), first.first);
}
