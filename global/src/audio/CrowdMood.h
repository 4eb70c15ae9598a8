// The stadium crowd's sound: three looping beds (neutral, positive, negative) whose volumes follow a blended mood,
// a saturation sound for a dominant mood, chants (a stereo stream) and heckles (a mono stream) started at random
// intervals, a master crowd volume with fades, a low-pass filter shared with the slow motion, and a mood that
// decays back towards neutral. One crowd: everything is file-level state. Only the frame loop calls in here.
#pragma once

#include "engine/global/src/core/zkTypes.h"

namespace QxAudioStreaming {
class StereoAudioStream;
}

enum CROWD_MOOD : u8 { CM_Positive = 0, CM_Negative = 1, CM_Bored = 2, CM_Frustrated = 3, CM_Neutral = 4 };

class CrowdMood {
public:
    // Reads "audio/CrowdMood.ini" (at start-up, even without audio); ReadConfigFromText takes the text itself.
    // Missing keys read 0 (a silent crowd) and "none".
    static void ReadConfig();
    static void ReadConfigFromText(const char* pText);
    // Starts the loops silent and makes the chant and heckle streams (once until Purge).
    static void Init();
    static void Purge();
    static bool IsInited();
    // Once a frame during a match; nothing before Init or with "no_crowd".
    static void Update(f32 dt);
    // Jumps to the mood at a level (0-5, kept as given).
    static void SetMood(CROWD_MOOD mood, u32 level);
    // Moves the destination mood by `amount` levels (after Init only).
    static void AdjustMood(CROWD_MOOD mood, u32 amount);
    // The next blend uses the fast blend time.
    static void InitiateFastCrowdTransition();
    // Crowd volume 0-127, at once (0 ms) or faded over `milliseconds`.
    static void SetCrowdVolume(u32 volume, u32 milliseconds);
    // The filter (the slow motion's muffle): its strength 0-0x3FFF, and on or off.
    static void SetLPF(u16 value);
    static void ActivateLPF(bool on);
    // Plays the three loops again (after a pause or a disc error).
    static void RestartLoops();
    // Lends the chant stream to the priority stream (null when there is none); the crowd then leaves the streams
    // alone. UnlockStream stops it and takes it back.
    static QxAudioStreaming::StereoAudioStream* LockStream();
    static void UnlockStream();

    // Read-outs for tests and the debug screens.
    static f32 GetBlend(u32 mood);
    static f32 GetCurrentMoodLevel();
    static CROWD_MOOD GetCurrentMood();
    static CROWD_MOOD GetDestMood();
    static u32 GetDestMoodLevel();
    static f32 GetCrowdVolume();
    static f32 GetSaturationVolume();
    static bool IsStreamLocked();
    // The loop voices: 0 neutral, 1 positive, 2 negative.
    static u32 GetLoopVoice(u32 loop);
    static QxAudioStreaming::StereoAudioStream* GetChantStream();
    // The chant's range under the current blend: volume from, volume span, delay from, delay span (s).
    struct VocalRange {
        f32 mVolume, mVolumeSpan, mDelay, mDelaySpan;
    };
    static VocalRange GetChantRange();
    // Where the crowd reads the match clock (seconds); null: the match's clock. Tests run their own.
    static void SetGameClock(f32 (*pClock)());
    // The crowd's settings: master volume, decay, blend times and strictness (tests set them directly).
    struct Settings {
        f32 MoodDecayDelay = 0.0f;  // s
        f32 MoodDecayRate = 0.0f;   // per update
        f32 BlendSpeedNormal = 0.0f;  // s
        f32 BlendSpeedFast = 0.0f;    // s
        f32 BlendStrictness = 0.0f;
        f32 CrowdMasterVolume = 0.0f;
        bool NoStreaming = false;
    };
    static Settings& GetSettings();

    static bool s_bConfigRead;
    static bool s_bLPFOn;
    static u16 s_uLPF;
};
