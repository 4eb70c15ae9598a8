// A lesson's situation played by the game: a seeded match from start-up (no front end, the computer on both
// sides) at one stadium, found at the first moment of its play that the lesson teaches, its frames drawn headless
// by the game's own world and graphics on the executor for a movie, with the match's own sound. Both plays of a
// match (the search and the drawn one) mix its sound, so they run the same course.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <functional>
#include <string>
#include <vector>

// The moments a lesson can show, by name: "turbo" (a carrier running on turbo), "pass", "received" (a pass reaching
// a team-mate), "shot", "hit", "slide", "deke", "steal" (the ball knocked loose or taken), "award" (a power-up
// earned), "powerup" (one thrown) and "captain_shot" (a captain's shot). False for any other name.
bool IsLessonMoment(const std::string& name);

struct LessonPlay {
    u32 mSeed = 0;
    std::string mStadium; // the level, "Zibbo_Stadium", ...
    std::string mMoment;  // a name IsLessonMoment knows
    u32 mFramesBefore = 0; // the first picture is this many frames before the moment's
    std::string mCardDir;  // the memory card's folder, the caller's (the game may write there)
};

// The match's own sound over a run of its frames: the game's sound kit mixed by its mixer (OpenAL Soft's loopback
// device, no sound device), stepped by the frames as a headless game steps it.
struct LessonSound {
    u32 mFromFrame = 0;     // the frame (counting from 1) whose sound comes first
    u32 mPairs = 0;         // stereo pairs wanted from its start, at 32 kHz
    std::vector<s16> mPcm;  // what was mixed: left, right, left, ...
};

// The game's frame (counting from 1) at which the match of `play` first reaches its moment after the kick-off's
// play has begun, played undrawn in a child process of its own; 0 with the reason in *pError when it never does
// within `limit` frames or the game fails.
u32 FindLessonMoment(const LessonPlay& play, u32 limit, std::string* pError);

// Plays the match of `play` in this process (once: the game stays started), drawn only in the frames of `drawn`
// (ascending, counting from 1), whose pictures (ARGB, rows from the top, 640 x 448) go to `picture` as each is
// made, and, with `pSound`, on until its sound is whole. False with the reason in *pError when the game cannot
// draw or a picture cannot be read.
bool PlayLessonFrames(const LessonPlay& play, const std::vector<u32>& drawn,
                      const std::function<void(u32 frame, const std::vector<u32>& picture)>& picture,
                      LessonSound* pSound, std::string* pError);
