// Front-end sounds: marker names of the layouts mapped to sound types by "audio/FEAnimAudio.txt", played for
// layout animations, screens and the front end's sound events. Everything is silent while the audio is off.
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct Event;

struct AnimAudioEventLookup {
    u32 eventNameHash = 0;   // zkStringHash of the marker name as written in the file
    char szSFXType[50] = {}; // the world sound type's name
};

class FEAudio {
public:
    // Reads "audio/FEAnimAudio.txt" into the lookup table (once; later calls keep it) and installs the marker
    // hook of layout animations. Lines are "marker = SOUND_TYPE"; a line without "=" is ignored; a line whose
    // "=" comes before its third character or whose sound type is longer than 49 characters is skipped with an
    // "Error: "; a marker with upper-case letters (never matched: lookups hash in lower case) and a repeated
    // marker (the first is kept) are reported. Nothing while the audio is off.
    static void BuildAnimAudioEventLookup();
    // The same over a text already read (tests, the fuzz target). `path` names it in reports.
    static void BuildAnimAudioEventLookup(const char* text, u32 size, const char* path);
    // Installs the table's builder as the front-end entry of the audio layer's services: the audio loader builds
    // it when it loads the front end's sound data (start-up).
    static void InstallAudioServices();
    // Frees the table (tests; the game keeps it for the whole run).
    static void FreeAnimAudioEventLookup();

    // Plays the marker's sound type as a world sound with `flag` as its keep-track flag; an unknown marker
    // plays nothing.
    static void PlayAnimAudioEvent(u32 hash, bool flag);
    static void PlayAnimAudioEvent(const char* name, bool flag);
    // One of the twelve character acceptance voices, drawn from the game's shared seed.
    static void PlayRandomVoiceToggleSFX();

    static const AnimAudioEventLookup* gp_AnimAudioEventTable; // sorted by hash
    static u32 gNumAnimAudioEvents;
};

// The front end's sound event handler (destination mask 2): events 57 to 69.
void FEAudioEventHandler(Event* event, void* param);
