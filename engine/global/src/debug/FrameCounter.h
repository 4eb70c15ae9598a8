// Frame timing: two named sections and the frame-time gauge.
#pragma once

class FrameCounter {
public:
    FrameCounter(const char* name0, const char* name1);
    void StartTimer(int section);
    void FinishTiming();
    void DisplayFrameSmiler();

    const char* mpNames[2];
};

// The frame's counter ("frame" and "send"), constructed by the game's main module.
extern FrameCounter g_FrameCounter;
