// The fielder's contacts: checks and slides between two fielders, the invincible knock-over, the wall, the hazards
// and power-ups, and the tests asked before the ball is given.
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/cField.h"
#include "global/src/gevent/GameEvents.h"
#include "tests/global/src/ai/AnimatedFielder.h"
#include "tests/global/src/ai/FakeHazards.h"
#include "tests/global/src/ai/MatchBuilder.h"

#include <algorithm>

#include <cmath>

namespace {

class cFielderContacts : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        mAttackHandler = g_pEventManager->AddEventHandler(RecordAttack, this, 0xFFFFFFFFu);
        mTweaks->fFreezePuckFrozenTime = 1.5f;
    }
    void TearDown() override
    {
        g_pEventManager->RemoveEventHandler(mAttackHandler);
        PlayerFixture::TearDown();
    }
    static void RecordAttack(Event* event, void* param)
    {
        auto* self = static_cast<cFielderContacts*>(param);
        self->mIds.push_back(event->m_uEventID);
        EventData* data = event->GetData();
        if (data != nullptr && data->GetID() == PlayerAttackData::kTypeID)
            self->mAttacks.push_back(*static_cast<PlayerAttackData*>(data));
    }
    void Collide(cFielder& a, cFielder& b)
    {
        CollisionPlayerPlayerData d;
        d.pPlayer1 = &a;
        d.pPlayer2 = &b;
        d.player1Vel = a.m_v3Velocity;
        d.player2Vel = b.m_v3Velocity;
        Dispatch(); // what the set-up posted
        mIds.clear();
        mAttacks.clear();
        a.CollideWithCharacterCallback(&d);
        Dispatch();
    }
    bool Counts(u32 id) const { return std::count(mIds.begin(), mIds.end(), id) > 0; }

    EventHandler* mAttackHandler = nullptr;
    std::vector<u32> mIds;
    std::vector<PlayerAttackData> mAttacks;
};

// Two checking fielders with their clips: A (home) at the origin, B (away) 1 m ahead along +x, facing each other.
struct CheckPair {
    CheckPair() : a(0, 0), b(0, 1)
    {
        A().m_pTeam = g_pTeams[0];
        B().m_pTeam = g_pTeams[1];
        A().SetPosition({{{0.0f, 0.0f, 0.0f}}});
        B().SetPosition({{{1.0f, 0.0f, 0.0f}}});
        A().SetFacingDirection(0);
        B().SetFacingDirection(0x8000);
        auto* ta = static_cast<FielderTweaks*>(A().m_pTweaks);
        ta->fRunningSpeed = 6.0f;
        ta->fPhysCapsuleRadius = B().m_pTweaks->fPhysCapsuleRadius = 0.35f;
    }
    cFielder& A() { return *a.fielder; }
    cFielder& B() { return *b.fielder; }
    // Checking, at phase `phase` of the clip.
    static void Checking(cFielder& f, float phase)
    {
        f.InitActionHit(nullptr);
        f.m_pCurrentAnimController->SetTime(phase);
    }
    AnimatedFielder a, b;
};

