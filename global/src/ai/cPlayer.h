// The players: what fielders and goalkeepers share. A player has an id within its team, carries the ball,
// binds a controller, keeps its timers and two upper-body animation layers, follows the pickup rules, plays the
// regular pass with its lead-pass search, hands human control to a teammate and scores pass targets.
#pragma once

#include "engine/global/src/clock/zkTimer.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/pad/PadActions.h"

#include <cstdint>

class AnimRetargetList;
class CharacterPhysicsData;
class cAIPad;
class cAnimInventory;
class cPoseAccumulator;
class cBall;
class cFielder;
class cGlobalPad;
class cPN_Feather;
class cPN_SAnimController;
class cPN_SingleAxisBlender;
class cSHierarchy;
class cTeam;
class CollisionPlayerPlayerData;
class CollisionPlayerWallData;
class PlayerTweaks;
class SpaceSearch;

class cPlayer : public cCharacter {
public:
    // Class-wide head-tracking limits (16-bit angle units): the object-of-interest constraint, the spin and tilt
    // limits, and the classes with their own (a negative tilt limit: that class always looks down).
    static u16 g_aOOIConstraint;
    static int g_nHeadSpinMax;
    static int g_nHeadTiltMax;
    static int g_nSkelvinHeadSpinMax;
    static int g_nGorrikHeadSpinMax;
    static int g_nGorrikHeadTiltMax;
    // The spin and tilt limits of a character class.
    static void GetHeadTrackLimits(s32 characterClass, int& spinMax, int& tiltMax);
    // Seconds a player touching a pass meant for another may not pick it up.
    static float g_fPassInterceptNoPickupTimer;
    // Forbids every pickup (false at start).
    static bool sbNoBallPickups;

    // A player with nothing attached (no skeleton, no layers, no tuning): the bare players of tests.
    cPlayer() = default;
    // A player with its id and its class's tuning (owned); the body's capsule takes its height and radius from the
    // tuning. With a skeleton the ball, feet and hands joints are looked up and the two upper-body layers are
    // built over the AI layer; with animations as well the AI layer starts on animation 0 and the pose is built
    // once.
    cPlayer(int id, eCharacterClass charClass, const u32* modelIDs, const cSHierarchy* skeleton,
            cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, PlayerTweaks* tweaks,
            const AnimRetargetList* retargetList, eClassTypes classType);
    // Ends the blur trail, deletes the tuning, releases a carried ball and deletes the space search.
    ~cPlayer() override;
    cPlayer(const cPlayer&) = delete;
    cPlayer& operator=(const cPlayer&) = delete;

    void PostPhysicsUpdate() override;
    // The pose with head tracking on (its hook changes only this player's head track and head node).
    void PrePhysicsPose(float dt) override;
    void PrePhysicsPlace(float dt) override;
    void PreUpdate(float dt) override;
    void SetAnimID(int id) override;
    void Update(float dt) override;
    // True only when every pickup rule holds (rules, timers, animation, a swept contact, the ball in front).
    virtual bool CanPickupBall(cBall* pBall);
    virtual void CollideWithBallCallback(cBall* pBall);
    virtual void CollideWithCharacterCallback(CollisionPlayerPlayerData*) {}
    virtual void CollideWithWallCallback(const CollisionPlayerWallData* data);
    virtual void InitActionPostWhistle() {}

    // Pickup.
    // A loose ball touched by the ball node's sweep this step; false when the ball is owned.
    bool CanPickupBallFromPass(cBall* pBall);
    // Takes the ball: controller hand-over, event 11, the receiving touch, ownership and the body's hold.
    void PickupBall(cBall* pBall);
    // Seconds during which this player may not pick the ball up (0 or less: at once).
    void SetNoPickUpTime(float seconds);

    // Passing.
    // Passes to the fielder `receiver`: a lead pass when allowed and found, else to its feet.
    void DoRegularPassing(cPlayer* receiver, bool volley, bool allowLead);
    // The teammate to pass to: the best flashlight score, else the defence (the midfield when this is it).
    cPlayer* DoFindBestPassTarget(bool volley, bool passingFromVolley);
    // Lets go of the carried ball (nothing when none).
    void ReleaseBall();

    // Control.
    void SetAIPad(cAIPad* pad);
    // The bound human controller, or null.
    cGlobalPad* GetGlobalPad() const;
    // Hands this player's human controller to a teammate; false when none takes it or it may not move now.
    bool SwapController();
    void SetDesiredFacingDirection();
    void ResetDesiredDirections(u16 direction);

