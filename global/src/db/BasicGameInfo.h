// One game, scheduled or current: the two teams and sidekicks, the stadium, the side of each controller and the
// final score. Side 0 is home, side 1 away.
#pragma once

#include "engine/global/src/core/zkEndian.h"
#include "global/src/db/GameIDs.h"

struct BasicGameInfo {
    // Bytes in a save file: five s32, four s16 pad sides, two s16 scores, no gaps.
    static constexpr u32 kFileSize = 5 * 4 + 4 * 2 + 2 * 2;

    eTeamID mTeamIndex[2] = {TEAM_ZIBBO, TEAM_TANDRO};
    eSidekickID mSidekickIndex[2] = {SK_PUFFET, SK_HOBBLE};
    eStadiumID mStadiumIndex = STAD_ZIBBO_STADIUM;
    s16 mPadSides[4] = {-1, -1, -1, -1}; // side played by controller 0-3, -1 none
    s16 mFinalScore[2] = {0, 0};

    void Write(zkBEWriter& out) const;
    void Read(zkBEReader& in);
};
static_assert(BasicGameInfo::kFileSize == 32);