// Two fielders checking each other: the one whose clip is nearer its hardest phase wins, a tie spares the fielder
// whose callback runs; a carrier closing fast has its reaction frame-locked.
TEST_F(cFielderContacts, ChecksLandByPhaseAndLockTheFrameOfAHardHitCarrier)
{
    const struct {
        const char* what;
        float phaseA; // < 0: A does not check
        float phaseB;
        bool aHolds;
        float aClosing; // A's speed toward B
        bool aHit;
        bool frameLock;
    } cases[] = {
        {"B checks A", -1.0f, 0.4f, false, 3.0f, true, false},
        {"A nearer the peak wins", 0.36f, 0.5f, false, 3.0f, false, false},
        {"B nearer the peak lands", 0.6f, 0.4f, false, 3.0f, true, false},
        {"a tie spares A", 0.4f, 0.4f, false, 3.0f, false, false},
        {"a carrier closing hard", -1.0f, 0.4f, true, 3.0f, true, true},
        {"a carrier closing softly", -1.0f, 0.4f, true, 2.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CheckPair p;
        if (c.phaseA >= 0.0f)
            CheckPair::Checking(p.A(), c.phaseA);
        CheckPair::Checking(p.B(), c.phaseB);
        ASSERT_TRUE(p.B().IsHitting());
        p.A().m_v3Velocity = {{{c.aClosing, 0.0f, 0.0f}}};
        if (c.aHolds)
            p.A().PickupBall(g_pBall);
        Collide(p.A(), p.B());
        EXPECT_EQ(c.aHit, p.A().m_eActionState == ACTION_HIT_REACT);
        ASSERT_EQ(c.aHit ? 1u : 0u, mAttacks.size());
        if (c.aHit) {
            EXPECT_EQ(static_cast<u32>(GE_ATTACK_LANDS), mIds.back());
            EXPECT_EQ(&p.B(), mAttacks[0].pAttacker);
            EXPECT_EQ(&p.A(), mAttacks[0].pTarget);
            EXPECT_NEAR(c.aClosing / 6.0f, mAttacks[0].fAttackIntensity, 1e-5f);
            EXPECT_EQ(c.frameLock, p.A().mActionHitReactActionVars.bDoFrameLock);
            EXPECT_EQ(nullptr, p.A().m_pBall) << "the ball is knocked loose";
        }
        p.A().ReleaseBall();
    }
}

// Slide tackles seen from the fielder touched (A): from behind, from the front, head on, from outside the front
// quarter, and at a team-mate.
TEST_F(cFielderContacts, SlideTacklesResolveByWhoFacesWhom)
{
    cFielder& a = F(0, 0);
    cFielder& b = F(1, 0);
    const struct {
        const char* what;
        float bx;     // B's place on the x axis; A stands at the origin facing +x
        u16 bFacing;
        bool aSlides;
        float aSpeed, bSpeed;
        bool aReacts, bReacts, bFails, booked, steal;
    } cases[] = {
        {"from behind", -0.5f, 0, false, 0, 8, true, false, true, true, true},
        {"from the front", 0.5f, 0x8000, false, 0, 8, true, false, false, true, true},
        {"head on, equal speed: A wins", 0.5f, 0x8000, true, 8, 8, false, true, false, true, true},
        {"head on, A slower", 0.5f, 0x8000, true, 7, 8, true, false, false, true, true},
        {"B slides away from A", -0.5f, 0x8000, false, 0, 8, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (cFielder* f : {&a, &b}) {
            f->EndAction();
            f->m_eAnimID = ANIM_IDLE;
            f->m_ePenaltyCardStatus = PENALTY_CARD_NONE;
        }
        a.SetPosition(V(0, 0));
        a.SetFacingDirection(0);
        b.SetPosition(V(c.bx, 0));
        b.InitActionSlideAttack(nullptr, 0.0f);
        b.SetFacingDirection(c.bFacing);
        b.m_fActualSpeed = c.bSpeed;
        if (c.aSlides) {
            a.InitActionSlideAttack(nullptr, 0.0f);
            a.SetFacingDirection(0);
            a.m_fActualSpeed = c.aSpeed;
        }
        Collide(a, b);
        EXPECT_EQ(c.aReacts, a.m_eActionState == ACTION_SLIDE_ATTACK_REACT);
        EXPECT_EQ(c.bReacts, b.m_eActionState == ACTION_SLIDE_ATTACK_REACT);
        EXPECT_EQ(c.bFails, b.m_eActionState == ACTION_SLIDE_FAIL_REACT);
        EXPECT_EQ(c.booked, Counts(GE_FOUL_ON_CARRIER) || Counts(GE_FOUL_OFF_BALL));
        EXPECT_EQ(c.aReacts, b.mActionSlideAttackVars.bAttackSucceeded);
        ASSERT_EQ(c.steal ? 1u : 0u, mAttacks.size());
        EXPECT_EQ(&b, mAttacks[0].pAttacker);
        EXPECT_EQ(0.0f, mAttacks[0].fAttackIntensity) << "a slide's intensity reads 0";
    }
    // A team-mate's slide does nothing.
    b.m_pTeam = a.m_pTeam;
    a.EndAction();
    a.m_eAnimID = ANIM_IDLE;
    b.SetPosition(V(-0.5f, 0));
    b.InitActionSlideAttack(nullptr, 0.0f);
    b.SetFacingDirection(0);
    Collide(a, b);
    EXPECT_EQ(ACTION_NEED_ACTION, a.m_eActionState);
    EXPECT_TRUE(mAttacks.empty());
    b.m_pTeam = g_pTeams[1];
}

// An aegis holder knocks an opponent over whichever of the two the collision names first; two invincible
// fielders, or a victim already down, are left alone.
TEST_F(cFielderContacts, AnInvincibleFielderKnocksTheOtherOver)
{
    cFielder& holder = F(0, 0);
    cFielder& other = F(1, 0);
    holder.m_ePowerup = POWERUP_AEGIS;
    for (bool holderFirst : {true, false}) {
        other.EndAction();
        other.m_eAnimID = ANIM_IDLE;
        holderFirst ? Collide(holder, other) : Collide(other, holder);
        EXPECT_EQ(ACTION_SLIDE_ATTACK_REACT, other.m_eActionState) << holderFirst;
        EXPECT_EQ(ACTION_NEED_ACTION, holder.m_eActionState);
    }
    other.EndAction();
    other.m_eAnimID = ANIM_IDLE;
    other.m_ePowerup = POWERUP_AEGIS;
    Collide(holder, other);
    EXPECT_EQ(ACTION_NEED_ACTION, other.m_eActionState) << "both invincible";
}

// The wall shocks a fielder flung against it while reacting, except at the goal mouth.
TEST_F(cFielderContacts, TheWallShocksAReactingFielderAwayFromTheGoalMouth)
{
    const float mouth = cNet::GetNetWidth() + 1.0f;
    const struct {
        eFielderActionState action;
        float y;
        bool shocked;
    } cases[] = {
        {ACTION_HIT_REACT, mouth + 0.01f, true},   {ACTION_BOMB_REACT, -(mouth + 0.5f), true},
        {ACTION_STS_HIT_REACT, mouth + 3.0f, true}, {ACTION_HIT_REACT, mouth, false},
        {ACTION_HIT_REACT, 0.0f, false},            {ACTION_RUNNING, mouth + 3.0f, false},
    };
    for (const auto& c : cases) {
        cFielder& f = F(0, 1);
        f.SetPosition(V(30.0f, c.y));
        f.SetAction(c.action);
        CollisionPlayerWallData d;
        d.pPlayer = &f;
        d.position = V(30.5f, c.y, 1.0f);
        d.normal = V(-1.0f, 0.0f);
        f.CollideWithWallCallback(&d);
        EXPECT_EQ(c.shocked, f.m_eActionState == ACTION_ELECTROCUTION) << c.action << " at " << c.y;
        if (c.shocked) {
            EXPECT_EQ(0, f.m_aActualFacingDirection) << "facing the wall";
        }
        f.EndAction();
    }
}

// Slick, puck and fragment contacts spare a fielder down (an electrocuted one falling is), after the whistle or
// invincible (and a slick a frozen one); a freeze spares an invincible, frozen or falling electrocuted fielder.
// A hazard on a fielder down still clears the pass meant for it.
TEST_F(cFielderContacts, PowerupsAndHazardsSpareWhomTheyCannotHurt)
{
    cFielder& f = F(0, 2);
    enum State { UP, DOWN, WHISTLE, AEGIS, FROZEN, FALLING };
    const auto set = [&](State s) {
        f.EndAction();
        f.m_eAnimID = ANIM_IDLE;
        f.m_ePowerup = POWERUP_NONE;
        f.m_tFrozenTimer.SetSeconds(0.0f);
        switch (s) {
        case DOWN: f.m_eAnimID = ANIM_HIT_REACT_1200; break;
        case WHISTLE: f.SetAction(ACTION_POST_WHISTLE); break;
        case AEGIS: f.m_ePowerup = POWERUP_AEGIS; break;
        case FROZEN: f.m_tFrozenTimer.SetSeconds(1.0f); break;
        case FALLING: f.SetAction(ACTION_ELECTROCUTION), f.m_eAnimID = ANIM_ELECTROCUTION_FALL_1200; break;
        default: break;
        }
    };
    const struct {
        State state;
        bool slick, puck, freeze;
    } cases[] = {
        {UP, true, true, true},        {DOWN, false, false, true},   {WHISTLE, false, false, true},
        {AEGIS, false, false, false},  {FROZEN, false, true, false}, {FALLING, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        set(c.state);
        EXPECT_EQ(c.slick, f.CollideWithSlickCallback(V(1, 0)));
        set(c.state);
        EXPECT_EQ(c.puck, f.CollideWithPuckCallback(POWERUP_SIZE_SMALL, V(1, 0), V(-5, 0)));
        set(c.state);
        EXPECT_EQ(c.freeze, f.CollideWithFreezeCallback());
        if (c.freeze) {
            EXPECT_NEAR(1.5f, f.m_tFrozenTimer.GetSeconds(), 1e-3f);
        }
        set(c.state);
        f.CollideWithSidelineFragmentCallback(V(1, 0), V(-5, 0));
        EXPECT_EQ(c.puck, f.m_eActionState == ACTION_PUCK_REACT);
    }
    // A big puck squashes.
    set(UP);
    EXPECT_TRUE(f.CollideWithPuckCallback(POWERUP_SIZE_BIG, V(1, 0), V(-5, 0)));
    EXPECT_EQ(ACTION_SQUISH_REACT, f.m_eActionState);

    // The villain on a fielder down: no reaction, but the pass is cleared and a held ball is knocked away.
    FakeVillain villain;
    set(DOWN);
    g_pBall->SetPosition(f.m_v3Position);
    f.PickupBall(g_pBall);
    g_pBall->m_pPassTarget = &f;
    villain.mv3Position = V(-1, 0);
    f.CollideWithVorgathCallback(&villain);
    EXPECT_EQ(nullptr, g_pBall->m_pPassTarget);
    EXPECT_EQ(nullptr, g_pBall->m_pOwner);
    EXPECT_GE(g_pBall->m_v3Velocity.z, 3.0f);
    EXPECT_LT(g_pBall->m_v3Velocity.z, 7.0f);
    EXPECT_NE(ACTION_HIT_REACT, f.m_eActionState);
    EXPECT_FALSE(Counts(GE_VORGATH_IMPACT));
    // Up, it is struck: the edge-of-blast reaction away from the villain.
    set(UP);
    f.CollideWithVorgathCallback(&villain);
    EXPECT_EQ(ACTION_HIT_REACT, f.m_eActionState);
    // Not during the unbreakable part of a shoot-to-score.
    set(UP);
    f.mActionShootToScoreVars.isInUnbreakablePart = true;
    f.CollideWithVorgathCallback(&villain);
    EXPECT_EQ(ACTION_NEED_ACTION, f.m_eActionState);
    f.mActionShootToScoreVars.isInUnbreakablePart = false;
}

// The loose-ball reach test: a free ball, low and not rising, within the lead contact's reach (farther ahead
// than behind) when it touches, and this fielder better placed than the opposing striker.
TEST_F(cFielderContacts, TheLooseBallReachTest)
{
    cFielder& f = F(0, 1);
    MatchBuilder(mMatch).Spread();
    f.SetPosition(V(0, 0));
    f.SetFacingDirection(0);
    const struct {
        const char* what;
        zkVector3 at, velocity;
        bool want;
    } cases[] = {
        {"ahead, rolling", V(2.3f, 0, 0.1f), V(0, 0), true},
        {"behind, within 1.75", V(-1.7f, 0, 0.1f), V(0, 0), true},
        {"behind, beyond 1.75", V(-1.8f, 0, 0.1f), V(0, 0), false},
        {"close but rising", V(0.5f, 0, 0.1f), V(0, 0, 0.05f), false},
        {"close, falling", V(0.5f, 0, 0.5f), V(0, 0, -0.5f), true},
        {"too high when it arrives", V(0.5f, 0, 1.2f), V(0, 0, 0.0f), false},
        {"rolls into reach", V(4.0f, 0, 0.1f), V(-6, 0), true},
        // The contact comes 9 keys (0.3 s) ahead: the ball is then just short of / just inside 2.5 m.
        {"rolls to 2.53 m by the contact", V(4.0f, 0, 0.1f), V(-4.9f, 0), false},
        {"rolls to 2.47 m by the contact", V(4.0f, 0, 0.1f), V(-5.1f, 0), true},
    };
    for (const auto& c : cases) {
        g_pBall->m_v3Position = c.at;
        g_pBall->m_v3Velocity = c.velocity;
        EXPECT_EQ(c.want, f.CanLooseBallPass()) << c.what;
        EXPECT_EQ(f.CanLooseBallPass(), f.CanLooseBallShoot());
    }
    g_pBall->m_v3Position = V(1.0f, 0, 0.1f);
    g_pBall->m_v3Velocity = V(0, 0);
    g_pBall->m_pPassTarget = &F(0, 2);
    EXPECT_FALSE(f.CanLooseBallPass()) << "a pass in flight";
    g_pBall->m_pPassTarget = nullptr;
    g_pBall->mbCanDamage = true;
    EXPECT_FALSE(f.CanLooseBallPass()) << "a damaging ball";
    g_pBall->mbCanDamage = false;
}

// A frozen fielder cannot pick the ball up; a captain may shoot to score, others not.
TEST_F(cFielderContacts, FrozenCannotPickUpAndCaptainsShootToScore)
{
    cFielder& f = F(0, 0);
    f.m_tFrozenTimer.SetSeconds(1.0f);
    EXPECT_FALSE(f.CanPickupBall(g_pBall));
    MatchBuilder(mMatch).Captain(0, 0);
    EXPECT_TRUE(F(0, 0).CanDoCaptainShootToScore());
    EXPECT_FALSE(F(0, 1).CanDoCaptainShootToScore());
}

} // namespace