    // Animation.
    void SetPowerupAnimState(int animID);
    void ClearPowerupAnimState();
    // A single-axis blender over the animations `ids` (at most three; the blender's weight callback gets this
    // player); with `sync`, each new controller follows the previous one (`sync` first). The primary animation
    // becomes the current one; the caller places the blender.
    cPN_SingleAxisBlender* CreateSingleAxisBlender(const int* ids, int count, int primary,
                                                   void (*weight)(uintptr_t, cPN_SingleAxisBlender*), float seekRate,
                                                   cPN_SAnimController* sync);
    // The carried ball's orientation: the ball node's rotation, turned by the facing, times the base orientation
    // (taken afresh from the ball's body when marked for reset).
    void GetAnimatedBallOrientation(zkQuaternion& out);

    // Queries.
    // side * 5 + id; side -1 is the player's own side.
    int GetUniqueID(int side) const;
    bool IsOnSameTeam(const cPlayer* other) const;
    cPlayer* GetClosestOpponentFielder(const zkVector3* point) const;
    // The own (Def) or the opponents' (Off) goal centre, y taken from the point (or the player) within the goal.
    zkVector3 GetAIDefNetLocation(const zkVector3* point) const;
    zkVector3 GetAIOffNetLocation(const zkVector3* point) const;
    // Flashlight score (lower is better): d (1 - w) + w a, d the plane distance (9999.9 outside the limits), a
    // the angle between `aim` and the direction to the position.
    float DoFlashLight(const zkVector3& position, u16 aim, float nearLimit, float farLimit, float weighting) const;
    static float DoFlashLight(const zkVector3& from, const zkVector3& to, u16 aim, float nearLimit, float farLimit,
                              float weighting);

    void PlayAttackReactionSounds(float scale);
    // Keeps `search` (owned) after deleting the current one.
    void SetSpaceSearch(SpaceSearch* search);

    int m_ID = 0; // 0 the captain, 1-3 the sidekicks, 4 the goalkeeper
    bool m_bIsContactingWall = false;
    ePositionSeekState m_ePositionSeekState = PSS_ARRIVED;
    zkVector3 m_v3AIPosition = {}; // in the team's AI coordinates
    eBallRotationMode m_eBallRotationMode = BRM_MATCH_VELOCITY;
    bool m_ResetBaseBallOrientation = false;
    zkQuaternion m_BaseBallOrientation = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
    Timer m_tBallPossessionTimer;
    Timer m_tBallUnPossessionTimer;
    Timer m_tNoPickupTimer;              // no pickup at all while it runs
    Timer m_tNoPickupPassInterceptTimer; // no pickup of a pass meant for another while it runs
    float m_fShotStrengthTime = 0.0f;
    Timer m_tSlideAttackTimer;
    Timer m_tLooseBallPassTimer;
    Timer m_tInactivityTimer;            // time spent slower than 1 m/s
    Timer m_tSwapControllerTimer[4];     // per port: no hand-back to this player while it runs
    bool m_bCanTestController = true;
    ePadActions m_eLastPadAction = PAD_NONE;
    u16 m_aSwapFacingDirection = 0;
    Timer m_tSwapFacingTimer;
    float m_UserControlledTime = 0.0f;
    cPN_Feather* m_pPowerupLayer = nullptr;     // root of the pose tree
    cPN_Feather* m_pReceivePassLayer = nullptr; // child 0 of the power-up layer
    s32 m_nBallJointIndex = -1;
    s32 m_nRightFootJointIndex = -1;
    s32 m_nLeftFootJointIndex = -1;
    s32 m_nLeftHandJointIndex = -1;
    s32 m_nRightHandJointIndex = -1;
    cAIPad* m_pController = nullptr; // not owned; null for AI control
    PlayerTweaks* m_pTweaks = nullptr;
    cBall* m_pBall = nullptr;         // while carried
    cTeam* m_pTeam = nullptr;
    SpaceSearch* m_pSpaceSearch = nullptr;

    // The side of the player's team (0 without a team).
    int Side() const;

private:
    // The human-controlled teammate that hands its controller over when this player takes the ball.
    cPlayer* FindControllerDonor(const cBall* pBall) const;
    // The body holds the ball at the ball node.
    void HoldBall(cBall* pBall);
    // Run while the pose is built, on the head node: the head tracker follows the object of interest; a
    // goalkeeper's head turns at once (the character renderer turns everyone else's).
    static void HeadTrackCallback(uintptr_t player, uintptr_t, cPoseAccumulator* acc, s32 node, s32 parent);
};
