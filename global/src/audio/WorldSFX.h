// The effect players of every sound that is not a character's: the front end, HUD, replays and cut-scenes
// (gWorldSFX), the power-ups (gPowerupSFX), the crowd (gCrowdSFX), the ball and the stadium (gStadGenSFX). The four
// share one set of type records, each bound to its own property table.
#pragma once

#include "global/src/audio/GameSFX.h"

namespace Audio {

class cWorldSFX : public cGameSFX {
public:
    // Plays and stops are recorded on zkCallTrace under the two names (the player's global name with ".Play" and
    // ".Stop"), with the sound type.
    explicit cWorldSFX(const char* playRecord, const char* stopRecord)
        : mpPlayRecord(playRecord), mpStopRecord(stopRecord)
    {
    }
    void Init() override;
    u32 Play(const SoundAttributes& request) override;
    // A 2D request of the type.
    u32 Play(eWorldSFX type, f32 volume, f32 delay, bool keepTrack, f32 panning);
    void Stop(u32 type, eSFXStopFlag flag = SFX_STOP_FIRST);
    // One variant of the reaction, picked with the engine's shared seed, played 2D.
    u32 PlayRandomReaction(CrowdReactionType reaction, f32 volume, f32 delay, s32 groupPriority, f32 volAdjustment);

    // The shared records back to their types and names, unbound (the audio core's start-up).
    static void ResetSharedRecords();

private:
    const char* mpPlayRecord;
    const char* mpStopRecord;
};

// The player a world type plays on by its range: world, power-up, crowd, then ball and stadium.
cWorldSFX* GetWorldPlayerForType(u32 type);

extern cWorldSFX gWorldSFX;
extern cWorldSFX gStadGenSFX;
extern cWorldSFX gCrowdSFX;

} // namespace Audio

// The power-ups' player.
extern Audio::cWorldSFX gPowerupSFX;
