// The game's audio entry points. (Stand-in: records its calls on the call trace until the audio lands.)
#pragma once

class Event;

class Audio {
public:
    static void InitStreaming();
    // Game-event handler (mask 0x16, null parameter).
    static void AudioEventHandler(Event* event, void* param);
    // Once a frame.
    static void Update(float dt);
    // The announcer's and crowd's priority streams of a match.
    static void CreatePriorityStreams();
    static void DestroyPriorityStreams();
};

// Reports the free auxiliary audio memory on the memory debug channel.
void PrintAvailableARAMMemory();
