// Pad scripts: the scripted controller input of a walk through the game (the PC key "pad_script=FILE"). One
// command a line, "#" starts a comment:
//   press PORT BUTTON...        the buttons down one frame, up the next (frames in which the pads are read)
//   hold PORT BUTTON FRAMES     the button down for FRAMES frames, then up for one
//   idle FRAMES                 nothing for FRAMES frames
//   plug PORT / unplug PORT     connects or disconnects a controller
//   wait scene ID [FRAMES]      until the scene is on top (of the overlay stack in a match, else of the menus)
//   wait shown ID [FRAMES]      until the scene is on that stack and visible
//   wait popup KIND [FRAMES]    until a pop-up of that kind shows
//   wait state GS_... [FRAMES]  until the match is in that state
//   shot FILE                   a capture of the frame, as the key "shots=" writes it
//   mode lesson|friendly        the match to come is a lesson (or not), as the main menu sets it
//   end                         the end of the walk
// Ports are 0-3; buttons A B X Y START L R Z UP DOWN LEFT RIGHT (any case); scenes and pop-ups by their names
// (SCENE_LOAD, POPUP_ABOUTTOSAVE) or numbers, states by their names; a wait gives up after 600 frames unless it
// says otherwise.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

struct PadScriptCommand {
    enum Kind : s32 {
        PRESS, HOLD, IDLE, PLUG, UNPLUG, WAIT_SCENE, WAIT_SHOWN, WAIT_POPUP, WAIT_STATE, SHOT, MODE, END
    };

    Kind mKind = END;
    s32 mLine = 0;     // 1-based line of the script
    s32 mPort = 0;     // press, hold, plug, unplug
    u32 mButtons = 0;  // press, hold: the pad's button mask
    u32 mFrames = 0;   // hold, idle, the waits' limit
    s32 mValue = 0;    // the scene id, pop-up kind or match state waited for; mode: 1 lesson, 0 friendly
    std::string mText; // the file of a shot; the name waited for
};

// The default limit of a wait, in frames.
inline constexpr u32 kPadScriptWaitFrames = 600;

// Reads a script. Every bad line is reported as "Error: pad script line N: ..." and the whole script refused
// (false, `out` emptied). A script without "end" ends after its last command.
bool ReadPadScript(const char* text, size_t size, std::vector<PadScriptCommand>* out);
