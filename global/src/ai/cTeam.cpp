// Team, field and goal stand-in.
#include "global/src/ai/cTeam.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cCharacter.h"

namespace {
constexpr float kHalfLength = 20.602109909057617f;
constexpr float kHalfWidth = 12.082500457763672f;
constexpr float kCornerRadius = 3.0f;

cNet s_nets[2] = {cNet(0), cNet(1)};
} // namespace

cTeam g_pTeams[2] = {{0, &s_nets[0]}, {1, &s_nets[1]}};

const zkVector3 cField::mv3FieldPosition = {{{kHalfLength, kHalfWidth, 0.0f}}};
const sSideLinePlane cField::mSidelines[4] = {{{{{1.0f, 0.0f}}}, kHalfLength},
                                              {{{{-1.0f, 0.0f}}}, kHalfLength},
                                              {{{{0.0f, 1.0f}}}, kHalfWidth},
                                              {{{{0.0f, -1.0f}}}, kHalfWidth}};
const sCornerSegment cField::mCorners[4] = {
    {{{{kHalfLength - kCornerRadius, kHalfWidth - kCornerRadius}}}, 0, 16384, kCornerRadius},
    {{{{kCornerRadius - kHalfLength, kHalfWidth - kCornerRadius}}}, 16384, 32768, kCornerRadius},
    {{{{kCornerRadius - kHalfLength, kCornerRadius - kHalfWidth}}}, 32768, 49152, kCornerRadius},
    {{{{kHalfLength - kCornerRadius, kCornerRadius - kHalfWidth}}}, 49152, 0, kCornerRadius}};

float cNet::m_fNetWidth = 1.0f;
float cNet::m_fNetHeight = 1.0f;
float cNet::m_fNetPostRadius = 0.01f;
float cNet::m_fNetPostOffsetFromGoalLine = 0.0f;

cNet::cNet(int side) : m_nIndex(side), m_fDirection(side == 0 ? -1.0f : 1.0f)
{
    m_v3NetLocation.Set(cField::GetGoalLineX(side == 0 ? 0u : 1u), 0.0f, 0.0f);
}

void cNet::SetNetDimensions(float width, float height, float postRadius, float postOffset)
{
    m_fNetWidth = width;
    m_fNetHeight = height;
    m_fNetPostRadius = postRadius;
    m_fNetPostOffsetFromGoalLine = postOffset;
}

void cNet::GetPostLocation(zkVector3& out, int post, float margin) const
{
    out = m_v3NetLocation;
    out.x -= m_fNetPostRadius * m_fDirection;
    out.x += m_fNetPostOffsetFromGoalLine * m_fDirection;
    const float half = 0.5f * m_fNetWidth + margin;
    out.y += post == 0 ? -half : half;
}

cPlayer* cTeam::GetGoalie()
{
    return static_cast<cPlayer*>(g_pCharacters[mSide == 0 ? 4 : 9]);
}

void cTeam::StopGameplayEffectsAndSounds()
{
    zkCallTrace::Record("cTeam::StopGameplayEffectsAndSounds", static_cast<float>(mSide));
}

float cField::GetGoalLineX(unsigned int goal)
{
    return goal == 0 ? -kHalfLength : kHalfLength;
}
