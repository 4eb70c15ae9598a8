// The pitch and its two goals. The field lies in the x-y plane, z up, centred on the origin; the home side (0)
// defends the goal at negative x, the away side (1) the goal at positive x.
#pragma once

#include "engine/global/src/math/math.h"

// One goal. The width, height, post radius and post offset are shared by both goals and set by the stadium.
class cNet {
public:
    // Side 0 is the home team's goal (direction -1); any other side the goal at positive x (direction +1). The
    // goal sits at the origin until cField places it.
    explicit cNet(int side);

    static void SetNetDimensions(float width, float height, float postRadius, float postOffset);
    static float GetNetWidth() { return m_fNetWidth; }
    static float GetNetHeight() { return m_fNetHeight; }

    float GetGoalLineX() const;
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

// A boundary line: outward normal and distance from the centre.
struct sSideLinePlane {
    zkVector2 vNormal;
    float fDistance;
};

// A rounded corner of the field, from thetaStart to thetaEnd (16-bit angles).
struct sCornerSegment {
    zkVector2 vCenter;
    u16 thetaStart;
    u16 thetaEnd;
    float fRadius;
};

// The fixed geometry of the pitch; static members only.
class cField {
public:
    // Remembers both goals and places them on their goal lines.
    static void Init(cNet* home, cNet* away);
    // Called by the stadium when it loads: the field keeps its built-in size and places the goals again.
    static void SetFieldDimensions(float x, float y, float z);

    // True on the field and on its lines.
    static bool IsOnField(const zkVector3& p);
    // Clamps x and y inside the lines less `margin`, in place; z is untouched.
    static void FixOutOfBoundsPosition(zkVector3& p, float margin);

    // The positive-x goal when x > 0, else the negative-x goal.
    static cNet* GetNet(float x);
    // +half length for a non-zero side (or a positive direction), else -half length.
    static float GetGoalLineX(unsigned int side);
    static float GetGoalLineX(int side) { return GetGoalLineX(static_cast<unsigned int>(side)); }
    static float GetGoalLineX(float direction);
    static float GetSidelineY(unsigned int side);
    static float GetPenaltyBoxX(unsigned int side);
    static float GetPenaltyBoxY() { return mfPenaltyBoxY; }
    // The penalty box's half sizes from the stadium's penalty-corner helper.
    static void SetPenaltyBox(float x, float y)
    {
        mfPenaltyBoxX = x;
        mfPenaltyBoxY = y;
    }
    static float GetCornerRadius();

    static const zkVector3 mv3FieldPosition; // (half length, half width, 0)
    static const sSideLinePlane mSidelines[4];
    static const sCornerSegment mCorners[4];
    static float mfPenaltyBoxX; // half sizes of the penalty box; the stadium may set them
    static float mfPenaltyBoxY;
    static cNet* mpNet[2]; // the negative-x (home) goal and the positive-x (away) goal
};
