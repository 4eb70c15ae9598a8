// What a run's last lines tell a user of the match it played: the score, every goal with its side and time, and
// for each side the shots, saves, passes received and power-ups used, whether it went to overtime, and the winner.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

struct Event;

class MatchSummary {
public:
    struct Goal {
        s32 mSide = 0;     // 0 home, 1 away
        s32 mPoints = 1;   // 1, or 2 for a shoot-to-score goal
        f32 mSeconds = 0;  // on the game clock
    };
    struct Side {
        const char* mpName = "";  // the team's word ("zibbo"); "" when not known
        u32 mScore = 0;
        u32 mShots = 0;
        u32 mSaves = 0;           // by this side's goalkeeper
        u32 mPassesReceived = 0;
        u32 mPowerupsUsed = 0;
    };

    // Counts what a delivered game event tells (goals, shots, saves, passes received, power-ups used); any other
    // event, or one whose players have no side, changes nothing.
    void Count(Event* event);
    // Notes the match's state after a frame: whether it reached overtime or its end, and each side's score and
    // team. Nothing without a match.
    void NoteMatch();

    // The summary in plain words, several lines each ending in a line feed; "No match was played.\n" when no
    // match was seen.
    std::string Text() const;

    bool mbMatchSeen = false;
    bool mbOvertime = false;  // the match reached overtime
    bool mbEnded = false;     // the match was over at the last note
    Side mSides[2];
    std::vector<Goal> mGoals;
};
