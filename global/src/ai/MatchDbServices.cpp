// The match's entries of the game database's services.
#include "global/src/ai/MatchDbServices.h"

#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/DbServices.h"

namespace {

// Answers the statistics' questions about sides, pads and scores from the live teams in g_pTeams.
// Lookups by side go through Team, which turns any number but 0 or 1 into null instead of indexing
// past the pair. Its callers test the result, which covers a null slot as well.
const cTeam* Team(s32 side)
{
    return side == 0 || side == 1 ? g_pTeams[side] : nullptr;
}

// A missing team, player or pad all give -1, so the caller cannot tell which link was absent.
s32 TeamPlayerPad(s32 side, s32 player)
{
    const cTeam* team = Team(side);
    const cPlayer* p = team != nullptr ? team->GetPlayer(player) : nullptr;
    const cGlobalPad* pad = p != nullptr ? p->GetGlobalPad() : nullptr;
    return pad != nullptr ? pad->m_nPadNum : -1;
}

s32 SideScore(s32 side)
{
    const cTeam* team = Team(side);
    return team != nullptr ? team->m_nScore : 0;
}

s32 PlayerSide(const cPlayer* player)
{
    return player != nullptr && player->m_pTeam != nullptr ? player->m_pTeam->m_nSide : -1;
}

s32 PlayerIndex(const cPlayer* player)
{
    return player != nullptr ? player->m_ID : -1;
}

// The implicit upcast needs the full definition of cFielder; a null fielder stays null.
const cPlayer* FielderPlayer(const cFielder* fielder)
{
    return fielder;
}

} // namespace

void InstallMatchDbServices()
{
    g_dbServices.TeamPlayerPad = TeamPlayerPad;
    g_dbServices.SideScore = SideScore;
    g_dbServices.PlayerSide = PlayerSide;
    g_dbServices.PlayerIndex = PlayerIndex;
    g_dbServices.FielderPlayer = FielderPlayer;
}
