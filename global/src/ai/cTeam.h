// The two teams, the field and its goals. (Stand-in until the match lands.)
#pragma once

#include "engine/global/src/math/math.h"

class cPlayer;

// One goal. The width, height, post radius and post offset are shared by both goals and set by the stadium.
class cNet {
public:
    // Side 0 is the home team's goal at negative x (direction -1); any other side the goal at positive x.
    // (The stand-in places the goal on its goal line at once.)
    explicit cNet(int side);

    static void SetNetDimensions(float width, float height, float postRadius, float postOffset);
    // A post's position: post 0 on the -y side, any other post on the +y side, `margin` further out along y.
    void GetPostLocation(zkVector3& out, int post, float margin) const;

    int m_nIndex = 0;
    float m_fDirection = -1.0f;
    zkVector3 m_v3NetLocation = {}; // the goal's centre on its goal line

    static float m_fNetWidth;
    static float m_fNetHeight;
    static float m_fNetPostRadius;
    static float m_fNetPostOffsetFromGoalLine;
};

class cTeam {
public:
    // The team's goalkeeper, or null before the characters exist.
    cPlayer* GetGoalie();
    void StopGameplayEffectsAndSounds();
    // Player 0-4 (0 the captain, 4 the goalkeeper); null outside or before the players exist.
    cPlayer* GetPlayer(int index) const { return index >= 0 && index < 5 ? m_pPlayers[index] : nullptr; }

    int mSide = 0;
    cNet* m_pNet = nullptr; // this team's own goal
    int m_nScore = 0;       // goals
    cPlayer* m_pPlayers[5] = {};
};

// The two teams (side 0 and side 1).
extern cTeam g_pTeams[2];

// A boundary line: the plane normal·(x, y) = -distance, its normal pointing into the field.
struct sSideLinePlane {
    zkVector2 vNormal;
    float fDistance;
};

// A rounded corner of the field.
struct sCornerSegment {
    zkVector2 vCenter;
    u16 thetaStart;
    u16 thetaEnd;
    float fRadius;
};

class cField {
public:
    // x of a goal line (metres): goal 1 at +x, goal 0 at -x.
    static float GetGoalLineX(unsigned int goal);

    static const zkVector3 mv3FieldPosition; // (half length, half width, 0)
    static const sSideLinePlane mSidelines[4];
    static const sCornerSegment mCorners[4];
};
