// The front end's game-event handlers and the disc-error screens.
#pragma once

class Event;

class FrontEnd {
public:
    // Game-event handler (mask 0x2, null parameter).
    static void FEEventHandler(Event* event, void* param);
};

// Front-end audio's game-event handler (mask 0x2, null parameter).
void FEAudioEventHandler(Event* event, void* param);

// Disc message handler: draws the picture for a drive status and quiets the audio; returns at once.
void DisplayDVDMessageOrvane(int status);
// All-clear handler: resumes what the message handler paused; returns at once.
void DVDAllClearOrvane(int status);
