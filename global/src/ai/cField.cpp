// Field geometry and the goals.
#include "global/src/ai/cField.h"

#include <algorithm>
#include <cmath>

namespace {
// Holds the pitch's fixed size and answers geometry questions from it: where the goal lines,
// sidelines, corners and goalposts lie, and whether a point is on the field. The constants here
// feed both the tables and the static queries, so a change of size reaches both. cField keeps two
// goal pointers that it doesn't delete; Init stores them and writes each goal's location.
// cNet::GetPostLocation builds on that location, so ask for posts only after Init.
constexpr float kHalfLength = 20.602109909057617f;
constexpr float kHalfWidth = 12.082500457763672f;
constexpr float kCornerRadius = 3.0f;
} // namespace

const zkVector3 cField::mv3FieldPosition = {{{kHalfLength, kHalfWidth, 0.0f}}};
// A point is inside a line when its dot product with the outward normal is at most fDistance. The
// normals have length 1, so the difference is the distance to the line.
const sSideLinePlane cField::mSidelines[4] = {{{{{1.0f, 0.0f}}}, kHalfLength},
                                              {{{{-1.0f, 0.0f}}}, kHalfLength},
                                              {{{{0.0f, 1.0f}}}, kHalfWidth},
                                              {{{{0.0f, -1.0f}}}, kHalfWidth}};
// Each arc is a quarter turn of 16384 units. The last would end at 49152 + 16384 = 65536, which
// wraps to 0 in a u16, so its end is numerically below its start.
const sCornerSegment cField::mCorners[4] = {
    {{{{kHalfLength - kCornerRadius, kHalfWidth - kCornerRadius}}}, 0, 16384, kCornerRadius},
    {{{{kCornerRadius - kHalfLength, kHalfWidth - kCornerRadius}}}, 16384, 32768, kCornerRadius},
    {{{{kCornerRadius - kHalfLength, kCornerRadius - kHalfWidth}}}, 32768, 49152, kCornerRadius},
    {{{{kHalfLength - kCornerRadius, kCornerRadius - kHalfWidth}}}, 49152, 0, kCornerRadius}};
float cField::mfPenaltyBoxX = 13.5f;
float cField::mfPenaltyBoxY = 4.5f;
cNet* cField::mpNet[2] = {nullptr, nullptr};

float cNet::m_fNetWidth = 1.0f;
float cNet::m_fNetHeight = 1.0f;
float cNet::m_fNetPostRadius = 0.01f;
float cNet::m_fNetPostOffsetFromGoalLine = 0.0f;

cNet::cNet(int side) : m_nIndex(side), m_fDirection(side == 0 ? -1.0f : 1.0f) {}

void cNet::SetNetDimensions(float width, float height, float postRadius, float postOffset)
{
    m_fNetWidth = width;
    m_fNetHeight = height;
    m_fNetPostRadius = postRadius;
    m_fNetPostOffsetFromGoalLine = postOffset;
}

float cNet::GetGoalLineX() const
{
    return cField::GetGoalLineX(m_fDirection);
}

void cNet::GetPostLocation(zkVector3& out, int post, float margin) const
{
    out = m_v3NetLocation;
    // m_fDirection points out of the field, so the radius moves the post towards the centre and a
    // positive offset moves it away. With width 4 and margin 0.5, half is 2.5 and post 0 stands at
    // y = -2.5.
    out.x -= m_fNetPostRadius * m_fDirection;
    out.x += m_fNetPostOffsetFromGoalLine * m_fDirection;
    const float half = 0.5f * m_fNetWidth + margin;
    out.y += post == 0 ? -half : half;
}

void cField::Init(cNet* home, cNet* away)
{
    mpNet[0] = home;
    mpNet[1] = away;
    if (home != nullptr)
        home->m_v3NetLocation.Set(-kHalfLength, 0.0f, 0.0f);
    if (away != nullptr)
        away->m_v3NetLocation.Set(kHalfLength, 0.0f, 0.0f);
}

void cField::SetFieldDimensions(float, float, float)
{
    Init(mpNet[0], mpNet[1]);
}

bool cField::IsOnField(const zkVector3& p)
{
    return std::fabs(p.x) <= kHalfLength && std::fabs(p.y) <= kHalfWidth;
}

void cField::FixOutOfBoundsPosition(zkVector3& p, float margin)
{
    // max of min rather than std::clamp: a margin wider than the field must not make the bounds cross.
    p.x = std::max(-kHalfLength + margin, std::min(p.x, kHalfLength - margin));
    // The lower bound wins when the bounds cross: a margin of 13 gives 0.9175 and -0.9175, and y
    // becomes 0.9175.
    p.y = std::max(-kHalfWidth + margin, std::min(p.y, kHalfWidth - margin));
}

cNet* cField::GetNet(float x)
{
    return x > 0.0f ? mpNet[1] : mpNet[0];
}

float cField::GetGoalLineX(unsigned int side)
{
    return side != 0 ? kHalfLength : -kHalfLength;
}

float cField::GetGoalLineX(float direction)
{
    return direction > 0.0f ? kHalfLength : -kHalfLength;
}

float cField::GetSidelineY(unsigned int side)
{
    return side != 0 ? kHalfWidth : -kHalfWidth;
}

float cField::GetPenaltyBoxX(unsigned int side)
{
    return side != 0 ? mfPenaltyBoxX : -mfPenaltyBoxX;
}

float cField::GetCornerRadius()
{
    return kCornerRadius;
}
