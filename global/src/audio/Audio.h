// The game's audio entry points.
#pragma once

class Event;

class Audio {
public:
    static void InitStreaming();
    // Game-event handler (mask 0x16, null parameter).
    static void AudioEventHandler(Event* event, void* param);
    // Once a frame.
    static void Update(float dt);
};
