// The audio core's fades: the low-pass filter of every effect player and the crowd, moved from one strength to
// another over time (the slow motion's muffle).
#pragma once

#include "engine/global/src/core/zkTypes.h"

namespace Audio {

enum FadeType { FADE_TYPE_NONE = 0, FADE_TYPE_SFX = 1, FADE_TYPE_FILTER = 2, FADE_TYPE_FILTER_ALL = 3, FADE_TYPE_VOLGROUP = 4 };

// One fade; the list is newest first.
struct FadeAudioData {
    FadeType fadeType = FADE_TYPE_FILTER_ALL;
    int index = -1;
    f32 fadeStepSize = 0.0f;         // change a second
    f32 fadeTimeStart = 0.0f;        // delay left before it runs
    f32 fadeDuration = 0.0f;         // time left
    f32 targetVol = 0.0f;
    f32 currentVol = 0.0f;
    bool bShutDownAfterDuration = false;
    bool isEmitter = false;
    bool bTurnFilterOn = false;
    bool bFilterOn = false;
    f32 totalEstimatedTime = -1.0f;  // watchdog
    FadeAudioData* next = nullptr;
};

// Runs every fade by dt; called by the audio update.
void UpdateFades(f32 dt);
// The filter switched on or off, and its strength (0-1), on the four world players, the ten character players and
// the crowd.
void ActivateFilterEverywhere(bool on);
void SetFilterEverywhere(f32 strength);

} // namespace Audio
