// The world effect players.
#include "global/src/audio/WorldSFX.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/audio/Audio.h"

namespace Audio {
namespace {

// One record per world type, indexed by the type's own value. Each player's Init points at this
// same array, so resetting it affects all four players at once.
SoundStrToIDNode gWorldSFXInfo[NUM_WORLDSFX];

// The count tells how many variants are filled. A three-variant row leaves its fourth slot zero,
// so a draw has to stay below the count.
struct Reaction {
    u32 count;
    eWorldSFX variants[4];
};
// Rows are indexed by the reaction's value and must follow the enum's order; the static_assert
// below checks only their number.
const Reaction kReactions[] = {
    {3, {CROWDSFX_EVENT_OH_BIG1, CROWDSFX_EVENT_OH_BIG2, CROWDSFX_EVENT_OH_BIG3}},
    {4, {CROWDSFX_EVENT_OH_SMALL1, CROWDSFX_EVENT_OH_SMALL2, CROWDSFX_EVENT_OH_SMALL3, CROWDSFX_EVENT_OH_SMALL4}},
    {3, {CROWDSFX_EVENT_YEAH_SMALL1, CROWDSFX_EVENT_YEAH_SMALL2, CROWDSFX_EVENT_YEAH_SMALL3}},
    {3, {CROWDSFX_EVENT_BOO_SMALL1, CROWDSFX_EVENT_BOO_SMALL2, CROWDSFX_EVENT_BOO_SMALL3}},
    {3, {CROWDSFX_EVENT_BOO_BIG1, CROWDSFX_EVENT_BOO_BIG2, CROWDSFX_EVENT_BOO_BIG3}},
};
static_assert(std::size(kReactions) == CROWD_REACTION_BOO_BIG + 1, "one entry per reaction");

} // namespace

cWorldSFX gWorldSFX{"gWorldSFX.Play", "gWorldSFX.Stop"};
cWorldSFX gStadGenSFX{"gStadGenSFX.Play", "gStadGenSFX.Stop"};
cWorldSFX gCrowdSFX{"gCrowdSFX.Play", "gCrowdSFX.Stop"};

// The tests rely on the enum's ranges ascending, and the lower bound of each range is the failure
// of the test before it. CROWDSFX_GOAL_HOME itself fails the second test and passes the third, so
// it gets the crowd player.
cWorldSFX* GetWorldPlayerForType(u32 type)
{
    if (type < PWRUPSFX_PUCK_GEN_MOVE)
        return &gWorldSFX;
    if (type < CROWDSFX_GOAL_HOME)
        return &gPowerupSFX;
    if (type < BALLSFX_HEADER)
        return &gCrowdSFX;
    return &gStadGenSFX;
}

void cWorldSFX::ResetSharedRecords()
{
    for (u32 t = 0; t < NUM_WORLDSFX; ++t) {
        // Clearing the whole record drops any binding, so the type and name must be written after
        // it.
        gWorldSFXInfo[t] = SoundStrToIDNode{};
        gWorldSFXInfo[t].typeID = t;
        gWorldSFXInfo[t].typeStr = gWorldSoundTable[t];
    }
}

void cWorldSFX::Init()
{
    if (mbInited)
        return;
    mpSFX = gWorldSFXInfo;
    mpSoundStrTable = gWorldSoundTable;
    mNumSFXTypes = NUM_WORLDSFX;
    meClassType = WORLD;
    cGameSFX::Init();
}

u32 cWorldSFX::Play(const SoundAttributes& request)
{
    // Recorded before the type is checked, so a rejected request of type 0 still appears in the
    // trace.
    zkCallTrace::Record(mpPlayRecord, static_cast<f32>(request.mu_Type));
    if (request.mu_Type == 0)
        return GetSndIDError();
    // The request is const, so the class is forced to WORLD on a copy, whatever the caller had
    // set.
    SoundAttributes a = request;
    a.me_ClassType = WORLD;
    return PlayRequest(a);
}

u32 cWorldSFX::Play(eWorldSFX type, f32 volume, f32 delay, bool keepTrack, f32 panning)
{
    SoundAttributes a;
    a.SetSoundType(type, false);
    a.mf_Volume = volume;
    a.mf_DelayTime = delay;
    a.mb_KeepTrack = keepTrack;
    a.mf_Panning = panning;
    return Play(a);
}

void cWorldSFX::Stop(u32 type, eSFXStopFlag flag)
{
    zkCallTrace::Record(mpStopRecord, static_cast<f32>(type));
    cGameSFX::Stop(type, flag);
}

u32 cWorldSFX::PlayRandomReaction(CrowdReactionType reaction, f32 volume, f32 delay, s32 groupPriority,
                                  f32 volAdjustment)
{
    if (!Audio::IsInited() || !IsWorldSFXLoaded() || reaction >= std::size(kReactions))
        return GetSndIDError();
    const Reaction& r = kReactions[reaction];
    SoundAttributes a;
    a.SetSoundType(r.variants[zkRandom(r.count, &zkDefaultSeed)], false);
    a.mf_Volume = volume;
    a.mf_DelayTime = delay;
    a.mi_GroupPriority = groupPriority;
    a.mf_VolAdjustment = volAdjustment;
    return Play(a);
}

} // namespace Audio

// Defined outside the namespace to match the header's global declaration.
Audio::cWorldSFX gPowerupSFX{"gPowerupSFX.Play", "gPowerupSFX.Stop"};
