// Front-end helpers the screens share: character sounds, loading-screen portrait names, button prompts and menu
// highlights of layout components, the menus' auto-repeat and a debug memory snapshot of a match. The name
// tables themselves are in FENames.h.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "global/src/fe/FENames.h"

struct TLComponentInstance;
struct TLInstance;
struct TLSlide;

class FECharacterSound {
public:
    // The character's accept sound (its word after sfx_accept_); nothing for an id without one.
    static void PlayCaptainName(eTeamID team);
    static void PlaySidekickName(eSidekickID sidekick);
};

class CaptainSidekickFilename {
public:
    enum Type : s32 {
        TYPE_CAPTAIN = 0,
        TYPE_CAPTAIN_OUTLINE = 1,
        TYPE_CAPTAIN_FLASH = 2,
        TYPE_SIDEKICK = 3,
        TYPE_SIDEKICK_OUTLINE = 4
    };
    // The texture name of a loading-screen portrait, "fe/loadingscreens/<word>_<l|r>[_bg|_white]", cut to the
    // buffer. `id` is an eTeamID for the captain types and an eSidekickID for the sidekick ones; `side` non-zero
    // is the right side.
    static void Build(Type type, char* buffer, u32 size, s32 id, int side);
};

class ButtonComponent {
public:
    enum ButtonState : s32 {
        BS_INVALID = -1,
        BS_A_AND_B = 0,
        BS_A_ONLY = 1,
        BS_B_ONLY = 2,
        BS_SPECIAL_CHOOSE_CAPTAINS_SIDE_SELECT = 3
    };
    // Shows the prompt by the "buttons" component's slide; another state or a null component changes nothing.
    static void SetState(TLComponentInstance* buttons, ButtonState state);
};

// The first direct child of `slide` named `name`; null when none.
TLInstance* FindComponent(TLSlide* slide, const char* name);

// Menu items whose highlight is the "high" component.
class SingleHighlite {
public:
    static void OpenItem(TLComponentInstance* item);
    static void CloseItem(TLComponentInstance* item);
    // The next OpenItem plays no sound.
    static void TempDisableSound();
};

// Menu items whose highlight is the "highlite" child.
class DoubleHighlite {
public:
    static void OpenItem(TLComponentInstance* item);
    static void CloseItem(TLComponentInstance* item);
    static void TempDisableSound();
};

// Resets front-end input, maps the sticks to the direction pads and lets the four directions repeat (0.5 s,
// then every 0.1 s) on every pad.
void EnableAutoPressed();

// A debug line per match in "gamesnapshot.txt" (key "domemsnapshot"): who played where, and the free memory
// 5 s into the match.
class TakeGameMemSnapshot {
public:
    static void ResetTimers();
    static void Update(float dt);
    static void WriteToDisk();
};
