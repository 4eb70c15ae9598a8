// The six globals the decision trees and script questions read in place of arguments: the fielder being decided
// for, its mark, the ball's owner, the current team, the other team and the ball. The match sets them around each
// team's and each character's update and clears them after it; the decision entities swap the current fielder
// around a tree. Null when not set.
#pragma once

class cBall;
class cFielder;
class cTeam;

extern cFielder* g_pScriptCurrentFielder;
extern cFielder* g_pScriptCurrentMark; // the current fielder's m_pMark
extern cFielder* g_pScriptBallOwner;   // the ball's owner when it is a fielder
extern cTeam* g_pScriptCurrentTeam;
extern cTeam* g_pScriptOtherTeam; // the other entry of g_pTeams
extern cBall* g_pScriptBall;

// All six null, and the question cache (when there is one) emptied.
void FuzzyScriptClearGlobals();
// The team's update or its goalkeeper's: no fielder and no mark; null clears everything. The cache is kept.
void FuzzyScriptSetCurrentTeam(cTeam* team);
// A fielder's update, or a tree evaluated for it: its mark, its team; null clears everything. The cache is kept.
void FuzzyScriptSetCurrentFielder(cFielder* fielder);
