// The goalkeeper's clips that meet a loose ball: the pickups, the kicks, the trap, the shoot-to-score attack and
// the swats, each with where and when its ball joint touches the ball. Built once from a keeper's clips and shared
// by both keepers.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/math/math.h"

class SaveClipSource;
class cPlayer;

enum eLooseBallAnimType : s32 {
    LOOSEBALL_ANIM_PICKUP = 0,
    LOOSEBALL_ANIM_KICK = 1,
    LOOSEBALL_ANIM_TRAP = 2,
    LOOSEBALL_ANIM_ATTACK = 3,
    LOOSEBALL_ANIM_SWAT = 4,
    NUM_LOOSEBALL_ANIM_TYPES = 5
};

// One clip that meets a loose ball.
struct LooseBallInfo {
    // The ball joint at the contact, relative to the root at the clip's start (root movement and turning
    // included), in the keeper's frame.
    zkVector3 mv3PickupPos = {};
    s32 mnAnimID = 0;
    eLooseBallAnimType mAnimType = LOOSEBALL_ANIM_PICKUP;
    f32 mfPickupDistance = 0.0f; // ground length of mv3PickupPos
    u16 maPickupAngle = 0;       // its direction
    f32 mfPickupTime = 0.0f;     // the contact as a fraction of the clip
    f32 mfAnimDuration = 0.0f;   // clip seconds

    f32 ContactSeconds() const { return mfPickupTime * mfAnimDuration; }
};

// Static state only; game thread only.
class LooseBallAnims {
public:
    static constexpr u32 kNumPickups = 8;
    static constexpr u32 kNumKicks = 4;
    static constexpr u32 kNumSwats = 2;

    // Builds every table from the player's clips (or a clip source); nothing when already built.
    static void Init(cPlayer* pPlayer);
    static void Init(const SaveClipSource& clips);
    // Marks the tables unbuilt; the next Init builds them again.
    static void Destroy();
    // The pickup entry for a ball at v3LocalBall in the keeper's frame: the nearest reach on the ground among
    // those that do not reach beyond the ball; the first entry when none qualifies.
    static const LooseBallInfo* FindLooseBallAnim(const zkVector3& v3LocalBall);
    // Below 0 one drawn at random, 0 the right swat, above 0 the left.
    static const LooseBallInfo* GetSwatSTSInfo(int nIndex);
    // Reads the contact trigger into the LooseBallInfo `pUserData`; always true (the walk goes on).
    static bool LooseBallCallback(f32 fTime, f32 fDuration, u32 uEventID, f32 unused, void* pUserData);

    static const LooseBallInfo* mpLooseBallInfo; // the pickups; null until built
    static u32 muNumLooseBallAnims;
    static LooseBallInfo mLooseBallKickInfo[kNumKicks];
    static LooseBallInfo mTrapBallInfo;
    static LooseBallInfo mAttackSTSInfo;
    static LooseBallInfo mSwatSTSInfo[kNumSwats];
};
